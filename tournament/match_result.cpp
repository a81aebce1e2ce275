/*
 * Makes match results and carries them to and from their one-line JSON form. A result starts in
 * Blank with the job's identity, and is then filled from the runner's output or marked as failed
 * or forfeited. ResultLine and ParseResultLine must stay in step: a field added to one needs its
 * place in the other, in the same branch for failed, forfeited or finished matches.
 */
#include "tournament/match_result.h"

#include "tournament/json_integer.h"

namespace vfoot::tournament {
namespace {

// job.Team1 and job.Team2 are indexes into plan.Entrants, so the job must belong to this plan.
// Names are stored in place of indexes.
MatchResult Blank(const Plan& plan, const MatchJob& job) {
  MatchResult result;
  result.Id = job.Id;
  result.Team1 = plan.Entrants[job.Team1].Name;
  result.Team2 = plan.Entrants[job.Team2].Name;
  result.Seed = job.Seed;
  return result;
}

}  // namespace

std::optional<MatchResult> ResultFromRunner(const Plan& plan, const MatchJob& job, const std::string& output,
                                            std::string& why) {
  MatchResult result = Blank(plan, job);
  try {
    const auto j = nlohmann::ordered_json::parse(output);
    // "right" is the goal team 1 attacks.
    result.Sides[0].Goals = Integer<int32_t>(j.at("score").at("right"));
    // So the left goal's count belongs to team 2.
    result.Sides[1].Goals = Integer<int32_t>(j.at("score").at("left"));
    result.Ticks = Integer<int64_t>(j.at("ticks"));
    result.Goals = j.at("goals");
    // Without "teams" both sides keep their defaults: status "ok", no faults and an empty digest.
    if (j.contains("teams")) {
      for (const auto& team : j["teams"]) {
        const int number = Integer<int>(team.at("team"));
        // The number becomes an index into two-element arrays just below, so others are passed
        // over.
        if (number != 1 && number != 2) continue;
        SideResult& side = result.Sides[number - 1];
        if (team.contains("sha256") && team["sha256"].is_string()) result.Sha256[number - 1] = team["sha256"];
        if (!team.contains("agent")) continue;
        const auto& agent = team["agent"];
        side.Status = agent.value("status", "ok");
        if (agent.contains("faults")) {
          for (const auto& [kind, count] : agent["faults"].items()) side.Faults[kind] = Integer<int64_t>(count);
        }
      }
    }
  } catch (const std::exception& e) {  // malformed JSON, or a number out of range
    why = std::string("its output is not a match result (") + e.what() + ")";
    return std::nullopt;
  }
  return result;
}

MatchResult FailedResult(const Plan& plan, const MatchJob& job, const std::string& reason) {
  MatchResult result = Blank(plan, job);
  result.Failed = true;
  result.Reason = reason;
  return result;
}

MatchResult ForfeitedResult(const Plan& plan, const MatchJob& job, int32_t loser, const std::string& reason) {
  MatchResult result = Blank(plan, job);
  result.Forfeit = loser;
  result.Reason = reason;
  return result;
}

double SideShare(const MatchResult& r, int k) {
  // A forfeit is settled before goals are looked at, because its goals are 0:0 and would give 0.5.
  // With Forfeit 2, side 0 gets 1 and side 1 gets 0. A failed match is not told apart here, so
  // callers check Failed first.
  if (r.Forfeit != 0) return r.Forfeit == k + 1 ? 0.0 : 1.0;
  const int32_t own = r.Sides[k].Goals, other = r.Sides[1 - k].Goals;
  return own > other ? 1.0 : own == other ? 0.5 : 0.0;
}

std::string ResultLine(const MatchResult& r) {
  // The ordered type keeps keys as they are inserted, so the order of these assignments is part of
  // the written bytes.
  nlohmann::ordered_json j;
  j["id"] = r.Id;
  j["team1"] = r.Team1;
  j["team2"] = r.Team2;
  j["seed"] = r.Seed;
  j["status"] = r.Failed ? "failed" : r.Forfeit != 0 ? "forfeit" : "ok";
  // Failed and forfeited lines end early, without score, ticks or agents. The parser returns at
  // the same points, before it asks for those fields.
  if (r.Failed) {
    j["reason"] = r.Reason;
    return j.dump();
  }
  if (r.Forfeit != 0) {
    j["loser"] = r.Forfeit;
    j["reason"] = r.Reason;
    return j.dump();
  }
  j["score"] = {r.Sides[0].Goals, r.Sides[1].Goals};
  j["ticks"] = r.Ticks;
  j["agents"] = nlohmann::ordered_json::array();
  for (const SideResult& side : r.Sides) {
    nlohmann::ordered_json faults = nlohmann::ordered_json::object();
    for (const auto& [kind, count] : side.Faults) faults[kind] = count;
    j["agents"].push_back({{"status", side.Status}, {"faults", faults}});
  }
  j["goals"] = r.Goals;
  // The key is left out when there is no recording, and the parser reads its absence as an empty
  // string.
  if (!r.Recording.empty()) j["recording"] = r.Recording;
  return j.dump();
}

std::optional<MatchResult> ParseResultLine(const std::string& line) {
  try {
    const auto j = nlohmann::ordered_json::parse(line);
    MatchResult r;
    r.Id = j.at("id");
    r.Team1 = j.at("team1");
    r.Team2 = j.at("team2");
    // The type is taken from the field itself, so the range check follows if Seed is ever changed.
    r.Seed = Integer<decltype(r.Seed)>(j.at("seed"));
    r.Failed = j.at("status") == "failed";
    if (r.Failed) {
      r.Reason = j.value("reason", "");
      return r;
    }
    if (j.at("status") == "forfeit") {
      r.Forfeit = Integer<int32_t>(j.at("loser"));
      // SideShare gives the win to whichever side is not the loser, so a loser other than 1 or 2
      // would make both sides winners.
      if (r.Forfeit != 1 && r.Forfeit != 2) return std::nullopt;
      r.Reason = j.value("reason", "");
      return r;
    }
    r.Sides[0].Goals = Integer<int32_t>(j.at("score").at(0));
    r.Sides[1].Goals = Integer<int32_t>(j.at("score").at(1));
    r.Ticks = Integer<int64_t>(j.at("ticks"));
    // Both agents are required: a missing entry makes at() throw, and the line is refused.
    for (size_t k = 0; k < 2; ++k) {
      const auto& agent = j.at("agents").at(k);
      r.Sides[k].Status = agent.at("status");
      for (const auto& [kind, count] : agent.at("faults").items()) r.Sides[k].Faults[kind] = Integer<int64_t>(count);
    }
    r.Goals = j.at("goals");
    r.Recording = j.value("recording", "");
    return r;
  } catch (const std::exception&) {  // malformed JSON, or a number out of range
    return std::nullopt;
  }
}

}  // namespace vfoot::tournament
