#include "tournament/entrants.h"

#include <optional>
#include <set>

#include "config/interpreter_command.h"
#include "digest/agent_digest.h"
#include "digest/sha256.h"
#include "options/match_folder.h"

namespace vfoot::tournament {

Entrant ParseEntrant(const std::string& argument) {
  Entrant entrant;
  // A script and its interpreter: the command, its paths made absolute, is
  // what each match's runner is given.
  if (const auto command = ParseInterpreterCommand(argument)) {
    entrant.Name = command->Name;
    entrant.Library = FullAgentSpelling(argument);
    return entrant;
  }
  const auto equals = argument.find('=');
  std::string path = argument;
  if (equals != std::string::npos) {
    entrant.Name = argument.substr(0, equals);
    path = argument.substr(equals + 1);
  } else {
    // A folder given with its separator is then refused as a folder rather
    // than for want of a name.
    entrant.Name = options::WithoutTrailingSeparator(argument).filename().string();
  }
  if (path.empty()) throw TournamentError("entrant '" + argument + "' names no library file");
  if (entrant.Name.empty()) throw TournamentError("entrant '" + argument + "' has an empty name");
  for (const char c : entrant.Name) {
    const bool fine = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                      c == '_' || c == '-';
    if (!fine) {
      throw TournamentError("entrant name '" + entrant.Name +
                            "' may hold only letters, digits, '.', '_' and '-'; give another as NAME=PATH");
    }
  }
  // Spelt as folders are, so that "x.so/" is refused as the folder it names.
  entrant.Library = options::AbsoluteFolder(path);
  return entrant;
}

void RefuseDuplicateNames(const std::vector<Entrant>& entrants) {
  std::set<std::string> seen;
  for (const Entrant& e : entrants) {
    if (!seen.insert(e.Name).second) {
      throw TournamentError("two entrants are named '" + e.Name + "': give one another name as NAME=PATH");
    }
  }
}

std::string Sha256OfFile(const std::string& path) {
  std::string problem;
  std::optional<std::string> digest = digest::FileSha256(path, &problem);
  if (!digest) throw TournamentError("cannot read " + path + ": " + problem);
  return *std::move(digest);
}

std::string Sha256OfAgent(const std::string& agent) {
  std::string problem;
  std::optional<std::string> digest = digest::AgentSha256(agent, &problem);
  if (!digest) throw TournamentError("cannot read " + agent + ": " + problem);
  return *std::move(digest);
}

}  // namespace vfoot::tournament
