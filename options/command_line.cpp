/*
 * Runs CLI11 parsing and turns its exceptions into values a main function can return. Both Parse
 * overloads end in the same code, where help goes to standard output and other errors go through
 * ReportUsageError, while ParseQuietly hands the message back and prints nothing.
 */
#include "options/command_line.h"

#include <algorithm>
#include <cstdio>

namespace vfoot::options {

void ConfigureApp(CLI::App& app, const std::string& name, const std::string& description) {
  app.name(name);
  app.description(description);
  app.get_formatter()->label("Usage", "usage");
  app.get_formatter()->column_width(26);
  app.set_help_flag("-h,--help", "print this help and exit");
}

namespace {

// CLI11 takes the arguments last first.
std::vector<std::string> Reversed(const std::vector<std::string>& args) {
  return std::vector<std::string>(args.rbegin(), args.rend());
}

}  // namespace

std::optional<int> Parse(CLI::App& app, const std::vector<std::string>& args) {
  try {
    app.parse(Reversed(args));
    return std::nullopt;
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError, so its handler must stay first; otherwise asking for
    // help would end as a usage error.
    std::fputs(app.help().c_str(), stdout);
    return 0;
  } catch (const CLI::ParseError& e) {
    return ReportUsageError(app, e.what());
  }
}

int ReportUsageError(CLI::App& app, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n%s", app.get_name().c_str(), message.c_str(), app.help().c_str());
  return UsageStatus;
}

std::optional<int> Parse(CLI::App& app, int argc, char** argv) {
  return Parse(app, std::vector<std::string>(argv + 1, argv + argc));
}

bool ParseQuietly(CLI::App& app, const std::vector<std::string>& args, std::string& error) {
  try {
    app.parse(Reversed(args));
    return true;
  } catch (const CLI::ParseError& e) {
    // A request for help lands here too, so it also returns false.
    error = e.what();
    if (error.empty()) error = "usage error";
    return false;
  }
}

}  // namespace vfoot::options
