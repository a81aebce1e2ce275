// The pictures of a build without the window library.
#include <cstdio>

#include "cli/replay_pictures.h"

namespace vfoot::cli {

namespace {
bool Missing() {
  std::fprintf(stderr, "vfoot-replay: this build has no window library (configured with VFOOT_UI=OFF): no pictures\n");
  return false;
}
}  // namespace

bool WriteReplayPng(record::Replay&, const ReplayOptions&) { return Missing(); }
bool WriteReplayVideo(record::Replay&, const ReplayOptions&) { return Missing(); }

}  // namespace vfoot::cli
