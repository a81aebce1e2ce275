// Saved matches from outside bytes: Match.restore() reads whatever a script
// hands it. The input is sealed as a save of the default match (its model's
// digest in front, the digest of the whole behind), so that the fuzzer
// reaches the state and goals inside instead of stopping at the seal; the
// raw input is tried as well. Whatever decodes must encode and decode again
// to the same state and goals.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "config/parse_match.h"
#include "python/saved_match.h"
#include "record/bytes.h"
#include "sim/state_hash.h"

namespace {

const vfoot::MatchModel& Model() {
  static const vfoot::MatchModel model = vfoot::ReadMatchFolder(VFOOT_DEFAULT_MATCH_SOURCE);
  return model;
}

std::string Sealed(std::string_view input) {
  std::string bytes(vfoot::python::SaveMagic, sizeof vfoot::python::SaveMagic);
  vfoot::record::Put(bytes, vfoot::python::SaveModelDigest(Model()));
  bytes.append(input);
  vfoot::record::Put(bytes, vfoot::HashBytes(vfoot::HashStart, reinterpret_cast<const unsigned char*>(bytes.data()),
                                             bytes.size()));
  return bytes;
}

void Check(std::string_view bytes) {
  using vfoot::python::DecodeSave;
  vfoot::python::SavedMatch saved;
  try {
    saved = DecodeSave(bytes, Model());
  } catch (const std::invalid_argument&) {
    return;
  }
  const std::string again = vfoot::python::EncodeSave(Model(), saved.State, saved.Goals);
  const vfoot::python::SavedMatch back = DecodeSave(again, Model());
  if (vfoot::StateHash(back.State) != vfoot::StateHash(saved.State) ||
      back.Goals.size() != saved.Goals.size()) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  Check(input);
  Check(Sealed(input));
  return 0;
}
