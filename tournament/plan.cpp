/*
 * Turns entrants and settings into a fixed schedule of matches and carries it to and from JSON.
 * MakePlan derives the match seeds first and then lists the matches, so equal inputs give an equal
 * plan. PlanFromJson rebuilds the plan from the stored entrants and settings alone, then refuses
 * the text unless PlanToJson gives back the same document. A change to the seed derivation, the
 * match order or the keys written therefore makes plans already on disk unreadable.
 */
#include "tournament/plan.h"

#include "tournament/json_integer.h"

#include <cstdio>
#include <set>

#include "options/match_folder.h"
#include "tournament/splitmix.h"

namespace vfoot::tournament {
namespace {

// Ids count from 1 and are padded to four digits: index 0 gives "0001", index 9999 gives "10000".
std::string MatchId(size_t index) {
  char text[16];
  std::snprintf(text, sizeof text, "%04zu", index + 1);
  return text;
}

}  // namespace

std::vector<int32_t> DeriveSeeds(uint64_t master, int32_t count) {
  std::vector<int32_t> seeds;
  std::set<int32_t> taken;
  uint64_t state = master;
  while (static_cast<int32_t>(seeds.size()) < count) {
    // The remainder is at most 2^31-2, so adding 1 after the cast reaches 2147483647 at most and
    // cannot overflow int32_t.
    const auto seed = static_cast<int32_t>(SplitMix64(state) % 0x7fffffffull) + 1;
    // A repeated seed is dropped and another drawn, so the result holds exactly `count` seeds, or
    // none when `count` is zero or negative.
    if (taken.insert(seed).second) seeds.push_back(seed);
  }
  return seeds;
}

Plan MakePlan(std::vector<Entrant> entrants, Settings settings) {
  Plan plan;
  plan.Settings = std::move(settings);
  plan.Entrants = std::move(entrants);
  plan.Seeds = DeriveSeeds(plan.Settings.MasterSeed, plan.Settings.SeedsPerPair);
  const auto n = static_cast<int32_t>(plan.Entrants.size());
  for (const int32_t seed : plan.Seeds) {
    for (int32_t a = 0; a < n; ++a) {
      for (int32_t b = a + 1; b < n; ++b) {
        // Both ways round are tried side by side. Three entrants that play either side give 0-1,
        // 1-0, 0-2, 2-0, 1-2, 2-1 for each seed: six matches, twelve with two seeds.
        for (const auto& [one, two] : {std::pair{a, b}, std::pair{b, a}}) {
          if (!plan.Entrants[one].Team1 || !plan.Entrants[two].Team2) continue;
          // The id is taken from the size before the push, so pairings left out make no gaps in
          // the numbering.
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
  j["match_dir"] = plan.Settings.MatchDir;
  // Left out when empty, like the other optional keys below, so that a plan without the key still
  // compares equal when PlanFromJson writes it again.
  if (!plan.Settings.MatchFiles.empty()) j["match_files"] = plan.Settings.MatchFiles;
  j["seeds_per_pair"] = plan.Settings.SeedsPerPair;
  j["master_seed"] = plan.Settings.MasterSeed;
  j["ticks"] = plan.Settings.Ticks ? nlohmann::ordered_json(*plan.Settings.Ticks) : nlohmann::ordered_json();
  if (plan.Settings.InProcess) j["in_process"] = true;
  if (plan.Settings.CallLimitMs) j["call_limit_ms"] = *plan.Settings.CallLimitMs;
  j["seeds"] = plan.Seeds;
  j["entrants"] = nlohmann::ordered_json::array();
  for (const Entrant& e : plan.Entrants) {
    j["entrants"].push_back(
        {{"name", e.Name}, {"library", e.Library}, {"sha256", e.Sha256}, {"team1", e.Team1}, {"team2", e.Team2}});
  }
  j["matches"] = nlohmann::ordered_json::array();
  for (const MatchJob& m : plan.Matches) {
    j["matches"].push_back({{"id", m.Id},
                            {"team1", plan.Entrants[m.Team1].Name},
                            {"team2", plan.Entrants[m.Team2].Name},
                            {"seed", m.Seed}});
  }
  return j;
}

Plan PlanFromJson(const std::string& text) {
  try {
    const auto j = nlohmann::json::parse(text);
    if (Integer<int>(j.at("format")) != 1) throw TournamentError("unknown tournament format");
    std::vector<Entrant> entrants;
    for (const auto& e : j.at("entrants")) {
      entrants.push_back({e.at("name"), e.at("library"), e.at("sha256"), e.at("team1"), e.at("team2")});
    }
    Settings settings;
    settings.MatchDir = options::AbsoluteFolder(j.at("match_dir").get<std::string>());
    if (j.contains("match_files")) {
      for (const auto& [name, digest] : j["match_files"].items()) settings.MatchFiles[name] = digest.get<std::string>();
    }
    settings.SeedsPerPair = Integer<int32_t>(j.at("seeds_per_pair"));
    settings.MasterSeed = Integer<uint64_t>(j.at("master_seed"));
    if (!j.at("ticks").is_null()) settings.Ticks = Integer<int64_t>(j.at("ticks"));
    settings.InProcess = j.value("in_process", false);
    if (j.contains("call_limit_ms")) settings.CallLimitMs = Integer<int32_t>(j["call_limit_ms"]);
    // The schedule written down bounds the work of re-deriving it.
    size_t pairs = 0;
    // Counts the ordered pairs MakePlan would schedule per seed; comparing addresses keeps an
    // entrant from meeting itself. Three entrants on both sides make 6 pairs, so with 2 seeds the
    // text must list 12 matches, or it is refused before any seed is derived.
    for (const Entrant& a : entrants) {
      for (const Entrant& b : entrants) pairs += &a != &b && a.Team1 && b.Team2;
    }
    if (settings.SeedsPerPair < 1 || pairs == 0 || pairs * static_cast<size_t>(settings.SeedsPerPair) != j.at("matches").size()) {
      throw TournamentError("its schedule does not follow from its entrants and seeds");
    }
    Plan plan = MakePlan(std::move(entrants), std::move(settings));
    // Key order means nothing in JSON; an older plan's folder may end in a separator.
    auto written = j;
    written["match_dir"] = plan.Settings.MatchDir;
    // PlanToJson returns the type that keeps insertion order; dumping and parsing it again gives
    // the same type as `written`, so the two compare by content.
    if (nlohmann::json::parse(PlanToJson(plan).dump()) != written) {
      throw TournamentError("its schedule does not follow from its entrants and seeds");
    }
    return plan;
  } catch (const nlohmann::json::exception& e) {
    throw TournamentError(std::string("not a tournament plan: ") + e.what());
  } catch (const BadInteger& e) {
    throw TournamentError(std::string("not a tournament plan: ") + e.what());
  }
}

}  // namespace vfoot::tournament
