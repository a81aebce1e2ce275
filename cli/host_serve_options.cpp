/*
 * Binds the options of a host process to the fields of a HostArguments, with ranges for the
 * numbers where a transform is given.
 */
#include "cli/host_serve_options.h"

#include <limits>

#include "options/number_checks.h"

namespace vfoot::cli {

// CLI11 holds references to the fields of `host` and fills them while parsing, so `host` must
// outlive the parse. The empty group name is what hides an option.
void AddServeOptions(CLI::App& app, sandbox::HostArguments& host, CLI::Option* serveFlag) {
  using options::WholeNumber;
  app.add_option("--library", host.Library)->group("")->needs(serveFlag);
  app.add_option("--team", host.Team)->group("")->needs(serveFlag)->transform(WholeNumber(0, 2));
  app.add_option("--count", host.Count)->group("")->needs(serveFlag)->transform(WholeNumber(0, 1 << 20));
  app.add_option("--channel", host.Channel)
      ->group("")
      ->needs(serveFlag)
      ->transform(WholeNumber(0, std::numeric_limits<int>::max()));
  app.add_option("--spin-us", host.SpinMicroseconds)->group("")->needs(serveFlag)->transform(WholeNumber(0, 1000000));
  app.add_option("--log-limit", host.LogBytes)->group("")->needs(serveFlag);
}

}  // namespace vfoot::cli
