// The field view of a match drawn as the window draws it, without a
// display, as RGB pixels for numpy.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "python/engine.h"

namespace vfoot::render {
class FieldPicture;
}

namespace vfoot::python {

// Whether this build can draw (it was built with the window's drawing).
bool CanDraw();

class Picture {
 public:
  // The drawing of `engine`'s match with the bitmaps of its folder and
  // label mode `labels` (0 none, 1 numbers, 2 labels). Throws
  // std::runtime_error when the bitmaps cannot be drawn.
  Picture(const Engine& engine, int labels);
  ~Picture();

  // The field as the engine's match stands now: rows of width x 3 bytes.
  void Draw(const Engine& engine, std::vector<uint8_t>& rgb, int& width, int& height);

 private:
  std::unique_ptr<render::FieldPicture> frame_;
};

}  // namespace vfoot::python
