// Where this program lies, and the programs that come with it: they are
// installed (and built) into one folder, so each finds the others there.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vfoot::options {

// This program's own file, or nullopt when the system does not say.
std::optional<std::filesystem::path> ThisProgram();

// The program `name` in this program's folder ("./name" when that folder is
// unknown).
std::filesystem::path ProgramBeside(const std::string& name);

}  // namespace vfoot::options
