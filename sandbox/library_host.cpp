/*
 * Builds the root and command line that start the agent host on one sealed library, and turns the
 * paths in a load error back into the library's source path.
 */
#include "sandbox/library_host.h"

#include "config/printable.h"

namespace vfoot::sandbox {
namespace {

constexpr const char* HostInside = "/host/vfoot-agent-host";
constexpr const char* LibraryInside = "/agent/library";

// The search resumes behind the inserted text, so replacing "a" by "aa" ends; `from` must not be
// empty.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

SandboxRoot LibraryHostRoot(const LibraryHostCall& call, const SealedFile& library) {
  SandboxRoot root;
  AddRuntimeLibraries(root);
  root.AddMachine(call.Program, HostInside);
  root.AddSealed(library.Fd(), LibraryInside);
  // ChannelFd is the number BecomeHost gives the channel's descriptor.
  root.Command = {HostInside, "--serve", "--team", std::to_string(call.Team), "--count",
                  std::to_string(call.Count), "--channel", std::to_string(ChannelFd), "--library", LibraryInside,
                  "--spin-us", std::to_string(call.SpinMicroseconds), "--log-limit", std::to_string(call.LogBytes)};
  return root;
}

std::string ShownLoadError(const std::string& error, const SealedFile& library) {
  std::string text = error;
  ReplaceAll(text, LibraryInside, library.Source().string());
  ReplaceAll(text, "/proc/self/fd/" + std::to_string(FirstSealedFd), library.Source().string());
  // Last, so that the inserted source path passes through Printable too.
  return Printable(text);
}

}  // namespace vfoot::sandbox
