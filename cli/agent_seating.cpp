/*
 * Turns the runner's parsed options into the request for seating two agents, and after the match
 * turns the seats' results into JSON. SeatOptionsFrom serves the seating; TeamReports needs the
 * seated teams together with the match they played, and TeamsJson writes out what it returns. Team
 * numbers 1 and 2 become indexes 0 and 1 throughout. SeatOptionsFrom and RecordedSources test the
 * same condition, so that the team denied a seat is the one whose recording is named; change both
 * together.
 */
#include "cli/agent_seating.h"

#include "agents/agent_kind.h"
#include "config/find_file.h"
#include "options/program_path.h"
#include "sandbox/agent_log.h"
#include "sandbox/host_program.h"

namespace vfoot::cli {
sandbox::SeatOptions SeatOptionsFrom(const RunnerOptions& options) {
  sandbox::SeatOptions seat;
  seat.Sandboxed = !options.InProcess;
  // Every message and the JSON name a library by its full path.
  if (options.Team1Library) seat.Given[0] = FullAgentSpelling(*options.Team1Library);
  if (options.Team2Library) seat.Given[1] = FullAgentSpelling(*options.Team2Library);
  seat.Sandbox.HostProgram = options::ProgramBeside(sandbox::HostProgramName);
  seat.Sandbox.WeakAllowed = options.WeakSandbox;
  // Without the option the seat gets -1 in place of a segment.
  seat.WatchSegment = options.WatchSegment.value_or(-1);
  seat.Sandbox.CallLimitMilliseconds = options.CallLimitMilliseconds;
  seat.Sandbox.TeamCpuSeconds = options.TeamCpuSeconds;
  seat.Sandbox.TeamWallSeconds = options.TeamWallSeconds;
  seat.Sandbox.SpinMicroseconds = options.SandboxSpinMicroseconds;
  // Widened before the shift, so that the bytes are counted in 64 bits: 4096 megabytes give
  // 4294967296, one more than 32 bits can hold.
  seat.Sandbox.MemoryBytes = static_cast<uint64_t>(options.TeamMemoryMegabytes) << 20;
  if (options.AgentLogDir) seat.Sandbox.LogDir = FullPath(*options.AgentLogDir);
  // A team that replays its recorded commands has no agent to seat.
  if (options.KeepTeam && !options.From.empty()) seat.Seat[static_cast<std::size_t>(*options.KeepTeam - 1)] = false;
  return seat;
}

std::array<std::string, 2> RecordedSources(const RunnerOptions& options) {
  std::array<std::string, 2> sources;
  if (options.KeepTeam && !options.From.empty()) sources[static_cast<std::size_t>(*options.KeepTeam - 1)] = options.From;
  return sources;
}

std::optional<std::filesystem::path> InProcessLog(const RunnerOptions& options) {
  if (!options.AgentLogDir) return std::nullopt;
  return sandbox::SharedLogPath(FullPath(*options.AgentLogDir));
}

std::array<sandbox::TeamReport, 2> TeamReports(const sandbox::SeatedTeams& teams, const Match& match) {
  return {teams.Report(1, match.World.State.GoalsRight, match.Faults[0]),
          teams.Report(2, match.World.State.GoalsLeft, match.Faults[1])};
}

nlohmann::ordered_json TeamsJson(const std::array<sandbox::TeamReport, 2>& reports,
                                 const std::array<std::string, 2>& recorded) {
  auto teams = nlohmann::ordered_json::array();
  for (const sandbox::TeamReport& r : reports) {
    // Looked up by the report's own team number, so the pairing does not rest on the order of
    // `reports`.
    const std::string& recording = recorded[static_cast<std::size_t>(r.Team - 1)];
    nlohmann::ordered_json agent;
    agent["status"] = sandbox::AgentStatus(r);
    if (!r.Problem.empty()) agent["reason"] = r.Problem;
    agent["faults"] = nlohmann::ordered_json::object();
    agent["first"] = nlohmann::ordered_json::array();
    for (int k = 0; k < FaultKindCount; ++k) {
      // Kinds that never occurred are left out, so a team without faults shows an empty object and
      // an empty array. Entries of "first" follow the order of the kinds, not of their ticks.
      if (r.Faults.Count[k] == 0) continue;
      const char* kind = FaultKindName(static_cast<FaultKind>(k));
      agent["faults"][kind] = r.Faults.Count[k];
      agent["first"].push_back({{"kind", kind}, {"tick", r.Faults.First[k].Tick}, {"robot", r.Faults.First[k].Robot}});
    }
    agent["cpu_seconds"] = r.CpuSeconds;
    agent["limits"] = r.Limits;
    // A default-constructed JSON value is null: an absent library or hash keeps its key, while
    // "recording" below is left out altogether when there is none.
    nlohmann::ordered_json team = {
        {"team", r.Team},
        {"library", r.Library ? nlohmann::ordered_json(r.Library->string()) : nlohmann::ordered_json()},
        {"sha256", r.Sha256.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(r.Sha256)}};
    if (!recording.empty()) team["recording"] = recording;
    team["goals"] = r.Goals;
    team["agent"] = agent;
    teams.push_back(std::move(team));
  }
  return teams;
}

}  // namespace vfoot::cli
