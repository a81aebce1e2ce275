// Paths on the command line checked while parsing, so that a name that
// cannot be meant is a usage error naming it by its absolute path: an empty
// name (taken for the working directory, or failing deep in a loader with a
// message that names nothing) and a file that is not there (a typo would
// otherwise play a whole match with a still team).
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace vfoot::options {

// For ->check(): refuses an empty value ("needs WANTED, not an empty name").
CLI::Validator NotEmpty(const std::string& wanted);

// Why `path` cannot be the file `wanted` names ("" when it may be): empty,
// or nothing there (a link to nothing included).
std::string FileProblem(const std::string& path, const std::string& wanted);

}  // namespace vfoot::options
