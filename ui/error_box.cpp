/*
 * Reports a failure on standard error first and then, where the platform shows windows, in a modal
 * box that blocks until it is closed.
 */
#include "ui/error_box.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QString>
#include <cstdio>

namespace vfoot::ui {

bool InteractivePlatform() {
  const QString platform = QGuiApplication::platformName();
  // The name is empty until a QGuiApplication exists, so a failure before that point opens no box.
  return !platform.isEmpty() && platform != u"offscreen" && platform != u"minimal";
}

void ShowErrorBox(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  ShowErrorBoxOnly(text);
}

void ShowErrorBoxOnly(const std::string& text) {
  if (InteractivePlatform()) {
    QMessageBox::critical(nullptr, QStringLiteral("vfoot"), QString::fromStdString(text));
  }
}

}  // namespace vfoot::ui
