// The field view: the field bitmap with its markings, the posts, and every
// body as a sprite with a heading line and, if asked, its number or label.
// One drawing for the window, the pictures and videos of recordings, the
// runner's --png and any program that binds the library; it needs Qt's
// painting (a QGuiApplication), no window system.
#pragma once

#include <QColor>
#include <QFont>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "render/bitmap.h"
#include "render/surface.h"
#include "sim/model.h"
#include "sim/records.h"

namespace vfoot::render {

// The view shows the ball and at most this many robots.
inline constexpr int32_t MaxShownRobots = 10;
// The posts are placed as pictures of this size, whatever their files' size.
inline constexpr int GoalSpriteWidth = 10;
inline constexpr int GoalSpriteHeight = 12;

// What is written beside each body.
enum LabelMode : int { NoText = 0, RobotNumbers = 1, BodyLabels = 2 };

// What a match's field is drawn with, made once for its model.
struct FieldStyle {
  Bitmap Field;                // field.bmp, the centre line and circle painted on
  Bitmap LeftGoal{true};       // gates_l.bmp, keyed
  Bitmap RightGoal{true};      // gates_r.bmp, keyed
  std::vector<Bitmap> Sprites;  // per body: Ball3.bmp, then R<r>Red.bmp (team 1) or R<r>Blue.bmp
  std::vector<int32_t> HalfSize;  // per body: its radius + 1, from the sprite's corner to its centre
  int Width = 0;                // the view: 2 x half length, truncated
  int Height = 0;               // the view: the width, truncated
  double GoalWidth = 0;         // the mouth as the posts are placed
  QFont Font;                   // of numbers and labels
  QColor TextColor;             // white on a dark field, else black
  QColor TextBackground;        // the field's pixel (1, 1)
};

// field.bmp, gates_l.bmp and gates_r.bmp of `dir`/BMP (every name found in
// any case). Throws FrameworkError naming a bitmap that does not load.
void LoadFieldBitmaps(FieldStyle& style, const std::filesystem::path& dir);

// After LoadFieldBitmaps: the view's size, the markings, the text's font
// and colours, and the sprites of `model`'s bodies from `dir`/BMP. Throws
// FrameworkError (more robots than the view shows, a radius without a
// sprite, a sprite that does not load).
void PrepareField(FieldStyle& style, const std::filesystem::path& dir, const MatchModel& model);

// Both: the style of `model` with the bitmaps of match folder `dir`.
FieldStyle LoadFieldStyle(const std::filesystem::path& dir, const MatchModel& model);

// Gives `canvas` the style's font and text colours. Once per canvas: a
// change redraws its character cells.
void PrepareCanvas(Surface& canvas, const FieldStyle& style);

// One frame of `state` (a state of `model`) on `canvas`, a view of
// style.Width x style.Height prepared by PrepareCanvas; `labels` a
// LabelMode. Allocates nothing.
void DrawField(Surface& canvas, const FieldStyle& style, const MatchModel& model, const World& state, int labels);

}  // namespace vfoot::render
