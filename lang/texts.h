// The texts people read, in the language they chose. The code writes each
// text in Russian (the system's own language); the catalogue of each
// language (lang/vfoot_LANG.ts) gives it in that language. One catalogue
// per language serves the window (compiled by lrelease) and the pages and
// reports (through the table made from it at build time).
//
//   const vfoot::lang::Texts texts("en");
//   texts.Tr("Report", "Турнирная таблица")          // "Tournament standings"
//   Arg(texts.Tr("MatchPage", "тик %1 из %2"), {"5", "100"})
//
// lupdate finds the texts by the name Tr (and VFOOT_TEXT for texts kept in
// a table and looked up later), so the first two arguments must be literals.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Marks a text for the catalogue where it stands in a table: the text
// itself, to be given to Texts::Tr with its context later.
#define VFOOT_TEXT(context, text) text

namespace vfoot::lang {

// The language used when none is chosen: the texts as the code writes them.
inline constexpr std::string_view DefaultLanguage = "ru";

// The languages there is a catalogue for, the default first.
const std::vector<std::string>& Languages();
// "ru, en".
std::string LanguageList();
bool HasCatalogue(std::string_view language);

class Texts {
 public:
  // A language without a catalogue gives the texts as the code writes them.
  explicit Texts(std::string_view language = DefaultLanguage);

  const std::string& Language() const { return language_; }
  // `source` in this language (`source` itself where the catalogue has no
  // translation for it).
  std::string Tr(std::string_view context, std::string_view source) const;

 private:
  std::string language_;
};

// `text` with %1 .. %9 replaced by the arguments in order, as Qt's
// QString::arg numbers them; a % not followed by a used digit stays.
std::string Arg(std::string_view text, std::initializer_list<std::string_view> args);

}  // namespace vfoot::lang
