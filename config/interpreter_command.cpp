#include "config/interpreter_command.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace vfoot {
namespace {

bool IsNameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '_' || c == '-';
}

}  // namespace

std::optional<InterpreterCommand> ParseInterpreterCommand(const std::string& text) {
  std::error_code error;
  if (std::filesystem::exists(text, error)) return std::nullopt;
  const auto equals = text.find('=');
  if (equals == std::string::npos || equals == 0) return std::nullopt;
  InterpreterCommand command;
  command.Name = text.substr(0, equals);
  for (char c : command.Name) {
    if (!IsNameCharacter(c)) return std::nullopt;
  }
  std::string word;
  for (std::size_t i = equals + 1; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ' ' || text[i] == '\t') {
      if (!word.empty()) command.Words.push_back(word);
      word.clear();
    } else {
      word += text[i];
    }
  }
  if (command.Words.size() < 2) return std::nullopt;
  return command;
}

}  // namespace vfoot
