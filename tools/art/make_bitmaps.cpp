// Draws the system's bitmaps into a folder (default-match/BMP): the pitch, the goal
// posts, the ball, the robots of both teams for every radius, and the logo.
// Sprites and posts carry the key colour magenta in their bottom-left pixel
// and wherever the field must show through; their edges are blended over
// grass so that they sit smoothly on the pitch.
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>

#include "tools/art/bmp_writer.h"

namespace {

constexpr double Pi = std::numbers::pi;
const QColor Key(255, 0, 255);
const QColor GrassLight(78, 160, 70);
const QColor GrassDark(64, 140, 58);
const QColor Chalk(246, 246, 240);

// The default match view: HalfLength 350, Width 400.
constexpr int FieldWidth = 700;
constexpr int FieldHeight = 400;

// Deterministic grain for the grass.
uint32_t Grain(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 24;
}

QImage Pitch() {
  QImage field(FieldWidth, FieldHeight, QImage::Format_RGB32);
  uint32_t seed = 12345;
  constexpr int stripe = 50;  // mown stripes across the length
  for (int y = 0; y < FieldHeight; ++y) {
    auto* row = reinterpret_cast<QRgb*>(field.scanLine(y));
    for (int x = 0; x < FieldWidth; ++x) {
      const QColor base = (x / stripe) % 2 == 0 ? GrassLight : GrassDark;
      const int grain = static_cast<int>(Grain(seed) % 7) - 3;
      row[x] = qRgb(base.red() + grain, base.green() + grain, base.blue() + grain);
    }
  }

  QPainter painter(&field);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen line(Chalk, 3);
  line.setJoinStyle(Qt::MiterJoin);
  painter.setPen(line);
  painter.setBrush(Qt::NoBrush);

  // Touch and goal lines, a little inside the edge so the corner pixels stay grass.
  const double left = 4.5, right = FieldWidth - 4.5, top = 4.5, bottom = FieldHeight - 4.5;
  const double mid = FieldHeight / 2.0;
  painter.drawRect(QRectF(QPointF(left, top), QPointF(right, bottom)));

  constexpr double penaltyDepth = 115, penaltyHalf = 135;
  constexpr double goalAreaDepth = 40, goalAreaHalf = 80;
  constexpr double spotDistance = 80, arcRadius = 56, cornerRadius = 10;
  for (const int side : {-1, 1}) {
    const double goalLine = side < 0 ? left : right;
    const double inward = -side;  // towards the middle of the field
    painter.drawRect(QRectF(QPointF(goalLine, mid - penaltyHalf),
                            QPointF(goalLine + inward * penaltyDepth, mid + penaltyHalf)).normalized());
    painter.drawRect(QRectF(QPointF(goalLine, mid - goalAreaHalf),
                            QPointF(goalLine + inward * goalAreaDepth, mid + goalAreaHalf)).normalized());

    const QPointF spot(goalLine + inward * spotDistance, mid);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Chalk);
    painter.drawEllipse(spot, 3, 3);
    painter.restore();

    // The arc at the edge of the penalty area: the part of the circle round
    // the spot that lies outside the area.
    const double reach = penaltyDepth - spotDistance;
    const double half = std::acos(reach / arcRadius) * 180.0 / Pi;
    const double facing = side < 0 ? 0.0 : 180.0;
    const QRectF circle(spot.x() - arcRadius, spot.y() - arcRadius, 2 * arcRadius, 2 * arcRadius);
    painter.drawArc(circle, static_cast<int>(std::lround((facing - half) * 16)),
                    static_cast<int>(std::lround(2 * half * 16)));

    // Corner arcs, a quarter circle into the field at each corner.
    for (const double cornerY : {top, bottom}) {
      const QRectF corner(goalLine - cornerRadius, cornerY - cornerRadius, 2 * cornerRadius, 2 * cornerRadius);
      const bool upper = cornerY == top;
      const double start = side < 0 ? (upper ? 270.0 : 0.0) : (upper ? 180.0 : 90.0);
      painter.drawArc(corner, static_cast<int>(start * 16), 90 * 16);
    }
  }
  return field;
}

// Turns a picture drawn on a transparent background into a keyed sprite:
// nearly transparent pixels become the key, the rest is laid over grass.
QImage KeyedOverGrass(const QImage& drawn) {
  QImage out(drawn.size(), QImage::Format_RGB32);
  const QImage argb = drawn.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y) {
    for (int x = 0; x < argb.width(); ++x) {
      const QRgb p = argb.pixel(x, y);
      const int a = qAlpha(p);
      if (a < 100) {
        out.setPixel(x, y, Key.rgb());
        continue;
      }
      auto mix = [a](int over, int under) { return (over * a + under * (255 - a)) / 255; };
      out.setPixel(x, y, qRgb(mix(qRed(p), GrassDark.red()), mix(qGreen(p), GrassDark.green()),
                              mix(qBlue(p), GrassDark.blue())));
    }
  }
  out.setPixel(0, out.height() - 1, Key.rgb());
  return out;
}

QImage Transparent(int width, int height) {
  QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  return picture;
}

// A goal post piece: the post stands on the goal line at the field's edge.
QImage Post(bool leftGoal) {
  QImage drawn = Transparent(10, 12);
  QPainter painter(&drawn);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath post;
  post.addRoundedRect(QRectF(-4, 1, 11.5, 10), 4, 4);
  QLinearGradient shade(0, 0, 8, 0);
  shade.setColorAt(0, QColor(255, 255, 255));
  shade.setColorAt(1, QColor(190, 194, 200));
  painter.setPen(QPen(QColor(50, 52, 58), 1.2));
  painter.setBrush(shade);
  painter.drawPath(post);
  painter.end();
  return KeyedOverGrass(leftGoal ? drawn : drawn.mirrored(true, false));
}

QImage Ball() {
  QImage drawn = Transparent(9, 9);
  QPainter painter(&drawn);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPointF centre(4.5, 4.5);
  QRadialGradient shine(QPointF(3.5, 3.3), 4.5);
  shine.setColorAt(0, Qt::white);
  shine.setColorAt(0.7, QColor(246, 246, 246));
  shine.setColorAt(1, QColor(200, 200, 204));
  painter.setPen(QPen(QColor(45, 45, 50), 0.8));
  painter.setBrush(shine);
  painter.drawEllipse(centre, 3.7, 3.7);
  // One dark patch, off centre, so the ball reads as a football.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(20, 20, 24));
  painter.drawEllipse(QPointF(5.0, 5.1), 1.25, 1.25);
  painter.end();
  return KeyedOverGrass(drawn);
}

// A disc robot of pixel radius r: diameter 2r + 1 centred on pixel (r + 1, r + 1).
QImage Robot(int r, bool red) {
  const int size = 2 * r + 3;
  QImage drawn = Transparent(size, size);
  QPainter painter(&drawn);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPointF centre(r + 1.5, r + 1.5);
  const QColor body = red ? QColor(222, 44, 40) : QColor(40, 92, 226);
  const QColor light = red ? QColor(255, 150, 130) : QColor(140, 185, 255);
  const QColor rim = red ? QColor(110, 14, 12) : QColor(12, 32, 112);
  QRadialGradient shine(centre - QPointF(r * 0.35, r * 0.35), r * 1.2);
  shine.setColorAt(0, light);
  shine.setColorAt(0.55, body);
  shine.setColorAt(1, body.darker(125));
  painter.setPen(QPen(rim, r >= 6 ? 1.6 : 1.3));
  painter.setBrush(shine);
  painter.drawEllipse(centre, r + 0.35, r + 0.35);
  painter.end();
  return KeyedOverGrass(drawn);
}

void DrawFootball(QPainter& painter, QPointF c, double radius) {
  painter.setPen(QPen(QColor(20, 20, 20), 2));
  QRadialGradient shine(c - QPointF(radius * 0.35, radius * 0.35), radius * 1.3);
  shine.setColorAt(0, Qt::white);
  shine.setColorAt(1, QColor(200, 200, 205));
  painter.setBrush(shine);
  painter.drawEllipse(c, radius, radius);
  // The pentagon in the middle and the edges that run out of it.
  QPolygonF pentagon;
  const double inner = radius * 0.36;
  for (int k = 0; k < 5; ++k) {
    const double a = (-90 + 72 * k) * Pi / 180.0;
    pentagon << c + QPointF(std::cos(a) * inner, std::sin(a) * inner);
  }
  painter.setBrush(QColor(20, 20, 20));
  painter.drawPolygon(pentagon);
  painter.save();
  painter.setClipRegion(QRegion(QRect(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius), QRegion::Ellipse));
  for (int k = 0; k < 5; ++k) {
    const double a = (-90 + 72 * k) * Pi / 180.0;
    const QPointF from = c + QPointF(std::cos(a) * inner, std::sin(a) * inner);
    const QPointF to = c + QPointF(std::cos(a) * radius * 0.78, std::sin(a) * radius * 0.78);
    painter.drawLine(from, to);
    QPolygonF outer;
    for (int j = 0; j < 5; ++j) {
      const double b = a + (-90 + 72 * j) * Pi / 180.0 + Pi / 2;
      outer << to + QPointF(std::cos(a) * radius * 0.32, std::sin(a) * radius * 0.32) +
                   QPointF(std::cos(b) * inner * 0.9, std::sin(b) * inner * 0.9);
    }
    painter.drawPolygon(outer);
  }
  painter.restore();
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(c, radius, radius);
}

QImage Logo() {
  constexpr int width = 305, height = 97;
  QImage logo(width, height, QImage::Format_RGB32);
  QPainter painter(&logo);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  QLinearGradient sky(0, 0, 0, height);
  sky.setColorAt(0, QColor(40, 120, 52));
  sky.setColorAt(1, QColor(18, 70, 30));
  painter.fillRect(logo.rect(), sky);
  // Faint mown stripes and a touch line along the bottom.
  for (int x = 0; x < width; x += 40) painter.fillRect(x, 0, 20, height, QColor(255, 255, 255, 14));
  painter.setPen(QPen(QColor(255, 255, 255, 200), 2));
  painter.drawLine(QPointF(0, height - 9), QPointF(width, height - 9));
  painter.setPen(QPen(QColor(12, 40, 18), 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(1, 1, width - 2, height - 2));

  DrawFootball(painter, QPointF(52, 46), 31);
  // Speed streaks behind the ball.
  painter.setPen(QPen(QColor(255, 255, 255, 150), 2.5, Qt::SolidLine, Qt::RoundCap));
  for (int k = 0; k < 3; ++k) painter.drawLine(QPointF(6, 30 + 16 * k), QPointF(16 - 3 * (k % 2), 30 + 16 * k));

  QFont title(QStringLiteral("DejaVu Sans"));
  title.setPixelSize(54);
  title.setBold(true);
  title.setItalic(true);
  painter.setFont(title);
  painter.setPen(QColor(0, 0, 0, 90));
  painter.drawText(QRectF(95, 2, 210, 66), Qt::AlignCenter, QStringLiteral("vfoot"));
  painter.setPen(Qt::white);
  painter.drawText(QRectF(92, -1, 210, 66), Qt::AlignCenter, QStringLiteral("vfoot"));

  QFont subtitle(QStringLiteral("DejaVu Sans"));
  subtitle.setPixelSize(13);
  subtitle.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  painter.setFont(subtitle);
  painter.setPen(QColor(225, 245, 225));
  painter.drawText(QRectF(92, 60, 210, 22), Qt::AlignCenter, QStringLiteral("virtual robot football"));
  painter.end();
  return logo;
}

bool Write(const std::string& folder, const std::string& name, const QImage& picture) {
  const std::string file = folder + "/" + name;
  if (vfoot::art::WriteBmp24(picture, file)) return true;
  std::fprintf(stderr, "make_bitmaps: cannot write %s\n", file.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const std::string folder = argv[1];
  bool ok = Write(folder, "field.bmp", Pitch());
  ok = Write(folder, "gates_l.bmp", Post(true)) && ok;
  ok = Write(folder, "gates_r.bmp", Post(false)) && ok;
  ok = Write(folder, "Ball3.bmp", Ball()) && ok;
  for (int r = 4; r <= 7; ++r) {
    ok = Write(folder, "R" + std::to_string(r) + "Red.bmp", Robot(r, true)) && ok;
    ok = Write(folder, "R" + std::to_string(r) + "Blue.bmp", Robot(r, false)) && ok;
  }
  ok = Write(folder, "logo.bmp", Logo()) && ok;
  return ok ? 0 : 1;
}
