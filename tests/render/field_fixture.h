// The field of a test's own match folder, drawn without a window.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <memory>

#include "config/parse_match.h"
#include "render/field_picture.h"
#include "sim/model.h"
#include "tests/ui/match_folder.h"

namespace vfoot::rendertest {

using uitest::MatchFolder;
using uitest::MatchSettings;
using uitest::SolidSprite;

class FieldTest : public ::testing::Test {
 protected:
  // The folder's match at its kickoff, drawn with label mode `labels`.
  void Open(const MatchSettings& settings = {}, int labels = render::NoText) {
    folder.Write(settings);
    model = ReadMatchFolder(folder.Dir());
    state = Kickoff(model, 7);
    picture = std::make_unique<render::FieldPicture>(folder.Dir(), model, labels);
  }
  const QImage& Draw() { return picture->Draw(state); }
  QColor Pixel(int x, int y) { return Draw().pixelColor(x, y); }

  // Puts body i at rest at (x, y) facing `heading`.
  void PlaceBody(int i, double x, double y, double heading) {
    GameObject& body = state.Bodies[static_cast<std::size_t>(i)];
    body.X = x;
    body.Y = y;
    body.Vx = heading;
    body.Vy = RestMarker;
  }

  MatchFolder folder;
  MatchModel model;
  World state;
  std::unique_ptr<render::FieldPicture> picture;
};

}  // namespace vfoot::rendertest
