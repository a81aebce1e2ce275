// The window's controls for watching a recording: play/pause, a position
// slider with the goals marked, one tick back and forward, the previous and
// next goal, and the playback speed. They sit under the window's own
// controls (the window grows by their row) and move the state TForm1 shows.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "record/replay.h"
#include "ui/real_time_pacer.h"

namespace vfoot::ui {

class TForm1;

// A horizontal slider with a mark at each goal's tick. A click in its
// groove moves it straight to the tick clicked (a plain slider steps a page
// toward it).
class GoalSlider : public QSlider {
 public:
  explicit GoalSlider(QWidget* parent);
  void SetMarks(std::vector<int64_t> ticks) { marks_ = std::move(ticks); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<int64_t> marks_;
};

class ReplayPanel;

// The replay's keys, anywhere in its window: space plays and pauses, left
// and right step a tick, up and down (or page up and down) jump to the next
// and previous goal, home and end go to the start and the end. A focused
// list keeps its own keys.
class ReplayKeys : public QObject {
 public:
  ReplayKeys(ReplayPanel& panel, QWidget& window) : panel_(panel), window_(window) {}

 protected:
  bool eventFilter(QObject* target, QEvent* event) override;

 private:
  ReplayPanel& panel_;
  QWidget& window_;
};

// Playback speeds: multiples of real time (one tick per 0.05 s of wall
// time), the last one (0) as fast as the window draws.
inline constexpr int ReplaySpeeds[] = {1, 2, 4, 8, 16, 32, 64, 0};
inline constexpr int ReplayRowHeight = 40;

class ReplayPanel {
 public:
  // Builds the controls on `form` (made with the replay's match shown) and
  // shows tick 0.
  ReplayPanel(TForm1& form, std::unique_ptr<record::Replay> replay);

  void SeekTo(int64_t tick);
  // Goal jumps land on the moment the ball crosses the line, the tick
  // before the goal's tick (whose state is already the kickoff).
  void StepForward() { SeekTo(tick_ + 1); }
  void StepBack() { SeekTo(tick_ - 1); }
  void PreviousGoal();
  void NextGoal();
  void TogglePlay();
  bool Playing() const { return timer_.isActive(); }
  // The speed of SpeedSelect's item `index`.
  void SetSpeed(int index);
  // Plays from here at `factor` times real time; a factor the list lacks
  // joins it.
  void PlayAtRealTime(int factor);
  // One playback timer event: the ticks due at the chosen speed since the
  // last one (at the fastest, a fixed number).
  void PlayTimer();
  // The same for `wall` of wall time having passed.
  void PlayFor(std::chrono::nanoseconds wall);

  int64_t Tick() const { return tick_; }
  record::Replay& Recording() { return *replay_; }

  QPushButton* PreviousGoalButton = nullptr;
  QPushButton* BackButton = nullptr;
  QPushButton* PlayButton = nullptr;
  QPushButton* ForwardButton = nullptr;
  QPushButton* NextGoalButton = nullptr;
  QComboBox* SpeedSelect = nullptr;
  GoalSlider* Position = nullptr;
  QLabel* TickLabel = nullptr;
  // Under the controls when there is something to say: how far a damaged
  // or cut recording plays, and the recorded teams without an agent.
  QLabel* Notice = nullptr;

 private:
  void Show();
  void PlayTicks(int64_t ticks);

  TForm1& form_;
  std::unique_ptr<record::Replay> replay_;
  std::vector<int64_t> goals_;  // the goals' moments (see NextGoal)
  int64_t tick_ = 0;
  std::vector<int> speeds_;  // SpeedSelect's items
  int speed_ = 1;  // times real time; 0 the fastest
  RealTimePacer pacer_;
  std::pair<int32_t, int32_t> shownScore_{0, 0};  // the score the caption shows
  QTimer timer_;
  std::unique_ptr<ReplayKeys> keys_;
};

}  // namespace vfoot::ui
