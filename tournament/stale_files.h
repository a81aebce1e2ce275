// What a writer killed in the middle of a file leaves behind: a
// ".NAME.tmp-PID-N" of the one writer of outputs (a recording's too, when
// its runner was killed with its writing process), or a match page's
// "ID.html.part-PID", which earlier builds wrote their pages through. The
// next run removes those whose writer is gone, so that an interrupted
// tournament ends up with the files of an uninterrupted one.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vfoot::tournament {

// The process id a temporary file's name gives its writer, or 0 when the
// name is not that of a temporary file.
int ProcessOfTemporary(const std::string& fileName);

// Removes the temporaries of writers that no longer run on this host from
// OUTDIR and its folders of results, recordings and pages; returns what was
// removed.
std::vector<std::filesystem::path> RemoveStaleTemporaries(const std::filesystem::path& root);

}  // namespace vfoot::tournament
