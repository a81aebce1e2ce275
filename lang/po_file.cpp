/*
 * Reads gettext text into entries and writes text out as C++ literals. ParsePo goes line by line,
 * with one entry under construction and a pointer to the string of it being filled; Unquote
 * appends each quoted piece there, so a text split over several lines joins up. A blank line, a
 * new msgctxt or the end of the text closes the entry.
 */
#include "lang/po_file.h"

#include <stdexcept>

namespace vfoot::lang {

namespace {

// The body of a quoted .po string (C escapes), appended to `out`.
void Unquote(std::string_view quoted, std::string& out, int line) {
  // A lone quote is both front and back, so the length is tested too.
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') {
    throw std::runtime_error("line " + std::to_string(line) + ": not a quoted string");
  }
  for (std::size_t k = 1; k + 1 < quoted.size(); ++k) {
    char c = quoted[k];
    // The bound keeps the closing quote out of an escape: a backslash that ends the body is copied
    // as it stands.
    if (c == '\\' && k + 2 < quoted.size()) {
      c = quoted[++k];
      switch (c) {
        case 'n': c = '\n'; break;
        case 't': c = '\t'; break;
        case 'r': c = '\r'; break;
        case '"':
        case '\\': break;
        default: throw std::runtime_error("line " + std::to_string(line) + ": unknown escape \\" + c);
      }
    }
    out += c;
  }
}

}  // namespace

std::vector<PoEntry> ParsePo(std::string_view text) {
  std::vector<PoEntry> entries;
  PoEntry entry;
  std::string* field = nullptr;  // where continuation lines go
  bool started = false;
  const auto finish = [&] {
    // lconvert writes the context as "Context|comment".
    if (const auto bar = entry.Context.rfind('|'); bar != std::string::npos) entry.Context.resize(bar);
    // Blank lines in a row come here with nothing started, and the header has an empty source:
    // neither is stored.
    if (started && !entry.Source.empty()) entries.push_back(entry);
    entry = PoEntry{};
    field = nullptr;
    started = false;
  };
  int number = 0;
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) {
      finish();
      if (end == text.size()) break;
      continue;
    }
    if (line.starts_with("#")) {
      if (line.starts_with("#,") && line.find("fuzzy") != std::string_view::npos) entry.Fuzzy = true;
      continue;
    }
    if (line.front() == '"') {
      if (field == nullptr) throw std::runtime_error("line " + std::to_string(number) + ": a string out of place");
      Unquote(line, *field, number);
      continue;
    }
    const std::size_t space = line.find(' ');
    const std::string_view key = line.substr(0, space);
    const std::string_view value = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    if (key == "msgctxt") {
      // The comment above may already have set Fuzzy for this entry; finishing only a started one
      // keeps that mark.
      if (started) finish();
      field = &entry.Context;
    } else if (key == "msgid") {
      field = &entry.Source;
    } else if (key == "msgstr") {
      field = &entry.Translation;
    } else {
      throw std::runtime_error("line " + std::to_string(number) + ": unknown keyword " + std::string(key));
    }
    started = true;
    Unquote(value, *field, number);
    if (end == text.size()) break;
  }
  finish();
  return entries;
}

std::string CppLiteral(std::string_view text) {
  static const char digits[] = "01234567";
  std::string out = "\"";
  for (const char c : text) {
    // Unsigned, so that UTF-8 bytes from 0x80 up do not compare below 0x20 where char is signed;
    // they are copied unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7f) {
      // Three octal digits: never read on into a digit that follows.
      out += '\\';
      // A newline, byte 10, gives the digits 0, 1 and 2.
      out += digits[byte >> 6];
      out += digits[(byte >> 3) & 7];
      out += digits[byte & 7];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace vfoot::lang
