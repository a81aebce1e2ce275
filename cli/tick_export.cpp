/*
 * Writes a stretch of a recording's ticks as one JSON object or as CSV rows with one row per body.
 * Both writers first have the replay check itself through Goals(), then cut the range to its last
 * tick, then seek tick by tick and print as they go, so the output is never held whole in memory.
 * They share the rules for resting bodies, labels and goal names, which keeps the two formats in
 * agreement.
 */
#include "cli/tick_export.h"

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/interruption.h"
#include "sim/geometry.h"

namespace vfoot::cli {

namespace {

using Json = nlohmann::ordered_json;

// A body's velocity as a reader expects it: zero at rest (the record keeps
// the heading there instead).
void Velocity(const GameObject& body, double& vx, double& vy) {
  // At rest Vy holds a marker and no speed, so both components are zeroed. The callers still pass
  // the raw pair to Heading, which is how the direction of a resting body reaches the output.
  const bool resting = body.Vy == RestMarker;
  vx = resting ? 0.0 : body.Vx;
  vy = resting ? 0.0 : body.Vy;
}

}  // namespace

std::string LabelText(const char* label) {
  static const char* const digits = "0123456789abcdef";
  // The label is five bytes that need no terminator, so the size is found from the end. Only
  // trailing zeros go: the bytes 'A', 0, 'B', 0, 0 leave size 3 and give A\x00B.
  std::size_t size = 5;
  while (size > 0 && label[size - 1] == '\0') --size;
  std::string text;
  for (std::size_t k = 0; k < size; ++k) {
    // Where char is signed, a byte such as 0xe9 would be negative and index before the digits. As
    // unsigned it splits into 14 and 9 and becomes \xe9.
    const auto byte = static_cast<unsigned char>(label[k]);
    if (byte >= 0x20 && byte <= 0x7e && byte != '\\') {
      text += static_cast<char>(byte);
    } else {
      text += "\\x";
      text += digits[byte >> 4];
      text += digits[byte & 0xfu];
    }
  }
  return text;
}

namespace {

const char* GoalName(int32_t result) { return result == 1 ? "right" : "left"; }

// Compact output on one line. Text that is not valid UTF-8, as a file name may be, gets
// replacement characters, where the library's default handler would throw.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string CsvField(const std::string& text) {
  // Only text that would break a row is quoted, with inner quotes doubled: a,"b becomes "a,""b".
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

int64_t JsonTicks(record::Replay& replay, int64_t from, int64_t to, std::FILE* out) {
  const record::Recording& r = replay.Data();
  Json head;
  head["file"] = replay.Name();
  head["seed"] = r.Seed;
  head["ticks"] = r.Ticks;
  // Must run before LastTick() and Notice() are read, so that the head reports what the check
  // found.
  const auto& goals = replay.Goals();  // checks every tick first
  head["last_tick"] = replay.LastTick();
  head["complete"] = r.Complete;
  if (!replay.Notice().empty()) head["notice"] = replay.Notice();
  head["libraries"] = Json::array();
  for (std::size_t t = 0; t < r.Libraries.size(); ++t) {
    head["libraries"].push_back({{"team", t + 1}, {"name", r.Libraries[t].Name}, {"sha256", r.Libraries[t].Sha256}});
  }
  head["goals"] = Json::array();
  for (const record::GoalMark& g : goals) {
    head["goals"].push_back({{"tick", g.Tick},
                             {"half", g.Half},
                             {"clock", g.Clock},
                             {"goal", GoalName(g.Result)},
                             {"right", g.GoalsRight},
                             {"left", g.GoalsLeft}});
  }
  std::string text = Dump(head);
  // Dropping the closing brace leaves the object open: {"seed":1} continues as
  // {"seed":1,"frames":[ and the last print below closes both.
  text.pop_back();  // the frames go inside the same object
  std::fprintf(out, "%s,\"frames\":[", text.c_str());
  int64_t t = from;
  // If the verified part ends before `from`, the loop does not run and the frames array stays
  // empty.
  to = std::min(to, replay.LastTick());
  for (; t <= to && !Interrupted(); ++t) {
    const World& w = replay.Seek(t);
    Json frame;
    frame["tick"] = w.Tick;
    frame["half"] = w.State.Half;
    frame["clock"] = w.State.Clock;
    frame["score"] = {{"right", w.State.GoalsRight}, {"left", w.State.GoalsLeft}};
    Json bodies = Json::array();
    for (const GameObject& body : w.Bodies) {
      double vx = 0, vy = 0;
      Velocity(body, vx, vy);
      bodies.push_back({{"x", body.X},
                        {"y", body.Y},
                        {"vx", vx},
                        {"vy", vy},
                        {"heading", Heading(body.Vx, body.Vy)},
                        {"label", LabelText(body.Label)}});
    }
    frame["bodies"] = std::move(bodies);
    std::fprintf(out, "%s%s", t == from ? "" : ",", Dump(frame).c_str());
  }
  // Stopped: the frames so far, and that it was stopped.
  std::fprintf(out, "]%s}\n", t <= to ? ",\"interrupted\":true" : "");
  // t is one past the last tick written: a stop seen at t = 40 returns 39, and from - 1 means that
  // nothing was written.
  return t - 1;
}

int64_t CsvTicks(record::Replay& replay, int64_t from, int64_t to, std::FILE* out) {
  const auto& goals = replay.Goals();  // checks every tick first
  std::fprintf(out, "tick,half,clock,right,left,goal,body,x,y,vx,vy,heading,label\n");
  int64_t t = from;
  to = std::min(to, replay.LastTick());
  for (; t <= to && !Interrupted(); ++t) {
    const World& w = replay.Seek(t);
    // The goal belongs to the tick and not to a body, so its name is repeated in the row of every
    // body of that tick.
    const auto goal = std::find_if(goals.begin(), goals.end(), [t](const record::GoalMark& g) { return g.Tick == t; });
    const char* scored = goal == goals.end() ? "" : GoalName(goal->Result);
    for (std::size_t i = 0; i < w.Bodies.size(); ++i) {
      const GameObject& body = w.Bodies[i];
      double vx = 0, vy = 0;
      Velocity(body, vx, vy);
      // 17 significant digits are enough to read back the same double.
      std::fprintf(out, "%lld,%d,%.17g,%d,%d,%s,%zu,%.17g,%.17g,%.17g,%.17g,%.17g,%s\n",
                   static_cast<long long>(w.Tick), w.State.Half, w.State.Clock, w.State.GoalsRight,
                   w.State.GoalsLeft, scored, i, body.X, body.Y, vx, vy, Heading(body.Vx, body.Vy),
                   CsvField(LabelText(body.Label)).c_str());
    }
  }
  // The CSV carries no mark for a stop, so a caller learns of it from this value alone.
  return t - 1;
}

}  // namespace

int64_t ExportTicks(record::Replay& replay, int64_t from, int64_t to, ExportFormat format, std::FILE* out) {
  return format == ExportFormat::Json ? JsonTicks(replay, from, to, out) : CsvTicks(replay, from, to, out);
}

}  // namespace vfoot::cli
