// The field view of a match drawn into an image of its own, without a
// window: for pictures and videos of a match, and for programs that bind
// the library.
#pragma once

#include <QByteArray>
#include <QImage>
#include <filesystem>
#include <memory>
#include <optional>

#include "render/draw_field.h"
#include "render/surface.h"
#include "sim/model.h"
#include "sim/records.h"

namespace vfoot::render {

// Makes the process's QGuiApplication on the offscreen platform when it has
// none, so that a program without a display draws exactly as another one.
void EnsureOffscreenApplication();

class FieldPicture {
 public:
  // The view of `model` with the bitmaps of match folder `dir` and label
  // mode `labels`. Throws FrameworkError as the window does (a bitmap, a
  // sprite radius, too many robots).
  FieldPicture(const std::filesystem::path& dir, const MatchModel& model, int labels);
  ~FieldPicture();
  FieldPicture(const FieldPicture&) = delete;
  FieldPicture& operator=(const FieldPicture&) = delete;

  // The view showing `state` (a state of the model). As in the window, a
  // frame is drawn over the one before.
  const QImage& Draw(const World& state);
  const FieldStyle& Style() const { return style_; }

 private:
  MatchModel model_;
  FieldStyle style_;
  QImage image_;
  std::unique_ptr<Surface> canvas_;
  int labels_;
};

// The picture as PNG bytes; nullopt when it cannot be encoded.
std::optional<QByteArray> EncodePng(const QImage& image);

}  // namespace vfoot::render
