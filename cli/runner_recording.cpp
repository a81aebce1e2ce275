/*
 * Rebuilds a match from a recording, seats a recorded team in it and writes a new recording, with
 * one RecordingSide holding the objects for all three. LoadPlayOn comes first and fills Source,
 * StartRecordingSide reads Source to make Kept and Writer, and CloseRecording finishes Writer. The
 * later steps turn a RecordError into a printed line and false, while LoadPlayOn lets it through
 * to the caller.
 */
#include "cli/runner_recording.h"

#include <cstdio>
#include <string>

namespace vfoot::cli {

std::unique_ptr<Match> LoadPlayOn(const RunnerOptions& options, RecordingSide& side) {
  side.Source = std::make_unique<record::Replay>(options.From);
  record::Replay& source = *side.Source;
  // A recording that stops early is played on from only as far as it can
  // be trusted: said once, with that tick.
  if (!source.Data().Damage.empty()) source.LastVerifiedTick();
  const int64_t at = options.At.value_or(0);
  // The tick is checked before Seek, so one beyond the recording is refused and not sought.
  source.RequireTick(at);
  if (!source.Notice().empty()) std::fprintf(stderr, "vfoot-match: %s\n", source.Notice().c_str());
  source.Seek(at);
  return record::MatchAt(*side.Source);
}

bool StartRecordingSide(const RunnerOptions& options, const AgentTable& agents,
                        const std::array<std::string, 2>& digests, RecordingSide& side, Match& match) {
  if (options.KeepTeam && side.Source) {
    side.Kept = std::make_unique<record::RecordedTeam>(side.Source->Data(), match.World.Tick + 1);
    // --keep-team counts from 1 and the seats from 0, so team 2 takes seat 1. The seat gets a
    // plain pointer while side.Kept owns the object, so `side` must live as long as the match is
    // played.
    match.Agents[static_cast<std::size_t>(*options.KeepTeam - 1)] = side.Kept.get();
  }
  const std::string& file = options.Record;
  if (file.empty()) return true;
  std::array<record::RecordedLibrary, 2> libraries = record::RecordedAgents(agents, digests);
  if (side.Kept) {
    // A kept team's commands still come from the library it was recorded with.
    const auto kept = static_cast<std::size_t>(*options.KeepTeam - 1);
    libraries[kept] = side.Source->Data().Libraries[kept];
  }
  try {
    // Playing on gives the recorder the source's data and its digests for the current tick; a
    // fresh match gives it the match folder instead.
    if (side.Source) {
      const int64_t at = match.World.Tick;
      side.Writer = std::make_unique<record::Recorder>(file, side.Source->Data(), side.Source->StateDigests(at), at,
                                                       match, libraries);
    } else {
      side.Writer = std::make_unique<record::Recorder>(file, options.Dir, match, libraries);
    }
  } catch (const record::RecordError& e) {
    std::fprintf(stderr, "vfoot-match: %s\n", e.what());
    return false;
  }
  return true;
}

bool CloseRecording(RecordingSide& side, const Match& match) {
  // No writer means that no recording was asked for, which counts as success.
  if (!side.Writer) return true;
  try {
    side.Writer->Finish(match);
  } catch (const record::RecordError& e) {
    std::fprintf(stderr, "vfoot-match: %s\n", e.what());
    return false;
  }
  return true;
}

}  // namespace vfoot::cli
