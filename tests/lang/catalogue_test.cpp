// The catalogues as the code needs them: every text the code writes is in
// each catalogue (lupdate finds nothing new and nothing gone), English
// translates every one with the same placeholders, Russian gives each as
// the code writes it (so the window's documented texts stay byte for byte);
// the lookup, and --lang where a program takes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>

#include "lang/po_file.h"
#include "lang/texts.h"
#include "run_program.h"
#include "tests/support/scratch_folder.h"

namespace vfoot::lang {
namespace {

namespace fs = std::filesystem;
using testing::ProgramResult;
using testing::RunProgram;
using Entries = std::map<std::pair<std::string, std::string>, PoEntry>;  // by context and source

// Converts a .ts catalogue to .po with lconvert, in the folder `scratch`, and indexes the parsed
// entries. The .po takes its name from the .ts, so catalogues of the same name need different
// scratch folders. If two entries share a context and source, the first is kept.
Entries Read(const fs::path& ts, const fs::path& scratch) {
  const fs::path po = scratch / (ts.stem().string() + ".po");
  const ProgramResult converted =
      RunProgram(scratch, std::string(VFOOT_LCONVERT) + " -i '" + ts.string() + "' -o '" + po.string() + "'");
  EXPECT_EQ(converted.status, 0) << converted.err;
  Entries entries;
  for (PoEntry& e : ParsePo(testing::Slurp(po))) {
    // The key copies both strings before the entry is moved from; building it inside emplace could
    // read them too late.
    auto key = std::make_pair(e.Context, e.Source);
    entries.emplace(std::move(key), std::move(e));
  }
  return entries;
}

// Collects %1 to %9 as a multiset: a translation may reorder its placeholders, but using one twice
// or dropping one makes the sets differ.
std::multiset<std::string> Placeholders(const std::string& text) {
  std::multiset<std::string> found;
  const std::regex placeholder("%[1-9]");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it) {
    found.insert(it->str());
  }
  return found;
}

// Looks for the bytes 0xD0 and 0xD1, which in UTF-8 begin the characters U+0400 to U+047F, the
// Russian letters among them.
bool HasCyrillic(const std::string& text) { return text.find_first_of("\xd0\xd1") != std::string::npos; }

class Catalogues : public ::testing::Test {
 protected:
  // Runs once for the whole suite, because each language costs three runs of outside programs. The
  // tests then only compare the two maps: the catalogues as committed, and the same ones after
  // lupdate.
  static void SetUpTestSuite() {
    scratch_ = new testing::ScratchFolder;
    for (const std::string& language : Languages()) {
      const fs::path ts = fs::path(VFOOT_CATALOGUES) / ("vfoot_" + language + ".ts");
      committed_[language] = Read(ts, scratch_->path());
      // The catalogue as lupdate would make it from today's code.
      fs::create_directories(scratch_->path() / "updated");
      const fs::path updated = scratch_->path() / "updated" / ts.filename();
      // lupdate rewrites the file it is given, so it works on a copy and the source tree stays as
      // it was.
      fs::copy_file(ts, updated);
      const ProgramResult run = RunProgram(VFOOT_CATALOGUES "/..", std::string(VFOOT_LUPDATE) + " " +
                                                                       VFOOT_LUPDATE_ARGUMENTS " -ts '" +
                                                                       updated.string() + "'");
      EXPECT_EQ(run.status, 0) << run.err;
      fs::create_directories(scratch_->path() / "updated-po");
      // Both .ts files have the same name, so this conversion gets a folder of its own.
      updated_[language] = Read(updated, scratch_->path() / "updated-po");
    }
  }
  // The maps hold parsed entries and do not need the folder; only the folder is deleted here.
  static void TearDownTestSuite() { delete scratch_; }

  static testing::ScratchFolder* scratch_;
  static std::map<std::string, Entries> committed_, updated_;
};
testing::ScratchFolder* Catalogues::scratch_ = nullptr;
std::map<std::string, Entries> Catalogues::committed_, Catalogues::updated_;

TEST_F(Catalogues, HoldEveryTextOfTheCodeAndNoOther) {
  ASSERT_EQ(Languages(), (std::vector<std::string>{"ru", "en"}));
  for (const std::string& language : Languages()) {
    SCOPED_TRACE(language);
    const Entries& now = committed_[language];
    const Entries& wanted = updated_[language];
    // Without a minimum size, two catalogues that failed to parse would both be empty and pass the
    // loops below.
    EXPECT_GT(now.size(), 100u);
    for (const auto& [key, entry] : wanted) {
      EXPECT_TRUE(now.contains(key)) << key.first << ": \"" << key.second << "\" is in the code, not in the catalogue "
                                     << "(build update_translations and translate it)";
    }
    for (const auto& [key, entry] : now) {
      EXPECT_TRUE(wanted.contains(key)) << key.first << ": \"" << key.second << "\" is no longer in the code";
    }
  }
}

TEST_F(Catalogues, EnglishTranslatesEveryTextWithItsPlaceholders) {
  for (const auto& [key, entry] : committed_["en"]) {
    SCOPED_TRACE(key.first + ": " + key.second);
    EXPECT_FALSE(entry.Translation.empty());
    EXPECT_FALSE(entry.Fuzzy);
    EXPECT_EQ(Placeholders(entry.Translation), Placeholders(entry.Source)) << entry.Translation;
    EXPECT_FALSE(HasCyrillic(entry.Translation)) << entry.Translation;
  }
}

TEST_F(Catalogues, RussianGivesEveryTextAsTheCodeWritesIt) {
  // An entry left untranslated fails here as well, since its empty translation differs from the
  // source.
  for (const auto& [key, entry] : committed_["ru"]) {
    EXPECT_EQ(entry.Translation, entry.Source) << key.first;
    EXPECT_FALSE(entry.Fuzzy) << key.first << ": " << key.second;
  }
}

// Whatever cannot be found comes back as its source text: an unknown text, an unknown context or,
// as with "xx", a language that has no catalogue. The context is part of the lookup, so "Сброс" is
// translated under Window but not under NoSuchContext. Language names are case-sensitive.
TEST(Texts, LookUpTheChosenLanguage) {
  const struct {
    const char* Language;
    const char* Context;
    const char* Source;
    const char* Shown;
  } cases[] = {
      {"en", "Window", "Сброс", "Reset"},
      {"en", "Report", "Турнирная таблица", "Tournament standings"},
      {"ru", "Window", "Ручное управление игроком  №", "Ручное управление игроком  №"},
      {"en", "Window", "a text no catalogue has", "a text no catalogue has"},
      {"en", "NoSuchContext", "Сброс", "Сброс"},
      {"xx", "Window", "Сброс", "Сброс"},
  };
  for (const auto& c : cases) EXPECT_EQ(Texts(c.Language).Tr(c.Context, c.Source), c.Shown) << c.Language;
  EXPECT_EQ(LanguageList(), "ru, en");
  EXPECT_TRUE(HasCatalogue("en"));
  EXPECT_FALSE(HasCatalogue("EN"));
}

TEST(Texts, ArgFillsNumberedPlaceholdersOnce) {
  EXPECT_EQ(Arg("tick %1 of %2", {"5", "9"}), "tick 5 of 9");
  EXPECT_EQ(Arg("%2, then %1", {"a", "b"}), "b, then a");
  EXPECT_EQ(Arg("%1 and %3", {"a"}), "a and %3");       // no value: left as written
  EXPECT_EQ(Arg("%1", {"%2"}), "%2");                   // a value is not filled again
  EXPECT_EQ(Arg("100 % sure, %", {}), "100 % sure, %");
}

// A language without a catalogue is a usage error that lists those there are.
TEST(LanguageOption, AnUnknownLanguageIsAUsageErrorListingTheCatalogues) {
  testing::ScratchFolder scratch;
  // The scratch folder is empty, so neither m.vfr nor a.so exists; the complaint must be about the
  // language all the same.
  std::vector<std::string> commands = {std::string(VFOOT_REPLAY) + " m.vfr --html m.html --lang de",
                                       std::string(VFOOT_TOURNAMENT) + " a.so --out cup --lang de"};
  // The window takes part only if its path is set, and the offscreen platform lets it start
  // without a display.
  if (std::string(VFOOT_WINDOW) != "") commands.push_back("QT_QPA_PLATFORM=offscreen " VFOOT_WINDOW " --lang de");
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    const ProgramResult result = RunProgram(scratch.path(), command);
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("there is no catalogue for \"de\"; there are: ru, en"), std::string::npos) << result.err;
  }
}

}  // namespace
}  // namespace vfoot::lang
