/*
 * Lays out the folder a match is started from: a copy of the bitmaps, arg.cfg and the two team
 * files, with the process's current directory set to it while the object lives. Write can be
 * called again with other settings and replaces all three text files. Tests can also swap or
 * delete single files before they open a form.
 */
#include "tests/ui/match_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tools/art/bmp_writer.h"

namespace vfoot::uitest {

namespace {

// Robot 1 starts at x = -90 or 90 and y = 115, so the teams mirror each other across the centre
// line.
std::string DefaultRobot(int team, int k, const MatchSettings& s) {
  // Robots spread over their own half, at rest facing the other goal.
  const int x = (team == 1 ? -1 : 1) * (40 + 50 * k);
  const int y = 60 + 55 * k;
  std::ostringstream line;
  line << s.RobotRadius << " 10 " << x << ' ' << y << ' ' << (team == 1 ? "0" : "PI") << " 2000 " << k;
  return line.str();
}

std::string TeamFile(int team, const std::vector<std::string>& lines, const MatchSettings& s) {
  std::ostringstream file;
  file << "Team " << team << "\n";
  for (int k = 1; k <= s.PerTeam; ++k) {
    // An empty list gives each robot its default line; otherwise it needs at least PerTeam
    // entries, or at() throws.
    const std::string values = lines.empty() ? DefaultRobot(team, k, s) : lines.at(k - 1);
    file << "Robot " << k << ' ' << values << "\n";
  }
  return file.str();
}

}  // namespace

MatchFolder::MatchFolder() : previous_(std::filesystem::current_path()) {
  std::filesystem::copy(VFOOT_BMP_DIR, dir_ / "BMP", std::filesystem::copy_options::recursive);
  Write(MatchSettings{});
  std::filesystem::current_path(dir_);
}

// This body runs before dir_ is destroyed, so the process has already left the folder by then.
MatchFolder::~MatchFolder() { std::filesystem::current_path(previous_); }

void MatchFolder::Write(const MatchSettings& s) {
  std::ostringstream arg;
  arg << "Robots in team 1 (" << s.PerTeam << ")\n"
      << "Robots in team 2 (" << s.PerTeam << ")\n"
      << "Stall limit (" << s.StallLimit << ")\n"
      << "Seed (" << s.Seed << ")\n"
      << "Field left (0)\nField top (0)\nDepth (3)\n"
      << "Half length (" << s.HalfLength << ")\n"
      << "Width (" << s.Width << ")\n"
      << "Goal width (" << s.GoalWidth << ")\n"
      << "Ball elasticity (0.8)\nRobot elasticity (0.5)\n"
      << "Robot speed (" << s.MaxRobotSpeed << ")\n"
      << "Speed (" << s.MaxSpeed << ")\n"
      << "Friction (0.998)\nTurn (2)\nAccel (4)\n"
      << "Ball x (0)\nBall y (" << s.Width << "/2)\n"
      << "Ball radius (" << s.BallRadius << ")\n"
      << "Ball mass (1)\n"
      << "Half (" << s.HalfDuration << ")\n";
  WriteText("arg.cfg", arg.str());
  WriteText("TEAM1.cfg", TeamFile(1, s.Team1, s));
  WriteText("TEAM2.cfg", TeamFile(2, s.Team2, s));
}

void MatchFolder::WriteText(const std::string& name, const std::string& text) {
  // The temporary stream closes at the end of the statement, so the file is closed on return.
  std::ofstream(dir_ / name, std::ios::binary) << text;
}

void MatchFolder::Remove(const std::string& name) { std::filesystem::remove(dir_ / name); }

// The name is relative to BMP, unlike in WriteText and Remove.
void MatchFolder::WriteBitmap(const std::string& name, const QImage& picture) {
  ASSERT_TRUE(vfoot::art::WriteBmp24(picture, (dir_ / "BMP" / name).string()));
}

QImage SolidSprite(int width, int height, QColor fill, QColor key) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(fill);
  picture.setPixelColor(0, height - 1, key);
  return picture;
}

}  // namespace vfoot::uitest
