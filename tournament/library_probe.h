// Whether an entrant's library loads and which entry points it exports,
// found out in another process so that its start-up code never runs in ours.
#pragma once

#include <string>

namespace vfoot::tournament {

struct LibraryProbe {
  std::string Kind = "library";  // or "python", "program", as the host tells
  bool Loadable = false;
  bool Team1 = false;  // exports Team1_Agent
  bool Team2 = false;
  std::string Error;   // why it does not load
};

// Asks `host` (the agent host program, `HOST --probe LIB` printing one JSON
// line, which loads it in the agent sandbox) when it is given; a host that
// cannot be run makes the library not loadable, saying why. Without a host
// (for entrants played in-process, trusted with the runner's process
// anyway) the library is loaded in a forked child.
// `weak`: the host may probe in the weak sandbox where namespaces are refused.
LibraryProbe ProbeLibrary(const std::string& library, const std::string& host, bool weak = false);

}  // namespace vfoot::tournament
