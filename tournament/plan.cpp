/*
 * Turns entrants and settings into a tournament's seeds and schedule, and converts that plan to
 * JSON and back. MakePlan draws the seeds with DeriveSeeds, then lists every round robin match or
 * asks PairRound for round 1 only. PlanFromJson does not trust the schedule in the text: it runs
 * MakePlan again on the entrants and settings it read and compares what PlanToJson makes of the
 * outcome with the text. Seed derivation, match order, ids and JSON keys are therefore tied
 * together, and a change to one of them can make plans already on disk unreadable.
 */
#include "tournament/plan.h"

#include <cmath>

#include "tournament/json_integer.h"

#include <cstdio>
#include <map>
#include <set>

#include "options/match_folder.h"
#include "tournament/rounds.h"
#include "tournament/splitmix.h"

namespace vfoot::tournament {

std::string FormatName(Format format) {
  switch (format) {
    case Format::Swiss: return "swiss";
    case Format::Ladder: return "ladder";
    case Format::RoundRobin: break;
  }
  return "round-robin";
}

// Tries the spellings of FormatName, so the two cannot drift apart; a new format has to join this
// list to be recognised.
std::optional<Format> FormatNamed(const std::string& name) {
  for (const Format f : {Format::RoundRobin, Format::Swiss, Format::Ladder}) {
    if (FormatName(f) == name) return f;
  }
  return std::nullopt;
}

// Four digits is a minimum, not a limit: index 0 gives "0001" and index 9999 gives "10000". The
// buffer holds the 20 digits of the largest 64-bit number.
std::string MatchId(size_t index) {
  char text[24];
  std::snprintf(text, sizeof text, "%04zu", index + 1);
  return text;
}

std::vector<int32_t> DeriveSeeds(uint64_t master, int32_t count) {
  std::vector<int32_t> seeds;
  std::set<int32_t> taken;
  uint64_t state = master;
  while (static_cast<int32_t>(seeds.size()) < count) {
    // The remainder is 0 to 2147483646, so adding 1 gives 1 to 2147483647, which still fits an
    // int32_t.
    const auto seed = static_cast<int32_t>(SplitMix64(state) % 0x7fffffffull) + 1;
    // A repeated seed is dropped and the loop draws again. The order of drawing is kept, so a
    // larger count only appends to the seeds of a smaller one.
    if (taken.insert(seed).second) seeds.push_back(seed);
  }
  return seeds;
}

std::string RoundsRefusal(const Settings& settings, size_t entrants) {
  if (settings.Format == Format::RoundRobin) return "";
  const char* option = settings.Format == Format::Swiss ? "--rounds" : "--matches";
  if (settings.Rounds < 1 || settings.Rounds > MaxRounds) {
    return std::string(option) + " must be from 1 to " + std::to_string(MaxRounds);
  }
  // Every Swiss round meets a new opponent: an even field has n - 1 of them,
  // an odd one sits one entrant out a round and so has n rounds.
  const size_t most = entrants % 2 == 0 ? entrants - 1 : entrants;
  // The cast is sound because rounds below 1 were refused above. With 8 entrants 7 rounds pass and
  // 8 do not; with 7 entrants 7 pass.
  if (settings.Format == Format::Swiss && static_cast<size_t>(settings.Rounds) > most) {
    return "a Swiss tournament of " + std::to_string(entrants) + " entrants has at most " + std::to_string(most) +
           " rounds without a repeat pairing, not " + std::to_string(settings.Rounds) +
           " (--format round-robin plays every pairing)";
  }
  return "";
}

Plan MakePlan(std::vector<Entrant> entrants, Settings settings) {
  Plan plan;
  plan.Settings = std::move(settings);
  plan.Entrants = std::move(entrants);
  const bool ladder = plan.Settings.Format == Format::Ladder;
  plan.Seeds = DeriveSeeds(plan.Settings.MasterSeed, ladder ? plan.Settings.Rounds : plan.Settings.SeedsPerPair);
  if (plan.Settings.Format != Format::RoundRobin) {
    // PairRound reads the plan, so its settings, entrants and seeds have to be filled in before
    // this call.
    plan.Matches = PairRound(plan, {}, 1);
    return plan;
  }
  const auto n = static_cast<int32_t>(plan.Entrants.size());
  for (const int32_t seed : plan.Seeds) {
    for (int32_t a = 0; a < n; ++a) {
      for (int32_t b = a + 1; b < n; ++b) {
        // Both orders of a pair are played, so each entrant takes each side: 3 entrants able to
        // play both sides make 6 matches a seed, 12 with two seeds.
        for (const auto& [one, two] : {std::pair{a, b}, std::pair{b, a}}) {
          // Skipping comes before the id is made, so ids stay consecutive when a pairing is left
          // out.
          if (!plan.Entrants[one].Team1 || !plan.Entrants[two].Team2) continue;
          plan.Matches.push_back({MatchId(plan.Matches.size()), one, two, seed});
        }
      }
    }
  }
  return plan;
}

nlohmann::ordered_json PlanToJson(const Plan& plan) {
  nlohmann::ordered_json j;
  j["format"] = 1;
  if (plan.Settings.Format != Format::RoundRobin) {
    j["pairing"] = FormatName(plan.Settings.Format);
    j["rounds"] = plan.Settings.Rounds;
  }
  j["match_dir"] = plan.Settings.MatchDir;
  if (!plan.Settings.MatchFiles.empty()) j["match_files"] = plan.Settings.MatchFiles;
  j["seeds_per_pair"] = plan.Settings.SeedsPerPair;
  j["master_seed"] = plan.Settings.MasterSeed;
  // The key is written even without a tick limit, as null, because PlanFromJson requires it.
  j["ticks"] = plan.Settings.Ticks ? nlohmann::ordered_json(*plan.Settings.Ticks) : nlohmann::ordered_json();
  if (plan.Settings.InProcess) j["in_process"] = true;
  if (plan.Settings.CallLimitMs) j["call_limit_ms"] = *plan.Settings.CallLimitMs;
  j["lang"] = plan.Settings.Lang;
  if (plan.Settings.TeamWallSeconds) j["team_wall_s"] = *plan.Settings.TeamWallSeconds;
  if (plan.Settings.WeakSandbox) j["weak_sandbox"] = true;
  j["seeds"] = plan.Seeds;
  j["entrants"] = nlohmann::ordered_json::array();
  for (const Entrant& e : plan.Entrants) {
    j["entrants"].push_back(
        {{"name", e.Name}, {"library", e.Library}, {"sha256", e.Sha256}, {"team1", e.Team1}, {"team2", e.Team2}});
  }
  j["matches"] = nlohmann::ordered_json::array();
  for (const MatchJob& m : plan.Matches) {
    // Teams are written by name, not index; PlanFromJson maps later rounds back by name, which
    // needs the names to be distinct.
    j["matches"].push_back({{"id", m.Id},
                            {"team1", plan.Entrants[m.Team1].Name},
                            {"team2", plan.Entrants[m.Team2].Name},
                            {"seed", m.Seed}});
    // A match with a round has five keys, one without has four; PlanFromJson counts on the five.
    if (m.Round > 0) j["matches"].back()["round"] = m.Round;
  }
  return j;
}

Plan PlanFromJson(const std::string& text) {
  try {
    auto j = nlohmann::json::parse(text);
    if (Integer<int>(j.at("format")) != 1) throw TournamentError("unknown tournament format");
    std::vector<Entrant> entrants;
    for (const auto& e : j.at("entrants")) {
      entrants.push_back({e.at("name"), e.at("library"), e.at("sha256"), e.at("team1"), e.at("team2")});
    }
    Settings settings;
    if (j.contains("pairing")) {
      const auto format = FormatNamed(j["pairing"].get<std::string>());
      // "round-robin" is refused here too, since PlanToJson marks that format by leaving the key
      // out.
      if (!format || *format == Format::RoundRobin) throw TournamentError("unknown pairing " + j["pairing"].dump());
      settings.Format = *format;
      settings.Rounds = Integer<int32_t>(j.at("rounds"));
    }
    settings.MatchDir = options::AbsoluteFolder(j.at("match_dir").get<std::string>());
    if (j.contains("match_files")) {
      for (const auto& [name, digest] : j["match_files"].items()) settings.MatchFiles[name] = digest.get<std::string>();
    }
    settings.SeedsPerPair = Integer<int32_t>(j.at("seeds_per_pair"));
    settings.MasterSeed = Integer<uint64_t>(j.at("master_seed"));
    if (!j.at("ticks").is_null()) settings.Ticks = Integer<int64_t>(j.at("ticks"));
    settings.InProcess = j.value("in_process", false);
    if (j.contains("call_limit_ms")) settings.CallLimitMs = Integer<int32_t>(j["call_limit_ms"]);
    // Plans from before the choice of language: the default.
    settings.Lang = j.value("lang", settings.Lang);
    if (j.contains("team_wall_s")) {
      const double seconds = j["team_wall_s"].get<double>();
      // Phrased as a negation so that a NaN, for which every comparison is false, would be refused
      // as well.
      if (!(seconds > 0) || !std::isfinite(seconds)) throw TournamentError("its team wall time is no time");
      settings.TeamWallSeconds = seconds;
    }
    settings.WeakSandbox = j.value("weak_sandbox", false);
    const TournamentError noSchedule("its schedule does not follow from its entrants and seeds");
    // Has to precede the casts to size_t and MakePlan below, which rely on positive, bounded
    // counts.
    if (settings.SeedsPerPair < 1 || !RoundsRefusal(settings, entrants.size()).empty()) throw noSchedule;
    const size_t written = j.at("matches").size();
    size_t derived = written;  // matches the plan makes itself: all, or a first round
    Plan plan;
    if (settings.Format == Format::RoundRobin) {
      // The schedule written down bounds the work of re-deriving it.
      size_t pairs = 0;
      for (const Entrant& a : entrants) {
        // Addresses are compared, so only an entrant paired with itself is left out.
        for (const Entrant& b : entrants) pairs += &a != &b && a.Team1 && b.Team2;
      }
      // Without the test for 0 pairs, an empty schedule would match any seed count, as 0 times
      // anything is 0, and MakePlan would derive that many seeds.
      if (pairs == 0 || pairs * static_cast<size_t>(settings.SeedsPerPair) != written) throw noSchedule;
      plan = MakePlan(std::move(entrants), std::move(settings));
    } else {
      // The first round follows from the plan; the later ones from results
      // it does not hold, so they are read as written (and compared below).
      // Each seed plays in the first round: the schedule bounds the seeds.
      if (settings.Format == Format::Swiss && static_cast<size_t>(settings.SeedsPerPair) > written) throw noSchedule;
      plan = MakePlan(std::move(entrants), std::move(settings));
      derived = plan.Matches.size();
      // The loop below looks at the last match before it adds one, so the first round must not be
      // empty.
      if (plan.Matches.empty() || written < derived) throw noSchedule;
      std::map<std::string, int32_t> index;
      for (size_t e = 0; e < plan.Entrants.size(); ++e) index[plan.Entrants[e].Name] = static_cast<int32_t>(e);
      const std::set<int32_t> seeds(plan.Seeds.begin(), plan.Seeds.end());
      for (size_t k = plan.Matches.size(); k < written; ++k) {
        const auto& m = j["matches"][k];
        const auto one = index.find(m.at("team1").get<std::string>()), two = index.find(m.at("team2").get<std::string>());
        const auto round = Integer<int32_t>(m.at("round"));
        // The last match in the plan is the one read just before, so rounds may repeat or rise but
        // not fall: 1, 1, 2 passes, 2, 1 does not. Both names are known to be found before their
        // indices are used.
        if (m.size() != 5 || m.at("id") != MatchId(k) || one == index.end() || two == index.end() || one == two ||
            round < plan.Matches.back().Round || round > plan.Settings.Rounds) {
          throw noSchedule;
        }
        const auto seed = Integer<int32_t>(m.at("seed"));
        if (!seeds.contains(seed)) throw noSchedule;
        plan.Matches.push_back({MatchId(k), one->second, two->second, seed, round});
      }
    }
    // Key order means nothing in JSON; an older plan's folder may end in a
    // separator. What was not read from the text itself (all but a Swiss or
    // ladder plan's later rounds, checked above) must be what the plan
    // makes of it: compared apart from those rounds, which may be thousands.
    j["match_dir"] = plan.Settings.MatchDir;
    auto& matches = j["matches"];
    // For a round robin `derived` equals `written`, so nothing is erased and the whole schedule is
    // compared.
    matches.erase(matches.begin() + static_cast<std::ptrdiff_t>(derived), matches.end());
    Plan made{plan.Settings, plan.Entrants, plan.Seeds, {}};
    made.Matches.assign(plan.Matches.begin(), plan.Matches.begin() + static_cast<std::ptrdiff_t>(derived));
    // Going through text turns the ordered JSON into the same type as `j`, where key order does
    // not count. A key PlanToJson would not write refuses the plan.
    if (nlohmann::json::parse(PlanToJson(made).dump()) != j) throw noSchedule;
    return plan;
  } catch (const nlohmann::json::exception& e) {
    // Bad syntax, a missing key and a value of the wrong type all end here, so callers see them as
    // a TournamentError.
    throw TournamentError(std::string("not a tournament plan: ") + e.what());
  } catch (const BadInteger& e) {
    throw TournamentError(std::string("not a tournament plan: ") + e.what());
  }
}

}  // namespace vfoot::tournament
