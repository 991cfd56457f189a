/*
 * Checks the save store by what it answers in memory, what it logs and what bytes it leaves on
 * disk. All but the configuration test share a fixture that owns a temporary save folder and a
 * captured log. The store opens at the first call of Shared::Persistency(), so a test first writes
 * its save file and sets the clock or data path, and only then asks for the store.
 * TempSave::Restart() ends that store, and the next call reads the file again, which is how
 * survival across runs is shown. Pointers to the store must be fetched again after a restart.
 */
#include <bson/bson.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "flow/Shared.h"
#include "state/Configuration.h"
#include "state/Persistency.h"
#include "state/SaveFile.h"
#include "support/BsonDoc.h"
#include "support/TempSave.h"

namespace fs = std::filesystem;
using testsupport::Doc;
using testsupport::TempSave;

namespace {

// Builds the sub-document of one word placement. Nothing is checked here, so the repair tests can
// use it to write a direction "z", a start of -1 or an empty word.
Doc Location(const std::string& dir, const std::string& word, int x, int y) {
  Doc d;
  d.Str("Direction", dir).Str("Word", word).Int("X", x).Int("Y", y);
  return d;
}

// Keys and element types of a document, in file order.
std::vector<std::pair<std::string, int>> Layout(const std::string& bytes) {
  // An unreadable document gives an empty list, which then fails the comparison with the expected
  // layout instead of ending the test run.
  std::vector<std::pair<std::string, int>> out;
  bson_t doc;
  // The document is read in place and not copied, so it may be used only while the bytes it was
  // given are alive.
  if (!bson_init_static(&doc, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())) return out;
  bson_iter_t it;
  bson_iter_init(&it, &doc);
  while (bson_iter_next(&it)) out.emplace_back(bson_iter_key(&it), static_cast<int>(bson_iter_type(&it)));
  return out;
}

// Reads a date as milliseconds since 1970 UTC. A missing key, another type or an unreadable
// document gives INT64_MIN, a value that no expected instant here equals.
std::int64_t DateMillis(const std::string& bytes, const char* key) {
  bson_t doc;
  bson_iter_t it;
  if (!bson_init_static(&doc, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()) ||
      !bson_iter_init_find(&it, &doc, key) || !BSON_ITER_HOLDS_DATE_TIME(&it))
    return INT64_MIN;
  return bson_iter_date_time(&it);
}

// A local wall-clock time today's zone rules turn into an instant.
SaveClock::time_point LocalTime(int year, int month, int day, int hour, int minute, int second = 0) {
  std::tm t{};
  // The C time structure counts years from 1900 and months from 0, so 2026 and June go in as 126
  // and 5.
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  // A negative value leaves it to mktime to decide whether summer time applies on that day. A
  // fixed 0 could shift the instant by an hour in some zones.
  t.tm_isdst = -1;
  return SaveClock::from_time_t(std::mktime(&t));
}

// Returns the raw bytes for exact comparison. A file that cannot be opened gives an empty string.
std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Members are destroyed in reverse order, so the log capture ends before the temporary save does.
class PersistencyTest : public ::testing::Test {
 protected:
  // Every file beside the save that holds an earlier save (a damaged one moved aside, or one kept
  // as it was before its repair), oldest name first.
  std::vector<fs::path> KeptBesideTheSave() const {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(save.Dir())) {
      const std::string name = e.path().filename().string();
      // The dot that ends the prefix leaves out the save itself, whose name stops at ".dat". Names
      // with ".tmp" are writes under way or left over, not earlier saves.
      if (name.rfind("dump_v19.dat.", 0) == 0 && name.find(".tmp") == std::string::npos) out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  TempSave save;
  eng::LogCapture log;
};

// With no file present the store must build default values, write them at once and treat none of
// it as a fault.
TEST_F(PersistencyTest, FirstStartWritesAFreshRecord) {
  ASSERT_FALSE(fs::exists(save.File()));
  Persistency* p = &Shared::Persistency();
  EXPECT_EQ(p, &Shared::Persistency());

  // The recovery path is the normal one on a first start, in this order.
  auto& lines = log.Lines();
  // Gives the position of a line in the log. A line that is absent would give the length of the
  // log and could pass the order checks below, so its presence is asserted first.
  auto at = [&](const std::string& s) { return std::find(lines.begin(), lines.end(), s) - lines.begin(); };
  ASSERT_TRUE(log.Contains("Created Persistency"));
  ASSERT_TRUE(log.Contains("Dump data not found"));
  ASSERT_TRUE(log.Contains("Initializing GameData"));
  EXPECT_LT(at("Created Persistency"), at("Dump data not found"));
  EXPECT_LT(at("Dump data not found"), at("Initializing GameData"));

  EXPECT_EQ(p->Coins(), 500);
  EXPECT_EQ(p->CurrentLevel(), 0);
  EXPECT_TRUE(p->SoundsEnabled());
  EXPECT_TRUE(p->MusicEnabled());
  EXPECT_TRUE(p->NotificationsEnabled());
  EXPECT_TRUE(p->AdsRelativeEnabled());
  EXPECT_FALSE(p->HintPowerupUsed());
  EXPECT_FALSE(p->MegaPowerupUsed());
  EXPECT_FALSE(p->EUPolicyPopupShown());
  EXPECT_EQ(p->Locale(), std::optional<std::string>("el_GR"));
  EXPECT_FALSE(p->PushNotificationsToken().has_value());
  EXPECT_FALSE(p->BoardDump().has_value());
  EXPECT_FALSE(p->PendingWordLocation().has_value());
  // Zero or less means the bonus can be collected now, so a new player does not wait for the first
  // one.
  EXPECT_LE(p->SecondsToBonusCollection(), 0);
  // Not an error, neither reading nor writing: no line about a file that cannot be opened.
  p->WaitForWrites();
  EXPECT_FALSE(log.ContainsSubstring("cannot open"));
  EXPECT_FALSE(log.ContainsSubstring("No such file"));
  // A first start must not greet the player with a message about a lost save.
  EXPECT_FALSE(p->TakeProblemToReport());
  ASSERT_TRUE(fs::exists(save.File()));
  std::string err;
  EXPECT_TRUE(savefile::CheckDocument(save.ReadSave(), err)) << err;
  EXPECT_TRUE(p->LastFlushOk());
  // A missing file is not a damaged one: nothing to move aside.
  for (auto& e : fs::directory_iterator(save.Dir())) EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos);
}

// Pins both the order of the keys and their BSON types, so a change of layout shows up here even
// when the store could still read its own file.
TEST_F(PersistencyTest, FileHoldsTheKeysInOrderWithTheirTypes) {
  Shared::Persistency();
  // The numbers are BSON element types. On a new record the board, the pending location and the
  // push token are null (0x0A), while the empty lists are already written as arrays (0x04).
  const std::vector<std::pair<std::string, int>> expected = {
      {"_inited", 0x08},          {"_locale", 0x02},
      {"_currentLevel", 0x10},    {"_coins", 0x10},
      {"_nextBonusCollection", 0x09}, {"_levelWords", 0x04},
      {"_extraWords", 0x04},      {"_boardDump", 0x0A},
      {"_pendingWordLocation", 0x0A}, {"_hintedLocations", 0x04},
      {"soundsEnabled", 0x08},    {"musicEnabled", 0x08},
      {"notificationsEnabled", 0x08}, {"adsRelativeEnabled", 0x08},
      {"pushNotificationsToken", 0x0A}, {"euPolicyPopupShown", 0x08},
      {"megaPowerupUsed", 0x08},  {"hintPowerupUsed", 0x08},
      {"levelLettersFoundWithMega", 0x04}, {"powerupTooltipsShown", 0x04},
      {"largerLetters", 0x08},    {"highContrast", 0x08},
      {"reduceMotion", 0x08},
  };
  EXPECT_EQ(Layout(save.ReadSave()), expected);

  Shared::Persistency().SetBoardDump(TextGrid{{std::string("Α"), std::nullopt}, {std::nullopt, std::string("Β")}});
  Shared::Persistency().SetPendingWordLocation(WordLocation("x", "ΑΒ", 0, 1));
  Shared::Persistency().SetLocale(std::nullopt);
  auto layout = Layout(save.ReadSave());
  // A field with no value keeps its place and changes only its type. The locale goes from string
  // to null, the board from null to array, and the pending location from null to an embedded
  // document (0x03).
  EXPECT_EQ(layout[1], std::make_pair(std::string("_locale"), 0x0A));
  EXPECT_EQ(layout[7], std::make_pair(std::string("_boardDump"), 0x04));
  EXPECT_EQ(layout[8], std::make_pair(std::string("_pendingWordLocation"), 0x03));
}

// Sets nearly every field to something other than its default, so that a value which failed to
// reach the file would show as the default after the restart.
TEST_F(PersistencyTest, EverythingSurvivesARestart) {
  // A fixed clock makes the wait exact: the bonus is collected at 10:00, and the same time is read
  // after the restart, so the full six hours are still left.
  Persistency::SetClock([] { return LocalTime(2026, 5, 1, 10, 0); });
  {
    Persistency* p = &Shared::Persistency();
    p->SetCurrentLevel(41);
    p->AddCoins(77);
    p->CollectBonus();
    p->AddWordForCurrentLevel("ΓΑΤΑ");
    p->AddWordForCurrentLevel("ΤΑΞΗ");
    p->AddExtraWordForCurrentLevel("ΑΤΑ");
    p->SetBoardDump(TextGrid{{std::string("Γ"), std::nullopt, std::string("Τ")}, {std::nullopt, std::nullopt, std::string("Α")}});
    WordLocation pending("y", "ΤΑΞΗ", 2, 0);
    // Letters are revealed in both locations before they are saved, so that the checks after the
    // restart can show these marks are not kept.
    pending.HintNext();
    WordLocation hinted("y", "ΑΤΑ", 3, 1);
    hinted.HintLetter("Α");
    p->SetPendingWordLocation(pending);
    p->SetHintedLocations({WordLocation("x", "ΓΑΤΑ", 0, 0), hinted});
    p->SetLevelLettersFoundWithMega({"Α", "Τ"});
    p->SetSoundsEnabled(false);
    p->SetMusicEnabled(false);
    p->SetNotificationsEnabled(false);
    p->SetAdsRelativeEnabled(false);
    p->SetEUPolicyPopupShown(true);
    p->SetPushNotificationsToken(std::string("token-1"));
    p->SetLocale(std::string("en_US"));
    p->SetHintPowerupUsed(true);
    p->SetMegaPowerupUsed(true);
    // "shuffle" is given twice on purpose. The list read back holds it once, in the place where it
    // first came.
    for (const char* tip : {"shuffle", "mega", "shuffle"}) p->SetPowerupTooltipShown(tip);
    p->SetLargerLetters(true);
    p->SetReduceMotion(true);
  }
  TempSave::Restart();
  // The first start has logged "Dump data not found" itself, so the log must be emptied before the
  // second start is judged by that line.
  log.Clear();
  Persistency* p = &Shared::Persistency();
  EXPECT_FALSE(log.Contains("Dump data not found"));
  EXPECT_EQ(p->CurrentLevel(), 41);
  // 500 to begin with, 77 added and 100 from the collected bonus make 677.
  EXPECT_EQ(p->Coins(), 677);
  EXPECT_EQ(p->SecondsToBonusCollection(), 6 * 3600);
  EXPECT_EQ(p->GetLevelWords(), (std::vector<std::string>{"ΓΑΤΑ", "ΤΑΞΗ"}));
  EXPECT_EQ(p->GetExtraWords(), (std::vector<std::string>{"ΑΤΑ"}));
  ASSERT_TRUE(p->BoardDump().has_value());
  EXPECT_EQ(*p->BoardDump(), (TextGrid{{std::string("Γ"), std::nullopt, std::string("Τ")}, {std::nullopt, std::nullopt, std::string("Α")}}));
  ASSERT_TRUE(p->PendingWordLocation().has_value());
  EXPECT_EQ(p->PendingWordLocation()->Direction(), "y");
  EXPECT_EQ(p->PendingWordLocation()->Word(), "ΤΑΞΗ");
  EXPECT_EQ(p->PendingWordLocation()->X(), 2);
  EXPECT_EQ(p->PendingWordLocation()->Y(), 0);
  // Only the placement comes back: no letter counts as revealed.
  EXPECT_FALSE(p->PendingWordLocation()->IsCompletedWithHints());
  // All four letters of ΤΑΞΗ have a slot again. The size counts letters and not bytes, of which
  // the word has eight in UTF-8.
  EXPECT_EQ(p->PendingWordLocation()->TempHintNext().size(), 4u);
  ASSERT_EQ(p->HintedLocations().size(), 2u);
  // The hinted list keeps one slot per letter, and each must be empty, even in ΑΤΑ, where Α was
  // revealed before the save.
  for (const auto& loc : p->HintedLocations())
    for (const auto& h : loc.Hinted()) EXPECT_FALSE(h.has_value());
  EXPECT_EQ(p->HintedLocations()[1].Word(), "ΑΤΑ");
  EXPECT_EQ(p->HintedLocations()[1].Direction(), "y");
  EXPECT_EQ(p->HintedLocations()[1].X(), 3);
  EXPECT_EQ(p->HintedLocations()[1].Y(), 1);
  EXPECT_EQ(p->LevelLettersFoundWithMega(), (std::vector<std::string>{"Α", "Τ"}));
  EXPECT_EQ(p->PowerupTooltipsShown(), (std::vector<std::string>{"shuffle", "mega"}));
  EXPECT_TRUE(p->LargerLetters());
  // The one accessibility switch that was not set above, so it shows that the three are stored
  // apart from one another.
  EXPECT_FALSE(p->HighContrast());
  EXPECT_TRUE(p->ReduceMotion());
  EXPECT_FALSE(p->SoundsEnabled());
  EXPECT_FALSE(p->MusicEnabled());
  EXPECT_FALSE(p->NotificationsEnabled());
  EXPECT_FALSE(p->AdsRelativeEnabled());
  EXPECT_TRUE(p->EUPolicyPopupShown());
  EXPECT_EQ(p->PushNotificationsToken(), std::optional<std::string>("token-1"));
  EXPECT_EQ(p->Locale(), std::optional<std::string>("en_US"));
  EXPECT_TRUE(p->HintPowerupUsed());
  EXPECT_TRUE(p->MegaPowerupUsed());
}

// A file that is not one BSON document at all is moved aside, byte for byte, and replaced by a fresh one.
TEST_F(PersistencyTest, UnparsableSaveIsMovedAsideAndReplaced) {
  // A real save with some progress, to cut and damage.
  Shared::Persistency().SetCurrentLevel(12);
  // A copy taken before the restart. The cases below cut it or change single bytes, so that each
  // differs from a real save in one respect.
  const std::string good = save.ReadSave();
  TempSave::Restart();

  std::string trailing = good + "x";
  // A BSON document opens with its total length in four bytes, lowest byte first. Changing byte 0
  // makes that length disagree with the file, and byte 4 is the type of the first element.
  std::string badLength = good;
  badLength[0] = static_cast<char>(badLength[0] + 4);
  std::string damagedInside = good;
  damagedInside[4] = 0x50;  // an element type BSON does not define
  std::string innerLength = Doc().Int("_coins", 3).Array("_levelWords", testsupport::Strings({"ΑΒ"})).Bytes();
  // The key name has 11 bytes and a closing zero, so the array's length field starts 12 bytes
  // after the name. Setting its lowest byte to 0x7f claims at least 127 bytes, more than the
  // document has.
  innerLength[innerLength.find("_levelWords") + 12] = 0x7f;  // the array's own length, past the end

  struct Case {
    const char* name;
    std::string bytes;
  };
  // The nesting cases count the outer document as well: 9999 levels placed under a key make
  // 10,000. The last case has no wrapper, so it goes exactly one level past kMaxNesting.
  const std::vector<Case> cases = {
      {"empty", ""},
      {"four bytes", good.substr(0, 4)},
      {"cut in half", good.substr(0, good.size() / 2)},
      {"last byte missing", good.substr(0, good.size() - 1)},
      {"trailing bytes", trailing},
      {"length field wrong", badLength},
      {"inner length wrong", innerLength},
      {"unknown element type", damagedInside},
      {"text", "this is not a save file at all, just some words"},
      // Deeper than any save goes: libbson's own check would recurse once per level.
      {"10,000 levels under an unknown key", Doc().Int("_coins", 3).Raw(0x03, "deep", testsupport::Nested(9999, "0")).Bytes()},
      {"10,000 levels under the board", Doc().Raw(0x04, "_boardDump", testsupport::Nested(9999, "0", 0x04)).Bytes()},
      {"one level too deep", testsupport::Nested(savefile::kMaxNesting + 1, "deep")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder is emptied for each case, or the files moved aside in earlier rounds would spoil
    // the count of exactly one below.
    for (auto& e : fs::directory_iterator(save.Dir())) fs::remove(e.path());
    save.WriteSave(c.bytes);
    log.Clear();
    Persistency* p = &Shared::Persistency();
    // A damaged file ends on the same path as a missing one, so the same line is logged. The file
    // moved aside and the reported problem are what tell the two apart.
    EXPECT_TRUE(log.Contains("Dump data not found"));
    EXPECT_EQ(p->CurrentLevel(), 0);
    EXPECT_EQ(p->Coins(), 500);
    std::string err;
    EXPECT_TRUE(savefile::CheckDocument(save.ReadSave(), err)) << err;

    std::vector<fs::path> aside;
    for (auto& e : fs::directory_iterator(save.Dir()))
      if (e.path().filename().string().rfind("dump_v19.dat.corrupt-", 0) == 0) aside.push_back(e.path());
    ASSERT_EQ(aside.size(), 1u);
    // The old save must survive unchanged, since it is the one copy of the player's progress left
    // after the fresh record has taken its name.
    EXPECT_EQ(Slurp(aside[0]), c.bytes);
    // The player hears of it once, with where the old save went.
    auto problem = p->TakeProblemToReport();
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->kind, SaveProblem::Kind::Damaged);
    EXPECT_EQ(problem->aside, aside[0]);
    // Taking the problem also clears it, so a second call has nothing to give.
    EXPECT_FALSE(p->TakeProblemToReport());
    TempSave::Restart();
  }
  // As deep as is allowed still loads.
  for (auto& e : fs::directory_iterator(save.Dir())) fs::remove(e.path());
  // The wrapper document adds one level to the kMaxNesting - 1 below it, which gives exactly the
  // limit. The unknown key is then passed over and the coins are read.
  save.WriteSave(Doc().Int("_coins", 9).Raw(0x03, "deep", testsupport::Nested(savefile::kMaxNesting - 1, "0")).Bytes());
  EXPECT_EQ(Shared::Persistency().Coins(), 9);
}

// One bad key or entry costs only itself: the rest of the save is kept, and nothing is moved aside.
TEST_F(PersistencyTest, EachKeyIsReadOnItsOwn) {
  // Level 42 with 777 coins, two extra words and the sound off, unless the case writes that key itself.
  auto base = [](const std::string& except) {
    // The spoiled key is left out here because the case adds it later. Written by both, it would
    // stand in the document twice and the test would depend on which one wins.
    Doc d;
    if (except != "_currentLevel") d.Int("_currentLevel", 42);
    if (except != "_coins") d.Int("_coins", 777);
    if (except != "_extraWords") d.Array("_extraWords", testsupport::Strings({"ΑΒ", "ΓΔ"}));
    if (except != "soundsEnabled") d.Bool("soundsEnabled", false);
    return d;
  };
  using Check = std::function<void(Persistency&)>;
  struct Case {
    const char* name;
    std::string key;  // the key the case spoils; its warning names it
    std::function<void(Doc&)> add;
    Check check;
    // True stands for the cases where a value is refused or partly dropped. Those whose value is
    // taken as it stands set it to false.
    bool warns = true;
  };
  // Makes a check for one expected amount. A value that was accepted shows as 777 and a refused
  // one as the default 500, so the two outcomes cannot be confused.
  const auto coins = [](int v) { return Check([v](Persistency& p) { EXPECT_EQ(p.Coins(), v); }); };
  const auto level = [](int v) { return Check([v](Persistency& p) { EXPECT_EQ(p.CurrentLevel(), v); }); };
  const Doc goodLoc = Location("x", "ΑΒ", 1, 0);
  // Each entry names the key it spoils, writes it in an odd form and checks what became of it. A
  // whole double such as 42.0 is accepted, while 3.5, infinity and a value of 2 to the power 40
  // are refused, since none of them is a whole number that fits 32 bits.
  const std::vector<Case> cases = {
      // Any number that fits is taken.
      {"coins as int64", "_coins", [](Doc& d) { d.Int64("_coins", 777); }, coins(777), false},
      {"coins as a whole double", "_coins", [](Doc& d) { d.Double("_coins", 777.0); }, coins(777), false},
      {"coins as decimal128 777", "_coins", [](Doc& d) { d.Decimal128("_coins", 777, 0x3040000000000000ull); }, coins(777), false},
      {"level as int64", "_currentLevel", [](Doc& d) { d.Int64("_currentLevel", 42); }, level(42), false},
      {"level as a double", "_currentLevel", [](Doc& d) { d.Double("_currentLevel", 42.0); }, level(42), false},
      {"X as int64", "_pendingWordLocation",
       [](Doc& d) { d.Sub("_pendingWordLocation", Doc().Str("Direction", "x").Str("Word", "ΑΒ").Int64("X", 2).Int("Y", 1)); },
       [](Persistency& p) { ASSERT_TRUE(p.PendingWordLocation()); EXPECT_EQ(p.PendingWordLocation()->X(), 2); }, false},
      // A number that does not fit, or any other type, keeps the default.
      {"coins as int64 beyond 32 bits", "_coins", [](Doc& d) { d.Int64("_coins", 1LL << 40); }, coins(500)},
      {"coins as a fraction", "_coins", [](Doc& d) { d.Double("_coins", 3.5); }, coins(500)},
      {"coins as infinity", "_coins", [](Doc& d) { d.Double("_coins", HUGE_VAL); }, coins(500)},
      {"coins as a string", "_coins", [](Doc& d) { d.Str("_coins", "777"); }, coins(500)},
      {"level as a boolean", "_currentLevel", [](Doc& d) { d.Bool("_currentLevel", true); }, level(0)},
      {"switch as a number", "soundsEnabled", [](Doc& d) { d.Int("soundsEnabled", 0); },
       [](Persistency& p) { EXPECT_TRUE(p.SoundsEnabled()); }},
      {"date as an int", "_nextBonusCollection", [](Doc& d) { d.Int("_nextBonusCollection", 0); },
       [](Persistency& p) { EXPECT_LE(p.SecondsToBonusCollection(), 0); }},
      {"locale not UTF-8", "_locale", [](Doc& d) { d.Str("_locale", "el\xff"); },
       [](Persistency& p) { EXPECT_EQ(p.Locale(), std::optional<std::string>("el_GR")); }},
      {"words not an array", "_levelWords", [](Doc& d) { d.Str("_levelWords", "ΑΒΓ"); },
       [](Persistency& p) { EXPECT_TRUE(p.GetLevelWords().empty()); }},
      // A broken list entry is dropped, the others kept.
      {"one word not a string", "_extraWords",
       [](Doc& d) { d.Array("_extraWords", Doc().Str("0", "ΑΒ").Int("1", 1).Str("2", "ΓΔ")); },
       [](Persistency& p) { EXPECT_EQ(p.GetExtraWords(), (std::vector<std::string>{"ΑΒ", "ΓΔ"})); }},
      {"one word not UTF-8", "_levelWords",
       [](Doc& d) { d.Array("_levelWords", Doc().Str("0", "\xce").Str("1", "ΛΕΞΗ")); },
       [](Persistency& p) { EXPECT_EQ(p.GetLevelWords(), std::vector<std::string>{"ΛΕΞΗ"}); }},
      {"pending location without X", "_pendingWordLocation",
       [](Doc& d) { d.Sub("_pendingWordLocation", Doc().Str("Direction", "x").Str("Word", "ΑΒ").Int("Y", 0)); },
       [](Persistency& p) { EXPECT_FALSE(p.PendingWordLocation()); }},
      {"one hinted location without its word", "_hintedLocations",
       [&](Doc& d) { d.Array("_hintedLocations", Doc().Sub("0", goodLoc).Sub("1", Doc().Str("Direction", "y").Int("X", 0).Int("Y", 0)).Sub("2", goodLoc)); },
       [](Persistency& p) { EXPECT_EQ(p.HintedLocations().size(), 2u); }},
      {"one hinted location a string", "_hintedLocations",
       [&](Doc& d) { d.Array("_hintedLocations", Doc().Str("0", "x").Sub("1", goodLoc)); },
       [](Persistency& p) { EXPECT_EQ(p.HintedLocations().size(), 1u); }},
      {"one hinted location with X a string", "_hintedLocations",
       [&](Doc& d) { d.Array("_hintedLocations", Doc().Sub("0", Doc().Str("Direction", "y").Str("Word", "ΑΒ").Str("X", "0").Int("Y", 0))); },
       [](Persistency& p) { EXPECT_TRUE(p.HintedLocations().empty()); }},
      {"a board cell a number", "_boardDump",
       [](Doc& d) { d.Array("_boardDump", Doc().Array("0", Doc().Str("0", "Α").Int("1", 7))); },
       [](Persistency& p) {
         ASSERT_TRUE(p.BoardDump());
         // A cell of the wrong type becomes an empty cell and the board is kept with its shape. In
         // the next case a whole row is of the wrong type, which costs the board.
         EXPECT_EQ(*p.BoardDump(), (TextGrid{{std::string("Α"), std::nullopt}}));
       }},
      {"a board row a string", "_boardDump",
       [](Doc& d) { d.Array("_boardDump", Doc().Array("0", Doc().Str("0", "Α")).Str("1", "Β")); },
       [](Persistency& p) { EXPECT_FALSE(p.BoardDump()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto& e : fs::directory_iterator(save.Dir())) fs::remove(e.path());
    Doc d = base(c.key);
    // The spoiled key goes in after the base keys, so these also show that reading does not depend
    // on where the bad key stands.
    c.add(d);
    save.WriteSave(d.Bytes());
    log.Clear();
    Persistency* p = &Shared::Persistency();
    // This line would mean that the whole record had been given up for one key.
    EXPECT_FALSE(log.Contains("Dump data not found"));
    c.check(*p);
    // The rest of the record, where the case left it alone.
    if (c.key != "_currentLevel") {
      // Checked only where the case did not write this key, as its own check has covered it
      // otherwise. The same holds for the three that follow.
      EXPECT_EQ(p->CurrentLevel(), 42);
    }
    if (c.key != "_coins") {
      EXPECT_EQ(p->Coins(), 777);
    }
    if (c.key != "_extraWords") {
      EXPECT_EQ(p->GetExtraWords(), (std::vector<std::string>{"ΑΒ", "ΓΔ"}));
    }
    if (c.key != "soundsEnabled") {
      EXPECT_FALSE(p->SoundsEnabled());
    }
    // Compared with the flag and not just tested for presence, so an accepted value must also stay
    // free of a warning.
    EXPECT_EQ(log.ContainsSubstring("Saved key " + c.key), c.warns);
    // A key that had to be repaired: the file as it was stays beside the save, which the next
    // change writes over.
    const auto kept = KeptBesideTheSave();
    // A copy is kept exactly when something was refused. A save that loads whole leaves no extra
    // file behind.
    ASSERT_EQ(kept.size(), c.warns ? 1u : 0u);
    if (c.warns) {
      // The name tells the two kinds of kept file apart: "before-repair" for a save that was still
      // used, "corrupt" for one that was given up.
      EXPECT_EQ(kept[0].filename().string().rfind("dump_v19.dat.before-repair-", 0), 0u) << kept[0];
      EXPECT_EQ(Slurp(kept[0]), d.Bytes());
      EXPECT_TRUE(log.ContainsSubstring("Kept the save as it was before its repair in " + kept[0].string()));
    }
    TempSave::Restart();
  }
}

// A save that cannot be opened is not a damaged one: it may be whole behind a permission, or the
// name may hold something else. It is neither moved nor written over, and opening it never waits.
TEST_F(PersistencyTest, SaveThatCannotBeOpenedIsLeftAlone) {
  // Each case puts something at the save's name that cannot be read as a file, and gives the fault
  // that the report to the player must carry.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    savefile::Fault fault;
    bool needsNonRoot = false;
  };
  // Opening a pipe that has no writer would normally block, and reading the endless device would
  // not finish, so both have to be recognised before they are read. A link to itself cannot be
  // resolved to any kind of file and is reported as Other.
  const std::vector<Case> cases = {
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }, savefile::Fault::NotAFile},
      {"a named pipe", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); }, savefile::Fault::NotAFile},
      {"a link to an endless device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, savefile::Fault::NotAFile},
      {"a link to itself", [](const fs::path& f) { fs::create_symlink(f.filename(), f); }, savefile::Fault::Other},
      {"no permission", [&](const fs::path& f) {
         save.WriteSave(Doc().Int("_currentLevel", 42).Bytes());
         fs::permissions(f, fs::perms::none);
       }, savefile::Fault::NoPermission, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsNonRoot && geteuid() == 0) continue;  // root reads a file of mode 000
    // Deletes a link itself and not what it points to, so clearing up after the device case does
    // not touch the device.
    for (auto& e : fs::directory_iterator(save.Dir())) fs::remove_all(e.path());
    c.make(save.File());
    // Looks at the name itself without following a link, so the two link cases can be compared
    // before and after like the others.
    const auto before = fs::symlink_status(save.File());
    log.Clear();
    Persistency* p = &Shared::Persistency();
    EXPECT_TRUE(log.ContainsSubstring("The save cannot be read"));
    // The store has turned saving off for this session. That is what keeps it from replacing
    // something it could not read.
    EXPECT_FALSE(p->Writing());
    EXPECT_EQ(p->CurrentLevel(), 0);
    // The player hears of it once.
    auto problem = p->TakeProblemToReport();
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->kind, SaveProblem::Kind::CannotRead);
    EXPECT_EQ(problem->fault, c.fault);
    EXPECT_NE(problem->reason.find(save.File().string()), std::string::npos) << problem->reason;
    EXPECT_FALSE(p->TakeProblemToReport());
    // Play goes on in memory; nothing on disk changes.
    p->AddCoins(5);
    p->SetCurrentLevel(3);
    // The default 500 plus 5: the store works on a fresh record in memory, although it writes none
    // of it.
    EXPECT_EQ(p->Coins(), 505);
    p->WaitForWrites();
    EXPECT_EQ(fs::symlink_status(save.File()).type(), before.type());
    EXPECT_EQ(fs::symlink_status(save.File()).permissions(), before.permissions());
    int others = 0;
    // Counts whatever else is in the folder. The sum must stay 0, as a temporary file, a kept copy
    // or a save moved aside would show that the store had tried to write.
    for (auto& e : fs::directory_iterator(save.Dir())) others += e.path() != save.File();
    EXPECT_EQ(others, 0);
    TempSave::Restart();
  }
}

// The reader must go by key names and not by position, and must pass over keys it does not know,
// also inside a nested location.
TEST_F(PersistencyTest, AnotherWritersDocumentLoadsTheSameRecord) {
  // Keys shuffled, several missing, and some this game never wrote.
  const std::int64_t bonusMs = 1767261600000;  // 2026-01-01T10:00:00Z
  // The order is mixed at the top and within the pending location. "playerName", "version",
  // "futureSettings" and "Comment" are keys the store has no field for.
  Doc doc;
  doc.Bool("hintPowerupUsed", true)
      .Str("playerName", "Ελένη")
      .Array("levelLettersFoundWithMega", testsupport::Strings({"Λ"}))
      .Int("_coins", 1234)
      .Sub("_pendingWordLocation", Doc().Int("Y", 4).Str("Word", "ΛΕΞΗ").Str("Comment", "extra").Int("X", 1).Str("Direction", "y"))
      .Date("_nextBonusCollection", bonusMs)
      .Double("version", 19.5)
      .Array("_boardDump", Doc().Array("0", Doc().Str("0", "Λ").Null("1")).Array("1", Doc().Null("0").Str("1", "Ε")))
      .Array("_levelWords", testsupport::Strings({"ΛΕΞΗ", "ΕΛΑ"}))
      .Int("_currentLevel", 250)
      .Null("_locale")
      .Sub("futureSettings", Doc().Bool("vibrate", true));
  save.WriteSave(doc.Bytes());

  // The clock stands 90.5 seconds before the saved moment, so the answer of 90 shows that the half
  // second is dropped.
  Persistency::SetClock([&] { return SaveClock::time_point(std::chrono::milliseconds(bonusMs - 90'500)); });
  Persistency* p = &Shared::Persistency();
  EXPECT_FALSE(log.Contains("Dump data not found"));
  EXPECT_EQ(p->CurrentLevel(), 250);
  EXPECT_EQ(p->Coins(), 1234);
  EXPECT_EQ(p->SecondsToBonusCollection(), 90);  // truncated toward zero
  EXPECT_TRUE(p->HintPowerupUsed());
  EXPECT_FALSE(p->MegaPowerupUsed());  // missing keys keep the new record's values
  EXPECT_TRUE(p->SoundsEnabled());
  // A key that is present and null is a value of its own. It clears the locale, whereas a missing
  // key would have left the default "el_GR".
  EXPECT_FALSE(p->Locale().has_value());
  EXPECT_EQ(p->GetLevelWords(), (std::vector<std::string>{"ΛΕΞΗ", "ΕΛΑ"}));
  EXPECT_TRUE(p->GetExtraWords().empty());
  EXPECT_EQ(p->LevelLettersFoundWithMega(), (std::vector<std::string>{"Λ"}));
  EXPECT_TRUE(p->PowerupTooltipsShown().empty());
  // A save from before the ways to see and feel the game more easily reads them off.
  EXPECT_FALSE(p->LargerLetters());
  EXPECT_FALSE(p->HighContrast());
  EXPECT_FALSE(p->ReduceMotion());
  ASSERT_TRUE(p->PendingWordLocation().has_value());
  EXPECT_EQ(p->PendingWordLocation()->Word(), "ΛΕΞΗ");
  EXPECT_EQ(p->PendingWordLocation()->X(), 1);
  EXPECT_EQ(p->PendingWordLocation()->Y(), 4);
  ASSERT_TRUE(p->BoardDump().has_value());
  EXPECT_EQ(*p->BoardDump(), (TextGrid{{std::string("Λ"), std::nullopt}, {std::nullopt, std::string("Ε")}}));

  // Our next write is in our own layout and keeps the instant.
  p->AddCoins(1);
  // Adding a coin writes the whole record again, so the date has to come through the reading and
  // writing without losing a millisecond.
  EXPECT_EQ(DateMillis(save.ReadSave(), "_nextBonusCollection"), bonusMs);
  // The 23 keys of our own layout: those that were missing have been filled in, and the unknown
  // ones are not carried over.
  EXPECT_EQ(Layout(save.ReadSave()).size(), 23u);
}

// These documents have the right types but values the game cannot use. Each is brought into range
// or dropped, and the old file is kept only if something was changed.
TEST_F(PersistencyTest, UnusableValuesAreRepairedOnLoad) {
  struct Case {
    const char* name;
    Doc doc;
    std::int32_t level;
    bool board;
    bool pending;
    size_t hinted;
    bool repaired;
  };
  // The second row has one cell where the first has two. A null cell, as in the square board, is
  // allowed; it is the unequal row length that makes a board unusable.
  const Doc ragged = Doc().Array("0", Doc().Str("0", "Α").Str("1", "Β")).Array("1", Doc().Str("0", "Γ"));
  const Doc square = Doc().Array("0", Doc().Str("0", "Α").Str("1", "Β")).Array("1", Doc().Null("0").Str("1", "Γ"));
  // A level is moved to the nearest end of its range: -3 becomes 0 and 5000 becomes 2924. The
  // value 2924 itself is allowed and must not count as a repair. Of two hinted locations only the
  // one with an empty word is dropped, so one is left.
  const std::vector<Case> cases = {
      {"negative level", Doc().Int("_currentLevel", -3), 0, false, false, 0, true},
      {"level past the last", Doc().Int("_currentLevel", 5000), 2924, false, false, 0, true},
      {"every level done", Doc().Int("_currentLevel", 2924), 2924, false, false, 0, false},
      {"ragged board", Doc().Array("_boardDump", ragged), 0, false, false, 0, true},
      {"empty board", Doc().Array("_boardDump", Doc()), 0, false, false, 0, true},
      {"rectangular board", Doc().Array("_boardDump", square), 0, true, false, 0, false},
      {"bad direction", Doc().Sub("_pendingWordLocation", Location("z", "ΑΒ", 0, 0)), 0, false, false, 0, true},
      {"negative start", Doc().Sub("_pendingWordLocation", Location("x", "ΑΒ", -1, 0)), 0, false, false, 0, true},
      {"good location", Doc().Sub("_pendingWordLocation", Location("x", "ΑΒ", 1, 0)), 0, false, true, 0, false},
      {"one bad hinted",
       Doc().Array("_hintedLocations", Doc().Sub("0", Location("x", "ΑΒ", 0, 0)).Sub("1", Location("x", "", 0, 0))), 0,
       false, false, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the kept copies need to go between cases, since the save itself is written over by the
    // next line.
    for (const auto& f : KeptBesideTheSave()) fs::remove(f);
    save.WriteSave(c.doc.Bytes());
    Persistency* p = &Shared::Persistency();
    EXPECT_FALSE(log.Contains("Dump data not found"));
    EXPECT_EQ(p->CurrentLevel(), c.level);
    EXPECT_EQ(p->BoardDump().has_value(), c.board);
    EXPECT_EQ(p->PendingWordLocation().has_value(), c.pending);
    EXPECT_EQ(p->HintedLocations().size(), c.hinted);
    // Repaired: the file as it was is kept beside the save.
    const auto kept = KeptBesideTheSave();
    // Guards both sides: a repair without a kept copy would lose the player's old data, and a copy
    // without a repair would fill the folder at every start.
    ASSERT_EQ(kept.size(), c.repaired ? 1u : 0u);
    if (c.repaired) {
      EXPECT_EQ(Slurp(kept[0]), c.doc.Bytes());
    }
    TempSave::Restart();
    log.Clear();
  }
}

// Walks the balance through the border cases, from 500 down to 0, below it and up again.
TEST_F(PersistencyTest, CoinsAtExactlyTheCost) {
  Persistency* p = &Shared::Persistency();
  std::vector<int> seen;
  eng::ScopedConnection c = p->OnCoinsUpdated.Add([&](int coins) { seen.push_back(coins); });
  // A charge returns the new balance, so 500 less 380 gives 120, and the next charge takes exactly
  // what is left.
  EXPECT_EQ(p->ChargeCoins(380), 120);
  EXPECT_TRUE(p->HasCoins(120));
  EXPECT_FALSE(p->HasCoins(121));
  EXPECT_EQ(p->ChargeCoins(120), 0);
  // One event for each charge, carrying the balance after it and not the amount taken.
  EXPECT_EQ(seen, (std::vector<int>{120, 0}));
  EXPECT_FALSE(p->HasCoins(1));
  EXPECT_TRUE(p->HasCoins(0));
  // Nothing stops a charge below zero; callers ask first.
  EXPECT_EQ(p->ChargeCoins(5), -5);
  // The debt is counted against the coins added: -5 and 105 make 100.
  EXPECT_EQ(p->AddCoins(105), 100);
  TempSave::Restart();
  EXPECT_EQ(Shared::Persistency().Coins(), 100);
}

TEST_F(PersistencyTest, CoinsSaturateInsteadOfWrapping) {
  // Ten below the largest 32-bit value, so adding 100 would pass the end by 90.
  save.WriteSave(Doc().Int("_coins", INT32_MAX - 10).Bytes());
  Persistency* p = &Shared::Persistency();
  // The sum stops at the top. Signed overflow is undefined in C++, so the limit has to be applied
  // before a plain 32-bit addition could run over.
  EXPECT_EQ(p->AddCoins(100), INT32_MAX);
  EXPECT_TRUE(p->HasCoins(INT32_MAX));
  EXPECT_EQ(p->ChargeCoins(INT32_MAX), 0);
  EXPECT_FALSE(p->HasCoins(INT32_MAX));
}

TEST_F(PersistencyTest, MovingForwardClearsTheLevelsData) {
  Persistency* p = &Shared::Persistency();
  p->SetCurrentLevel(5);
  // Fills every field that belongs to a level, and two that do not, the extra words and the hint
  // flag, so each step can show what is cleared and what stays.
  auto fill = [&] {
    p->AddWordForCurrentLevel("ΑΒ");
    p->SetHintedLocations({WordLocation("x", "ΑΒ", 0, 0)});
    p->SetPendingWordLocation(WordLocation("x", "ΑΒ", 0, 0));
    p->SetBoardDump(TextGrid{{std::string("Α"), std::string("Β")}});
    p->SetLevelLettersFoundWithMega({"Α"});
    p->AddExtraWordForCurrentLevel("ΒΑ");
    p->SetHintPowerupUsed(true);
  };
  fill();
  const int coins = p->Coins();

  std::vector<std::pair<int, int>> events;  // (new level, level read inside the handler)
  // The handler also notes the level it can read at that moment. The event comes before the
  // change: going from 5 to 6 records the pair (6, 5).
  eng::ScopedConnection c = p->OnLevelUpdated.Add([&](int level) { events.emplace_back(level, p->CurrentLevel()); });

  // Starting from level 5, the steps go to 6, to 6 again, back to 2, on to 2924 and back to 19.
  // Only the first and the fourth raise the level, so only these clear the data.
  struct Step {
    int write;
    bool clears;
  };
  // Forward clears and raises; equal or backward keeps everything and is silent.
  for (Step s : {Step{6, true}, Step{6, false}, Step{2, false}, Step{2924, true}, Step{19, false}}) {
    SCOPED_TRACE(s.write);
    fill();
    const int before = p->CurrentLevel();
    // Emptied after the fill and just before the write, so that anything recorded comes from this
    // one call.
    events.clear();
    p->SetCurrentLevel(s.write);
    EXPECT_EQ(p->CurrentLevel(), s.write);
    EXPECT_EQ(p->GetLevelWords().empty(), s.clears);
    EXPECT_EQ(p->HintedLocations().empty(), s.clears);
    EXPECT_EQ(!p->PendingWordLocation().has_value(), s.clears);
    EXPECT_EQ(!p->BoardDump().has_value(), s.clears);
    EXPECT_EQ(p->LevelLettersFoundWithMega().empty(), s.clears);
    if (s.clears) EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{s.write, before}}));
    else EXPECT_TRUE(events.empty());
    // Extra words, coins and the power-up flag belong to the player and not to the level, so they
    // stay on every step, whether it clears or not.
    EXPECT_FALSE(p->GetExtraWords().empty());
    EXPECT_EQ(p->Coins(), coins);
    EXPECT_TRUE(p->HintPowerupUsed());
    TempSave::Restart();
    p = &Shared::Persistency();
    // The restart has made a new store, and the old handler does not carry over to it, so it is
    // connected again.
    c = p->OnLevelUpdated.Add([&](int level) { events.emplace_back(level, p->CurrentLevel()); });
    EXPECT_EQ(p->CurrentLevel(), s.write);
  }
}

// Uses the file itself as a probe: it is deleted, and whether it comes back shows whether a call
// has written.
TEST_F(PersistencyTest, AddingAKnownWordWritesNothing) {
  Persistency* p = &Shared::Persistency();
  p->AddWordForCurrentLevel("ΛΕΞΗ");
  // The write for the first word must be finished before the file is deleted, or it could put the
  // file back and be taken for a write of the second call.
  p->WaitForWrites();
  fs::remove(save.File());
  p->AddWordForCurrentLevel("ΛΕΞΗ");
  p->WaitForWrites();
  EXPECT_FALSE(fs::exists(save.File()));
  // Case matters: a different text is a new word.
  p->AddWordForCurrentLevel("λεξη");
  p->WaitForWrites();
  EXPECT_TRUE(fs::exists(save.File()));
  // Both spellings are kept, so words are compared as exact text with no folding of case.
  EXPECT_EQ(p->GetLevelWords().size(), 2u);
  // Extra words are not tested for duplicates here.
  p->AddExtraWordForCurrentLevel("ΕΛΑ");
  p->AddExtraWordForCurrentLevel("ΕΛΑ");
  EXPECT_EQ(p->GetExtraWords().size(), 2u);
}

TEST_F(PersistencyTest, BonusTimerRunsSixHours) {
  SaveClock::time_point now = LocalTime(2026, 6, 10, 10, 0);
  // The clock reads the variable by reference, so the test moves time on by giving it a new value.
  Persistency::SetClock([&] { return now; });
  Persistency* p = &Shared::Persistency();
  EXPECT_LE(p->SecondsToBonusCollection(), 0);
  EXPECT_TRUE(p->CollectBonus());
  // The default 500 and the bonus of 100.
  EXPECT_EQ(p->Coins(), 600);
  EXPECT_EQ(p->SecondsToBonusCollection(), 6 * 3600);

  // The stored instant is milliseconds since 1970 UTC.
  const auto expectMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                            (LocalTime(2026, 6, 10, 16, 0)).time_since_epoch())
                            .count();
  // Collected at 10:00, so the moment saved is 16:00 local time, turned into an instant.
  EXPECT_EQ(DateMillis(save.ReadSave(), "_nextBonusCollection"), expectMs);

  struct Probe {
    int hour, minute, second;
    bool collects;
    int secondsLeft;
  };
  // The bonus is due at 16:00: at 12:00 four hours are left, at 15:59:59 one second, and at
  // 16:00:00 none, which is when it may be collected. The border itself counts as due.
  for (Probe pr : {Probe{12, 0, 0, false, 4 * 3600}, Probe{15, 59, 59, false, 1}, Probe{16, 0, 0, true, 0}}) {
    SCOPED_TRACE(pr.hour * 100 + pr.minute);
    now = LocalTime(2026, 6, 10, pr.hour, pr.minute, pr.second);
    const int coins = p->Coins();
    EXPECT_EQ(p->SecondsToBonusCollection(), pr.secondsLeft);
    EXPECT_EQ(p->CollectBonus(), pr.collects);
    EXPECT_EQ(p->Coins(), coins + (pr.collects ? 100 : 0));
  }
  // The last probe collected at 16:00, so a new interval starts from that time.
  EXPECT_EQ(p->SecondsToBonusCollection(), 6 * 3600);
  // Part of a second is dropped, not rounded.
  now += std::chrono::milliseconds(1500);
  // After 1.5 seconds 21598.5 are left, which gives 21598, two less than the full 21600.
  EXPECT_EQ(p->SecondsToBonusCollection(), 6 * 3600 - 2);
}

// A clock set back after a collection: the wait is one interval at most, counted from the clock
// as it now is, and kept so; a clock that has not gone back leaves the saved moment alone.
TEST_F(PersistencyTest, AClockSetBackNeverMakesTheBonusWaitLongerThanItsInterval) {
  // A negative number of minutes puts the clock forward, which makes the last case the ordinary
  // one of time passing.
  struct Case {
    int minutesBack;  // the clock against the moment of the collection
    int secondsLeft;
  };
  // Set back by 1203 or 60 minutes, the plain difference would be more than six hours, so it is
  // cut to six. With 90 minutes gone by, four and a half hours are left, or 16200 seconds.
  for (Case c : {Case{20 * 60 + 3, 6 * 3600}, Case{60, 6 * 3600}, Case{0, 6 * 3600}, Case{-90, 4 * 3600 + 1800}}) {
    SCOPED_TRACE(c.minutesBack);
    const SaveClock::time_point collected = LocalTime(2026, 6, 10, 10, 0);
    SaveClock::time_point now = collected;
    Persistency::SetClock([&] { return now; });
    Persistency* p = &Shared::Persistency();
    ASSERT_TRUE(p->CollectBonus());
    now = collected - std::chrono::minutes(c.minutesBack);
    EXPECT_EQ(p->SecondsToBonusCollection(), c.secondsLeft);
    EXPECT_FALSE(p->CollectBonus()) << "the rule to collect agrees with the wait shown";
    now += std::chrono::seconds(1);
    // Shows that the shortened wait has been stored as a new moment. If it were only cut on each
    // reading, the answer would stay at six hours until the clock had caught up.
    EXPECT_EQ(p->SecondsToBonusCollection(), c.secondsLeft - 1) << "and it counts down";
    TempSave::Restart();
    p = &Shared::Persistency();
    EXPECT_EQ(p->SecondsToBonusCollection(), c.secondsLeft - 1) << "the wait is saved";
    // One second has passed already, so this brings the clock to the exact end of the wait.
    now += std::chrono::seconds(c.secondsLeft - 1);
    EXPECT_TRUE(p->CollectBonus());
    // The store is closed first so that no late write can bring the deleted file back. The next
    // round then starts from a fresh record whose bonus is due at once.
    Shared::ClosePersistency();
    fs::remove(save.File());
  }
}

TEST_F(PersistencyTest, ExtraWordsBonusEmptiesTheList) {
  Persistency* p = &Shared::Persistency();
  for (const char* w : {"ΑΒ", "ΒΑ", "ΑΑ"}) p->AddExtraWordForCurrentLevel(w);
  std::vector<int> seen;
  eng::ScopedConnection c = p->OnCoinsUpdated.Add([&](int coins) { seen.push_back(coins); });
  // Three words are fewer than the ten in XtraWordsForBonus, and the bonus is still paid: the
  // method does not count the words, so a caller has to do so first.
  p->CollectExtraWordsBonus();
  EXPECT_TRUE(p->GetExtraWords().empty());
  // The bonus raises a single event, with 500 and 100 already added together.
  EXPECT_EQ(seen, std::vector<int>{600});
  TempSave::Restart();
  EXPECT_TRUE(Shared::Persistency().GetExtraWords().empty());
}

TEST_F(PersistencyTest, PowerUpFlagsSaveThenRaiseOnEveryWrite) {
  Persistency* p = &Shared::Persistency();
  int hints = 0, megas = 0;
  bool savedBeforeEvent = false;
  // The handler reads the file from disk while the event is running, so it can tell whether the
  // save came before the event.
  eng::ScopedConnection h = p->OnHintPowerUpUsed.Add([&] {
    ++hints;
    // The record starts with the default values, and decoding puts those from the file over them.
    GameData d(Shared::Configuration());
    std::string err;
    savedBeforeEvent = savefile::Decode(save.ReadSave(), d, err) && d.hintPowerupUsed;
  });
  eng::ScopedConnection m = p->OnMegaPowerUpUsed.Add([&] { ++megas; });
  p->SetHintPowerupUsed(true);
  EXPECT_TRUE(savedBeforeEvent);
  p->SetHintPowerupUsed(true);
  p->SetMegaPowerupUsed(false);
  // Setting the same value again still raises the event, and so does setting the mega flag to
  // false. Listeners must not take the event to mean that the flag has just turned on.
  EXPECT_EQ(hints, 2);
  EXPECT_EQ(megas, 1);
}

TEST_F(PersistencyTest, AccessibilitySwitchesSaveThenRaiseOnlyOnAChange) {
  Persistency& p = Shared::Persistency();
  int raised = 0;
  bool savedBeforeEvent = false;
  // Besides the file, the handler checks the store's own answer, so both must already hold the new
  // value when listeners are told.
  eng::ScopedConnection sub = p.OnAccessibilityChanged.Add([&] {
    ++raised;
    GameData d(Shared::Configuration());
    std::string err;
    savedBeforeEvent = savefile::Decode(save.ReadSave(), d, err) && d.highContrast && p.HighContrast();
  });
  p.SetHighContrast(true);
  EXPECT_EQ(raised, 1);
  // Looked at right after the first change, because the later switch to false runs the handler
  // again and sets this variable to false.
  EXPECT_TRUE(savedBeforeEvent);
  p.SetHighContrast(true);
  EXPECT_EQ(raised, 1) << "the value it already held";
  p.SetHighContrast(false);
  EXPECT_EQ(raised, 2);
}

TEST_F(PersistencyTest, LiveListsChangedInPlaceAreSavedByTheNextWrite) {
  Persistency* p = &Shared::Persistency();
  p->SetHintedLocations({WordLocation("x", "ΑΒ", 0, 0), WordLocation("y", "ΒΑ", 1, 0)});
  EXPECT_EQ(&p->HintedLocations(), &p->HintedLocations());  // the live list, not a copy
  // A change made through the reference calls no setter, so it depends on a later write of the
  // record to reach the disk.
  p->LevelLettersFoundWithMega().push_back("Α");
  p->HintedLocations().erase(p->HintedLocations().begin());
  // The argument is the store's own list, so the setter must cope with being handed what it
  // already holds. This call is also the write that saves the letter added above.
  p->SetHintedLocations(p->HintedLocations());
  TempSave::Restart();
  p = &Shared::Persistency();
  ASSERT_EQ(p->HintedLocations().size(), 1u);
  EXPECT_EQ(p->HintedLocations()[0].Word(), "ΒΑ");
  EXPECT_EQ(p->LevelLettersFoundWithMega(), std::vector<std::string>{"Α"});
}

TEST_F(PersistencyTest, ABatchReachesTheDiskAsOneWriteWhenItsOutermostScopeEnds) {
  Persistency* p = &Shared::Persistency();
  p->WaitForWrites();
  // Waits for writes already handed over and then decodes the file, so a difference means that no
  // write was made and not that one was late.
  auto onDisk = [&] {
    p->WaitForWrites();
    GameData d(Shared::Configuration());
    std::string err;
    EXPECT_TRUE(savefile::Decode(save.ReadSave(), d, err)) << err;
    return d;
  };
  int coinsHeard = 0;
  eng::ScopedConnection c = p->OnCoinsUpdated.Add([&](int) { ++coinsHeard; });
  {
    // While a batch is open, changes take effect in memory at once but are not written. The write
    // is made when the scope ends.
    Persistency::Batch outer(*p);
    p->ChargeCoins(120);
    EXPECT_EQ(coinsHeard, 1) << "events are not held back";
    {
      Persistency::Batch inner(*p);
      p->SetHintPowerupUsed(true);
    }
    // Comes after the inner batch has ended and while the outer one is open, so it must still be
    // held back.
    p->SetBoardDump(TextGrid(1, std::vector<std::optional<std::string>>{std::string("Α")}));
    const GameData before = onDisk();
    // The file still has the record from before the batch, even though the inner scope is over.
    // Only the end of the outermost scope lets the write go.
    EXPECT_EQ(before._coins, 500);
    EXPECT_FALSE(before.hintPowerupUsed);
    EXPECT_FALSE(before._boardDump.has_value());
  }
  const GameData after = onDisk();
  // 500 less 120. The coins, the flag and the board appear together, so a crash between the
  // changes could not have left coins paid without the hint.
  EXPECT_EQ(after._coins, 380);
  EXPECT_TRUE(after.hintPowerupUsed);
  ASSERT_TRUE(after._boardDump.has_value());
  EXPECT_EQ((*after._boardDump)[0][0], "Α");

  // A batch with no change writes nothing.
  fs::remove(save.File());
  { Persistency::Batch idle(*p); }
  p->WaitForWrites();
  EXPECT_FALSE(fs::exists(save.File()));
}

TEST_F(PersistencyTest, FailedFlushIsLoggedReportedOnceAndRetried) {
  // A folder below the temporary one, so that the test can put a plain file in its place without
  // disturbing the rest.
  const fs::path data = save.Dir() / "data";
  fs::create_directory(data);
  Persistency::SetDataPath(data);
  Persistency* p = &Shared::Persistency();
  ASSERT_TRUE(p->LastFlushOk());
  // A file where the folder was: nothing can be written until it goes.
  fs::remove_all(data);
  std::ofstream(data) << "in the way";
  // Adding nothing still writes the record, which makes it a way to start a write without changing
  // the balance.
  p->AddCoins(0);
  EXPECT_FALSE(p->LastFlushOk());
  const std::string failed = "Cannot save " + (data / "dump_v19.dat").string() + ": ";
  EXPECT_TRUE(log.ContainsSubstring(failed));
  auto problem = p->TakeProblemToReport();
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->kind, SaveProblem::Kind::CannotWrite);
  EXPECT_EQ(problem->fault, savefile::Fault::NoFolder);
  // The folder's name now belongs to a plain file, and the system's own message for that must
  // reach the report.
  EXPECT_NE(problem->reason.find("Not a directory"), std::string::npos) << problem->reason;

  // Each change tries again; the same failure is neither logged nor reported again.
  for (int i = 0; i < 5; ++i) p->AddCoins(2);
  // Five more additions of 2 to the 500 in memory. Failed writes must not undo or block them.
  EXPECT_EQ(p->Coins(), 510);  // memory stays valid
  EXPECT_FALSE(p->LastFlushOk());
  EXPECT_FALSE(p->TakeProblemToReport());
  int lines = 0;
  // Counts the lines that begin with the failure text. Six attempts have failed, and only the
  // first may be logged.
  for (const auto& l : log.Lines()) lines += l.rfind(failed, 0) == 0;
  EXPECT_EQ(lines, 1);

  // Once it has gone, the next change makes the folder again and saves.
  fs::remove(data);
  p->AddCoins(1);
  EXPECT_TRUE(p->LastFlushOk());
  EXPECT_TRUE(log.ContainsSubstring("again after"));
  TempSave::Restart();
  // The path is given again before the store is next opened, so that it reads the same file as
  // before.
  Persistency::SetDataPath(data);
  // The 510 from the failed attempts and the last coin. A write saves the whole record, so the
  // first one to succeed brings all the missed changes with it.
  EXPECT_EQ(Shared::Persistency().Coins(), 511);
  for (auto& e : fs::directory_iterator(data)) EXPECT_EQ(e.path().filename(), "dump_v19.dat");  // no temporary left
}

// The data folder removed while the game runs: the next change makes it again, and every change
// after it is saved as before.
TEST_F(PersistencyTest, AFolderRemovedWhileRunningIsMadeAgainAtTheNextWrite) {
  // Neither of the two levels exists yet, so the store has to make the whole chain and not just
  // the last folder.
  const fs::path data = save.Dir() / "share" / "quorvane";
  Persistency::SetDataPath(data);
  Persistency* p = &Shared::Persistency();
  ASSERT_TRUE(p->LastFlushOk()) << "the first write makes the folder too";
  // Two rounds, so that making the folder again is shown to work more than once in the life of a
  // store.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    fs::remove_all(save.Dir() / "share");
    log.Clear();
    p->AddCoins(10);
    EXPECT_TRUE(p->LastFlushOk());
    EXPECT_TRUE(
        log.ContainsSubstring("The folder of " + (data / "dump_v19.dat").string() + " had gone; made it again"));
    p->AddCoins(1);
    EXPECT_TRUE(p->LastFlushOk());
    EXPECT_FALSE(p->TakeProblemToReport()) << "nothing for the player to hear of";
  }
  TempSave::Restart();
  Persistency::SetDataPath(data);
  // Two rounds of 10 and 1 on top of 500 make 522, so the changes made while the folder was
  // missing were saved too.
  EXPECT_EQ(Shared::Persistency().Coins(), 522);
}

// A failure that the next write mends before anyone asked is not worth telling the player.
TEST_F(PersistencyTest, MendedFailureIsNotReported) {
  const fs::path gone = save.Dir() / "later";
  Persistency::SetDataPath(gone);
  Persistency* p = &Shared::Persistency();
  p->WaitForWrites();
  // Accepts a folder that is already there, so the step holds whether or not the store has made it
  // by now.
  fs::create_directories(gone);
  p->AddCoins(1);
  p->WaitForWrites();
  EXPECT_FALSE(p->TakeProblemToReport());
}

// The main loop only hands over a snapshot; the newest one reaches the disk, and closing the
// store waits for it.
TEST_F(PersistencyTest, TheLastChangeReachesTheDiskByClose) {
  Persistency* p = &Shared::Persistency();
  for (int i = 0; i < 200; ++i) {
    // Each step forward clears the words of the level before, so after the last round the record
    // holds level 199 and its one word.
    p->SetCurrentLevel(i);
    p->AddWordForCurrentLevel("ΛΕΞΗ" + std::to_string(i));
  }
  Shared::ClosePersistency();
  GameData d(Shared::Configuration());
  std::string err;
  // Decoded from the file directly, so the answer cannot come from a store still in memory. Any
  // older snapshot would show a lower level.
  ASSERT_TRUE(savefile::Decode(save.ReadSave(), d, err)) << err;
  EXPECT_EQ(d._currentLevel, 199);
  EXPECT_EQ(d._levelWords, std::vector<std::string>{"ΛΕΞΗ199"});
  EXPECT_EQ(Shared::Persistency().CurrentLevel(), 199);
}

TEST_F(PersistencyTest, SecondInstanceIsAnError) {
  Shared::Persistency();
  try {
    // The constructor refuses while another store exists, since two of them would write the same
    // file from different records.
    Persistency second(Shared::Configuration());
    FAIL() << "a second store was built";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Use Persistency.Instance");
  }
  EXPECT_NE(&Shared::Persistency(), nullptr);
}

// Has no fixture, so it sets up its own temporary save and log capture before the configuration is
// first asked for.
TEST(ConfigurationTest, ValuesAndSingleton) {
  TempSave save;
  eng::LogCapture log;
  Configuration* c = &Shared::Configuration();
  EXPECT_EQ(&Shared::Configuration(), c);
  EXPECT_EQ(log.Count("Created Conficuration"), 1);
  EXPECT_EQ(c->InitialCoins(), 500);
  EXPECT_EQ(c->LevelClearedBonus(), 15);
  EXPECT_EQ(c->TimeBonusCoins(), 100);
  // The 360 minutes are the six hours that the bonus tests count with.
  EXPECT_EQ(c->BonusIntervalMins(), 360);
  EXPECT_EQ(c->XtraWordsBonus(), 100);
  EXPECT_EQ(c->XtraWordsForBonus(), 10);
  EXPECT_EQ(c->HintCost(), 120);
  EXPECT_EQ(c->MegaHintCost(), 240);
  try {
    Configuration second;
    FAIL() << "a second configuration was built";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Use Configuration.Instance");
  }
  // Still one line: the refused second configuration must throw before it logs that it was
  // created.
  EXPECT_EQ(log.Count("Created Conficuration"), 1);
}

// A child process flushes in a loop and is killed at whatever point it has reached;
// the save on disk must read back every time.
TEST_F(PersistencyTest, KilledDuringFlushesLeavesAReadableSave) {
  Shared::Persistency().SetCurrentLevel(3);  // the file exists before the first kill
  // Ends the parent's store before the first fork, so each child opens one of its own from the
  // file instead of inheriting one that is in use.
  TempSave::Restart();
  // A fixed seed gives the same numbers of flushes on every run. The exact point at which the kill
  // lands still varies.
  eng::Random rng(7);
  int lastSeen = -1;
  for (int round = 0; round < 300; ++round) {
    // The child sends one byte through the pipe after each pass of its loop, so the parent knows
    // that it is under way before it kills it.
    int pipeFd[2];
    ASSERT_EQ(pipe(pipeFd), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child must not return into the test framework. It stays in the loop until it is killed,
    // or leaves by _exit, which runs none of the parent's clean-up.
    if (pid == 0) {
      close(pipeFd[0]);
      Persistency* p = &Shared::Persistency();
      for (int i = 0;; ++i) {
        // The numbers begin at 0 in each round. Words already in the save are known and change
        // nothing, so the list grows only once a child gets further than those before it.
        p->AddWordForCurrentLevel("ΛΕΞΗ" + std::to_string(i));
        // The board goes from 3 to 7 rows and round again, so the record changes in size from one
        // write to the next.
        p->SetBoardDump(TextGrid(3 + i % 5, std::vector<std::optional<std::string>>(4, std::string("Α"))));
        char b = 1;
        if (write(pipeFd[1], &b, 1) != 1) _exit(0);
      }
    }
    // With its own copy of the write end closed, the parent's read ends if the child dies early.
    // Otherwise it would wait for ever.
    close(pipeFd[1]);
    // Let it get some flushes under way, then kill it without warning mid-stride.
    const int flushes = rng.Range(1, 4);
    char b;
    for (int i = 0; i < flushes; ++i)
      if (read(pipeFd[0], &b, 1) != 1) break;
    kill(pid, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so nothing can still be writing when the file is read,
    // and no dead process is left behind in each of the 300 rounds.
    waitpid(pid, &status, 0);
    // Left open, the read ends would add up over the rounds and could use up the process's file
    // descriptors.
    close(pipeFd[0]);

    std::string bytes = save.ReadSave();
    std::string err;
    GameData d(Shared::Configuration());
    // Decodes the bytes without opening a store, which could otherwise repair or replace a bad
    // file and hide the failure.
    ASSERT_TRUE(savefile::Decode(bytes, d, err)) << "round " << round << ": " << err;
    // The child does not touch the level, so any value but 3 would mean that the record was lost
    // and begun anew.
    ASSERT_EQ(d._currentLevel, 3);
    // Each run starts from what is on disk and only adds to it: the save never goes back.
    ASSERT_GE(static_cast<int>(d._levelWords.size()), lastSeen) << "round " << round;
    lastSeen = static_cast<int>(d._levelWords.size());
    if (round % 50 == 49) {
      // Start over now and then so the record stays small.
      Shared::Persistency().SetCurrentLevel(3);
      // Going forward to 4 is what empties the words and the board. Setting 3 on a record already
      // at 3 clears nothing, and going back to 3 restores the level that each round expects.
      Shared::Persistency().SetCurrentLevel(4);
      Shared::Persistency().SetCurrentLevel(3);
      TempSave::Restart();
      // The list has just been emptied, so the lower limit for the next round has to go back with
      // it.
      lastSeen = 0;
    }
  }
  EXPECT_GE(lastSeen, 0);
}

}  // namespace
