#include "options/play_options.h"

#include <limits>

#include "options/number_checks.h"
#include "options/path_checks.h"

namespace vfoot::options {

CLI::Option* AddSeedOption(CLI::App& app, std::optional<int32_t>& seed, const std::string& help) {
  return app.add_option("--seed", seed, help)
      ->type_name("S")
      ->transform(WholeNumber(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void AddTeamOptions(CLI::App& app, std::optional<std::string>& team1, std::optional<std::string>& team2) {
  app.add_option("--team1", team1, "play team 1 with the agent library PATH instead of the folder's Team1 library")
      ->type_name("PATH")
      ->check(ExistingFile("an agent library file"));
  app.add_option("--team2", team2,
                 "play team 2 with the agent library PATH instead of the folder's Team2 library;\n"
                 "one file may play both sides")
      ->type_name("PATH")
      ->check(ExistingFile("an agent library file"));
}

}  // namespace vfoot::options
