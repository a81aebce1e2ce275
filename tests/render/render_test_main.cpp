// The drawing tests need one QGuiApplication for the whole run, offscreen,
// as the programs without a window make it.
#include <gtest/gtest.h>

#include "render/field_picture.h"

int main(int argc, char** argv) {
  vfoot::render::EnsureOffscreenApplication();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
