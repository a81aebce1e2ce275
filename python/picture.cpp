/*
 * Draws the engine's current state through the field picture made in the constructor and hands the
 * pixels out as tightly packed RGB bytes, resizing the caller's buffer to fit.
 */
#include "python/picture.h"

#include <cstring>
#include <stdexcept>

#include "match/match.h"
#include "render/field_picture.h"
#include "render/framework_error.h"

namespace vfoot::python {

bool CanDraw() { return true; }

Picture::Picture(const Engine& engine, int labels) {
  try {
    frame_ = std::make_unique<render::FieldPicture>(engine.Folder(), engine.View().Model, labels);
  } catch (const render::FrameworkError& e) {
    throw std::runtime_error(std::string("cannot draw the field: ") + e.what());
  }
}

Picture::~Picture() = default;

void Picture::Draw(const Engine& engine, std::vector<uint8_t>& rgb, int& width, int& height) {
  const QImage image = frame_->Draw(engine.State()).convertToFormat(QImage::Format_RGB888);
  width = image.width();
  height = image.height();
  // QImage pads scan lines to a multiple of 4 bytes, so rows are copied singly: at width 5, 15
  // bytes of a 16-byte line.
  const auto row = static_cast<std::size_t>(width) * 3;
  rgb.resize(row * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) std::memcpy(rgb.data() + row * static_cast<std::size_t>(y), image.constScanLine(y), row);
}

}  // namespace vfoot::python
