// Command line of the window program.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ui/mainform.h"

namespace vfoot::ui {

struct WindowOptions {
  std::string Dir = ".";  // the match folder
  bool Sandbox = false;   // the agents in locked-down host processes
  std::string Record;     // write the match played to this recording
  std::string Replay;     // show this recording instead of playing
  bool DefaultMatch = false;  // --default-match: Dir becomes the installed default match
  std::optional<int32_t> Seed;  // replaces the seed of arg.cfg
  std::optional<std::string> Team1Library, Team2Library;  // instead of the folder's agents
  // Play at this many times real time (one tick per 0.05 s of wall time at
  // 1); unset: the window's own timer, as fast as it fires.
  std::optional<int32_t> RealTime;
  std::string Lang;  // the language of the window's texts
};

// The window's options, bound to `options`.
std::unique_ptr<CLI::App> MakeWindowApp(WindowOptions& options);

// How the live window plays, from its options.
PlaySettings LivePlay(const WindowOptions& options);

}  // namespace vfoot::ui
