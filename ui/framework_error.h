// The error class of the window layer: what stops the start-up of a window
// (a bitmap that does not load, a sprite radius without a bitmap, ...).
#pragma once

#include <stdexcept>
#include <string>

namespace vfoot::ui {

class FrameworkError : public std::runtime_error {
 public:
  explicit FrameworkError(const std::string& text) : std::runtime_error(text) {}
};

}  // namespace vfoot::ui
