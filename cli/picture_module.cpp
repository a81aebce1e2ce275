// The drawing module of the runner's --png (see picture_module.h).
#include "cli/picture_module.h"

#include <cstdio>

#include "cli/picture_file.h"
#include "render/field_picture.h"
#include "render/framework_error.h"

namespace vfoot::cli {

namespace {

// The caller owns the drawing and must hand it back to Release, since only this module knows the
// type behind the void pointer.
void* Prepare(const std::filesystem::path& dir, const MatchModel& model, const char* program) {
  try {
    return new render::FieldPicture(dir, model, render::NoText);
  } catch (const render::FrameworkError& e) {
    std::fprintf(stderr, "%s: cannot draw the field: %s\n", program, e.what());
  }
  return nullptr;
}

bool Write(void* drawing, const World& state, const std::string& file, const char* program) {
  // The cast is unchecked: `drawing` must come from a Prepare that succeeded, not be nullptr.
  return WritePng(static_cast<render::FieldPicture*>(drawing)->Draw(state), file, program);
}

// Deleting nullptr does nothing, so the result of a failed Prepare may be passed too.
void Release(void* drawing) { delete static_cast<render::FieldPicture*>(drawing); }

// Filled by position, so the order must follow the fields of PictureModule.
const PictureModule Module = {Prepare, Write, Release};

}  // namespace

}  // namespace vfoot::cli

extern "C" const vfoot::cli::PictureModule* vfoot_picture_module() { return &vfoot::cli::Module; }
