// vfoot-match: plays a match without a window, exactly as the window would
// (same loading, same agents, same 0.05 s ticks), as fast as it can.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "agents/agents.h"
#include "config/config_error.h"
#include "core/match.h"
#include "tools/runner_options.h"

namespace {

using vfoot::Match;

// One goal as main's loop saw it. Result is the nonzero value MatchTick returned, printed as right
// for 1 and left otherwise; the two counts are the score after the goal.
struct Goal {
  int64_t Tick;
  int16_t Half;
  double Clock;
  int32_t Result;
  int32_t GoalsRight, GoalsLeft;
};

// FNV-1a, 64 bits, continued from `hash`.
uint64_t HashBytes(uint64_t hash, const unsigned char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    // FNV-1a takes the xor before the multiplication, and the product is meant to wrap at 64 bits.
    hash ^= bytes[i];
    hash *= 1099511628211ull;
  }
  return hash;
}
constexpr uint64_t HashStart = 14695981039346656037ull;

void PrintText(const std::vector<Goal>& goals, const Match& match) {
  for (const Goal& g : goals) {
    // Drops the fraction instead of rounding: a clock of 125.95 becomes 125 and prints as 2:05.
    const auto whole = static_cast<long long>(g.Clock);
    std::printf("goal  half %d  %lld:%02lld  %s goal  score %d:%d\n", g.Half, whole / 60, whole % 60,
                g.Result == 1 ? "right" : "left", g.GoalsRight, g.GoalsLeft);
  }
  std::printf("final score %d:%d\n", match.State.GoalsRight, match.State.GoalsLeft);
}

void PrintJson(const std::vector<Goal>& goals, const Match& match, int64_t ticks, double wall,
               const uint64_t* hash) {
  std::printf("{\"score\":{\"right\":%d,\"left\":%d,\"text\":\"%d:%d\"},\"goals\":[",
              match.State.GoalsRight, match.State.GoalsLeft, match.State.GoalsRight,
              match.State.GoalsLeft);
  for (std::size_t i = 0; i < goals.size(); ++i) {
    const Goal& g = goals[i];
    // Seventeen significant digits let a reader recover exactly the same double.
    std::printf("%s{\"tick\":%lld,\"half\":%d,\"clock\":%.17g,\"goal\":\"%s\",\"right\":%d,\"left\":%d}",
                i ? "," : "", static_cast<long long>(g.Tick), g.Half, g.Clock,
                g.Result == 1 ? "right" : "left", g.GoalsRight, g.GoalsLeft);
  }
  std::printf("],\"ticks\":%lld,\"half\":%d,", static_cast<long long>(ticks), match.State.Half);
  // A null hash leaves the key out altogether.
  if (hash) std::printf("\"snapshot_hash\":\"%016llx\",", static_cast<unsigned long long>(*hash));
  std::printf("\"wall_seconds\":%.6f}\n", wall);
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = vfoot::ParseRunnerOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  // Status 2 stands for a command line that cannot be used, 1 for a configuration that fails to
  // load.
  if (!options) {
    std::fprintf(stderr, "vfoot-match: %s\n%s", error.c_str(), vfoot::RunnerUsage);
    return 2;
  }
  if (options->Help) {
    std::fputs(vfoot::RunnerUsage, stdout);
    return 0;
  }

  std::unique_ptr<Match> match;
  try {
    vfoot::LoadOptions load;
    load.Seed = options->Seed;
    match = vfoot::LoadMatch(options->Dir, load);
  } catch (const vfoot::ConfigError& e) {
    vfoot::ReportConfigError(e);
    return 1;
  }
  // Without --ticks the loop below stops only when Half reaches 3. The half length is known only
  // after loading, so this cannot be checked with the other options.
  if (match->Game.HalfDuration == 0 && !options->Ticks) {
    std::fprintf(stderr, "vfoot-match: the half length is 0, so the match never ends: give --ticks N\n%s",
                 vfoot::RunnerUsage);
    return 2;
  }

  const vfoot::AgentTable agents = vfoot::LoadAgents(options->Dir);
  // A missing agent is reported but does not stop the match.
  if (!agents.Team1Problem.empty()) {
    std::fprintf(stderr, "vfoot-match: team 1 has no agent: %s\n", agents.Team1Problem.c_str());
  }
  if (!agents.Team2Problem.empty()) {
    std::fprintf(stderr, "vfoot-match: team 2 has no agent: %s\n", agents.Team2Problem.c_str());
  }
  // The match holds only a pointer, so agents must outlive the last tick.
  match->Agents = &agents;
  // Agent fault containment stays installed for the whole match instead of
  // being set up anew on every tick.
  const vfoot::AgentCallScope agentCalls;
  if (options->HandNumber) {
    // The pointer position (view pixels) that converts back to the target.
    match->Hand.HandNumber = *options->HandNumber;
    // X is shifted and Y is flipped: with a half length of 350 and a width of 400, target 0,0
    // becomes pointer 350,400 and target -350,400 becomes 0,0. The parser guarantees a target
    // whenever a hand number is given.
    match->Hand.MouseX = *options->TargetX + vfoot::SnapshotHalfLength(match->Snapshot);
    match->Hand.MouseY = vfoot::SnapshotWidth(match->Snapshot) - *options->TargetY;
  } else {
    match->Hand.HandNumber = -1;
  }

  std::vector<Goal> goals;
  int64_t ticks = 0;
  // The chain starts with the block as it is before the first tick, so even --ticks 0 has a hash
  // to print.
  uint64_t hash = HashBytes(HashStart, match->Snapshot.Data(), match->Snapshot.Size());
  const auto start = std::chrono::steady_clock::now();
  // With --ticks the count alone decides, whatever half the match is in; otherwise play ends once
  // Half reaches 3.
  while (options->Ticks ? ticks < *options->Ticks : match->State.Half < 3) {
    // A goal belongs to the half and clock of the tick that scored it, even
    // when that tick also ends the half.
    const int16_t half = match->State.Half;
    // Read before the tick, so one step is added to get the time at its end: 9.95 gives 10.00.
    const double clock = match->State.Clock + vfoot::TickSeconds;
    const int32_t result = vfoot::MatchTick(*match, vfoot::TickSeconds);
    ++ticks;
    if (options->Hash) hash = HashBytes(hash, match->Snapshot.Data(), match->Snapshot.Size());
    if (result != 0) {
      // ticks has already been raised, so the first tick counts as 1.
      goals.push_back({ticks, half, clock, result, match->State.GoalsRight, match->State.GoalsLeft});
    }
  }
  // Covers only the ticks, not loading or printing.
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  if (options->Json) {
    PrintJson(goals, *match, ticks, wall, options->Hash ? &hash : nullptr);
  } else {
    PrintText(goals, *match);
    if (options->Hash) std::printf("snapshot hash %016llx\n", static_cast<unsigned long long>(hash));
  }
  return 0;
}
