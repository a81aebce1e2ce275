// Tests of TForm1 in a match folder of their own.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <memory>

#include "protocol/snapshot.h"
#include "match/match.h"
#include "tests/ui/match_folder.h"
#include "ui/mainform.h"

namespace vfoot::uitest {

class WindowTest : public ::testing::Test {
 protected:
  std::unique_ptr<ui::TForm1> Open() { return std::make_unique<ui::TForm1>(); }
  std::unique_ptr<ui::TForm1> Open(const MatchSettings& settings) {
    folder.Write(settings);
    return Open();
  }

  // Puts body i at rest at (x, y) facing `heading` and republishes the world.
  static void PlaceBody(ui::TForm1& form, int i, double x, double y, double heading) {
    Match& match = form.CurrentMatch();
    GameObject& body = match.World.Bodies[i];
    body.X = x;
    body.Y = y;
    body.Vx = heading;
    body.Vy = RestMarker;
    FillSnapshot(match.Snapshot, match.Model, match.World);
  }

  static QColor ViewPixel(ui::TForm1& form, int x, int y) {
    return form.FieldImage->Picture().pixelColor(x, y);
  }

  MatchFolder folder;
};

}  // namespace vfoot::uitest
