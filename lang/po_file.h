// The catalogues as lconvert writes them in the gettext format: one entry
// per text, its context, the text as written in the code and its
// translation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vfoot::lang {

struct PoEntry {
  std::string Context;      // the Qt context, without its "|comment" part
  std::string Source;       // the text in the code
  std::string Translation;  // "" when not translated yet
  bool Fuzzy = false;       // marked as needing a look (unfinished)
};

// The entries of a .po text, the header entry (empty source) left out.
// Throws std::runtime_error on a line it cannot read.
std::vector<PoEntry> ParsePo(std::string_view text);

// `text` as a C++ string literal (quotes included) that holds it byte for byte.
std::string CppLiteral(std::string_view text);

}  // namespace vfoot::lang
