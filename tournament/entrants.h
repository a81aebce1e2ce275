// The entrants of a tournament: who they are, which agent plays for them (a
// library, a Python agent or a program, as vfoot-match takes a team), its
// SHA-256 and which sides it can play.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace vfoot::tournament {

// A problem with the entrants or the output folder: the tournament does not
// start, and the message says what to change.
struct TournamentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Entrant {
  std::string Name;
  std::string Library;  // absolute path, or an interpreter command (NAME=PATH ARGS...)
  std::string Sha256;   // of the agent (AgentSha256), lower-case hex
  bool Team1 = true;    // exports Team1_Agent: can play as team 1
  bool Team2 = true;
};

// "NAME=PATH", "PATH" (the name is then the file name) or an interpreter
// command "NAME=PATH ARGS...". Names go into
// file names, CSV and HTML, so they are kept to letters, digits, '.', '_'
// and '-'. Throws TournamentError.
Entrant ParseEntrant(const std::string& argument);

// Throws TournamentError naming the first name given twice.
void RefuseDuplicateNames(const std::vector<Entrant>& entrants);

// SHA-256 of a file's bytes as lower-case hex; throws TournamentError when it
// cannot be read or is no regular file.
std::string Sha256OfFile(const std::string& path);

// An entrant's digest (digest::AgentSha256): of its file, its Python folder's
// files, or its interpreter command's files; throws TournamentError when
// one cannot be read.
std::string Sha256OfAgent(const std::string& agent);

}  // namespace vfoot::tournament
