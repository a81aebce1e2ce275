#include "ui/window_recording.h"

#include <cstdio>


namespace vfoot::ui {

std::unique_ptr<TForm1> MakeMainForm(const WindowOptions& options, WindowRecording& recording) {
  if (options.Replay.empty()) return std::make_unique<TForm1>(nullptr, options.Dir, nullptr, LivePlay(options));
  auto replay = std::make_unique<record::Replay>(options.Replay);
  if (!replay->Data().Damage.empty()) std::fprintf(stderr, "vfoot: %s\n", replay->Data().Damage.c_str());
  auto form = std::make_unique<TForm1>(nullptr, options.Dir, record::MatchAt(*replay));
  recording.Panel = std::make_unique<ReplayPanel>(*form, std::move(replay));
  return form;
}

void StartWindowRecording(const WindowOptions& options, TForm1& form, WindowRecording& recording) {
  if (options.Record.empty()) return;
  // The files the teams play with, whether loaded here or in host processes.
  const AgentTable& files = form.Agents;
  recording.Writer = std::make_unique<record::Recorder>(
      options.Record, options.Dir, form.CurrentMatch(),
      std::array{record::DescribeLibrary(files.Teams[0].Path), record::DescribeLibrary(files.Teams[1].Path)});
  form.Recording = recording.Writer.get();
}

bool FinishWindowRecording(TForm1& form, WindowRecording& recording) {
  if (!recording.Writer) return true;
  form.Recording = nullptr;
  try {
    recording.Writer->Finish(form.CurrentMatch());
  } catch (const record::RecordError& error) {
    std::fprintf(stderr, "vfoot: %s\n", error.what());
    return false;
  }
  return true;
}

}  // namespace vfoot::ui
