// The pictures of a build without the window's drawing.
#include <cstdio>

#include "cli/replay_pictures.h"

namespace vfoot::cli {

namespace {
bool Missing(const char* program) {
  std::fprintf(stderr, "%s: this build has no window library (configured with VFOOT_UI=OFF): no pictures\n", program);
  return false;
}
}  // namespace

bool WriteReplayPng(record::Replay&, const ReplayOptions&) { return Missing("vfoot-replay"); }
bool WriteReplayVideo(record::Replay&, const ReplayOptions&) { return Missing("vfoot-replay"); }

}  // namespace vfoot::cli
