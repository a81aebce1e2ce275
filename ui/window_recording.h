// The window and recordings: with --replay the form shows a recorded match
// under the replay controls; with --record the match played is written,
// finished at the final whistle (the recorder does that itself) or when the
// window ends, also by SIGINT or SIGTERM.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "record/recorder.h"
#include "ui/mainform.h"
#include "ui/replay_panel.h"
#include "ui/window_options.h"

namespace vfoot::ui {

struct WindowRecording {
  std::unique_ptr<ReplayPanel> Panel;
  std::unique_ptr<record::Recorder> Writer;
};

// The live form of options.Dir, or with --replay the recorded match with
// its panel. Throws what TForm1 throws, and RecordError.
std::unique_ptr<TForm1> MakeMainForm(const WindowOptions& options, WindowRecording& recording);

// Why --record cannot be written, looked at before the window opens: it is
// a file the match reads (Status 2, a usage error) or cannot be written
// (Status 1). The message without the program's name; nullopt when it can.
struct RecordingRefusal {
  std::string Message;
  int Status = 1;
};
std::optional<RecordingRefusal> RefuseRecording(const WindowOptions& options);

// From now on a SIGINT or SIGTERM ends the application's event loop
// (a second one ends the program at once), so that the recording is
// finished as when the window is closed.
void QuitOnStopSignals();
// The signal that ended the event loop, 0 when none did.
int StopSignal();

// With --record: records the form's match from now on. Throws RecordError.
void StartWindowRecording(const WindowOptions& options, TForm1& form, WindowRecording& recording);

// Closes the recording; false, with a message on standard error, on failure.
bool FinishWindowRecording(TForm1& form, WindowRecording& recording);

}  // namespace vfoot::ui
