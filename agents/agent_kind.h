// What kind of agent a file is, and the interpreter commands a team may be
// given instead of a file: a team plays with an agent library, a Python
// agent ("x.py", or a folder holding "agent.py"), or a program that speaks
// the agent protocol (an executable, or "NAME=PATH ARGS..." for a script
// run by an interpreter).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "config/interpreter_command.h"

namespace vfoot {

enum class AgentKind : uint8_t { Library, Python, Program };

// "library", "python", "program".
const char* AgentKindName(AgentKind kind);

// A ".py" file or a folder holding "agent.py" is a Python agent; a script
// ("#!") or an executable program (an ELF file that is an executable, not a
// shared library) a program; anything else is taken for a library (the
// loader then says what it is not).
AgentKind KindOfAgentFile(const std::filesystem::path& path);

// Why the program `words` (words[0] the file run) cannot be started, or
// nullopt when it can: a file that is missing or not a regular file, has no
// run bit, or is a script whose interpreter ("#!") is missing.
std::optional<std::string> ProgramProblem(const std::vector<std::string>& words);

}  // namespace vfoot
