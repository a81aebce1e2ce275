/*
 * Copies a Python agent, one file or a whole folder, into sealed files with a common digest, then
 * describes the root and command line its host runs with. PythonHostRoot hands over the
 * descriptors of those copies, so the SealedPythonAgent has to stay alive until the host has been
 * started.
 */
#include "sandbox/python_agent_files.h"

#include "digest/agent_digest.h"
#include "digest/sha256.h"

namespace vfoot::sandbox {
namespace {

constexpr const char* HostInside = "/vfoot/vfoot-python-host";
constexpr const char* SdkInside = "/vfoot/sdk";

}  // namespace

std::unique_ptr<SealedPythonAgent> SealPythonAgent(const std::filesystem::path& agent, std::string& problem) {
  auto sealed = std::make_unique<SealedPythonAgent>();
  std::error_code error;
  // Normalised as text only, without following links: "bots/../a.py" becomes "a.py" in the current
  // folder.
  sealed->Agent = std::filesystem::absolute(agent, error).lexically_normal();
  std::vector<std::filesystem::path> files = {sealed->Agent};
  if (std::filesystem::is_directory(sealed->Agent, error)) {
    files = digest::AgentFolderFiles(sealed->Agent, MaxPythonAgentFiles);
  }
  if (files.size() > MaxPythonAgentFiles) {
    problem = sealed->Agent.string() + " holds more than " + std::to_string(MaxPythonAgentFiles) + " files";
    return nullptr;
  }
  std::vector<std::pair<std::string, std::string>> digests;
  uint64_t bytes = 0;
  for (const auto& file : files) {
    auto copy = SealedFile::Make(file, problem);
    if (!copy) return nullptr;
    bytes += copy->Size();
    // Checked after each copy, so reading stops at the first file that passes the total. Exactly
    // the limit is accepted; the shift shows it as 1024 MiB.
    if (bytes > MaxPythonAgentBytes) {
      problem = sealed->Agent.string() + " holds more than " + std::to_string(MaxPythonAgentBytes >> 20) + " MiB";
      return nullptr;
    }
    // Named by place within the agent, such as "net/w.npy", so moving the folder does not change
    // these names. A single file, relative to itself, is named ".".
    digests.emplace_back(file.lexically_relative(sealed->Agent).string(), copy->Sha256());
    sealed->Files.push_back(std::move(copy));
  }
  sealed->Sha256 = digest::FilesSha256(digests).value_or("");
  return sealed;
}

SandboxRoot PythonHostRoot(const PythonHostCall& call, const SealedPythonAgent& agent) {
  SandboxRoot root;
  AddRuntimeLibraries(root);
  AddAlternatives(root);
  root.AddMachine(call.Program, HostInside);
  root.AddMachine(call.Sdk, SdkInside);
  for (const auto& file : agent.Files) root.AddSealed(file->Fd(), file->Source().string());
  // "--library=PATH" as one word: the weak sandbox, which maps a word that
  // is a sealed entry's place to its descriptor, leaves it as the path.
  root.Command = {HostInside, "--serve", "--team", std::to_string(call.Team), "--count", std::to_string(call.Count),
                  "--channel", std::to_string(ChannelFd), "--library=" + agent.Agent.string(), "--spin-us",
                  std::to_string(call.SpinMicroseconds), "--log-limit", std::to_string(call.LogBytes), "--sdk",
                  SdkInside};
  return root;
}

}  // namespace vfoot::sandbox
