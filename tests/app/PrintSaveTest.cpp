// quorvane --print-save: the save as JSON, keys in file order, dates in ISO 8601; read-only.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "flow/Shared.h"
#include "state/Persistency.h"
#include "support/BsonDoc.h"
#include "support/TempSave.h"
#include "support/RunQuorvane.h"

namespace {

using RunResult = testsupport::ExeRun;

// Runs the built program as a separate process on the folder. It sees only what has reached the
// disk there, nothing this process still holds in memory. The quotes keep a path with spaces one
// argument.
RunResult PrintSave(const std::filesystem::path& dir) {
  return testsupport::RunQuorvane("--print-save --data-dir '" + dir.string() + "'");
}

TEST(PrintSaveTest, PrintsTheSaveAsJsonInFileOrder) {
  testsupport::TempSave save;
  // Pins the clock at 2026-01-01T10:00:00Z, so the next bonus falls six hours later and the date
  // expected below can be a literal.
  Persistency::SetClock([] { return SaveClock::time_point(std::chrono::milliseconds(1767261600000)); });
  Persistency* p = &Shared::Persistency();
  p->CollectBonus();  // next bonus 2026-01-01T16:00:00Z
  // The quotation marks inside the word are there for the JSON escaping checked below.
  p->AddWordForCurrentLevel("ΛΕΞΗ \"α\"");
  // One cell with a letter and one without: the empty one has to come out as null, not as an empty
  // string.
  p->SetBoardDump(TextGrid{{std::string("Λ"), std::nullopt}});
  p->SetPendingWordLocation(WordLocation("x", "ΛΕ", 0, 0));
  Shared::FinishWrites();  // the writer thread may not have put the file down yet

  RunResult r = PrintSave(save.Dir());
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> keys = {
      "_inited", "_locale", "_currentLevel", "_coins", "_nextBonusCollection", "_levelWords", "_extraWords",
      "_boardDump", "_pendingWordLocation", "_hintedLocations", "soundsEnabled", "musicEnabled",
      "notificationsEnabled", "adsRelativeEnabled", "pushNotificationsToken", "euPolicyPopupShown",
      "megaPowerupUsed", "hintPowerupUsed", "levelLettersFoundWithMega", "powerupTooltipsShown",
      "largerLetters", "highContrast", "reduceMotion"};
  // Each search starts at the beginning of the output, so a key out of place fails on its order
  // and not as a missing one. Zero works as the start because the opening brace holds position 0
  // and the first key must come after it.
  size_t last = 0;
  for (const auto& k : keys) {
    size_t at = r.out.find("\"" + k + "\": ");
    ASSERT_NE(at, std::string::npos) << k << "\n" << r.out;
    EXPECT_GT(at, last) << k;
    last = at;
  }
  EXPECT_NE(r.out.find("\"_nextBonusCollection\": \"2026-01-01T16:00:00.000Z\""), std::string::npos) << r.out;
  // The 500 coins of a fresh save plus the 100 of the bonus collected above.
  EXPECT_NE(r.out.find("\"_coins\": 600"), std::string::npos);
  EXPECT_NE(r.out.find("\"_levelWords\": [\"ΛΕΞΗ \\\"α\\\"\"]"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[\"Λ\", null]"), std::string::npos) << r.out;
  // A token that was never set is still printed, as null, so the list of keys stays the same for
  // every save.
  EXPECT_NE(r.out.find("\"pushNotificationsToken\": null"), std::string::npos);
  EXPECT_NE(r.out.find("\"Direction\": \"x\""), std::string::npos);
  EXPECT_EQ(r.out.front(), '{');
}

TEST(PrintSaveTest, DamagedOrMissingSaveIsAnErrorAndLeftAlone) {
  testsupport::TempSave save;
  RunResult missing = PrintSave(save.Dir());
  EXPECT_EQ(missing.status, 1);
  EXPECT_FALSE(std::filesystem::exists(save.File()));
  // Its reason once, naming the file once.
  const std::string file = save.File().string();
  EXPECT_NE(missing.out.find("no save to print: "), std::string::npos) << missing.out;
  EXPECT_NE(missing.out.find(file), std::string::npos) << missing.out;
  // Searches again from one past the first hit; finding nothing proves that the path stands in the
  // message once.
  EXPECT_EQ(missing.out.find(file, missing.out.find(file) + 1), std::string::npos) << missing.out;

  // The length is given because the bytes include zeros: built from the literal alone, the string
  // would end after its first byte.
  save.WriteSave(std::string("\x05\x00\x00", 3));
  RunResult damaged = PrintSave(save.Dir());
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.out.find("cannot read"), std::string::npos) << damaged.out;
  EXPECT_EQ(save.ReadSave(), std::string("\x05\x00\x00", 3));
  // The damaged save must be the folder's one regular file, so a backup or a repaired copy written
  // beside it would fail here.
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(save.Dir())) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1);
}

// It reads through the game's own reader: what the game can load, it prints; what would crash or
// hang the game is reported, and the file stays as it is.
TEST(PrintSaveTest, OddSavesArePrintedOrReportedNeverMoved) {
  using testsupport::Doc;
  // Each case builds its save in a fresh folder through make, then names the exit status and a
  // piece of the output it expects.
  struct Case {
    const char* name;
    std::function<void(const testsupport::TempSave&)> make;
    int status;
    std::string expect;  // in the output
  };
  // The first two can be loaded and exit with 0; in the second, the byte that is not UTF-8 comes
  // out as U+FFFD, the bytes EF BF BD. The other three exit with 1 and a reason.
  const std::vector<Case> cases = {
      {"coins as int64", [](const auto& s) { s.WriteSave(Doc().Int("_currentLevel", 42).Int64("_coins", 777).Bytes()); },
       0, "\"_coins\": 777"},
      {"text not UTF-8", [](const auto& s) { s.WriteSave(Doc().Str("_locale", "el\xff").Int("_coins", 3).Bytes()); },
       0, "\"_locale\": \"el\xEF\xBF\xBD\""},
      {"10,000 levels deep", [](const auto& s) { s.WriteSave(testsupport::Nested(10000, "deep")); },
       1, "nested more than"},
      {"a folder", [](const auto& s) { std::filesystem::create_directory(s.File()); }, 1, "is a folder"},
      {"a named pipe", [](const auto& s) { ASSERT_EQ(mkfifo(s.File().c_str(), 0644), 0); }, 1, "is a named pipe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempSave save;
    c.make(save);
    const auto type = std::filesystem::symlink_status(save.File()).type();
    // Only a regular file is asked for its size, since file_size throws for a folder or a pipe;
    // the others are compared by type alone.
    const auto size = type == std::filesystem::file_type::regular ? std::filesystem::file_size(save.File()) : 0;
    // Nothing writes to the named pipe, so a program that simply opened it for reading would wait
    // here for ever.
    RunResult r = PrintSave(save.Dir());
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_NE(r.out.find(c.expect), std::string::npos) << r.out;
    EXPECT_EQ(std::filesystem::symlink_status(save.File()).type(), type);
    if (type == std::filesystem::file_type::regular) {
      EXPECT_EQ(std::filesystem::file_size(save.File()), size);
    }
    int entries = 0;
    // Counts whatever is not the save itself, because here the save may be a folder or a pipe,
    // which a count of regular files would miss.
    for (auto& e : std::filesystem::directory_iterator(save.Dir())) entries += e.path() != save.File();
    EXPECT_EQ(entries, 0);
  }
}

}  // namespace
