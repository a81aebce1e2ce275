// What every program of vfoot shares on its command line: the look of its
// help and how a usage error ends it (message, help, exit status 2).
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

namespace vfoot::options {

// Exit status of a usage error.
inline constexpr int UsageStatus = 2;

// Sets the program's name, its one-line description and our help style.
void ConfigureApp(CLI::App& app, const std::string& name, const std::string& description);

// Parses argv[1..] (in order). Returns nullopt when the program goes on;
// otherwise the exit status: 0 after printing the help asked for, 2 after a
// usage error (message and help on standard error).
std::optional<int> Parse(CLI::App& app, const std::vector<std::string>& args);
std::optional<int> Parse(CLI::App& app, int argc, char** argv);

// A usage error found after parsing (an option that does not fit the
// match): the message and the help on standard error; returns UsageStatus.
int ReportUsageError(CLI::App& app, const std::string& message);

// The same parse for tests: the error message instead of any output.
bool ParseQuietly(CLI::App& app, const std::vector<std::string>& args, std::string& error);

}  // namespace vfoot::options
