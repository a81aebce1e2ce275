// A match folder for one test: a fresh temporary directory that becomes the
// process's working directory, with arg.cfg, TEAM1.cfg, TEAM2.cfg written
// from a few settings and BMP/ copied from the system's own bitmaps.
#pragma once

#include <QColor>
#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace vfoot::uitest {

struct MatchSettings {
  int PerTeam = 5;
  int StallLimit = 5;
  int Seed = 7;
  std::string HalfLength = "350";
  std::string Width = "400";
  std::string GoalWidth = "100";
  std::string MaxRobotSpeed = "4";
  std::string MaxSpeed = "10";
  std::string BallRadius = "4";
  int HalfDuration = 1200;
  std::string RobotRadius = "7";
  // Robot lines after the label ("R M X Y VX VY TAG"); empty: a default
  // formation of PerTeam robots per team, all at rest.
  std::vector<std::string> Team1;
  std::vector<std::string> Team2;
};

class MatchFolder {
 public:
  MatchFolder();
  ~MatchFolder();
  MatchFolder(const MatchFolder&) = delete;
  MatchFolder& operator=(const MatchFolder&) = delete;

  const std::filesystem::path& Dir() const { return scratch_.path(); }
  void Write(const MatchSettings& settings);
  void WriteText(const std::string& name, const std::string& text);
  void Remove(const std::string& name);
  // A 24-bit bitmap file in BMP/.
  void WriteBitmap(const std::string& name, const QImage& picture);

 private:
  testing::ScratchFolder scratch_;
  const std::filesystem::path& dir_ = scratch_.path();
  std::filesystem::path previous_;
};

// A picture of one colour with `key` in its bottom-left pixel.
QImage SolidSprite(int width, int height, QColor fill, QColor key = QColor(255, 0, 255));

}  // namespace vfoot::uitest
