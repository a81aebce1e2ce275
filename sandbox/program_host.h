// Programs that speak the agent protocol, started locked down as a
// library's host is: bubblewrap's namespaces (or the weak sandbox), a root
// holding only the runtime libraries, the interpreter a script needs and
// the program's own files as sealed copies read once per match (at their
// own paths, so that the program and its messages name them as usual), an
// empty environment, no capability, the team's limits. No system call
// allow-list: what a program of any language needs cannot be listed.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sandbox/namespaces.h"
#include "sandbox/sealed_file.h"
#include "sandbox/team_group.h"
#include "stdio/program_process.h"

namespace vfoot::sandbox {

// One team's programs: each start in the team's control group (where the
// machine offers one), which limits and counts them all together.
class LockedDownLauncher final : public stdio::ProgramLauncher {
 public:
  LockedDownLauncher(SandboxChoice sandbox, const GroupLimits& limits)
      : sandbox_(std::move(sandbox)), group_(TeamGroup::Make(limits)) {}
  std::unique_ptr<stdio::ProgramProcess> Start(const stdio::ProgramCommand& command,
                                               const stdio::ProgramLimits& limits, std::string& problem) override;
  const char* Mode() const override { return sandbox_.Weak ? "weak sandbox" : "sandboxed"; }
  std::optional<double> CpuSeconds() const override { return group_ ? group_->CpuSeconds() : std::nullopt; }

  // Reads the program's own files (command.Files) into sealed copies now,
  // once for the match; false with the reason. `sha256` is the digest of
  // those bytes (FilesSha256).
  bool Seal(const stdio::ProgramCommand& command, std::string& sha256, std::string& problem);

 private:
  SandboxChoice sandbox_;
  std::unique_ptr<TeamGroup> group_;
  std::map<std::string, std::unique_ptr<SealedFile>> sealed_;  // by path
};

}  // namespace vfoot::sandbox
