// A team's agent given as a script and its interpreter, on any command line
// that takes an agent: "NAME=PATH ARGS..." in one word, such as
// "js=/usr/bin/node bot.js".
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vfoot {

// A name (letters, digits, '.', '_', '-'), '=', the interpreter and at
// least one argument, split at spaces and tabs. The words as written
// (Words[0] the interpreter), or nullopt when `text` is not such a command
// (a file of that name wins).
struct InterpreterCommand {
  std::string Name;
  std::vector<std::string> Words;
};
std::optional<InterpreterCommand> ParseInterpreterCommand(const std::string& text);

// A team's agent as given on a command line, spelt so that it means the
// same from any folder: a path made absolute (FullPath), or an interpreter
// command whose interpreter is found on PATH when given by name alone and
// whose arguments naming files are made absolute.
std::string FullAgentSpelling(const std::string& text);

}  // namespace vfoot
