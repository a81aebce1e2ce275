#include "config/config.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "config/config_error.h"
#include "config/find_file.h"
#include "config/printable.h"
#include "config/regular_file.h"

namespace vfoot {
namespace {

// Every stored piece is at most this long: a 150-byte line buffer holds 149
// characters and the terminating zero.
constexpr int PieceLength = 149;

// Blocks of a text held in memory, handed out as a file's reads would be.
class TextBlocks {
 public:
  explicit TextBlocks(std::string_view text) : text_(text) {}
  std::optional<std::size_t> Read(char* into, std::size_t size) {
    const std::size_t n = std::min(size, text_.size());
    std::memcpy(into, text_.data(), n);
    text_.remove_prefix(n);
    return n;
  }

 private:
  std::string_view text_;
};

// Reads the bytes of `Source` (a RegularFile or TextBlocks) as text mode
// would present them: a carriage return right before a line feed belongs to
// the line end and disappears. A failed read ends the text, as the end of
// the file does.
template <typename Source>
class TextReader {
 public:
  explicit TextReader(Source& source) : file_(source) {}

  // Next character, or EOF at the end of the text.
  int Next() {
    const int c = Byte();
    if (c != '\r') return c;
    const int after = Byte();
    if (after == '\n') return '\n';
    if (after != EOF) --at_;  // still in the buffer: it is read next
    return '\r';
  }

 private:
  int Byte() {
    if (at_ == size_) {
      const std::optional<std::size_t> n = file_.Read(buffer_, sizeof buffer_);
      at_ = 0;
      size_ = n.value_or(0);
      if (size_ == 0) return EOF;
    }
    return static_cast<unsigned char>(buffer_[at_++]);
  }

  Source& file_;
  char buffer_[4096];
  std::size_t at_ = 0, size_ = 0;
};

// One piece: up to and including the next line feed, at most PieceLength
// characters. Returns false when the file had nothing left.
template <typename Reader>
bool ReadPiece(Reader& reader, char (&piece)[PieceLength + 1], int& length) {
  length = 0;
  while (length < PieceLength) {
    int c = reader.Next();
    if (c == EOF) break;
    piece[length++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  piece[length] = '\0';
  return length > 0;
}

// Why `dir` cannot be read from: it is not there, or it is a file of
// another kind, said as what it is.
std::string NoFolderReason(const std::filesystem::path& dir) {
  std::error_code ec;
  if (!std::filesystem::exists(dir, ec)) return "no such folder";
  return dir.string() + " is not a folder but " + IrregularFileKind(dir).value_or("a regular file");
}

// Stores the text of `source` as the lines of the file last named.
template <typename Source>
void StoreFrom(Config& config, Source& source) {
  config.Lines.clear();
  config.Lines.reserve(MaxConfigLines);
  TextReader<Source> reader(source);
  char piece[PieceLength + 1];
  int length = 0;
  int32_t count = 0;
  // A piece that fills the buffer without its line end leaves the rest of
  // its physical line to the pieces after it.
  bool continuing = false;
  while (count < MaxConfigLines && ReadPiece(reader, piece, length)) {
    const bool ended = piece[length - 1] == '\n';
    if (continuing) {
      Config::CutLine& cut = config.CutLines.back();
      cut.Length += static_cast<std::size_t>(length - (ended ? 1 : 0));
      ++cut.Pieces;
    } else if (!ended && length == PieceLength) {
      config.CutLines.push_back({count + 1, PieceLength, 1});
    }
    continuing = !ended && length == PieceLength;
    if (ended) piece[--length] = '\0';
    for (int i = 0; i < length; ++i) {
      if (piece[i] >= 'a' && piece[i] <= 'z') piece[i] = static_cast<char>(piece[i] - 'a' + 'A');
    }
    config.Lines.emplace_back(piece, static_cast<std::size_t>(length));
    ++count;
  }
  // A full last piece that nothing followed was not cut.
  if (!config.CutLines.empty() && config.CutLines.back().Pieces == 1) config.CutLines.pop_back();
  config.LineCount = count;
}

void NameFile(Config& config, const std::string& name, const std::filesystem::path& folder) {
  config.FileName = name;
  config.Folder = folder;
  config.Failure = {};
  config.CutLines.clear();
}

}  // namespace

void ReadLines(Config& config, const std::filesystem::path& dir, const std::string& name) {
  NameFile(config, name, dir);
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    throw ConfigError(ConfigError::Kind::CannotOpen, name, 0, "", NoFolderReason(dir), dir);
  }
  std::optional<std::filesystem::path> path = FindFile(dir, name);
  if (!path) throw ConfigError(ConfigError::Kind::CannotOpen, name, 0, "", "no such file", dir);
  RegularFile opened(*path);
  if (!opened.IsOpen()) throw ConfigError(ConfigError::Kind::CannotOpen, name, 0, "", opened.Problem(), dir);
  StoreFrom(config, opened);
}

void StoreLines(Config& config, std::string_view text, const std::string& name, const std::filesystem::path& folder) {
  NameFile(config, name, folder);
  TextBlocks blocks(text);
  StoreFrom(config, blocks);
}

void FreeLines(Config& config) {
  config.Lines.clear();
  config.Lines.shrink_to_fit();
}

void Warn(Config& config, int32_t line, const std::string& text) {
  std::string where = (config.Folder / config.FileName).string();
  if (line != 0) where += ":" + std::to_string(line);
  config.Warnings.push_back(Printable(where) + ": warning: " + Printable(text));
}

void WarnAboutCutLines(Config& config, int32_t last) {
  for (const Config::CutLine& cut : config.CutLines) {
    if (cut.Line > last) break;
    const int32_t shift = cut.Pieces - 1;
    Warn(config, cut.Line,
         "a line of " + std::to_string(cut.Length) + " characters is read as " + std::to_string(cut.Pieces) +
             " lines (a line is cut every " + std::to_string(PieceLength) +
             " characters), so every later line counts " + std::to_string(shift) + " further down");
  }
  config.CutLines.clear();
}

}  // namespace vfoot
