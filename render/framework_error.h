// What stops the field from being drawn, in the window or a picture: a
// bitmap that does not load, a sprite radius without a bitmap, too many
// robots for the view.
#pragma once

#include <stdexcept>
#include <string>

namespace vfoot::render {

class FrameworkError : public std::runtime_error {
 public:
  explicit FrameworkError(const std::string& text) : std::runtime_error(text) {}
};

}  // namespace vfoot::render
