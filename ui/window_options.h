// Command line of the window program.
#pragma once

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

namespace vfoot::ui {

struct WindowOptions {
  std::string Dir = ".";  // the match folder
  bool Sandbox = false;   // the agents in locked-down host processes
  std::string Record;     // write the match played to this recording
  std::string Replay;     // show this recording instead of playing
  bool DefaultMatch = false;  // --default-match: Dir becomes the installed default match
};

// The window's options, bound to `options`.
std::unique_ptr<CLI::App> MakeWindowApp(WindowOptions& options);

}  // namespace vfoot::ui
