// vfoot-agent-host: the process a team's agent library runs in, started by
// the simulator for each team (--serve, through a channel it passes) inside
// the agent sandbox. On its own it checks a library safely: --probe LIB
// loads a sealed copy of it in a sandboxed host and prints one JSON line
// saying what it exports.
#include <cstdio>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "cli/host_serve_options.h"
#include "config/printable.h"
#include "options/command_line.h"
#include "options/number_checks.h"
#include "options/program_path.h"
#include "sandbox/agent_host.h"
#include "sandbox/call_limit.h"
#include "sandbox/host_program.h"
#include "sandbox/namespaces.h"
#include "sandbox/probe.h"

int main(int argc, char** argv) {
  using vfoot::options::WholeNumber;
  std::string probe;
  bool serve = false;
  bool weak = false;
  int64_t limit = vfoot::sandbox::DefaultCallLimitMilliseconds;
  vfoot::sandbox::HostArguments host;
  CLI::App app;
  vfoot::options::ConfigureApp(app, vfoot::sandbox::HostProgramName,
                               "Runs one team's agent library locked down for the simulator. On its own:\n"
                               "--probe LIB loads LIB in such a host and prints what it exports as JSON.");
  auto* probeOption = app.add_option("--probe", probe, "load LIB in a locked-down host and report on it")
                          ->type_name("LIB");
  // The same range as the runner's --call-limit, which sets the hosts' time to load.
  app.add_option("--call-limit", limit, "wall time allowed for loading, in milliseconds (default 1000)")
      ->type_name("MS")
      ->transform(WholeNumber(1, vfoot::sandbox::MaxCallLimitMilliseconds))
      ->needs(probeOption);
  app.add_flag("--weak-sandbox", weak,
               "where the kernel refuses the sandbox's namespaces, probe in the weak\n"
               "sandbox (no namespaces) instead of refusing")
      ->needs(probeOption);
  // Set by the simulator only, so hidden from the help.
  auto* serveFlag = app.add_flag("--serve", serve)->group("");
  vfoot::cli::AddServeOptions(app, host, serveFlag);
  if (const auto status = vfoot::options::Parse(app, argc, argv)) return *status;
  // Checked here rather than declared: the help would name the hidden flag.
  if (serve && probeOption->count() > 0) {
    return vfoot::options::ReportUsageError(app, "--probe cannot go with --serve");
  }

  if (serve) return vfoot::sandbox::RunHost(host);
  if (probe.empty()) {
    std::fprintf(stderr, "vfoot-agent-host: give --probe LIB (the simulator starts the hosts it needs itself)\n");
    return vfoot::options::UsageStatus;
  }
  const auto self = vfoot::options::ThisProgram().value_or(std::filesystem::path(argv[0]));
  vfoot::sandbox::SandboxChoice sandbox;
  try {
    sandbox = vfoot::sandbox::ChooseSandbox(weak);
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "vfoot-agent-host: %s\n", e.what());
    return 1;
  }
  const auto result = vfoot::sandbox::ProbeAgent(self, probe, limit, sandbox);
  nlohmann::ordered_json line = {{"library", vfoot::Printable(probe)}, {"kind", result.Kind},
                                 {"loadable", result.Loadable},
                                 {"team1", result.Team1},               {"team2", result.Team2},
                                 {"error", result.Error}};
  std::printf("%s\n", line.dump().c_str());
  return 0;
}
