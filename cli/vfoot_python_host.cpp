// vfoot-python-host: the process a team's Python agent runs in, started by
// the simulator for each team (--serve, through a channel it passes) inside
// the agent sandbox: the embedded interpreter imports the agent locked down
// and plays the simulator's batches of calls, as vfoot-agent-host does for
// a library.
#include <string>

#include "cli/host_serve_options.h"
#include "options/command_line.h"
#include "sandbox/python_host.h"

int main(int argc, char** argv) {
  bool serve = false;
  std::string sdk;
  vfoot::sandbox::HostArguments host;
  CLI::App app;
  vfoot::options::ConfigureApp(app, "vfoot-python-host",
                               "Runs one team's Python agent locked down for the simulator, which starts it.");
  auto* serveFlag = app.add_flag("--serve", serve)->group("");
  vfoot::cli::AddServeOptions(app, host, serveFlag);
  app.add_option("--sdk", sdk)->group("")->needs(serveFlag);
  if (const auto status = vfoot::options::Parse(app, argc, argv)) return *status;
  if (!serve) {
    std::fprintf(stderr, "vfoot-python-host: the simulator starts this program itself\n");
    return vfoot::options::UsageStatus;
  }
  return vfoot::sandbox::RunPythonHost(host, sdk);
}
