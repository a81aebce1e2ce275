/*
 * Adds a row of playback controls below the window of a TForm1 and steps a recording through it.
 * The slider, the goal jumps and the play timer move by SeekTo, which clamps the tick, restores
 * that moment into the form's match and calls Show to bring captions, slider and field up to date.
 * While playing, the timer asks a RealTimePacer how many ticks are due, except at the fastest
 * speed, which takes a fixed number per event. Keys reach the panel through a filter on the whole
 * application, ahead of the focused control.
 */
#include "ui/replay_panel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>

#include "ui/agent_notes.h"
#include "ui/catalogue.h"
#include "ui/mainform.h"

namespace vfoot::ui {

namespace {

// Ticks per event at the fastest speed, with the timer firing as often as
// the event loop allows.
constexpr int FastestTicks = 50;

QString SpeedCaption(int speed) {
  return speed == 0 ? Tr("Replay", "Максимум") : QStringLiteral("×") + QString::number(speed);
}

QPushButton* Button(QWidget* parent, int left, int top, int width, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  Place(button, left, top, width, 25);
  button->show();
  return button;
}

// The slider's own style, but with the left button setting the value
// where it is pressed.
class AbsoluteClickStyle : public QProxyStyle {
 public:
  // Passing the name makes the proxy create a base style of its own; passing the pointer would
  // hand it ownership of a style that other widgets use.
  explicit AbsoluteClickStyle(QStyle* base) : QProxyStyle(base->name()) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == QStyle::SH_Slider_AbsoluteSetButtons) return Qt::LeftButton;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

// What the row says about the recording: where a damaged or cut one stops,
// its teams without an agent and the faults of the agents that played.
QString RecordingNotes(const record::Replay& replay) {
  const record::Recording& recording = replay.Data();
  QString notes;
  if (!replay.Notice().empty()) {
    notes = Tr("Replay", "Запись повреждена или оборвана: показ до тика %1").arg(replay.LastTick());
  }
  std::array<sandbox::TeamReport, 2> teams;
  for (int t = 0; t < 2; ++t) {
    const record::RecordedLibrary& library = recording.Libraries[static_cast<std::size_t>(t)];
    teams[t].Team = t + 1;
    if (recording.Faults) teams[t].Faults = (*recording.Faults)[static_cast<std::size_t>(t)];
    if (library.Name.empty()) {
      teams[t].Problem = Tr("Replay", "в записи нет его файла").toStdString();
    } else if (library.Sha256.empty()) {
      teams[t].Problem = Tr("Replay", "файл %1 не читался").arg(QString::fromStdString(library.Name)).toStdString();
    }
  }
  const QString agents = AgentNotes(teams);
  if (!notes.isEmpty() && !agents.isEmpty()) notes += QStringLiteral("; ");
  return notes + agents;
}

}  // namespace

GoalSlider::GoalSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  // A child, so that it outlives the widget's own teardown.
  auto* absolute = new AbsoluteClickStyle(style());
  absolute->setParent(this);
  setStyle(absolute);
}

void GoalSlider::paintEvent(QPaintEvent* event) {
  QSlider::paintEvent(event);
  QStyleOptionSlider option;
  initStyleOption(&option);
  const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
  const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
  QPainter painter(this);
  painter.setPen(QPen(Qt::red, 2));
  // The handle's centre travels the groove less one handle width, so a mark lies where the handle
  // stands at that tick. With a groove 320 wide from 0, a handle of 20 and a range of 0 to 1000,
  // tick 500 lies at 10 + 150 = 160.
  const int span = groove.width() - handle.width();
  for (const int64_t tick : marks_) {
    const int x = groove.x() + handle.width() / 2 +
                  QStyle::sliderPositionFromValue(minimum(), maximum(), static_cast<int>(tick), span);
    painter.drawLine(x, 0, x, 4);
    painter.drawLine(x, height() - 5, x, height() - 1);
  }
}

bool ReplayKeys::eventFilter(QObject* target, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* widget = qobject_cast<QWidget*>(target);
  // Keys for other windows pass through, and so do those for a combo box, which needs the arrows
  // and the space bar to choose its items.
  if (widget == nullptr || widget->window() != &window_ || qobject_cast<QComboBox*>(widget) != nullptr) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) return false;
  switch (key->key()) {
    case Qt::Key_Space: panel_.TogglePlay(); break;
    case Qt::Key_Left: panel_.StepBack(); break;
    case Qt::Key_Right: panel_.StepForward(); break;
    case Qt::Key_Up:
    case Qt::Key_PageUp: panel_.NextGoal(); break;
    case Qt::Key_Down:
    case Qt::Key_PageDown: panel_.PreviousGoal(); break;
    case Qt::Key_Home: panel_.SeekTo(0); break;
    case Qt::Key_End: panel_.SeekTo(panel_.Recording().LastTick()); break;
    default: return false;
  }
  return true;  // taken here: a focused button or slider must not act on it too
}

ReplayPanel::ReplayPanel(TForm1& form, std::unique_ptr<record::Replay> replay)
    : form_(form), replay_(std::move(replay)) {
  // Stops one tick before the goal's own: a goal at tick 120 is kept as 119. The goal jumps use
  // binary search on this list, so it must ascend.
  for (const record::GoalMark& goal : replay_->Goals()) goals_.push_back(goal.Tick - 1);
  const QString notes = RecordingNotes(*replay_);
  form_.setFixedSize(form_.width(), form_.height() + ReplayRowHeight + (notes.isEmpty() ? 0 : NoticeLineHeight));
  // Comes to 8 pixels below the form's former bottom edge, with or without notes: a form 553 high
  // before gives 561.
  const int top = form_.height() - ReplayRowHeight - (notes.isEmpty() ? 0 : NoticeLineHeight) + 8;

  PreviousGoalButton = Button(&form_, 8, top, 60, Tr("Replay", "<< Гол"));
  BackButton = Button(&form_, 72, top, 40, QStringLiteral("<"));
  PlayButton = Button(&form_, 116, top, 60, Tr("Replay", "Пуск"));
  ForwardButton = Button(&form_, 180, top, 40, QStringLiteral(">"));
  NextGoalButton = Button(&form_, 224, top, 60, Tr("Replay", "Гол >>"));
  PreviousGoalButton->setToolTip(Tr("Replay", "Предыдущий гол (↓)"));
  BackButton->setToolTip(Tr("Replay", "Тик назад (←)"));
  PlayButton->setToolTip(Tr("Replay", "Пуск и пауза (пробел)"));
  ForwardButton->setToolTip(Tr("Replay", "Тик вперёд (→)"));
  NextGoalButton->setToolTip(Tr("Replay", "Следующий гол (↑)"));
  QObject::connect(PreviousGoalButton, &QPushButton::clicked, [this] { PreviousGoal(); });
  QObject::connect(BackButton, &QPushButton::clicked, [this] { StepBack(); });
  QObject::connect(PlayButton, &QPushButton::clicked, [this] { TogglePlay(); });
  QObject::connect(ForwardButton, &QPushButton::clicked, [this] { StepForward(); });
  QObject::connect(NextGoalButton, &QPushButton::clicked, [this] { NextGoal(); });

  SpeedSelect = new QComboBox(&form_);
  speeds_.assign(std::begin(ReplaySpeeds), std::end(ReplaySpeeds));
  for (const int speed : speeds_) SpeedSelect->addItem(SpeedCaption(speed));
  SpeedSelect->setToolTip(Tr("Replay", "Скорость: ×1 — реальное время, тик за 0,05 с"));
  Place(SpeedSelect, 290, top + 2, 90, 21);
  SpeedSelect->show();
  // Connected after the items are in: the first one added becomes current, and its signal would
  // already run SetSpeed.
  QObject::connect(SpeedSelect, &QComboBox::currentIndexChanged, [this](int index) { SetSpeed(index); });

  Position = new GoalSlider(&form_);
  Position->setRange(0, static_cast<int>(replay_->LastTick()));
  Position->SetMarks(goals_);
  Place(Position, 388, top, 320, 25);
  Position->show();
  QObject::connect(Position, &QSlider::valueChanged, [this](int value) { SeekTo(value); });

  TickLabel = new QLabel(&form_);
  Place(TickLabel, 714, top + 5, 82, 16);
  TickLabel->show();

  if (!notes.isEmpty()) {
    Notice = new QLabel(&form_);
    Notice->setTextFormat(Qt::PlainText);
    Place(Notice, 8, top + 32, form_.width() - 16, NoticeLineHeight - 4);
    SetNoticeText(Notice, notes);
    Notice->show();
  }

  // The live controls would change a recorded match: only the label mode stays.
  for (QWidget* live : {static_cast<QWidget*>(form_.Button1), static_cast<QWidget*>(form_.Button2),
                        static_cast<QWidget*>(form_.HandControl), static_cast<QWidget*>(form_.GameSpeedEdit)}) {
    live->setEnabled(false);
  }
  timer_.setInterval(RealTimePacer::EventMilliseconds);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] { PlayTimer(); });
  keys_ = std::make_unique<ReplayKeys>(*this, form_);
  qApp->installEventFilter(keys_.get());
  // Comes last because Show writes to the slider and the tick label, which must exist by then.
  SeekTo(0);
}

void ReplayPanel::SeekTo(int64_t tick) {
  tick_ = std::clamp<int64_t>(tick, 0, replay_->LastTick());
  Restore(form_.CurrentMatch(), replay_->Seek(tick_));
  Show();
}

void ReplayPanel::PreviousGoal() {
  // Finds the first goal at or after the current tick, so the one before it is strictly earlier.
  // With goals at 119 and 400, tick 400 goes to 119, and tick 119 stays.
  const auto before = std::lower_bound(goals_.begin(), goals_.end(), tick_);
  if (before != goals_.begin()) SeekTo(*(before - 1));
}

void ReplayPanel::NextGoal() {
  // Strictly later, so at a goal it moves on to the next one.
  const auto after = std::upper_bound(goals_.begin(), goals_.end(), tick_);
  if (after != goals_.end()) SeekTo(*after);
}

void ReplayPanel::TogglePlay() {
  if (Playing()) {
    timer_.stop();
  } else {
    if (tick_ >= replay_->LastTick()) SeekTo(0);
    pacer_.Hold();  // the time stood still is not played
    timer_.start();
  }
  PlayButton->setText(Playing() ? Tr("Replay", "Стоп") : Tr("Replay", "Пуск"));
}

void ReplayPanel::SetSpeed(int index) {
  speed_ = speeds_[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(speeds_.size()) - 1))];
  timer_.setInterval(speed_ == 0 ? 0 : RealTimePacer::EventMilliseconds);
}

// Chooses the given speed, first adding it to the list when missing, and starts playing. In a list
// of 1, 2, 5, 0, a factor of 3 goes in before 5, at index 2.
void ReplayPanel::PlayAtRealTime(int factor) {
  auto at = std::find(speeds_.begin(), speeds_.end(), factor);
  if (at == speeds_.end()) {
    // Before the first faster one, the fastest (0) being last.
    at = std::find_if(speeds_.begin(), speeds_.end(), [factor](int s) { return s == 0 || s > factor; });
    // Taken before the insertion, which may move the vector's storage and leave the iterator
    // dangling.
    const int index = static_cast<int>(at - speeds_.begin());
    speeds_.insert(at, factor);
    // Inserting a row can shift the current index, which would run SetSpeed midway.
    const QSignalBlocker quiet(SpeedSelect);
    SpeedSelect->insertItem(index, SpeedCaption(factor));
    at = speeds_.begin() + index;
  }
  SpeedSelect->setCurrentIndex(static_cast<int>(at - speeds_.begin()));
  // Called directly as well, since the box sends no signal when the index is already the current
  // one.
  SetSpeed(SpeedSelect->currentIndex());
  if (!Playing()) TogglePlay();
}

void ReplayPanel::PlayTimer() {
  PlayTicks(speed_ == 0 ? FastestTicks : pacer_.Take(speed_));
}

// As PlayTimer, but for a stretch of time the caller gives instead of the clock's: with nothing
// owed, 100 ms at speed 1 is two ticks.
void ReplayPanel::PlayFor(std::chrono::nanoseconds wall) {
  PlayTicks(speed_ == 0 ? FastestTicks : pacer_.Due(wall, speed_));
}

void ReplayPanel::PlayTicks(int64_t ticks) {
  // At speed 1 an event every 10 ms mostly brings no tick, as one takes 50 ms, and nothing is
  // redrawn then. SeekTo stops an overshoot at the last tick, where the next line ends playing.
  if (ticks > 0) SeekTo(tick_ + ticks);
  if (tick_ >= replay_->LastTick() && Playing()) TogglePlay();
}

void ReplayPanel::Show() {
  const MatchState& state = form_.CurrentMatch().World.State;
  // The score caption as the live window sets it, on every change.
  if (shownScore_ != std::pair{state.GoalsRight, state.GoalsLeft}) {
    shownScore_ = {state.GoalsRight, state.GoalsLeft};
    form_.ShowScore();
  }
  {
    // Unblocked, the new value would come back through valueChanged and call SeekTo again from
    // within it.
    const QSignalBlocker quiet(Position);
    Position->setValue(static_cast<int>(tick_));
  }
  TickLabel->setText(QString::number(tick_) + " / " + QString::number(replay_->LastTick()));
  // On a form that shows a recording this plays no ticks: it draws the restored state.
  form_.DebugTimerTimer();
}

}  // namespace vfoot::ui
