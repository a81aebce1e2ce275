// The tournament report's match pages: one self-contained page per recorded
// match (OutDir::ViewerName), made from its recording with the entrants'
// names, so that the report links every result to a page that plays it.
#pragma once

#include <cstdint>

#include "tournament/out_dir.h"
#include "tournament/plan.h"

namespace vfoot::cli {

// Makes the page of every recorded result that has none yet or whose
// recording is newer, `jobs` at a time. A page that cannot be made is said
// on standard error and left out. Returns the number of pages missing.
int32_t WriteTournamentPages(const tournament::Plan& plan, const tournament::OutDir& out, int32_t jobs);

}  // namespace vfoot::cli
