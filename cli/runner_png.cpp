#include "cli/runner_png.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "config/find_file.h"
#include "options/program_path.h"

namespace vfoot::cli {

namespace {

constexpr const char* Program = "vfoot-match";

// The drawing module beside the programs, loaded once and kept: nullptr
// after printing why it cannot be.
const PictureModule* LoadModule() {
  const std::filesystem::path file = options::ProgramBeside(PictureModulePath).lexically_normal();
  void* library = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  const char* problem = nullptr;
  if (library == nullptr) {
    problem = ::dlerror();
  } else if (auto entry = reinterpret_cast<const PictureModule* (*)()>(::dlsym(library, PictureModuleEntry))) {
    return entry();
  } else {
    problem = "it has no drawing";
  }
  std::fprintf(stderr, "%s: --png needs the drawing module %s, which cannot be loaded: %s\n", Program, file.c_str(),
               problem != nullptr ? problem : "unknown reason");
  return nullptr;
}

}  // namespace

RunnerPicture::RunnerPicture(const RunnerOptions& options, const MatchModel& model) : file_(options.Png) {
  module_ = LoadModule();
  if (module_) drawing_ = module_->Prepare(options.Dir, model, Program);
}

RunnerPicture::~RunnerPicture() {
  if (drawing_) module_->Release(drawing_);
}

bool RunnerPicture::Write(const World& state) { return drawing_ && module_->Write(drawing_, state, file_, Program); }

}  // namespace vfoot::cli
