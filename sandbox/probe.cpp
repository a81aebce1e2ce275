/*
 * Tries out one agent and reports whether it loads and which sides it can play. ProbeAgent picks
 * the way by the agent's kind; each way first seals the agent's files, then starts them under a
 * fixed memory limit and the caller's time limit, and turns the outcome into a ProbeResult.
 * Libraries and Python agents go through StartProbeHost and a HostStart, programs through a
 * LockedDownLauncher and their protocol greeting. A failure is returned in Error with Loadable
 * still false.
 */
#include "sandbox/probe.h"

#include "config/printable.h"
#include "sandbox/host_process.h"
#include "agents/agent_kind.h"
#include "agents/agents.h"
#include "pyagent/interpreter.h"
#include "sandbox/library_host.h"
#include "sandbox/program_host.h"
#include "sandbox/python_agent_files.h"
#include "stdio/program_agent.h"

#include <optional>

namespace vfoot::sandbox {
namespace {

// A match's defaults.
constexpr uint64_t ProbeMemoryBytes = uint64_t{1} << 30;
constexpr uint32_t ProbeProcesses = 16;

// The processor time a probe may use: its wall time, in whole seconds.
uint64_t ProbeCpuSeconds(int64_t limitMilliseconds) { return static_cast<uint64_t>((limitMilliseconds + 999) / 1000); }

// Starts a probe's host on `root` (in `group`, where there is one) under a
// match's memory limit and the probe's time, and waits until it is ready;
// nullopt when it could not be started, `problem` saying why.
std::optional<HostStart> StartProbeHost(HostProcess& host, SandboxRoot root, const TeamGroup* group,
                                        int64_t limitMilliseconds, const SandboxChoice& sandbox,
                                        std::string& problem) {
  // The optional keeps two failures apart: nullopt means no host was started and `problem` is set,
  // while a HostStart tells how a started host fared and leaves the wording to the caller.
  HostSpec spec;
  spec.Root = std::move(root);
  spec.Group = group;
  spec.Weak = sandbox.Weak;
  spec.Bubblewrap = sandbox.Bubblewrap;
  spec.MemoryBytes = ProbeMemoryBytes;
  // Rounded up to whole seconds, so 1500 ms gives 2 and even 1 ms gives 1, never a limit of zero
  // for a positive time.
  spec.CpuSeconds = ProbeCpuSeconds(limitMilliseconds);
  if (!host.Start(spec, problem)) return std::nullopt;
  // WaitReady takes nanoseconds: 2000 ms becomes 2,000,000,000.
  return host.WaitReady(limitMilliseconds * 1000000);
}

// Seals the agent, then has the Python host import it with team 0, which marks a probe.
ProbeResult ProbePython(const std::filesystem::path& program, const std::filesystem::path& agent,
                        int64_t limitMilliseconds, const SandboxChoice& sandbox) {
  ProbeResult result;
  result.Kind = "python";
  const auto sealed = SealPythonAgent(agent, result.Error);
  if (!sealed) {
    result.Error = Printable(result.Error);
    return result;
  }
  // `program` is the library host; the Python host and its SDK folder are looked for in relation
  // to the same folder.
  const auto programs = program.parent_path();
  HostProcess host;
  const auto start = StartProbeHost(
      host, PythonHostRoot({programs / pyagent::PythonHostProgramName, pyagent::SdkFolderBeside(programs), 0, 0, 0, 0},
                           *sealed),
      nullptr, limitMilliseconds, sandbox, result.Error);
  if (!start) return result;
  switch (*start) {
    case HostStart::Ready:
      // A Python agent has no entry point per side, so one successful import counts for both.
      result.Loadable = result.Team1 = result.Team2 = true;
      break;
    case HostStart::LoadFailed:
      result.Error = Printable(host.LoadError());
      break;
    case HostStart::Died:
      result.Error = "the agent ended its host while loading: " + DescribeEnd(host.Status());
      break;
    case HostStart::TimedOut:
      result.Error = "loading took longer than " + std::to_string(limitMilliseconds) + " ms";
      break;
  }
  return result;
}

// There is no HostStart here: the program counts as loadable once ProgramAgent has seen its hello
// in time.
ProbeResult ProbeProgram(const TeamFiles& files, int64_t limitMilliseconds, const SandboxChoice& sandbox) {
  ProbeResult result;
  result.Kind = "program";
  if (const auto problem = ProgramProblem(files.Words[0])) {
    result.Error = Printable(*problem);
    return result;
  }
  const stdio::ProgramCommand command = stdio::CommandFor(files.Words[0]);
  LockedDownLauncher launcher(sandbox, {ProbeMemoryBytes, ProbeProcesses});
  std::string digest;
  // Sealing up front reports an unreadable file before anything is started. The launcher keeps the
  // copies, so its own Seal during the start does not read the files again. The digest is not used
  // here.
  if (!launcher.Seal(command, digest, result.Error)) {
    result.Error = Printable(result.Error);
    return result;
  }
  stdio::ProgramSettings settings;
  settings.CallLimitMilliseconds = limitMilliseconds;
  settings.TeamCpuSeconds = static_cast<double>(ProbeCpuSeconds(limitMilliseconds));
  stdio::ProgramAgent agent(settings, command, launcher, 1, -1);
  agent.BeginStart();
  // False means that the program could not be started at all; a program that started but did not
  // greet properly shows up in StartFault below.
  if (!agent.FinishStart(result.Error)) {
    result.Error = Printable(result.Error);
    return result;
  }
  // Faults other than the time limit and an ended host share the last message.
  if (const auto fault = agent.StartFault()) {
    result.Error = *fault == FaultKind::TimeLimit ? "it said no hello within " + std::to_string(limitMilliseconds) + " ms"
                   : *fault == FaultKind::HostDied ? "it ended before its hello"
                                                   : "it began with something else than the agent protocol's hello";
    return result;
  }
  result.Loadable = result.Team1 = result.Team2 = true;
  return result;
}

}  // namespace

ProbeResult ProbeAgent(const std::filesystem::path& program, const std::string& agent, int64_t limitMilliseconds,
                       const SandboxChoice& sandbox) {
  // As a team is given it: paths made absolute, the interpreter found.
  const TeamFiles files = FindTeamFiles("", {std::filesystem::path(FullAgentSpelling(agent)), std::nullopt});
  // The agent was passed as the first of two teams, with the second left empty, so its results are
  // at index 0.
  switch (files.Kind[0]) {
    case AgentKind::Python: return ProbePython(program, *files.Path[0], limitMilliseconds, sandbox);
    case AgentKind::Program: return ProbeProgram(files, limitMilliseconds, sandbox);
    case AgentKind::Library: break;
  }
  return ProbeLibrary(program, agent, limitMilliseconds, sandbox);
}

ProbeResult ProbeLibrary(const std::filesystem::path& program, const std::filesystem::path& library,
                         int64_t limitMilliseconds, const SandboxChoice& sandbox) {
  ProbeResult result;
  const auto sealed = SealedFile::Make(library, result.Error);
  if (!sealed) {
    result.Error = Printable(result.Error);  // a file name may hold any bytes
    return result;
  }
  // There may be no group on this machine; get() then hands on a null pointer and the host starts
  // without one.
  const auto group = TeamGroup::Make({ProbeMemoryBytes, ProbeProcesses});
  // Comes after the group is made, since the message names the controllers found with the first
  // group.
  SayLockdownOnce(sandbox);
  HostProcess host;
  const auto start =
      StartProbeHost(host, LibraryHostRoot({program, 0, 0, 0, 0}, *sealed), group.get(), limitMilliseconds, sandbox,
                     result.Error);
  if (!start) return result;
  switch (*start) {
    case HostStart::Ready:
      // Loading and exporting are judged apart: a library that loads but has neither entry point
      // is Loadable with both teams false.
      result.Loadable = true;
      result.Team1 = (host.Entries() & HasTeam1Entry) != 0;
      result.Team2 = (host.Entries() & HasTeam2Entry) != 0;
      break;
    case HostStart::LoadFailed:
      result.Error = ShownLoadError(host.LoadError(), *sealed);
      break;
    case HostStart::Died:
      // The process watched may be bwrap itself. If it ended before the host ran, the sandbox
      // setup is to blame and not the library.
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
