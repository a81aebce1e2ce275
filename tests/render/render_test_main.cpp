// The drawing tests need one QGuiApplication for the whole run, offscreen,
// as the programs without a window make it; owned by main, so that it is
// gone (and Qt's font caches freed) before the leak check at exit.
#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
