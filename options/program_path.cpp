/*
 * Resolves the running executable through Linux's /proc/self/exe link and builds sibling paths
 * from its folder, falling back to the working directory.
 */
#include "options/program_path.h"

#include <system_error>

namespace vfoot::options {

std::optional<std::filesystem::path> ThisProgram() {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  return self;
}

std::filesystem::path ProgramBeside(const std::string& name) {
  const auto self = ThisProgram();
  return (self ? self->parent_path() : std::filesystem::path(".")) / name;
}

}  // namespace vfoot::options
