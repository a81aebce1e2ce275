// Saves what the X display shows into a PNG: a real screenshot of whatever
// runs on that display (for looking at vfoot under xvfb-run).
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
    return 2;
  }
  QGuiApplication application(argc, argv);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr || !screen->grabWindow(0).save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "grab_screen: cannot grab the screen into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
