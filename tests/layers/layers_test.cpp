// The source folders are layers: a file may include its own folder and the
// folders below it, never one above, whether it spells the include with
// quotes or angle brackets. A folder missing from the table fails too, so
// that a new folder is placed deliberately, and the table itself must be an
// order: each folder listed after every folder it may include.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace vfoot {
namespace {

namespace fs = std::filesystem;
// Each folder and the folders its files may include (besides its own),
// bottom to top.
using Layers = std::vector<std::pair<std::string, std::set<std::string>>>;

// Each folder and the folders its files may include (besides its own).
const Layers Allowed = {
    {"sdk", {}},
    {"sim", {}},
    {"html", {}},
    // The catalogues of the texts people read, and their lookup.
    {"lang", {}},
    {"protocol", {"sim", "sdk"}},
    {"config", {"sim"}},
    {"digest", {"sim", "config"}},
    {"output", {"sim", "config"}},
    {"agents", {"sim", "sdk", "protocol", "config"}},
    {"pyagent", {"sim", "sdk", "protocol", "config", "agents"}},
    {"stdio", {"sim", "sdk", "protocol", "config", "agents"}},
    {"match", {"sim", "sdk", "protocol", "config", "agents"}},
    {"options", {"config", "lang"}},
    {"sandbox", {"sim", "sdk", "protocol", "config", "digest", "agents", "pyagent", "stdio"}},
    {"web", {"sim", "sdk", "protocol", "config", "html", "lang"}},
    {"record", {"sim", "sdk", "protocol", "config", "agents", "match", "digest", "output"}},
    // The tournament drives the runner program and includes no match code:
    // only the configuration's file lookup, to digest the files the runner
    // reads, the shared folder spelling, the file digests, the one writer of
    // output files and the catalogues of texts.
    {"tournament", {"html", "config", "options", "digest", "output", "lang"}},
    // The field drawing: Qt's painting on the model and the state alone.
    {"render", {"sim", "config"}},
    {"ui", {"sim", "sdk", "protocol", "config", "agents", "pyagent", "match", "options", "record", "sandbox", "render",
            "lang", "output"}},
    {"cli", {"sim", "sdk", "protocol", "config", "agents", "pyagent", "match", "options", "record", "ui", "tournament", "web",
             "sandbox", "render", "lang", "output"}},
    {"tools", {}},
    // The Python module drives matches as the programs do (the window's
    // field drawing for its pictures), and is included by nothing.
    {"python", {"sim", "sdk", "protocol", "config", "agents", "pyagent", "match", "record", "sandbox", "render"}},
};

// Folders that hold no product code and may include any layer.
const std::set<std::string> Unlayered = {"tests", "bench", "fuzz", "default-match", "scripts", "docs", "build", "cmake"};

bool IsSource(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".c";
}

const std::set<std::string>* RulesOf(const Layers& layers, const std::string& folder) {
  for (const auto& [name, below] : layers) {
    if (name == folder) return &below;
  }
  return nullptr;
}

// One line per folder of the table that may include a folder not listed
// before it (or not at all): a table that is no order could hide a cycle.
std::vector<std::string> OrderProblems(const Layers& layers) {
  std::vector<std::string> found;
  std::set<std::string> listed;
  for (const auto& [name, below] : layers) {
    for (const std::string& folder : below) {
      if (!listed.count(folder)) found.push_back(name + ": " + folder + " is not listed before it");
    }
    if (!listed.insert(name).second) found.push_back(name + ": listed twice");
  }
  return found;
}

// One line per include that breaks the layering under `root`. An include in
// angle brackets counts when its first folder is one of the tree's own.
std::vector<std::string> Violations(const fs::path& root, const Layers& allowed) {
  std::vector<std::string> found;
  const std::regex include(R"(^\s*#\s*include\s*(["<])([^">]+)[">])");
  for (const auto& top : fs::directory_iterator(root)) {
    if (!top.is_directory()) continue;
    const std::string layer = top.path().filename().string();
    if (layer.starts_with(".") || layer.starts_with("build") || Unlayered.count(layer)) continue;
    const std::set<std::string>* rules = RulesOf(allowed, layer);
    if (rules == nullptr) {
      found.push_back(layer + "/: a folder that is in no layer");
      continue;
    }
    for (const auto& entry : fs::recursive_directory_iterator(top.path())) {
      if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
      std::ifstream in(entry.path());
      const std::string where = fs::relative(entry.path(), root).string();
      int number = 0;
      for (std::string line; std::getline(in, line);) {
        ++number;
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const bool quoted = m[1] == "\"";
        const std::string target = m[2];
        const std::string at = where + ":" + std::to_string(number) + ": " + (quoted ? "\"" + target + "\"" : "<" + target + ">");
        if (!quoted) {
          // A system or library header unless it names one of our folders.
          const auto slash = target.find('/');
          if (slash == std::string::npos || !fs::is_directory(root / target.substr(0, slash))) continue;
        }
        if (target.find("..") != std::string::npos) {
          found.push_back(at + " climbs out of its folder");
          continue;
        }
        const auto slash = target.find('/');
        if (slash == std::string::npos) {
          // Beside the file, or at the top of its own folder (the SDK header
          // as agent sources include it).
          if (!fs::exists(entry.path().parent_path() / target) && !fs::exists(top.path() / target)) {
            found.push_back(at + " names no file beside it");
          }
          continue;
        }
        const std::string folder = target.substr(0, slash);
        if (folder != layer && !rules->count(folder)) found.push_back(at + " reaches " + folder + "/");
      }
    }
  }
  return found;
}

TEST(Layers, TheSourceTreeIncludesOnlyDownwards) {
  for (const std::string& v : OrderProblems(Allowed)) ADD_FAILURE() << "the table: " << v;
  for (const std::string& v : Violations(VFOOT_SOURCE_DIR, Allowed)) ADD_FAILURE() << v;
}

TEST(Layers, ATableThatIsNoOrderIsCaught) {
  const Layers layers = {{"sim", {}}, {"agents", {"sim", "match"}}, {"match", {"agents"}}, {"sim", {}}};
  const std::vector<std::string> expected = {"agents: match is not listed before it", "sim: listed twice"};
  EXPECT_EQ(OrderProblems(layers), expected);
}

TEST(Layers, EveryKindOfBreachIsCaught) {
  const testing::ScratchFolder tree;
  tree.Write("sim/a.h", "#include \"sim/b.h\"\n#include <vector>\n#include <sys/types.h>\n");
  tree.Write("sim/b.h", "#include \"agents/x.h\"\n");             // upwards
  tree.Write("sim/c.h", "#include <agents/x.h>\n");                // upwards in angle brackets
  tree.Write("agents/x.h", "#include \"sim/a.h\"\n#include \"y.h\"\n");  // fine; y.h missing
  tree.Write("agents/z.cpp", "  #  include \"../ui/w.h\"\n");      // climbing out
  tree.Write("extra/q.h", "");                                      // unplaced folder
  tree.Write("tests/t.cpp", "#include \"ui/w.h\"\n");               // tests may reach anything
  const Layers layers = {{"sim", {}}, {"agents", {"sim"}}};
  const auto found = Violations(tree.path(), layers);
  std::set<std::string> got(found.begin(), found.end());
  const std::set<std::string> expected = {
      "sim/b.h:1: \"agents/x.h\" reaches agents/",
      "sim/c.h:1: <agents/x.h> reaches agents/",
      "agents/x.h:2: \"y.h\" names no file beside it",
      "agents/z.cpp:1: \"../ui/w.h\" climbs out of its folder",
      "extra/: a folder that is in no layer",
  };
  EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace vfoot
