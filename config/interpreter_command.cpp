/*
 * Splits an agent text into a name and words, and respells it so that it means the same from
 * another working folder. The respelling starts with the split: a text that fails it is treated as
 * a plain path, otherwise the words are resolved one by one and joined again with single spaces.
 */
#include "config/interpreter_command.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "config/find_file.h"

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
  // Runs one step past the end so that the last word is stored too; several blanks in a row leave
  // no empty word.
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

std::string FullAgentSpelling(const std::string& text) {
  auto command = ParseInterpreterCommand(text);
  if (!command) return FullPath(text).string();
  std::string& interpreter = command->Words.front();
  if (interpreter.find('/') == std::string::npos) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    for (std::size_t from = 0; from <= folders.size();) {
      // After the last ':' find gives npos, which min turns into the length, so the last folder is
      // still tried before the loop ends.
      const std::size_t to = std::min(folders.find(':', from), folders.size());
      const std::filesystem::path candidate = std::filesystem::path(folders.substr(from, to - from)) / interpreter;
      // An empty PATH entry is skipped, and when no folder matches the bare name stays as written.
      if (to > from && access(candidate.c_str(), X_OK) == 0) {
        interpreter = FullPath(candidate).string();
        break;
      }
      from = to + 1;
    }
  } else {
    interpreter = FullPath(interpreter).string();
  }
  std::error_code error;
  // Words that name no existing file, such as options, stay as they are.
  for (std::size_t k = 1; k < command->Words.size(); ++k) {
    if (std::filesystem::exists(command->Words[k], error)) command->Words[k] = FullPath(command->Words[k]).string();
  }
  std::string spelled = command->Name + "=";
  for (std::size_t k = 0; k < command->Words.size(); ++k) spelled += (k ? " " : "") + command->Words[k];
  return spelled;
}

}  // namespace vfoot
