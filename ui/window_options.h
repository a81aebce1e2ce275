// Command line of the window program.
#pragma once

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

namespace vfoot::ui {

struct WindowOptions {
  std::string Dir = ".";  // the match folder
  bool Sandbox = false;   // the agents in locked-down host processes
};

// The window's options, bound to `options`.
std::unique_ptr<CLI::App> MakeWindowApp(WindowOptions& options);

}  // namespace vfoot::ui
