// The options the simulator starts a host with (--serve and what follows):
// the same for every kind of host, hidden from the help, since no user
// gives them.
#pragma once

#include <CLI/CLI.hpp>

#include "sandbox/agent_host.h"

namespace vfoot::cli {

// Adds --library, --team, --count, --channel, --spin-us and --log-limit,
// each of which needs `serveFlag`.
void AddServeOptions(CLI::App& app, sandbox::HostArguments& host, CLI::Option* serveFlag);

}  // namespace vfoot::cli
