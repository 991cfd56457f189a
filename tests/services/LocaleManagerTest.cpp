#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "services/LocaleManager.h"
#include "services/StringIds.h"

namespace {

namespace fs = std::filesystem;

// Managers are created in the test bodies, so they are gone before res and the temporary folder
// are.
class LocaleManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::log::SetConsole(false);
    // The process id keeps test processes running side by side out of each other's files. Tests
    // within one process reuse the same path, which is why TearDown has to empty it.
    dir = fs::temp_directory_path() / ("qv_locale_" + std::to_string(::getpid()));
    // An output file stream does not create folders, so Locales has to exist before the first
    // Write.
    fs::create_directories(dir / "Locales");
    Write("el_GR",
          R"({"two": "Πρόοδος: $0 / $1", "plain": "Καλημέρα", "ten": "$1 $10 $0", "again": "$0 και $1",
              "rich": "Επίπεδο <color=green>$0</color>", "count": 12, "flag": true, "esc": "a\"b\u00e9"})");
    res.SetRoot(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Binary mode keeps the bytes exactly as given. The temporary stream closes at the end of the
  // statement, so the file is complete before a load reads it. An existing file is overwritten,
  // which the locale change test uses to damage el_GR.
  void Write(const std::string& code, const std::string& text) {
    std::ofstream(dir / "Locales" / (code + ".json"), std::ios::binary) << text;
  }
  // Constructs and delivers the load, as the next frame would.
  std::unique_ptr<LocaleManager> Loaded(const std::string& code) {
    auto lm = std::make_unique<LocaleManager>(code, res);
    res.Deliver();
    // By now OnFilesLoaded has been raised, so a handler added by the caller does not hear about
    // this first load.
    return lm;
  }

  fs::path dir;
  eng::Resources res;
};

TEST_F(LocaleManagerTest, UnknownCodeThrowsAndNamesIt) {
  // Codes are matched exactly: another letter case or a trailing space makes a code unknown.
  for (const char* code : {"fr_FR", "el_gr", "", "el_GR "}) {
    try {
      LocaleManager lm(code, res);
      ADD_FAILURE() << "no error for '" << code << "'";
    } catch (const std::logic_error& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Locale ") + code + " not found!");
    }
  }
  EXPECT_EQ(res.Pending(), 0) << "nothing is loaded for an unknown code";
}

TEST_F(LocaleManagerTest, LoadsOnALaterFrameAndSaysSo) {
  LocaleManager lm("el_GR", res);
  int raised = 0;
  // Subscribing after construction is early enough, because the load cannot complete before
  // Deliver.
  auto c = lm.OnFilesLoaded.Add([&] { ++raised; });
  EXPECT_EQ(raised, 0);
  EXPECT_FALSE(lm.Loaded());
  EXPECT_EQ(lm.GetString("plain"), "plain") << "before the file is in, ids stand for themselves";
  res.Deliver();
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(lm.GetString("plain"), "Καλημέρα");
  EXPECT_EQ(lm.Locale(), "el_GR");
  ASSERT_EQ(lm.Locales().size(), 2u);
  EXPECT_EQ(lm.Locales().at("el_GR"), "Ελληνικά");
  EXPECT_EQ(lm.Locales().at("en_US"), "English");
}

TEST_F(LocaleManagerTest, PlaceholdersAreFilledInIndexOrder) {
  auto lm = Loaded("el_GR");
  struct Case {
    const char* id;
    std::vector<LocaleValue> params;
    const char* expected;
  };
  // Parameters are filled in by index, each pass working on the result of the one before. "$1 $10
  // $0" with a and b first becomes "$1 $10 a", then "b b0 a". "$0 και $1" with "$1" and "B"
  // becomes "$1 και $1", then "B και B".
  const Case cases[] = {
      {"two", {5, 2924}, "Πρόοδος: 5 / 2924"},
      {"plain", {5, "x"}, "Καλημέρα"},
      {"two", {7}, "Πρόοδος: 7 / $1"},  // a placeholder without a parameter stays
      {"two", {}, "Πρόοδος: $0 / $1"},
      {"ten", {"a", "b"}, "b b0 a"},      // "$1" also matches the start of "$10"
      {"again", {"$1", "B"}, "B και B"},  // a value holding a later placeholder is replaced again
      {"rich", {"<size=6>3</size>"}, "Επίπεδο <color=green><size=6>3</size></color>"},
      {"two", {1.5, true}, "Πρόοδος: 1.5 / True"},
      {"missing", {5}, "missing"},
  };
  for (const Case& c : cases) EXPECT_EQ(lm->GetString(c.id, c.params), c.expected) << c.id;
  EXPECT_EQ(lm->GetString("x"), "x");
  EXPECT_EQ(lm->GetString("count"), "12") << "numbers are taken as their text";
  // A JSON true keeps the spelling of the file, while a bool passed as a parameter is written
  // "True", as the row with 1.5 shows.
  EXPECT_EQ(lm->GetString("flag"), "true");
  // The file holds the escape as six plain characters because it was written from a raw string, so
  // the JSON parser has to decode it. In the expected text the compiler does so.
  EXPECT_EQ(lm->GetString("esc"), "a\"b\u00e9");
}

TEST_F(LocaleManagerTest, MissingOrDamagedFileIsLoggedAndStartUpGoesOn) {
  struct Case {
    const char* name;
    const char* content;  // nullptr: no file
    const char* reason;
  };
  const Case cases[] = {
      {"missing", nullptr, "no such resource"},
      {"not JSON", "{\"a\": ", ""},
      {"not an object", "[\"a\"]", "not a JSON object"},
      {"a value that is not text", "{\"a\": {\"b\": 1}}", "the value of \"a\" is not a text"},
      {"text after the object", "{\"a\": \"b\"} x", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes what the row before left behind; without this a row with null content would still
    // find a file. Removing a file that is not there is no error.
    fs::remove(dir / "Locales" / "en_US.json");
    if (c.content) Write("en_US", c.content);
    // Capturing starts before the manager exists, so nothing logged by its constructor or by the
    // delivery is missed.
    eng::LogCapture cap;
    LocaleManager lm("en_US", res);
    bool raised = false;
    auto conn = lm.OnFilesLoaded.Add([&] { raised = true; });
    res.Deliver();
    EXPECT_TRUE(raised) << "the game must not wait forever for its texts";
    // In the last row the file gives "b" for "a" before the stray text. Getting the id back shows
    // that a damaged file is dropped whole, not used up to the point of damage.
    EXPECT_EQ(lm.GetString("a"), "a");
    EXPECT_TRUE(cap.ContainsSubstring(std::string("Locale file Locales/en_US could not be loaded: ") + c.reason));
  }
}

// The request stays queued in res after its manager is gone. There is no result to compare: the
// test passes if the delivery runs through without a crash.
TEST_F(LocaleManagerTest, ALoadOutlivingItsManagerIsDropped) {
  auto lm = std::make_unique<LocaleManager>("el_GR", res);
  lm.reset();
  res.Deliver();  // must not touch the destroyed manager
  SUCCEED();
}

// ---- the game's own locale files ----

fs::path SourceRoot() { return fs::path(__FILE__).parent_path().parent_path().parent_path(); }

// Reads through LocaleManager's own Parse, so the files are held to its rules. The check is an
// EXPECT because a gtest ASSERT cannot be used in a function that returns a value.
std::unordered_map<std::string, std::string> ReadLocale(const std::string& code) {
  std::ifstream in(SourceRoot() / "resources" / "Locales" / (code + ".json"), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::unordered_map<std::string, std::string> out;
  std::string error;
  EXPECT_TRUE(LocaleManager::Parse(ss.str(), out, error)) << code << ": " << error;
  return out;
}

// Every GetString("literal") in the game's code.
std::set<std::string> IdsInCode() {
  std::set<std::string> ids;
  // The raw string needs the delimiter "re" because the pattern itself contains a closing bracket
  // followed by a quote. Only a literal written directly as the first argument is matched; ids
  // passed as constants come from StringIds::All instead.
  const std::regex call(R"re(GetString\(\s*"([A-Za-z0-9_]+)")re");
  // The tests folder is not searched, so invented ids such as "two" are not demanded of the real
  // files. A new source folder has to be added here.
  for (const char* folder : {"flow", "level", "grid", "state", "board", "services", "screens", "content"}) {
    const fs::path d = SourceRoot() / folder;
    if (!fs::is_directory(d)) continue;
    for (auto& entry : fs::recursive_directory_iterator(d)) {
      const auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream in(entry.path());
      std::stringstream ss;
      ss << in.rdbuf();
      // The regex iterators point into this string, so it must be a named variable that outlives
      // the loop.
      const std::string text = ss.str();
      for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) ids.insert((*it)[1]);
    }
  }
  return ids;
}

// Collecting into a set ignores order and repetition, so a translation may move or repeat a
// placeholder. "$10" is taken as one placeholder, not as "$1" and a zero.
std::set<std::string> Placeholders(const std::string& text) {
  std::set<std::string> out;
  const std::regex ph(R"(\$[0-9]+)");
  for (std::sregex_iterator it(text.begin(), text.end(), ph), end; it != end; ++it) out.insert(it->str());
  return out;
}

// Every id StringIds.h names is in its list, which the test below reads: an id left out of it would go
// unchecked in the locale files.
TEST(LocaleFiles, TheListHoldsEveryNamedId) {
  std::ifstream in(SourceRoot() / "services" / "StringIds.h");
  ASSERT_TRUE(in) << SourceRoot();
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  const std::set<std::string> listed(std::begin(StringIds::kAll), std::end(StringIds::kAll));
  const std::regex named(R"re(inline constexpr std::string_view (\w+) = "([^"]+)")re");
  int seen = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), named), end; it != end; ++it, ++seen)
    EXPECT_TRUE(listed.contains((*it)[2])) << (*it)[1] << " (\"" << (*it)[2] << "\") is not in StringIds::All";
  EXPECT_GT(seen, 0) << "the header's form changed; this test reads none of its ids";
}

TEST(LocaleFiles, BothDefineEveryIdTheGameAsksFor) {
  ASSERT_TRUE(fs::exists(SourceRoot() / "services" / "StringIds.h")) << SourceRoot();
  std::set<std::string> wanted(std::begin(StringIds::kAll), std::end(StringIds::kAll));
  for (const auto& id : IdsInCode()) wanted.insert(id);
  const auto el = ReadLocale("el_GR");
  const auto en = ReadLocale("en_US");
  for (const auto& id : wanted) {
    EXPECT_TRUE(el.contains(id)) << "el_GR lacks " << id;
    EXPECT_TRUE(en.contains(id)) << "en_US lacks " << id;
  }
  for (const auto& [id, text] : el) {
    EXPECT_TRUE(en.contains(id)) << id << " is only in el_GR";
    EXPECT_FALSE(text.empty()) << id;
    if (en.contains(id)) {
      EXPECT_EQ(Placeholders(text), Placeholders(en.at(id))) << "the two texts of " << id;
    }
  }
  EXPECT_EQ(el.size(), en.size());
}

TEST(LocaleFiles, TextsTakeTheParametersTheirCallersPass) {
  const std::pair<std::string_view, int> params[] = {
      {StringIds::kHintAlert, 1},
      {StringIds::kMegaHintLabel, 1},
      {StringIds::kCurrentLevel, 1},
      {StringIds::kMinWordNotification0, 2},
      {StringIds::kMinWordNotification1, 1},
      {StringIds::kProgress, 2},
      {StringIds::kDailyBonusWait, 1},
      {StringIds::kExtraWordsMissing, 1},
      {StringIds::kExtraWordsMissingPlural, 1},
      {StringIds::kCoinsFreeReward, 1},
      {StringIds::kSaveUnreadable, 1},
      {StringIds::kSaveFailed, 1},
      {StringIds::kSaveReasonOther, 1},
      {StringIds::kSaveDamaged, 1},
      {StringIds::kShareSaved, 1},
      {StringIds::kShareDownloaded, 1},
      {StringIds::kSettingsPolicyFailed, 1},
      {StringIds::kTutorialExtra, 2},
      {StringIds::kTutorialPowerUps, 2},
  };
  const auto el = ReadLocale("el_GR");
  for (const auto& [id, n] : params) {
    std::set<std::string> expected;
    for (int i = 0; i < n; ++i) expected.insert(std::string("$").append(std::to_string(i)));
    EXPECT_EQ(Placeholders(el.at(std::string(id))), expected) << id;
  }
  for (const auto& [id, text] : el) {
    bool takesParams = false;
    for (const auto& p : params) takesParams = takesParams || p.first == id;
    if (!takesParams) {
      EXPECT_TRUE(Placeholders(text).empty()) << id << " has a placeholder nobody fills";
    }
  }
}

}  // namespace

namespace {

// The player's choice of language: the new texts arrive on a later frame and are announced; a file that
// cannot be read leaves the running texts; of two quick choices the last one wins.
TEST_F(LocaleManagerTest, ChangingTheLocaleSwapsTheTextsOnceTheFileIsIn) {
  Write("en_US", R"({"plain": "Good morning"})");
  auto lm = Loaded("el_GR");
  std::vector<std::string> changes;
  eng::ScopedConnection c = lm->OnLocaleChanged.Add([&](const std::string& code) { changes.push_back(code); });
  int filesLoaded = 0;
  eng::ScopedConnection f = lm->OnFilesLoaded.Add([&] { ++filesLoaded; });

  lm->ChangeLocale("en_US");
  EXPECT_EQ(lm->GetString("plain"), "Καλημέρα") << "nothing changes before the file is in";
  res.Deliver();
  EXPECT_EQ(lm->Locale(), "en_US");
  EXPECT_EQ(lm->GetString("plain"), "Good morning");
  EXPECT_EQ(lm->GetString("two"), "two") << "the old file's texts are gone";
  EXPECT_EQ(changes, std::vector<std::string>{"en_US"});
  EXPECT_EQ(filesLoaded, 0) << "start-up's loading step is not counted again";

  // Two choices before a frame: only the last one is applied and announced.
  lm->ChangeLocale("el_GR");
  // en_US is already the running language, yet choosing it again is announced again, hence the
  // second entry below.
  lm->ChangeLocale("en_US");
  res.Deliver();
  EXPECT_EQ(lm->Locale(), "en_US");
  EXPECT_EQ(changes, (std::vector<std::string>{"en_US", "en_US"}));

  // A damaged file: logged, the running language stays and nothing is announced.
  Write("el_GR", "{ not json");
  eng::LogCapture log;
  lm->ChangeLocale("el_GR");
  res.Deliver();
  EXPECT_EQ(lm->Locale(), "en_US");
  EXPECT_EQ(lm->GetString("plain"), "Good morning");
  EXPECT_EQ(changes.size(), 2u);
  EXPECT_TRUE(log.ContainsSubstring("Locale file Locales/el_GR could not be loaded")) << "named in the log";

  // An unknown code is refused by the call itself, without waiting for a delivery.
  EXPECT_THROW(lm->ChangeLocale("fr_FR"), std::logic_error);
}

}  // namespace
