/*
 * Bridges the runner and a drawing module loaded at run time. The constructor loads the module and
 * has it prepare a drawing for the model, Write passes that drawing the world to draw, and the
 * destructor hands it back to the module. The drawing is an opaque pointer, and a null one stands
 * for any failure to get ready.
 */
#include "cli/runner_png.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "cli/program_module.h"

namespace vfoot::cli {

namespace {

constexpr const char* Program = "vfoot-match";

// The drawing module beside the programs, loaded once and kept: nullptr
// after printing why it cannot be.
const PictureModule* LoadModule() {
  const ModuleEntry module =
      LoadModuleEntry(PictureModulePath, PictureModuleEntry, RTLD_NOW | RTLD_LOCAL, "it has no drawing");
  if (module.Entry != nullptr) return reinterpret_cast<const PictureModule* (*)()>(module.Entry)();
  std::fprintf(stderr, "%s: --png needs the drawing module %s, which cannot be loaded: %s\n", Program,
               module.File.c_str(), module.Problem.c_str());
  return nullptr;
}

}  // namespace

RunnerPicture::RunnerPicture(const RunnerOptions& options, const MatchModel& model) : file_(options.Png) {
  module_ = LoadModule();
  if (module_) drawing_ = module_->Prepare(options.Dir, model, Program);
}

RunnerPicture::~RunnerPicture() {
  // drawing_ is set only where module_ is, so this one test covers both pointers.
  if (drawing_) module_->Release(drawing_);
}

// Without a drawing the short circuit returns false before module_, which may be null, is used.
bool RunnerPicture::Write(const World& state) { return drawing_ && module_->Write(drawing_, state, file_, Program); }

}  // namespace vfoot::cli
