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
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "record/replay.h"

namespace vfoot::ui {

class TForm1;

// A horizontal slider with a mark at each goal's tick.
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

// Playback speeds: ticks per 50 ms, the last one as fast as the window draws.
inline constexpr int ReplaySpeeds[] = {1, 2, 5, 20, 100, 0};
inline constexpr int ReplayRowHeight = 40;

class ReplayPanel {
 public:
  // Builds the controls on `form` (made with the replay's match shown) and
  // shows tick 0.
  ReplayPanel(TForm1& form, std::unique_ptr<record::Replay> replay);

  void SeekTo(int64_t tick);
  void StepForward() { SeekTo(tick_ + 1); }
  void StepBack() { SeekTo(tick_ - 1); }
  void PreviousGoal();
  void NextGoal();
  void TogglePlay();
  bool Playing() const { return timer_.isActive(); }
  void SetSpeed(int index);
  // One playback timer event: the ticks of the chosen speed.
  void PlayTimer();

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

 private:
  void Show();

  TForm1& form_;
  std::unique_ptr<record::Replay> replay_;
  std::vector<int64_t> goals_;
  int64_t tick_ = 0;
  int speed_ = 1;  // ticks per event; 0 the fastest
  std::pair<int32_t, int32_t> shownScore_{0, 0};  // the score the caption shows
  QTimer timer_;
  std::unique_ptr<ReplayKeys> keys_;
};

}  // namespace vfoot::ui
