/*
 * Looks texts up in the table built into the program. The first lookup sorts its rows into a map
 * that later ones share; a Texts holds just its language and puts it in the key, so several
 * languages can be in use at once. Arg fills the placeholders after translation, so a translation
 * may reorder them.
 */
#include "lang/texts.h"

#include <map>
#include <tuple>

#include "lang/catalogue_table.h"

namespace vfoot::lang {

namespace {

using Key = std::tuple<std::string_view, std::string_view, std::string_view>;  // language, context, source

// Built once, then only read (also from several threads at once).
const std::map<Key, std::string_view>& Table() {
  static const std::map<Key, std::string_view> table = [] {
    std::map<Key, std::string_view> built;
    // Bounded by the count: the generated table ends in a row of null pointers, which a
    // string_view cannot be built from.
    for (std::size_t k = 0; k < CatalogueEntryCount; ++k) {
      const CatalogueEntry& e = CatalogueEntries[k];
      // emplace keeps the first of two rows with the same key.
      built.emplace(Key{e.Language, e.Context, e.Source}, e.Translation);
    }
    return built;
  }();
  return table;
}

}  // namespace

const std::vector<std::string>& Languages() {
  static const std::vector<std::string> languages = [] {
    std::vector<std::string> list;
    for (const char* const* l = CatalogueLanguages; *l != nullptr; ++l) list.emplace_back(*l);
    return list;
  }();
  return languages;
}

std::string LanguageList() {
  std::string list;
  for (const std::string& l : Languages()) list += (list.empty() ? "" : ", ") + l;
  return list;
}

bool HasCatalogue(std::string_view language) {
  for (const std::string& l : Languages()) {
    if (l == language) return true;
  }
  return false;
}

Texts::Texts(std::string_view language) : language_(language) {}

std::string Texts::Tr(std::string_view context, std::string_view source) const {
  const auto& table = Table();
  const auto found = table.find(Key{language_, context, source});
  return std::string(found == table.end() ? source : found->second);
}

std::string Arg(std::string_view text, std::initializer_list<std::string_view> args) {
  std::string out;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '%' && k + 1 < text.size() && text[k + 1] >= '1' && text[k + 1] <= '9') {
      const auto n = static_cast<std::size_t>(text[k + 1] - '1');
      if (n < args.size()) {
        // Inserted text is not scanned again, so a "%2" inside an argument stays. With two
        // arguments, %3 gives n = 2 and is copied as written.
        out += *(args.begin() + n);
        ++k;
        continue;
      }
    }
    out += text[k];
  }
  return out;
}

}  // namespace vfoot::lang
