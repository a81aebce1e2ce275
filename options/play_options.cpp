/*
 * Registers the seed and the two agent options on a CLI11 app, each bound to an optional the
 * caller owns. Those optionals are filled during parsing, so they must outlive it, and one whose
 * option is not given keeps its value. The validators attached here refuse bad text first.
 */
#include "options/play_options.h"

#include <limits>

#include "config/interpreter_command.h"
#include "options/number_checks.h"
#include "options/path_checks.h"

namespace vfoot::options {

CLI::Option* AddSeedOption(CLI::App& app, std::optional<int32_t>& seed, const std::string& help) {
  return app.add_option("--seed", seed, help)
      ->type_name("S")
      ->transform(WholeNumber(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

namespace {

// An agent file, or a script with its interpreter (NAME=PATH ARGS...).
CLI::Validator ExistingAgent() {
  return CLI::Validator(
      [](std::string& text) {
        // The interpreter form is tried first: its NAME=PATH ARGS text is taken whole, and as a
        // path it would be refused as missing.
        return ParseInterpreterCommand(text) ? std::string() : FileProblem(text, "an agent file");
      },
      "", "");
}

}  // namespace

void AddTeamOptions(CLI::App& app, std::optional<std::string>& team1, std::optional<std::string>& team2) {
  app.add_option("--team1", team1,
                 "play team 1 with the agent PATH instead of the folder's Team1 agent: a library,\n"
                 "a Python agent (.py, or a folder with agent.py), a program speaking the agent\n"
                 "protocol, or NAME=PATH ARGS... for a script and its interpreter")
      ->type_name("PATH")
      ->check(ExistingAgent());
  app.add_option("--team2", team2,
                 "play team 2 with the agent PATH instead of the folder's Team2 agent;\n"
                 "one file may play both sides")
      ->type_name("PATH")
      ->check(ExistingAgent());
}

}  // namespace vfoot::options
