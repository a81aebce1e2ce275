// The match folder as a tournament keeps it: one normal absolute path
// (options::AbsoluteFolder, so that "m", "./m" and "m/" are one folder), the
// SHA-256 of the configuration files that decide what a match is, and a
// check, before anything is written, that the runner can play it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tournament/entrants.h"

namespace vfoot::tournament {

// File name (as in MatchFileNames: the rules and both line-ups; the sprites
// and the folder's own agents play no part in a tournament's results) ->
// SHA-256 of its bytes.
using MatchFileDigests = std::map<std::string, std::string>;

// Each file where the runner reads it (FileIn: in any case). Throws
// TournamentError naming a file that cannot be read.
MatchFileDigests DigestMatchFiles(const std::string& dir);

// "" when `dir` holds the files `planned` recorded, else what changed,
// naming the file ("/m/arg.cfg has changed since ..."). An empty `planned`
// (a plan written before digests were kept) accepts any folder.
std::string MatchFolderChange(const std::string& dir, const MatchFileDigests& planned);

// Runs `runner` for zero ticks on `dir` with the two entrants, as a match of
// the tournament would start; throws TournamentError with the runner's
// diagnostic (which names the file) when it cannot. Writes nothing.
// `agents`: how the agents are run (AgentArguments).
void CheckMatchFolder(const std::string& runner, const std::string& dir, const Entrant& team1,
                      const Entrant& team2, const std::vector<std::string>& agents);

}  // namespace vfoot::tournament
