/*
 * Compares the plan stored with earlier results against the plan of a new command and explains the
 * first difference that rules out carrying on. Changed file contents are looked at first,
 * entrants' libraries and then the match folder, because those messages name the file and both
 * digests. Then come the settings one by one, and last the schedule itself. An empty string is the
 * only answer that allows the run.
 */
#include "tournament/resume_check.h"

#include <algorithm>

#include "config/find_file.h"

namespace vfoot::tournament {
namespace {

std::string Names(const Plan& plan) {
  std::string names;
  for (const Entrant& e : plan.Entrants) names += (names.empty() ? "" : ", ") + e.Name;
  return names;
}

std::string Length(const Settings& s) { return s.Ticks ? std::to_string(*s.Ticks) : "none (whole matches)"; }

std::string Sandboxing(const Settings& s) { return s.InProcess ? "with --in-process" : "sandboxed"; }

// "its --seeds is 2, this command's 3"
std::string Differs(const std::string& setting, const std::string& before, const std::string& now,
                    const char* verb = "is") {
  return "its " + setting + " " + verb + " " + before + ", this command's " + now;
}

}  // namespace

std::string ResumeRefusal(const Plan& before, const Plan& now, const std::string& folder) {
  for (const Entrant& e : now.Entrants) {
    for (const Entrant& old : before.Entrants) {
      // Entrants are matched by name. One that is in only one of the plans is passed over here and
      // caught by the comparison of names further down.
      if (old.Name != e.Name || old.Sha256 == e.Sha256) continue;
      return "entrant " + e.Name + " has changed: " + e.Library + " has SHA-256 " + e.Sha256 + ", but the results in " +
             folder + " were played with " + old.Sha256 + "; give a new --out for the new library";
    }
  }
  const Settings &a = before.Settings, &b = now.Settings;
  // Digests are compared only for the same folder; another folder is reported below as a different
  // --match.
  if (a.MatchDir == b.MatchDir && !a.MatchFiles.empty()) {
    for (const auto& [name, digest] : a.MatchFiles) {
      const auto found = b.MatchFiles.find(name);
      // Only files recorded in both plans are compared.
      if (found == b.MatchFiles.end() || found->second == digest) continue;
      return "the match folder has changed: " + FileIn(b.MatchDir, name).string() + " has SHA-256 " + found->second +
             ", but the results in " + folder + " were played with " + digest +
             "; give a new --out for the new rules, or restore the file";
    }
  }

  std::string difference;
  // The names are joined in plan order, so "A, B" against "B, A" counts as a difference too.
  if (Names(before) != Names(now)) {
    difference = Differs("entrants", Names(before), Names(now), "are");
  } else if (a.Format != b.Format) {
    difference = Differs("--format", FormatName(a.Format), FormatName(b.Format));
  } else if (a.Rounds != b.Rounds) {
    // The formats are equal by now, so either plan's format tells which option set the number.
    const char* option = a.Format == Format::Swiss ? "--rounds" : "--matches";
    difference = Differs(option, std::to_string(a.Rounds), std::to_string(b.Rounds));
  } else if (a.MatchDir != b.MatchDir) {
    difference = Differs("--match", a.MatchDir, b.MatchDir);
  } else if (a.SeedsPerPair != b.SeedsPerPair) {
    difference = Differs("--seeds", std::to_string(a.SeedsPerPair), std::to_string(b.SeedsPerPair));
  } else if (a.MasterSeed != b.MasterSeed) {
    difference = Differs("--master-seed", std::to_string(a.MasterSeed), std::to_string(b.MasterSeed));
  } else if (a.Ticks != b.Ticks) {
    difference = Differs("--ticks", Length(a), Length(b));
  } else if (a.InProcess != b.InProcess) {
    difference = "it was played " + Sandboxing(a) + ", this command plays " + Sandboxing(b);
  } else if (a.Lang != b.Lang) {
    difference = Differs("--lang", a.Lang, b.Lang);
  } else {
    // The same settings, yet another schedule: an entrant now plays other sides.
    // Of a Swiss or ladder tournament only the first round is known before
    // its results.
    const auto scheduleOf = [](const Plan& p) {
      // Rounds after the first are dropped from both sides, since the stored plan may have grown
      // to round 5 while the new one has only round 1. A match without a round counts as 0 and
      // stays.
      auto matches = PlanToJson(p)["matches"];
      matches.erase(std::remove_if(matches.begin(), matches.end(),
                                   [](const auto& m) { return m.value("round", 0) > 1; }),
                    matches.end());
      return matches;
    };
    if (scheduleOf(before) == scheduleOf(now)) return "";
    difference = "its schedule differs (an entrant's sides changed)";
  }
  return folder + " holds another tournament: " + difference + "; give a new --out, or the same arguments as before";
}

}  // namespace vfoot::tournament
