// The runner's --png: the field after the last tick, drawn in this process
// by the window's field drawing, which the runner loads only then (see
// picture_module.h). Everything that could make it fail after the match is
// checked before it, so that a picture costs no result.
#pragma once

#include <string>

#include "cli/picture_module.h"
#include "cli/runner_options.h"
#include "sim/model.h"
#include "sim/records.h"

namespace vfoot::cli {

class RunnerPicture {
 public:
  // Before the match (the runner has already refused a picture that cannot
  // be created, with its other outputs): the drawing module loads, and the
  // bitmaps of options.Dir draw `model`; else Ready() is false and the
  // reason printed.
  RunnerPicture(const RunnerOptions& options, const MatchModel& model);
  ~RunnerPicture();
  RunnerPicture(const RunnerPicture&) = delete;
  RunnerPicture& operator=(const RunnerPicture&) = delete;

  bool Ready() const { return drawing_ != nullptr; }
  // After the match: `state` drawn into options.Png; false after printing why.
  bool Write(const World& state);

 private:
  const PictureModule* module_ = nullptr;
  void* drawing_ = nullptr;
  std::string file_;
};

}  // namespace vfoot::cli
