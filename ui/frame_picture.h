// The field view drawn by the window's own DrawFrame into an image, with no
// window shown: for pictures and videos of a match outside the window.
#pragma once

#include <QImage>
#include <filesystem>
#include <memory>

#include "match/match.h"
#include "sim/records.h"

namespace vfoot::ui {

class TForm1;

// Makes the process's QApplication on the offscreen platform when it has
// none, so that a program without a display draws exactly as another one.
void EnsureOffscreenApplication();

class FramePicture {
 public:
  // The window's field view of `model` (a rebuilt match) with the bitmaps
  // of `dir`/BMP and label mode `labels` (0 none, 1 numbers, 2 labels).
  // Throws FrameworkError as the window does (a bitmap, a sprite radius).
  FramePicture(const std::filesystem::path& dir, std::unique_ptr<Match> model, int labels);
  ~FramePicture();

  // The field view showing `world`.
  const QImage& Draw(const World& world);

 private:
  std::unique_ptr<TForm1> form_;
};

}  // namespace vfoot::ui
