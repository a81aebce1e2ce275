#include "render/field_picture.h"

#include <QBuffer>
#include <QGuiApplication>
#include <cstdio>

namespace vfoot::render {

namespace {

// A drawing program has no desktop session; Qt's notice that it falls back
// to a runtime folder of its own is no news to its user.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.contains(QStringLiteral("XDG_RUNTIME_DIR"))) return;
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

void EnsureOffscreenApplication() {
  if (QGuiApplication::instance()) return;
  qInstallMessageHandler(QuietHandler);
  // Never the desktop's platform: the same pixels whatever the environment.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "vfoot";
  static char* argv[] = {name, nullptr};
  static QGuiApplication application(argc, argv);
}

FieldPicture::FieldPicture(const std::filesystem::path& dir, const MatchModel& model, int labels)
    : model_(model), labels_(labels) {
  EnsureOffscreenApplication();
  style_ = LoadFieldStyle(dir, model_);
  // A view the window has not drawn on yet is white.
  image_ = QImage(style_.Width, style_.Height, QImage::Format_RGB32);
  image_.fill(Qt::white);
  canvas_ = std::make_unique<Surface>(image_);
  PrepareCanvas(*canvas_, style_);
}

FieldPicture::~FieldPicture() = default;

const QImage& FieldPicture::Draw(const World& state) {
  DrawField(*canvas_, style_, model_, state, labels_);
  return image_;
}

std::optional<QByteArray> EncodePng(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return std::nullopt;
  return bytes;
}

}  // namespace vfoot::render
