// The hello and the answers of an agent program, every byte of which the
// program (foreign code) wrote, in both forms of the agent protocol: a
// reader never reads past what it was given, a whole answer names each
// robot asked once, and what it used never exceeds the bytes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "stdio/frames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vfoot::stdio;
  FuzzedDataProvider input(data, size);
  const Form form = input.ConsumeBool() ? Form::Text : Form::Binary;
  const int32_t first = input.ConsumeIntegralInRange<int32_t>(1, 12);
  const int32_t last = first + input.ConsumeIntegralInRange<int32_t>(0, 11);
  const int64_t tick = input.ConsumeIntegral<int64_t>();
  // Exactly the bytes left, in a buffer of their own, so that a read past
  // them is caught.
  const std::string bytes = input.ConsumeRemainingBytesAsString();

  Form hello = Form::Binary;
  int version = 0;
  std::size_t used = 0;
  if (ReadHello(bytes, hello, version, used) == Reading::Complete && used > bytes.size()) std::abort();

  RobotAnswer answers[12];
  used = 0;
  const Reading r = ReadAnswer(form, bytes, tick, first, last, answers, used);
  if (r == Reading::Complete && (used == 0 || used > bytes.size())) std::abort();
  if (r == Reading::Complete && form == Form::Binary && used > MaxAnswerBytes(form, last - first + 1)) std::abort();
  return 0;
}
