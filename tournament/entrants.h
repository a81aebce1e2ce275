// The entrants of a tournament: who they are, which library file plays for
// them, its SHA-256 and which sides it can play.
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
  std::string Library;  // absolute path
  std::string Sha256;   // of the library file, lower-case hex
  bool Team1 = true;    // exports Team1_Agent: can play as team 1
  bool Team2 = true;
};

// "NAME=PATH" or "PATH" (the name is then the file name). Names go into
// file names, CSV and HTML, so they are kept to letters, digits, '.', '_'
// and '-'. Throws TournamentError.
Entrant ParseEntrant(const std::string& argument);

// Throws TournamentError naming the first name given twice.
void RefuseDuplicateNames(const std::vector<Entrant>& entrants);

// SHA-256 of a file's bytes as lower-case hex; throws TournamentError when it
// cannot be read or is no regular file.
std::string Sha256OfFile(const std::string& path);

}  // namespace vfoot::tournament
