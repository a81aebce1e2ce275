// TForm1's field view: prepared once for the match (InitField) and redrawn
// from the match's state on every timer event (DrawFrame).
#include "render/draw_field.h"
#include "render/trunc.h"
#include "ui/clock_caption.h"
#include "ui/mainform.h"

namespace vfoot::ui {

void TForm1::InitField(const LoadOptions& load) {
  if (!match_) match_ = LoadMatch(dir_, load);
  render::PrepareField(Style, dir_, match_->Model);
  FieldImage->resize(Style.Width, Style.Height);
  const int hv = FieldImage->height();
  // Centred across the outer width for a field 2 * HalfLength wide, and down a strip 480 pixels
  // high: a view 400 high starts at 40.
  FieldImage->move(render::Trunc((OuterWidth() - 2 * match_->Model.Parameters.HalfLength) * 0.5), (480 - hv) / 2);
  DebugTimer.SetEnabled(true);
}

void TForm1::DrawFrame() {
  render::DrawField(FieldImage->Canvas(), Style, match_->Model, match_->World, ShowModeSelect->currentIndex());
  ShowClock();
}

void TForm1::ShowClock() {
  const MatchState& state = match_->World.State;
  // Packs minutes, seconds and half into one number, so a single comparison tells whether the
  // caption must change. Half 3 maps to -2 whatever the time: its caption is built once and then
  // stays, and -2 still differs from the initial -1.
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
