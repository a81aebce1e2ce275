// The window and recordings: with --replay the form shows a recorded match
// under the replay controls; with --record the match played is written.
#pragma once

#include <memory>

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

// With --record: records the form's match from now on. Throws RecordError.
void StartWindowRecording(const WindowOptions& options, TForm1& form, WindowRecording& recording);

// Closes the recording; false, with a message on standard error, on failure.
bool FinishWindowRecording(TForm1& form, WindowRecording& recording);

}  // namespace vfoot::ui
