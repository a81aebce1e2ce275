#include "ui/frame_picture.h"

#include <QApplication>
#include <cstdio>

#include "ui/mainform.h"

namespace vfoot::ui {

namespace {

// A drawing program has no desktop session; Qt's notice that it falls back
// to a runtime folder of its own is no news to its user.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.contains(QStringLiteral("XDG_RUNTIME_DIR"))) return;
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

void EnsureOffscreenApplication() {
  if (QApplication::instance()) return;
  qInstallMessageHandler(QuietHandler);
  // Never the desktop's platform: the same pixels whatever the environment.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "vfoot";
  static char* argv[] = {name, nullptr};
  static QApplication application(argc, argv);
}

FramePicture::FramePicture(const std::filesystem::path& dir, std::unique_ptr<Match> model, int labels) {
  EnsureOffscreenApplication();
  form_ = std::make_unique<TForm1>(nullptr, dir, std::move(model));
  form_->ShowModeSelect->setCurrentIndex(labels);
}

FramePicture::~FramePicture() = default;

const QImage& FramePicture::Draw(const World& world) {
  Restore(form_->CurrentMatch(), world);
  Surface& canvas = form_->FieldImage->Canvas();
  canvas.Lock();
  form_->DrawFrame();
  canvas.Unlock();
  return form_->FieldImage->Picture();
}

}  // namespace vfoot::ui
