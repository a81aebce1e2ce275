// What every program of vfoot shares on its command line: the look of its
// help, --version, and how a usage error ends it (one line naming the
// program, a pointer to --help, exit status 2).
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

namespace vfoot::options {

// Exit status of a usage error.
inline constexpr int UsageStatus = 2;

// "vfoot 0.1": the program name and this build's version, as --version prints it.
std::string VersionLine(const std::string& program);

// Sets the program's name, its one-line description, our help style and
// the flags --help and --version.
void ConfigureApp(CLI::App& app, const std::string& name, const std::string& description);

// Parses argv[1..] (in order). Returns nullopt when the program goes on;
// otherwise the exit status: 0 after printing the help or the version asked
// for, 2 after a usage error (ReportUsageError), whose one line is also
// kept in `usageLine` when given.
std::optional<int> Parse(CLI::App& app, const std::vector<std::string>& args,
                         std::string* usageLine = nullptr);
std::optional<int> Parse(CLI::App& app, int argc, char** argv, std::string* usageLine = nullptr);

// "NAME: MESSAGE (see --help)": the one line a usage error prints.
std::string UsageLine(const CLI::App& app, const std::string& message);

// A usage error found after parsing (an option that does not fit the
// match): UsageLine on standard error; returns UsageStatus.
int ReportUsageError(const CLI::App& app, const std::string& message);

// The same parse for tests: the error message instead of any output.
bool ParseQuietly(CLI::App& app, const std::vector<std::string>& args, std::string& error);

}  // namespace vfoot::options
