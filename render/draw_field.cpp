/*
 * Prepares the window's field style from bitmaps and match parameters, then draws a match state
 * with it. Loading comes first, because preparation paints the markings into the field bitmap and
 * samples its colour for the text. Preparation also sizes the sprite and half-size lists, which
 * share the body index: 0 is the ball, robots follow. DrawField sets no font or text colours
 * itself, so PrepareCanvas has to be called on the canvas before labels are drawn.
 */
#include "render/draw_field.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "config/find_file.h"
#include "render/fonts.h"
#include "render/framework_error.h"
#include "render/trunc.h"
#include "sim/geometry.h"

namespace vfoot::render {

namespace {

// The most pixels a side of the view may have, as for any widget.
constexpr int MaxViewSide = (1 << 24) - 1;

// Fractions are dropped and a negative length becomes 0.
int ViewSide(double length) { return std::clamp(Trunc(length), 0, MaxViewSide); }

std::filesystem::path BitmapFile(const std::filesystem::path& dir, const std::string& name) {
  return FileIn(FileIn(dir, "BMP"), name);
}

// The application's window colour, which paints the centre markings.
QColor MarkingsColor() { return QPalette().color(QPalette::Active, QPalette::Window); }

// r + 1 with the wrap-around of 32-bit arithmetic (a radius that is refused
// anyway may be INT32_MAX).
int32_t HalfSize(int32_t r) { return static_cast<int32_t>(static_cast<uint32_t>(r) + 1u); }

// The upper end of the mouths, summed as the published block sums it.
double UpperMouth(const MatchParameters& game) { return game.GoalWidth * 0.5 + game.Width * 0.5; }

// The circle's box has side g and is centred on the field: hl 300, w 400 and g 100 give corners
// (250, 150) and (350, 250).
void PaintMarkings(Bitmap& field, double hl, double w, double g) {
  Surface markings(field.Image());
  markings.SetPen(8, MarkingsColor());
  markings.MoveTo(Trunc(hl), 0);
  markings.LineTo(Trunc(hl), Trunc(w));
  const int left = Trunc(hl - g * 0.5);
  const int top = Trunc(w * 0.5 - g * 0.5);
  markings.Arc(left, top, Trunc(hl + g * 0.5), Trunc(w * 0.5 + g * 0.5), left, top, left, top);
}

// Radii 3 and 4 share one picture but differ in half size, 4 and 5, which shifts where the sprite
// is placed.
void LoadBall(FieldStyle& style, const std::filesystem::path& dir, int32_t r) {
  style.HalfSize[0] = HalfSize(r);
  if (r != 3 && r != 4) throw FrameworkError("TForm1::SetBall exception. BallR must be 3 or 4");
  style.Sprites[0].LoadFromFile(BitmapFile(dir, "Ball3.bmp"));
}

// A red robot of radius 5 gets half size 6 and the picture R5Red.bmp. The list must already have a
// slot for i.
void LoadRobot(FieldStyle& style, const std::filesystem::path& dir, int32_t i, bool red, int32_t r) {
  style.HalfSize[static_cast<std::size_t>(i)] = HalfSize(r);
  if (r < 4 || r > 7) throw FrameworkError("TForm1::PreparePlayer exception. R must be 4 to 7");
  const std::string file = "R" + std::to_string(r) + (red ? "Red" : "Blue") + ".bmp";
  style.Sprites[static_cast<std::size_t>(i)].LoadFromFile(BitmapFile(dir, file));
}

void DrawBody(Surface& canvas, const FieldStyle& style, int32_t i, double x, double y, double heading,
              const char* label, int labels) {
  const int32_t s = style.HalfSize[static_cast<std::size_t>(i)];
  canvas.Draw(Trunc(x - s), Trunc(y - s), style.Sprites[static_cast<std::size_t>(i)]);
  if (i != 0) {
    canvas.MoveTo(Trunc(x - 1), Trunc(y - 1));
    // Screen y grows downwards, hence the minus before the sine. With s 6, a robot at (100, 50)
    // heading 0 gets a line from (99, 49) towards (104, 49).
    canvas.LineTo(Trunc((x - 1) + std::cos(heading) * (s - 1)), Trunc((y - 1) - std::sin(heading) * (s - 1)));
  }
  if (labels == RobotNumbers && i != 0) {
    // Twelve characters hold any 32-bit integer with its sign; no terminator is written, so the
    // length comes from the end pointer.
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, i).ptr;
    canvas.TextOut(Trunc(x), Trunc(y), std::string_view(digits, static_cast<std::size_t>(end - digits)));
  } else if (labels == BodyLabels) {
    // Exactly five characters are passed on, so the label needs no terminator but must have five
    // readable bytes.
    canvas.TextOut(Trunc(x), Trunc(y), std::string_view(label, 5));
  }
}

}  // namespace

void LoadFieldBitmaps(FieldStyle& style, const std::filesystem::path& dir) {
  style.Field.LoadFromFile(BitmapFile(dir, "field.bmp"));
  style.LeftGoal.LoadFromFile(BitmapFile(dir, "gates_l.bmp"));
  style.RightGoal.LoadFromFile(BitmapFile(dir, "gates_r.bmp"));
}

// Run this once per freshly loaded field bitmap, since each call paints the markings into it
// again.
void PrepareField(FieldStyle& style, const std::filesystem::path& dir, const MatchModel& model) {
  const MatchParameters& game = model.Parameters;
  // The narrowing can turn a huge count negative: 40000 bodies give -25537 robots, which passes
  // the limit below and leaves just the ball.
  const int32_t robots = static_cast<int16_t>(game.Count - 1);  // as the block counts them
  if (robots > MaxShownRobots) {
    throw FrameworkError("Too many robots: " + std::to_string(robots) + " (the window shows at most " +
                         std::to_string(MaxShownRobots) + ")");
  }
  const double hl = game.HalfLength;
  const double w = game.Width;
  // This gives back the goal width, apart from rounding: width 400 and goal 100 put the upper
  // mouth at 250, and 2 * 250 - 400 is 100.
  const double g = 2 * UpperMouth(game) - w;
  style.GoalWidth = g;
  style.Width = ViewSide(2 * hl);
  style.Height = ViewSide(w);
  PaintMarkings(style.Field, hl, w, g);

  // One slot more than the robots, for the ball, and never fewer than one. The loaders index these
  // lists, so they are sized first.
  const auto shown = static_cast<std::size_t>(std::max(robots, 0) + 1);
  style.Sprites.assign(shown, Bitmap(true));
  style.HalfSize.assign(shown, 0);
  LoadBall(style, dir, Trunc(model.Formation.Radius[0]));
  // The first half is red, rounded down: of 11 robots, 1 to 5 are red and 6 to 11 blue.
  for (int32_t i = 1; i <= robots; ++i) LoadRobot(style, dir, i, i <= robots / 2, Trunc(model.Formation.Radius[i]));

  style.Font = WindowFont();
  const QColor c = style.Field.Pixel(1, 1);
  style.TextBackground = c;
  // The channels sum to at most 765; a dark background, up to 350, gets white text.
  style.TextColor = c.red() + c.green() + c.blue() <= 350 ? QColor(Qt::white) : QColor(Qt::black);
}

FieldStyle LoadFieldStyle(const std::filesystem::path& dir, const MatchModel& model) {
  FieldStyle style;
  LoadFieldBitmaps(style, dir);
  PrepareField(style, dir, model);
  return style;
}

void PrepareCanvas(Surface& canvas, const FieldStyle& style) {
  canvas.SetFont(style.Font);
  canvas.SetBrushColor(style.TextBackground);
  canvas.SetFontColor(style.TextColor);
}

void DrawField(Surface& canvas, const FieldStyle& style, const MatchModel& model, const World& state, int labels) {
  canvas.Draw(0, 0, style.Field);

  const int wv = style.Width;
  const int h = style.Height / 2;
  const double g = style.GoalWidth;
  // The goal sprites flank the mouth: with height 400 and goal width 100, the upper one ends at
  // 150 and the lower one starts at 250.
  const int upper = Trunc(h - g * 0.5 - GoalSpriteHeight);
  const int lower = Trunc(h + g * 0.5);
  canvas.Draw(0, upper, style.LeftGoal);
  canvas.Draw(0, lower, style.LeftGoal);
  canvas.Draw(wv - GoalSpriteWidth, upper, style.RightGoal);
  canvas.Draw(wv - GoalSpriteWidth, lower, style.RightGoal);

  // Integer differences of the drawing fields; 64-bit so that no pair of
  // 32-bit values can overflow.
  const MatchParameters& game = model.Parameters;
  const int64_t halfSpan = (int64_t{game.FieldRight} - game.FieldLeft) / 2;
  const int64_t height = int64_t{game.FieldBottom} - game.FieldTop;
  // The state may hold more bodies than there are sprites, or fewer; the smaller count keeps both
  // lookups in range.
  const std::size_t bodies = std::min(style.Sprites.size(), state.Bodies.size());
  for (std::size_t i = 0; i < bodies; ++i) {
    const GameObject& body = state.Bodies[i];
    const double vx = Trunc(static_cast<double>(halfSpan) + body.X);
    // The simulation's y grows upwards, so it is subtracted from the height: height 400 and Y
    // 150.7 give 249.
    const double vy = Trunc(static_cast<double>(height) - body.Y);
    DrawBody(canvas, style, static_cast<int32_t>(i), vx, vy, NormalizeAngle(Heading(body.Vx, body.Vy)), body.Label,
             labels);
  }
}

}  // namespace vfoot::render
