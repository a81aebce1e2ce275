// One self-contained HTML file that plays a match: the per-tick data, the
// match's sprites and the viewer's script and style all inline, so that it
// opens from disk with no server and fetches nothing.
#pragma once

#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string_view>

#include "lang/texts.h"
#include "web/match_frames.h"

namespace vfoot::web {

// A page that cannot be made: a bitmap that is missing, unreadable or no
// BMP picture (web/bitmap_file.h), a body whose pixel radius has no
// sprite, a match with no frames.
class PageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes the page for `frames`, with the bitmaps of `bmpDir` (the match
// folder's BMP/: field, goal posts, ball and robot sprites), its words in
// `texts`' language. `home`, when given, is a relative link back to the page
// that lists the match (a tournament report). Throws PageError before
// writing anything.
void WriteMatchPage(const MatchFrames& frames, const std::filesystem::path& bmpDir, std::ostream& out,
                    const lang::Texts& texts, std::string_view home = {});

}  // namespace vfoot::web
