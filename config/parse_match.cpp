#include "config/parse_match.h"

#include <functional>
#include <utility>

#include "config/config.h"
#include "config/config_error.h"
#include "config/match_file_names.h"
#include "config/readers.h"

namespace vfoot {

namespace {

// Puts the text of the file of that name into the line store.
using StoreFile = std::function<void(Config& config, const char* name)>;

// Releases the store's lines on every way out while a file is parsed.
class StoredLines {
 public:
  StoredLines(Config& config, const StoreFile& store, const char* name) : config_(config) {
    store(config_, name);
    stored_ = true;
  }
  ~StoredLines() { Free(); }
  void Free() {
    if (stored_) FreeLines(config_);
    stored_ = false;
  }

 private:
  Config& config_;
  bool stored_ = false;
};

// The parameter file's values are on its first 22 lines.
constexpr int32_t ParameterLines = 22;

[[noreturn]] void Refuse(Config& config) {
  throw ConfigError(ConfigError::Kind::BadContent, config.FileName, config.Failure.Line, config.Failure.Text,
                    config.Failure.Reason, config.Folder);
}

MatchModel Parse(Config& config, const StoreFile& store) {
  MatchParameters parameters;
  StoredLines rules(config, store, RulesFileName);
  WarnAboutCutLines(config, ParameterLines);
  int32_t team1 = 0, team2 = 0;
  if (!ReadTeamSizes(config, team1, team2)) Refuse(config);
  parameters.Count = team1 + team2 + 1;
  parameters.Team1Count = team1;
  Face formation(parameters.Count);
  if (!ReadMatchParameters(config, parameters, formation)) Refuse(config);
  rules.Free();

  // Each line-up file frees its lines itself.
  store(config, Team1FileName);
  if (!ReadTeamFile(config, parameters, formation, 1)) Refuse(config);
  store(config, Team2FileName);
  if (!ReadTeamFile(config, parameters, formation, 2)) Refuse(config);
  return MatchModel(parameters, std::move(formation));
}

// The model, with the warnings handed over or printed; a failure carries
// the warnings that came before it.
MatchModel ParseWithWarnings(const StoreFile& store, std::vector<std::string>* warnings) {
  Config config;
  try {
    MatchModel model = Parse(config, store);
    if (warnings) {
      *warnings = config.Warnings;
    } else {
      ReportConfigWarnings(config.Warnings);
    }
    return model;
  } catch (ConfigError& error) {
    error.warnings = config.Warnings;
    throw;
  }
}

}  // namespace

MatchModel ParseMatch(std::string_view rules, std::string_view team1, std::string_view team2,
                      const ParseOptions& options) {
  const StoreFile store = [&](Config& config, const char* name) {
    const std::string_view file = name;
    const std::string_view text = file == RulesFileName ? rules : file == Team1FileName ? team1 : team2;
    StoreLines(config, text, name, options.Folder);
  };
  return ParseWithWarnings(store, options.Warnings);
}

MatchModel ReadMatchFolder(const std::filesystem::path& dir, std::vector<std::string>* warnings) {
  const StoreFile store = [&dir](Config& config, const char* name) { ReadLines(config, dir, name); };
  return ParseWithWarnings(store, warnings);
}

}  // namespace vfoot
