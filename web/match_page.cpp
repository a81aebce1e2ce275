#include "web/match_page.h"

#include <initializer_list>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/find_file.h"
#include "html/html_escape.h"
#include "web/bitmap_file.h"
#include "web/frame_packing.h"
#include "web/page_encoding.h"
#include "web/page_texts.h"
#include "web/viewer_sources.h"

namespace vfoot::web {

namespace {

// The sprite file of each body, by pixel radius and team, as the window
// picks them: the first half of the robot numbers red, the rest blue.
std::vector<std::string> SpriteFiles(const MatchFrames& frames) {
  std::vector<std::string> files;
  const int32_t robots = frames.BodyCount() - 1;
  for (int32_t i = 0; i < frames.BodyCount(); ++i) {
    const int32_t r = frames.PixelRadius[static_cast<std::size_t>(i)];
    if (i == 0) {
      if (r != 3 && r != 4) throw PageError("the ball's pixel radius is " + std::to_string(r) + ", it must be 3 or 4");
      files.push_back("Ball3.bmp");
    } else {
      if (r < 4 || r > 7) {
        throw PageError("robot " + std::to_string(i) + "'s pixel radius is " + std::to_string(r) +
                        ", it must be 4 to 7");
      }
      std::string file = "R";
      file.append(std::to_string(r)).append(i <= robots / 2 ? "Red" : "Blue").append(".bmp");
      files.push_back(file);
    }
  }
  return files;
}

// The template with each {{KEY}} replaced, in the order they stand in it;
// inserted text is never searched again.
std::string FillTemplate(std::string_view page, std::initializer_list<std::pair<std::string_view, std::string_view>> parts) {
  std::string out;
  std::size_t from = 0;
  for (const auto& [key, value] : parts) {
    const auto at = page.find(key, from);
    if (at == std::string_view::npos) continue;
    out.append(page.substr(from, at - from)).append(value);
    from = at + key.size();
  }
  out.append(page.substr(from));
  return out;
}

// The bitmaps packed as the page carries them. Every page of a tournament
// carries the same ones, so the last packing is kept and used again while
// the files hold the same bytes: packing them costs more than a page's
// frames.
std::string PackedBitmaps(const std::vector<unsigned char>& bitmaps) {
  static std::mutex lock;
  static std::vector<unsigned char> packedFrom;
  static std::string packed;
  std::lock_guard<std::mutex> hold(lock);
  if (packed.empty() || packedFrom != bitmaps) {
    packed = Base64(Deflate(bitmaps));
    packedFrom = bitmaps;
  }
  return packed;
}

// JSON to stand inside a <script> element, where "</" and "<!--" would end
// or confuse it; '<' stands only inside JSON strings, where \u003c says the
// same.
std::string ScriptJson(const nlohmann::json& value) {
  std::string data = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  for (std::size_t at = 0; (at = data.find('<', at)) != std::string::npos; at += 6) data.replace(at, 1, "\\u003c");
  return data;
}

}  // namespace

void WriteMatchPage(const MatchFrames& frames, const std::filesystem::path& bmpDir, std::ostream& out,
                    const lang::Texts& texts, std::string_view home) {
  if (frames.Frames() == 0 || frames.BodyCount() == 0) throw PageError("the match has no frames");
  const std::vector<std::string> sprites = SpriteFiles(frames);

  const int32_t bits = PositionBits(frames);
  std::vector<unsigned char> payload;
  PackFrames(frames, bits, payload);
  const std::size_t framesBytes = payload.size();

  // The bitmaps travel apart from the frames so that the page decodes
  // them while it unpacks the frames.
  std::vector<unsigned char> bitmaps;
  nlohmann::json assets = nlohmann::json::object();
  std::vector<std::string> files = {"field.bmp", "gates_l.bmp", "gates_r.bmp"};
  files.insert(files.end(), sprites.begin(), sprites.end());
  for (const std::string& name : files) {
    if (assets.contains(name)) continue;
    const std::vector<unsigned char> bytes = ReadBitmapFile(FileIn(bmpDir, name));
    assets[name] = {bitmaps.size(), bytes.size()};
    bitmaps.insert(bitmaps.end(), bytes.begin(), bytes.end());
  }

  nlohmann::json goals = nlohmann::json::array();
  for (const GoalMark& g : frames.Goals) goals.push_back({{"tick", g.Tick}, {"goal", g.Goal}});
  const nlohmann::json header = {
      {"frames", frames.Frames()},
      {"bodies", frames.BodyCount()},
      {"positionBits", bits},
      {"keyframeSpacing", KeyframeSpacing},
      {"framesBytes", framesBytes},
      {"halfLength", frames.HalfLength},
      {"width", frames.Width},
      {"viewGoalWidth", frames.ViewGoalWidth},
      {"halfSpan", frames.HalfSpan},
      {"height", frames.Height},
      {"pixelRadius", frames.PixelRadius},
      {"teams", frames.TeamNames},
      {"goals", goals},
      {"shownTo", frames.ShownTo >= 0 ? nlohmann::json(frames.ShownTo) : nlohmann::json()},
      {"assets", assets},
      {"sprites", sprites},
  };
  const std::string data = ScriptJson(header);

  const std::string title = EscapeHtml(frames.TeamNames[0] + " – " + frames.TeamNames[1]);
  const std::string packed = Base64(Deflate(payload, 6));
  const std::string packedBitmaps = PackedBitmaps(bitmaps);
  const std::string nav = home.empty() ? ""
                                       : "<nav><a href=\"" + EscapeHtml(home) + "\">" +
                                             EscapeHtml(texts.Tr("MatchPage", "Турнирная таблица")) + "</a></nav>\n  ";
  const std::string noscript = EscapeHtml(
      texts.Tr("MatchPage", "Для просмотра матча нужен JavaScript: включите его в браузере и откройте страницу снова."));
  out << FillTemplate(ViewerHtml, {{"{{LANG}}", EscapeHtml(texts.Language())},
                                   {"{{TITLE}}", title},
                                   {"{{STYLE}}", ViewerCss},
                                   {"{{NOSCRIPT}}", noscript},
                                   {"{{NAV}}", nav},
                                   {"{{TEXTS}}", ScriptJson(PageTexts(texts))},
                                   {"{{HEADER}}", data},
                                   {"{{FRAMES}}", packed},
                                   {"{{BITMAPS}}", packedBitmaps},
                                   {"{{SCRIPT}}", ViewerJs}});
}

}  // namespace vfoot::web
