// The messages of the agent protocol (docs/agent-protocol.md), both forms:
// the program's hello, the simulator's request for a team's step and the
// program's answer. Everything read here comes from a foreign program, so
// every reader takes a prefix of what has arrived so far and says whether it
// holds a whole message, needs more, or can never become one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/snapshot.h"

namespace vfoot::stdio {

inline constexpr int ProtocolVersion = 1;

enum class Form : uint8_t { Binary, Text };

enum class Reading : uint8_t {
  Incomplete,    // a prefix of a message: wait for more
  Complete,      // a whole message, `used` bytes long
  Malformed,     // no message of the protocol starts so
  WrongTick,     // an answer for another step
  Flood,         // more than the message can hold
  OtherVersion,  // a hello of another protocol version
};

// Reads the hello line ("vfoot-agent 1 binary\n" or "... text\n").
// Complete: `form` and `used` set; OtherVersion: `version` says which.
Reading ReadHello(std::string_view bytes, Form& form, int& version, std::size_t& used);

// The request for robots first..last at step `tick`, written into `out`
// (emptied first; its capacity is reused, so a warm buffer allocates nothing).
void WriteRequest(Form form, int64_t tick, int team, int32_t first, int32_t last, const WorldSnapshot& block,
                  std::string& out);

// One robot's part of an answer.
struct RobotAnswer {
  double Turn = 0;
  double Accel = 0;
  bool HasLabel = false;  // the text form may leave the label out
  char Label[LabelBytes] = {};
};

// Reads the answer to the request for robots first..last at step `tick`
// from the start of `bytes`. Complete: answers[i - first] is robot i's,
// `used` the answer's length (bytes after it are output nobody asked for).
Reading ReadAnswer(Form form, std::string_view bytes, int64_t tick, int32_t first, int32_t last,
                   RobotAnswer* answers, std::size_t& used);

// The most bytes an answer for n robots may take; beyond it, output is a flood.
std::size_t MaxAnswerBytes(Form form, int32_t n);

// A label as the text form writes it: bytes '!'..'~' but '\' as they are,
// every other byte as \xHH.
std::string LabelText(const char* label);

}  // namespace vfoot::stdio
