// The drawing module the runner loads for --png: the window's field drawing
// (and with it Qt) lies apart from the runner, which so starts as fast
// without it, and draws in the runner's own process when a picture is
// asked for.
#pragma once

#include <filesystem>
#include <string>

#include "sim/model.h"
#include "sim/records.h"

namespace vfoot::cli {

// The module's file, relative to the programs' folder (as built and as
// installed).
inline constexpr const char* PictureModulePath = "../lib/vfoot/vfoot-picture.so";
inline constexpr const char* PictureModuleEntry = "vfoot_picture_module";

struct PictureModule {
  // The drawing of `model` with the bitmaps of match folder `dir`; nullptr
  // after printing why ("<program>: cannot draw the field: ...").
  void* (*Prepare)(const std::filesystem::path& dir, const MatchModel& model, const char* program);
  // `state` drawn into the PNG `file`; false after printing why.
  bool (*Write)(void* drawing, const World& state, const std::string& file, const char* program);
  void (*Release)(void* drawing);
};

}  // namespace vfoot::cli

// The module's one entry point, named PictureModuleEntry.
extern "C" const vfoot::cli::PictureModule* vfoot_picture_module();
