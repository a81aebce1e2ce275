/*
 * Gives the two teams their agents and gathers what is reported of them afterwards. The
 * constructor looks up the files, then either loads agents into this process or starts locked-down
 * hosts; agents that are programs go through SeatPrograms in both cases. Starting and ending
 * processes is split in two steps, so that both teams' work overlaps. seats_ only points at agents
 * that other members own, and a null seat means that no agent plays there.
 */
#include "sandbox/seat_teams.h"

#include <unistd.h>

#include <stdexcept>

#include "config/find_file.h"
#include "config/printable.h"
#include "digest/agent_digest.h"
#include "digest/sha256.h"
#include "pyagent/interpreter.h"
#include "sandbox/agent_log.h"
#include "sandbox/program_host.h"

namespace vfoot::sandbox {

namespace {

// Null until SetInProcessPython is called, which has to happen before an in-process SeatedTeams is
// built, as SeatAgents reads it there.
PythonLoader inProcessPython = nullptr;

stdio::ProgramSettings ProgramSettingsFrom(const SandboxSettings& sandbox) {
  stdio::ProgramSettings settings;
  settings.CallLimitMilliseconds = sandbox.CallLimitMilliseconds;
  settings.TeamCpuSeconds = sandbox.TeamCpuSeconds;
  settings.TeamWallSeconds = sandbox.TeamWallSeconds;
  settings.MemoryBytes = sandbox.MemoryBytes;
  settings.LogBytes = sandbox.LogBytes;
  settings.MaxRestarts = sandbox.MaxRestarts;
  return settings;
}

}  // namespace

void SetInProcessPython(PythonLoader loader) { inProcessPython = loader; }

SeatedTeams::SeatedTeams(const std::filesystem::path& dir, int32_t count, const SeatOptions& options) {
  SeatAgents(dir, count, options);
  if (options.WatchSegment >= 0) watch_ = AttachWatch(options.WatchSegment);
  // Watching is laid over finished seats: the wrapper takes the agent's place in seats_ and is
  // given a reference to it, while the agent stays owned where it was. Empty seats get no wrapper.
  for (int t = 0; t < 2; ++t) {
    if (watch_ != nullptr && seats_[t] != nullptr) {
      watched_[t] = std::make_unique<WatchedAgent>(*seats_[t], *watch_, static_cast<uint32_t>(t + 1));
      seats_[t] = watched_[t].get();
    }
  }
}

void SeatedTeams::SeatAgents(const std::filesystem::path& dir, int32_t count, const SeatOptions& options) {
  TeamFiles files = FindTeamFiles(dir, options.Given);
  for (int t = 0; t < 2; ++t) {
    // Without a path the loops below pass the team over; without a problem, a failed search for it
    // is not reported.
    if (options.Seat[t]) continue;
    files.Path[t].reset();
    files.Problem[t].clear();
  }
  // Checked ahead of the loading and starting below, so a throw here leaves no host or program
  // running.
  for (int t = 0; t < 2; ++t) {
    if (!files.Path[t] || files.Kind[t] != AgentKind::Program) continue;
    if (const auto problem = ProgramProblem(files.Words[t])) {
      throw std::runtime_error("team " + std::to_string(t + 1) + " cannot play: " + *problem);
    }
  }
  if (!options.Sandboxed) {
    table_ = LoadAgentFiles(files);
    // The loader's words may hold any bytes (a dependency's name).
    table_.Teams[0].Problem = Printable(table_.Teams[0].Problem);
    table_.Teams[1].Problem = Printable(table_.Teams[1].Problem);
    // The file as it is just after loading: in-process nothing seals it.
    if (table_.Teams[0].Library != nullptr) sha256_[0] = digest::FileSha256(table_.Teams[0].Path).value_or("");
    if (table_.Teams[1].Library != nullptr) sha256_[1] = digest::FileSha256(table_.Teams[1].Path).value_or("");
    inProcess_ = std::make_unique<InProcessTeams>(table_);
    // Replaces the whole array, so it must come before Python agents and programs are put into
    // their seats.
    seats_ = inProcess_->Seats();
    std::string* problems[] = {&table_.Teams[0].Problem, &table_.Teams[1].Problem};
    for (int t = 0; t < 2; ++t) {
      if (!files.Path[t] || files.Kind[t] != AgentKind::Python) continue;
      if (inProcessPython == nullptr) {
        *problems[t] = "this program plays Python agents sandboxed only";
        continue;
      }
      python_[t] = inProcessPython(*files.Path[t], count, *problems[t]);
      // In-process nothing seals an agent: its files as the match starts.
      if (python_[t]) sha256_[t] = digest::AgentSha256(FullPath(*files.Path[t]).string()).value_or("");
      seats_[t] = python_[t].get();
    }
    // What an in-process program writes to its standard error goes where
    // the libraries' prints go (the runner keeps its own output apart).
    SeatPrograms(files, options.Sandbox, {STDOUT_FILENO, STDOUT_FILENO}, [] { return stdio::PlainLauncher(); });
    return;
  }
  const auto& program = options.Sandbox.HostProgram;
  if (access(program.c_str(), X_OK) != 0) {
    throw std::runtime_error("the agent host program " + program.string() +
                             " is missing or not executable: build it (it comes with the simulator) or "
                             "play in-process with --in-process");
  }
  // A copy, since the options are const and the chosen sandbox and default paths must be filled in
  // before the agents are given the settings.
  SandboxSettings settings = options.Sandbox;
  settings.Sandbox = ChooseSandbox(settings.WeakAllowed);
  const auto programs = program.parent_path();
  if (settings.PythonHostProgram.empty()) settings.PythonHostProgram = programs / pyagent::PythonHostProgramName;
  if (settings.PythonSdk.empty()) settings.PythonSdk = pyagent::SdkFolderBeside(programs);
  for (int t = 0; t < 2; ++t) {
    if (files.Path[t] && files.Kind[t] == AgentKind::Python && access(settings.PythonHostProgram.c_str(), X_OK) != 0) {
      throw std::runtime_error("the Python agents' host program " + settings.PythonHostProgram.string() +
                               " is missing or not executable: build it (it comes with the simulator) or "
                               "play in-process with --in-process");
    }
  }
  weak_ = settings.Sandbox.Weak;
  std::string* problems[] = {&table_.Teams[0].Problem, &table_.Teams[1].Problem};
  std::filesystem::path* paths[] = {&table_.Teams[0].Path, &table_.Teams[1].Path};
  // Both hosts load at once: starting a host is most of a short match's
  // start-up.
  std::unique_ptr<SandboxedAgent> agents[2];
  for (int t = 0; t < 2; ++t) {
    *problems[t] = files.Problem[t];
    if (!files.Path[t] || files.Kind[t] == AgentKind::Program) continue;
    *paths[t] = *files.Path[t];
    // The host runs elsewhere: it needs the file by its full path.
    agents[t] = std::make_unique<SandboxedAgent>(settings, FullPath(*files.Path[t]), t + 1, count, files.Kind[t]);
    if (!agents[t]->LogProblem().empty()) logProblems_.push_back(agents[t]->LogProblem());
    agents[t]->BeginStart();
  }
  SayLockdownOnce(settings.Sandbox);
  // Programs speak on pipes, locked down as the hosts are, their standard
  // error in the team's log.
  std::array<int, 2> logs = {-1, -1};
  for (int t = 0; t < 2; ++t) {
    if (!files.Path[t] || files.Kind[t] != AgentKind::Program || !settings.LogDir) continue;
    std::string problem;
    // The descriptor is kept twice: `logs` hands it to the program, programLogs_ lets the
    // destructor close it.
    logs[t] = programLogs_[t] = OpenAgentLog(TeamLogPath(*settings.LogDir, t + 1), problem);
    if (logs[t] < 0) {
      logProblems_.push_back(problem + "; what team " + std::to_string(t + 1) + "'s agent prints is discarded");
    }
  }
  // Capturing the local settings by reference holds because SeatPrograms calls this function
  // before it returns and keeps only the launchers it made.
  SeatPrograms(files, settings, logs, [&settings] {
    return std::make_unique<LockedDownLauncher>(settings.Sandbox,
                                                GroupLimits{settings.MemoryBytes, settings.TeamProcesses});
  });
  for (int t = 0; t < 2; ++t) {
    if (agents[t]) sha256_[t] = agents[t]->LibrarySha256();
    // A host that fails to start stays in the local `agents` and is destroyed on return, leaving
    // the seat null.
    if (agents[t] && agents[t]->FinishStart(*problems[t])) {
      sandboxed_[t] = std::move(agents[t]);
      seats_[t] = sandboxed_[t].get();
    }
  }
  if (sandboxed_[0] && sandboxed_[1]) sandboxed_[0]->PassBlocksTo(sandboxed_[1].get());
}

// Serves both modes, which differ in the launcher the callback makes. A program is given its
// launcher by reference, so launchers_ owns it and is declared before programs_, to be destroyed
// after them.
void SeatedTeams::SeatPrograms(const TeamFiles& files, const SandboxSettings& sandbox, std::array<int, 2> logs,
                               const std::function<std::unique_ptr<stdio::ProgramLauncher>()>& launcher) {
  std::string* problems[] = {&table_.Teams[0].Problem, &table_.Teams[1].Problem};
  std::filesystem::path* paths[] = {&table_.Teams[0].Path, &table_.Teams[1].Path};
  for (int t = 0; t < 2; ++t) {
    if (!files.Path[t] || files.Kind[t] != AgentKind::Program) continue;
    *paths[t] = AgentSpelling(files, t);
    const stdio::ProgramCommand command = stdio::CommandFor(files.Words[t]);
    launchers_[t] = launcher();
    // Only the locked-down launcher seals; a plain one fails the cast and leaves the digest to the
    // file hash below. When sealing fails the team is passed over, and the other one can still
    // start.
    if (auto* lockedDown = dynamic_cast<LockedDownLauncher*>(launchers_[t].get())) {
      // The digest of the bytes that play, read once for the match.
      if (!lockedDown->Seal(command, sha256_[t], *problems[t])) {
        *problems[t] = Printable(*problems[t]);
        continue;
      }
    }
    if (sha256_[t].empty()) sha256_[t] = digest::ProgramFilesSha256(command.Files).value_or("");
    programs_[t] =
        std::make_unique<stdio::ProgramAgent>(ProgramSettingsFrom(sandbox), command, *launchers_[t], t + 1, logs[t]);
    programs_[t]->BeginStart();
  }
  for (int t = 0; t < 2; ++t) {
    if (!programs_[t]) continue;
    if (programs_[t]->FinishStart(*problems[t])) {
      seats_[t] = programs_[t].get();
    } else {
      // Dropped so that Finish and Report, which test programs_, take the team as having no
      // program.
      programs_[t].reset();
    }
  }
}

// Programs go first, since they were handed the log descriptors that are closed after them. The
// standard output used in-process never enters programLogs_, so it stays open.
SeatedTeams::~SeatedTeams() {
  for (int t = 0; t < 2; ++t) programs_[t].reset();
  for (int log : programLogs_) {
    if (log >= 0) close(log);
  }
}

void SeatedTeams::Finish(std::array<TeamFaults, 2>& faults, int64_t tick) {
  // Both hosts unload their libraries at once, each then waited for.
  for (int t = 0; t < 2; ++t) {
    if (sandboxed_[t]) sandboxed_[t]->AskToEnd();
  }
  for (int t = 0; t < 2; ++t) {
    const WatchScope unloading(watch_, static_cast<uint32_t>(t + 1));
    if (sandboxed_[t]) sandboxed_[t]->Finish(faults[t], tick);
    if (programs_[t]) programs_[t]->Finish(faults[t], tick);
  }
}

// `team` counts from 1 and the arrays from 0: team 2 reads index 1, and numbers other than 1 and 2
// would fall outside them.
TeamReport SeatedTeams::Report(int team, int32_t goals, const TeamFaults& faults) const {
  TeamReport report;
  report.Team = team;
  const std::filesystem::path& path = table_.Teams[team - 1].Path;
  if (!path.empty()) report.Library = path;
  report.Problem = table_.Teams[team - 1].Problem;
  report.Goals = goals;
  report.Sha256 = sha256_[team - 1];
  report.Faults = faults;
  if (const TeamAgent* agent = seats_[team - 1]) {
    report.Stopped = agent->Stopped();
    report.CpuSeconds = agent->CpuSeconds();
  }
  // A team's kind puts it in at most one of sandboxed_ and programs_, so the second line never
  // overwrites the first. Libraries and Python agents loaded in-process leave the limits empty.
  if (sandboxed_[team - 1]) report.Limits = sandboxed_[team - 1]->LimitsHit();
  if (programs_[team - 1]) report.Limits = programs_[team - 1]->LimitsHit();
  return report;
}

// The order of the tests decides: a stopped agent with faults is "stopped", and a problem outranks
// both.
const char* AgentStatus(const TeamReport& report) {
  if (!report.Problem.empty()) return "missing";
  if (report.Stopped) return "stopped";
  return report.Faults.Total() > 0 ? "faulted" : "ok";
}

std::string FaultLine(const TeamReport& report) {
  if (report.Faults.Total() == 0) return "";
  std::string line = "team " + std::to_string(report.Team) + " agent " + AgentStatus(report) + ":";
  const char* separator = " ";
  // Kinds without faults are left out. With 2 of one kind, first at tick 40 by robot 3, and 1 of a
  // later kind at tick 90 by robot 5, the list reads KIND 2 (first at tick 40, robot 3), KIND 1
  // (first at tick 90, robot 5).
  for (int k = 0; k < FaultKindCount; ++k) {
    const int64_t count = report.Faults.Count[k];
    if (count == 0) continue;
    const auto& first = report.Faults.First[k];
    line += separator + std::string(FaultKindName(static_cast<FaultKind>(k))) + " " + std::to_string(count) +
            " (first at tick " + std::to_string(first.Tick) + ", robot " + std::to_string(first.Robot) + ")";
    separator = ", ";
  }
  return line;
}

}  // namespace vfoot::sandbox
