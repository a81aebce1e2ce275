/*
 * Runs one host with Team 0, which asks it only to load the library, and turns how that loading
 * ended into a ProbeResult: the entry points found, or the reason for the failure.
 */
#include "sandbox/probe.h"

#include "sandbox/host_process.h"

namespace vfoot::sandbox {

ProbeResult ProbeLibrary(const std::filesystem::path& program, const std::filesystem::path& library,
                         int64_t limitMilliseconds) {
  ProbeResult result;
  HostSpec spec;
  spec.Program = program;
  spec.Library = library;
  spec.Team = 0;
  spec.MemoryBytes = uint64_t{1} << 30;
  // Rounded up to whole seconds: 1500 ms gives 2, and 1 ms gives 1 rather than 0, which would mean
  // no limit.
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
      result.Error = host.LoadError();
      break;
    case HostStart::Died:
      result.Error = "the library ended its host while loading: " + DescribeEnd(host.Status());
      break;
    case HostStart::TimedOut:
      result.Error = "loading took longer than " + std::to_string(limitMilliseconds) + " ms";
      break;
  }
  return result;
}

}  // namespace vfoot::sandbox
