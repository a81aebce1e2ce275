/*
 * Turns CLI11's way of reporting into a plain result: its parser throws for help, version and
 * errors alike, and Parse maps each to output and an exit status, or returns nullopt to carry on.
 * ConfigureApp comes first, since the name it sets opens the usage line.
 */
#include "options/command_line.h"

#include <algorithm>
#include <cstdio>

namespace vfoot::options {

std::string VersionLine(const std::string& program) { return program + " " + VFOOT_VERSION; }

void ConfigureApp(CLI::App& app, const std::string& name, const std::string& description) {
  app.name(name);
  app.description(description);
  app.get_formatter()->label("Usage", "usage");
  app.get_formatter()->column_width(26);
  app.set_help_flag("-h,--help", "print this help and exit");
  app.set_version_flag("--version", VersionLine(name), "print the program's name and version and exit");
}

namespace {

// CLI11 takes the arguments last first.
std::vector<std::string> Reversed(const std::vector<std::string>& args) {
  return std::vector<std::string>(args.rbegin(), args.rend());
}

}  // namespace

// CLI11 derives its help and version exceptions from ParseError, so their handlers must stand
// before the general one; otherwise --help would end with status 2. `usageLine` is written for a
// usage error only.
std::optional<int> Parse(CLI::App& app, const std::vector<std::string>& args, std::string* usageLine) {
  try {
    app.parse(Reversed(args));
    return std::nullopt;
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
    return 0;
  } catch (const CLI::CallForVersion& version) {
    std::printf("%s\n", version.what());
    return 0;
  } catch (const CLI::ParseError& e) {
    if (usageLine != nullptr) *usageLine = UsageLine(app, e.what());
    return ReportUsageError(app, e.what());
  }
}

std::string UsageLine(const CLI::App& app, const std::string& message) {
  // A message of several lines would not be one line any more.
  std::string line = message.empty() ? "usage error" : message;
  std::replace(line.begin(), line.end(), '\n', ' ');
  return app.get_name() + ": " + line + " (see --help)";
}

int ReportUsageError(const CLI::App& app, const std::string& message) {
  std::fprintf(stderr, "%s\n", UsageLine(app, message).c_str());
  return UsageStatus;
}

std::optional<int> Parse(CLI::App& app, int argc, char** argv, std::string* usageLine) {
  // argv[0] is the program's name, not an argument, so argc must be at least 1.
  return Parse(app, std::vector<std::string>(argv + 1, argv + argc), usageLine);
}

// Requests for help or the version are ParseErrors too, so they return false with CLI11's text in
// `error`.
bool ParseQuietly(CLI::App& app, const std::vector<std::string>& args, std::string& error) {
  try {
    app.parse(Reversed(args));
    return true;
  } catch (const CLI::ParseError& e) {
    error = e.what();
    if (error.empty()) error = "usage error";
    return false;
  }
}

}  // namespace vfoot::options
