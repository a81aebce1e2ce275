// A build without the window's drawing: render() says so.
#include <stdexcept>

#include "python/picture.h"

namespace vfoot::render {
class FieldPicture {};
}  // namespace vfoot::render

namespace vfoot::python {

bool CanDraw() { return false; }

Picture::Picture(const Engine&, int) {
  throw std::runtime_error("this vfoot was built without the window (VFOOT_UI=OFF), so it cannot draw");
}

Picture::~Picture() = default;

void Picture::Draw(const Engine&, std::vector<uint8_t>&, int&, int&) {}

}  // namespace vfoot::python
