/*
 * Adds --lang with its default and a check against the built-in catalogues.
 */
#include "options/language_option.h"

#include "lang/texts.h"

namespace vfoot::options {

// The option keeps a reference to `language`, which must outlive the parse.
CLI::Option* AddLanguageOption(CLI::App& app, std::string& language, const std::string& what) {
  language = std::string(lang::DefaultLanguage);
  return app.add_option("--lang", language, what + " in LANG: " + lang::LanguageList() + " (default " +
                                                std::string(lang::DefaultLanguage) + ")")
      ->type_name("LANG")
      ->check(CLI::Validator(
          [](std::string& text) {
            // To CLI11 an empty result means accepted; other text is the error message.
            if (lang::HasCatalogue(text)) return std::string();
            return "there is no catalogue for \"" + text + "\"; there are: " + lang::LanguageList();
          },
          "", ""));
}

}  // namespace vfoot::options
