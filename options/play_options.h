// The options that choose which match a program plays, spelt and checked
// alike in the runner and the window: the seed and each team's agent.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace vfoot::options {

// --seed S: any 32-bit whole number; `help` says what 0 does and where the
// seed used is shown.
CLI::Option* AddSeedOption(CLI::App& app, std::optional<int32_t>& seed, const std::string& help);

// --team1 PATH and --team2 PATH: the agent file a team plays with instead of
// the folder's own; an empty PATH, or one where there is no file, is refused
// (options/path_checks.h).
void AddTeamOptions(CLI::App& app, std::optional<std::string>& team1, std::optional<std::string>& team2);

}  // namespace vfoot::options
