// TForm1's field view: preparing it once (InitField, SetBall, PreparePlayer)
// and redrawing it from the snapshot on every timer event (DrawFrame).
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "protocol/snapshot.h"
#include "ui/clock_caption.h"
#include "ui/framework_error.h"
#include "ui/mainform.h"
#include "ui/trunc.h"

namespace vfoot::ui {

namespace {

// The system's menu background colour, which paints the centre markings.
QColor MenuColor() { return QPalette().color(QPalette::Active, QPalette::Window); }

// r + 1 with the wrap-around of 32-bit arithmetic (a radius that is refused
// anyway may be INT32_MAX).
int32_t HalfSize(int32_t r) { return static_cast<int32_t>(static_cast<uint32_t>(r) + 1u); }

}  // namespace

void TForm1::InitField() {
  if (!match_) match_ = LoadMatch(dir_, load_);
  const WorldSnapshot& block = match_->Snapshot;
  const int32_t robots = SnapshotRobotCount(block);
  if (robots > MaxShownRobots) {
    throw FrameworkError("Too many robots: " + std::to_string(robots) + " (the window shows at most " +
                         std::to_string(MaxShownRobots) + ")");
  }

  const double hl = SnapshotHalfLength(block);
  const double w = SnapshotWidth(block);
  const double u = SnapshotGoalMaxY(block);
  const double g = 2 * u - w;

  ViewGoalWidth = g;
  FieldImage->resize(Trunc(2 * hl), Trunc(w));
  const int hv = FieldImage->height();
  FieldImage->move(Trunc((OuterWidth() - 2 * hl) * 0.5), (480 - hv) / 2);

  {
    Surface markings(FieldBitmap.Image());
    markings.SetPen(8, MenuColor());
    markings.MoveTo(Trunc(hl), 0);
    markings.LineTo(Trunc(hl), Trunc(w));
    const int left = Trunc(hl - g * 0.5);
    const int top = Trunc(w * 0.5 - g * 0.5);
    markings.Arc(left, top, Trunc(hl + g * 0.5), Trunc(w * 0.5 + g * 0.5), left, top, left, top);
  }

  SetBall(Trunc(SnapshotRadius(block, 0)));
  for (int16_t i = 1; i <= robots; ++i) {
    PreparePlayer(i, i <= robots / 2, Trunc(SnapshotRadius(block, i)));
  }
  shownRobots_ = robots > 0 ? robots : 0;
  DebugTimer.SetEnabled(true);
}

void TForm1::SetBall(int32_t ballR) {
  SpriteHalfSize[0] = HalfSize(ballR);
  if (ballR == 3 || ballR == 4) {
    BallImage.Picture.LoadFromFile(BitmapFile("Ball3.bmp"));
  } else {
    throw FrameworkError("TForm1::SetBall exception. BallR must be 3 or 4");
  }
}

void TForm1::PreparePlayer(int32_t i, bool red, int32_t r) {
  SpriteHalfSize[i] = HalfSize(r);
  if (r >= 4 && r <= 7) {
    const std::string file = "R" + std::to_string(r) + (red ? "Red" : "Blue") + ".bmp";
    Sprites[i]->Picture.LoadFromFile(BitmapFile(file));
  } else {
    throw FrameworkError("TForm1::PreparePlayer exception. R must be 4 to 7");
  }
}

void TForm1::DrawFrame() {
  Surface& canvas = FieldImage->Canvas();
  const WorldSnapshot& block = match_->Snapshot;
  const MatchParameters& game = match_->Model.Parameters;

  canvas.Draw(0, 0, FieldBitmap);

  const int wv = FieldImage->width();
  const int h = FieldImage->height() / 2;
  const double g = ViewGoalWidth;
  const int gw = GatesImage1.Width;
  const int gh = GatesImage1.Height;
  const int upper = Trunc(h - g * 0.5 - gh);
  const int lower = Trunc(h + g * 0.5);
  canvas.Draw(0, upper, GatesImage1.Picture);
  canvas.Draw(0, lower, GatesImage1.Picture);
  canvas.Draw(wv - gw, upper, GatesImage2.Picture);
  canvas.Draw(wv - gw, lower, GatesImage2.Picture);

  // Integer differences of the drawing fields; 64-bit so that no pair of
  // 32-bit values can overflow.
  const int64_t halfSpan = (int64_t{game.FieldRight} - game.FieldLeft) / 2;
  const int64_t height = int64_t{game.FieldBottom} - game.FieldTop;
  const int32_t robots = SnapshotRobotCount(block);
  const int32_t last = robots < shownRobots_ ? robots : shownRobots_;
  for (int16_t i = 0; i <= last; ++i) {
    const double vx = Trunc(static_cast<double>(halfSpan) + SnapshotX(block, i));
    const double vy = Trunc(static_cast<double>(height) - SnapshotY(block, i));
    DrawObject(i, vx, vy, SnapshotHeading(block, i));
  }
  ShowClock();
}

void TForm1::DrawObject(int32_t i, double x, double y, double heading) {
  Surface& canvas = FieldImage->Canvas();
  const int32_t s = SpriteHalfSize[i];
  canvas.Draw(Trunc(x - s), Trunc(y - s), Sprites[i]->Picture);
  if (i != 0) {
    canvas.MoveTo(Trunc(x - 1), Trunc(y - 1));
    canvas.LineTo(Trunc((x - 1) + std::cos(heading) * (s - 1)), Trunc((y - 1) - std::sin(heading) * (s - 1)));
  }
  switch (ShowModeSelect->currentIndex()) {
    case 1:
      if (i != 0) {
        char digits[12];
        const auto end = std::to_chars(digits, digits + sizeof digits, i).ptr;
        canvas.TextOut(Trunc(x), Trunc(y), std::string_view(digits, static_cast<std::size_t>(end - digits)));
      }
      break;
    case 2:
      if (const char* label = SnapshotLabel(match_->Snapshot, static_cast<int16_t>(i))) {
        canvas.TextOut(Trunc(x), Trunc(y), std::string_view(label, 5));
      }
      break;
    default:
      break;
  }
}

void TForm1::ShowClock() {
  const MatchState& state = match_->World.State;
  const int64_t shown = state.Half == 3 ? -2
                                         : (int64_t{state.Minutes} << 32) | (int64_t{uint16_t(state.Seconds)} << 16) |
                                               uint16_t(state.Half);
  if (shown == clockShown_) return;
  clockShown_ = shown;
  SetAutoSizeCaption(Label4, ClockCaption(state.Minutes, state.Seconds, state.Half));
}

void TForm1::ShowScore() {
  SetAutoSizeCaption(Label1, ScoreCaption(match_->World.State.GoalsRight, match_->World.State.GoalsLeft));
  GoalCaptionTimer.SetEnabled(true);
}

}  // namespace vfoot::ui
