#include "ui/startup.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "agents/agent_problems.h"
#include "agents/agents.h"
#include "config/config_error.h"
#include "config/find_file.h"
#include "ui/about.h"
#include "ui/catalogue.h"
#include "ui/error_box.h"
#include "render/framework_error.h"
#include "ui/mainform.h"
#include "ui/window_options.h"
#include "ui/window_recording.h"
#include "options/command_line.h"
#include "options/match_folder.h"

namespace vfoot::ui {

namespace {

bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// Without a chosen platform and without a display server, the window system
// could not start at all; say so plainly instead of aborting inside it.
bool DisplayExpected() { return Set("QT_QPA_PLATFORM") || Set("DISPLAY") || Set("WAYLAND_DISPLAY"); }

}  // namespace

int RunApplication(int argc, char** argv) {
  WindowOptions options;
  const auto app = MakeWindowApp(options);
  std::string usageLine;
  if (const auto status = vfoot::options::Parse(*app, argc, argv, &usageLine)) {
    // A window started from a desktop would otherwise just not appear (a
    // --team1 file that is not there, say): the line in a box there too.
    if (*status == vfoot::options::UsageStatus && DisplayExpected()) {
      QApplication application(argc, argv);
      ShowErrorBoxOnly(usageLine);
    }
    return *status;
  }
  if (const auto status = vfoot::options::UseDefaultMatch(options.DefaultMatch, options.Dir, "vfoot")) return *status;
  options.Dir = vfoot::options::AbsoluteFolder(options.Dir);  // named in every message
  for (std::string* file : {&options.Record, &options.Replay}) {
    if (!file->empty()) *file = FullPath(*file).string();
  }
  if (const auto refusal = RefuseRecording(options)) {
    if (refusal->Status == vfoot::options::UsageStatus) return vfoot::options::ReportUsageError(*app, refusal->Message);
    std::fprintf(stderr, "vfoot: %s\n", refusal->Message.c_str());
    return refusal->Status;
  }
  if (!DisplayExpected()) {
    std::fprintf(stderr,
                 "vfoot: no display to open the window on (DISPLAY is not set); run it on a desktop "
                 "or under xvfb-run, or play the match without a window with vfoot-match\n");
    return 1;
  }
  QApplication application(argc, argv);
  InstallCatalogue(options.Lang);
  // From here on SIGINT and SIGTERM end the window as closing it does, with
  // its recording finished (at once, when they come before the loop runs).
  QuitOnStopSignals();
  std::unique_ptr<TForm1> form1;
  WindowRecording recording;
  try {
    form1 = MakeMainForm(options, recording);
    StartWindowRecording(options, *form1, recording);
    if (recording.Panel && options.RealTime) recording.Panel->PlayAtRealTime(*options.RealTime);
  } catch (const record::RecordError& error) {
    // A recording that cannot be shown: on a desktop in a box too, or the
    // window would just not appear.
    ShowErrorBox(std::string("vfoot: ") + error.what());
    return 1;
  } catch (const ConfigError& error) {
    // Standard output and standard error as the runner has them; on a
    // desktop the same diagnostic in a box, since nobody may watch a terminal.
    ReportConfigError(error);
    ShowErrorBoxOnly(ConfigDiagnostic(error));
    return 1;
  } catch (const render::FrameworkError& error) {
    ShowErrorBox(error.what());
    return 1;
  } catch (const GivenAgentError& error) {
    ShowErrorBox(std::string("vfoot: ") + error.what());
    return 1;
  } catch (const std::exception& error) {
    // Anything else that stops the construction is reported the same way
    // rather than ending the process without a word.
    ShowErrorBox(std::string("vfoot: start-up failed: ") + error.what());
    return 1;
  }
  // The seed of a time-seeded match is otherwise lost; with it, --seed of
  // the headless runner plays the same kickoffs.
  std::fprintf(stderr, "vfoot: seed %d\n", form1->CurrentMatch().SeedUsed);
  ReportAgentProblems(stderr, "vfoot", form1->Agents);
  form1->show();
  TForm2 form2;
  form2.show();
  // Agent fault containment stays installed for the whole run instead of
  // being set up anew on every tick.
  const AgentCallScope agentCalls;
  application.exec();
  form1->ReportAgentFaults();
  const bool finished = FinishWindowRecording(*form1, recording);
  if (StopSignal() != 0) return 128 + StopSignal();
  return finished ? 0 : 1;
}

}  // namespace vfoot::ui
