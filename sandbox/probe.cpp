#include "sandbox/probe.h"

#include "config/printable.h"
#include "sandbox/host_process.h"
#include "sandbox/library_host.h"

namespace vfoot::sandbox {
namespace {

// A match's defaults.
constexpr uint64_t ProbeMemoryBytes = uint64_t{1} << 30;
constexpr uint32_t ProbeProcesses = 16;

}  // namespace

ProbeResult ProbeLibrary(const std::filesystem::path& program, const std::filesystem::path& library,
                         int64_t limitMilliseconds, const SandboxChoice& sandbox) {
  ProbeResult result;
  const auto sealed = SealedFile::Make(library, result.Error);
  if (!sealed) {
    result.Error = Printable(result.Error);  // a file name may hold any bytes
    return result;
  }
  const auto group = TeamGroup::Make({ProbeMemoryBytes, ProbeProcesses});
  SayLockdownOnce(sandbox);
  HostSpec spec;
  spec.Root = LibraryHostRoot({program, 0, 0, 0, 0}, *sealed);
  spec.Group = group.get();
  spec.Weak = sandbox.Weak;
  spec.Bubblewrap = sandbox.Bubblewrap;
  spec.MemoryBytes = ProbeMemoryBytes;
  spec.CpuSeconds = static_cast<uint64_t>((limitMilliseconds + 999) / 1000);
  HostProcess host;
  if (!host.Start(spec, result.Error)) return result;
  switch (host.WaitReady(limitMilliseconds * 1000000)) {
    case HostStart::Ready:
      result.Loadable = true;
      result.Team1 = (host.Entries() & HasTeam1Entry) != 0;
      result.Team2 = (host.Entries() & HasTeam2Entry) != 0;
      break;
    case HostStart::LoadFailed:
      result.Error = ShownLoadError(host.LoadError(), *sealed);
      break;
    case HostStart::Died:
      result.Error = host.HostStarted()
                         ? "the library ended its host while loading: " + DescribeEnd(host.Status())
                         : "the agent sandbox could not be set up: bwrap " + DescribeEnd(host.Status());
      break;
    case HostStart::TimedOut:
      result.Error = "loading took longer than " + std::to_string(limitMilliseconds) + " ms";
      break;
  }
  return result;
}

}  // namespace vfoot::sandbox
