/*
 * Tests which level files LevelLoader asks for, how it reads them and which levels it holds
 * afterwards. Most tests write RC4-enciphered JSON into a temporary resources folder and run
 * frames of a Scene, because the loads complete there and not in the loader's constructor. Tests
 * that need a chosen completion order use ControlledLoads, a queue they empty by hand. The RC4 key
 * is shared static state, so it is set before files are written and put back afterwards. The
 * current level has to be set before a loader is built, since building one already requests files.
 * The final test reads the shipped files instead, with the key from the settings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "flow/Shared.h"
#include "level/LevelFile.h"
#include "level/LevelLoader.h"
#include "level/RC4.h"
#include "state/Persistency.h"
#include "tests/level/LevelFixtures.h"
#include "tests/support/TempSave.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kTestKey = "TestKeyOf25AsciiCharacter";

// Level number n of the fixtures carries the extra word "N<n>", so tests can tell levels apart.
std::string NumberedLevel(int number) {
  // The raw literal stops inside the third string, and the number and closing characters complete
  // it: 137 ends the array with "N137", the element Number() reads back.
  return fixtures::Level(fixtures::kWords, fixtures::kGrid, R"(["ΓΑΤΑ","ΑΤΑ","N)" + std::to_string(number) + "\"]");
}

// Files count from 1 and levels from 0, hence the - 100: element 37 of file 2 is 2 * 100 + 37 -
// 100 = 137. A count of 0 gives an empty but valid array.
std::string FileJson(int file, int count) {
  std::string json = "[";
  for (int i = 0; i < count; ++i) json += (i ? ",\n" : "") + NumberedLevel(file * 100 + i - 100);
  return json + "]";
}

// A level that is not held becomes the text "null", so a comparison fails with a readable message
// instead of following a null pointer. A held level must have at least one extra word, as back()
// needs one.
std::string Number(const LevelInfo* level) { return level ? level->ExtraWords().back() : "null"; }

// A resources folder of enciphered fixture files, the test key and a fresh save.
class LevelLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taken before SetKey replaces it, so that TearDown can put the former key back for tests
    // outside this fixture.
    savedKey_ = RC4::Key();
    RC4::SetKey(kTestKey);
    root_ = save_.Dir() / "resources";
    fs::create_directories(root_ / "Data");
  }
  void TearDown() override {
    if (savedKey_) RC4::SetKey(*savedKey_);
  }

  // Replaces a file that is already there, which lets a test call WriteAll and then spoil one
  // file. The temporary stream closes at the end of the statement, so the text is on disk before a
  // loader is built.
  void WriteFile(int file, const std::string& text) {
    std::ofstream(root_ / "Data" / std::to_string(file), std::ios::binary) << text;
  }
  // The newline after the cipher text means that reading has to cope with a trailing line break.
  void WriteLevels(int file, int count) { WriteFile(file, RC4::Encrypt(FileJson(file, count)) + "\n"); }
  // 29 files of 100 levels and a last one of 24 make 2924, the number MaxLevels() is expected to
  // report.
  void WriteAll() {
    for (int f = 1; f <= 30; ++f) WriteLevels(f, f == 30 ? 24 : 100);
  }

  // A second call destroys the earlier scene, so a reference from the first call must not be used
  // after it. Tests that loop build their loader inside the loop body, where it is gone before the
  // next call.
  eng::Scene& MakeScene() {
    eng::SceneConfig config;
    config.resources = root_;
    scene_ = std::make_unique<eng::Scene>(config);
    return *scene_;
  }

  testsupport::TempSave save_;
  std::optional<std::string> savedKey_;
  fs::path root_;
  // Owned by the fixture so that it outlives the loaders, which are locals of the test bodies.
  // Being the last member it is destroyed first, while save_ still exists.
  std::unique_ptr<eng::Scene> scene_;
};

// What the game hands the loader: the saved current level.
int SavedLevel() { return Shared::Persistency().CurrentLevel(); }

// The log capture must exist before the loader, whose constructor already logs the file names. The
// handler can be added after construction because nothing completes until a frame runs.
TEST_F(LevelLoaderTest, LoadsTheTwoFilesOfTheSavedLevelOnALaterFrame) {
  WriteAll();
  eng::Scene& scene = MakeScene();
  eng::LogCapture cap;
  LevelLoader loader(scene.GetResources(), SavedLevel);
  int loaded = 0;
  eng::ScopedConnection c = loader.OnFilesLoaded.Add([&] { ++loaded; });
  EXPECT_TRUE(cap.Contains("fileName:1"));
  EXPECT_TRUE(cap.Contains("fileName:2"));
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(loader.FilesLeft(), 2);
  EXPECT_EQ(loader.GetLevel(0), nullptr);

  // The second frame shows that the event is not raised again.
  scene.RunFrames(2);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(cap.Contains("OnFileReady: 1"));
  EXPECT_TRUE(cap.Contains("OnFileReady: 2"));
  EXPECT_EQ(loader.FilesLeft(), 0);
  EXPECT_FALSE(loader.HasDamagedFiles());
  EXPECT_EQ(Number(loader.GetLevel(0)), "N0");
  EXPECT_EQ(Number(loader.GetLevel(137)), "N137");
  EXPECT_EQ(Number(loader.GetLevel(199)), "N199");
  // 200 is a real level but belongs to file 3, which was not requested; -1 is no level at all.
  // Both give null.
  EXPECT_EQ(loader.GetLevel(200), nullptr);
  EXPECT_EQ(loader.GetLevel(-1), nullptr);
  EXPECT_EQ(loader.MaxLevels(), 2924);

  cap.Clear();
  EXPECT_EQ(loader.GetCurrentLevel(), loader.GetLevel(0));
  // The log counts levels from 1, so index 0 appears as Level 1.
  EXPECT_TRUE(cap.Contains("Words for Level 1: ΓΑΤΑ, ΑΤΑ, N0"));
}

TEST_F(LevelLoaderTest, TheLastFilesCoverTheEndAndTheFinishedGame) {
  WriteAll();
  WriteLevels(30, 25);  // one element too many: it would be level 2924, "every level done"
  // One past the last index, 2923: the value for a finished game. 2924 / 100 + 1 would ask for
  // files 30 and 31, but the expected pair stays at 29 and 30.
  Shared::Persistency().SetCurrentLevel(2924);
  eng::Scene& scene = MakeScene();
  eng::LogCapture cap;
  LevelLoader loader(scene.GetResources(), SavedLevel);
  scene.RunFrames(1);
  EXPECT_TRUE(cap.Contains("fileName:29"));
  EXPECT_TRUE(cap.Contains("fileName:30"));
  EXPECT_EQ(Number(loader.GetLevel(2800)), "N2800");
  EXPECT_EQ(Number(loader.GetLevel(2923)), "N2923");  // element 23 of file 30
  EXPECT_EQ(loader.GetLevel(2924), nullptr);
  EXPECT_TRUE(cap.Contains("Level file Data/30 holds 25 levels; only the first 24 are used"));
  cap.Clear();
  // With no level left to play the result is null, and this normal state is not logged.
  EXPECT_EQ(loader.GetCurrentLevel(), nullptr);
  EXPECT_TRUE(cap.Lines().empty());
}

// File choice and completion order, with loads the test completes itself.
class ControlledLoads {
 public:
  // The lambdas keep this object's address and the caller's pointer, so both must outlive the
  // loader; tests declare the loader last. The level is read through the pointer at each call, so
  // changing the variable moves the player.
  LevelLoader::Sources Sources(int* currentLevel) {
    return {[this](const std::string& path, std::function<void(const eng::LoadResult&)> done,
                   std::weak_ptr<const void> owner) { pending.push_back({path, std::move(done), std::move(owner)}); },
            [currentLevel] { return *currentLevel; }};
  }
  // Completes the pending load of this path with the enciphered fixture of that file.
  void Complete(const std::string& path, int count = 100) {
    for (auto it = pending.begin(); it != pending.end(); ++it) {
      if (it->path != path) continue;
      // The request is moved out and erased before its callback runs, because a callback that asks
      // for another file would grow the vector and invalidate the iterator. The search takes the
      // oldest request when a path is queued twice.
      auto req = std::move(*it);
      pending.erase(it);
      eng::LoadResult r;
      r.ok = true;
      // Skips the five characters of "Data/", so "Data/30" gives file 30.
      r.data = RC4::Encrypt(FileJson(std::stoi(path.substr(5)), count));
      // A load whose owner has gone is dropped without a call, since its callback may point into a
      // destroyed loader.
      if (!req.owner.expired()) req.done(r);
      return;
    }
    ADD_FAILURE() << "no pending load of " << path;
  }
  // Keeps the order of the requests, so comparing with a list also checks which file was asked for
  // first.
  std::vector<std::string> Paths() const {
    std::vector<std::string> out;
    for (auto& p : pending) out.push_back(p.path);
    return out;
  }

  struct Request {
    std::string path;
    std::function<void(const eng::LoadResult&)> done;
    std::weak_ptr<const void> owner;
  };
  std::vector<Request> pending;
};

// The first file is current / 100 + 1 and the second the one after it: 99 gives files 1 and 2, 100
// gives 2 and 3. From 2900 on that would run past file 30, so the pair stays at 29 and 30.
TEST_F(LevelLoaderTest, ChoosesTheFilesOfTheCurrentHundredAndTheNext) {
  const std::pair<int, std::vector<std::string>> cases[] = {
      {0, {"Data/1", "Data/2"}},     {99, {"Data/1", "Data/2"}},    {100, {"Data/2", "Data/3"}},
      {150, {"Data/2", "Data/3"}},   {2799, {"Data/28", "Data/29"}}, {2800, {"Data/29", "Data/30"}},
      {2850, {"Data/29", "Data/30"}}, {2923, {"Data/29", "Data/30"}}, {2924, {"Data/29", "Data/30"}},
  };
  for (const auto& [current, files] : cases) {
    int level = current;
    ControlledLoads loads;
    LevelLoader loader(loads.Sources(&level));
    EXPECT_EQ(loads.Paths(), files) << "current level " << current;
  }
  // Through the saved state: level 150 holds levels 100 to 299.
  Shared::Persistency().SetCurrentLevel(150);
  WriteAll();
  eng::Scene& scene = MakeScene();
  LevelLoader loader(scene.GetResources(), SavedLevel);
  scene.RunFrames(1);
  EXPECT_EQ(loader.GetLevel(99), nullptr);
  EXPECT_EQ(Number(loader.GetLevel(100)), "N100");
  EXPECT_EQ(Number(loader.GetLevel(299)), "N299");
  EXPECT_EQ(loader.GetLevel(300), nullptr);
  EXPECT_EQ(Number(loader.GetCurrentLevel()), "N150");
}

// Files may arrive in either order, so the event has to depend on how many are left and not on
// which file came last.
TEST_F(LevelLoaderTest, FilesLoadedIsRaisedOnceAfterTheLastFileInAnyOrder) {
  for (bool secondFirst : {false, true}) {
    int level = 0;
    ControlledLoads loads;
    LevelLoader loader(loads.Sources(&level));
    int loaded = 0;
    eng::ScopedConnection c = loader.OnFilesLoaded.Add([&] { ++loaded; });
    loads.Complete(secondFirst ? "Data/2" : "Data/1");
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(loader.FilesLeft(), 1);
    loads.Complete(secondFirst ? "Data/1" : "Data/2");
    EXPECT_EQ(loaded, 1);
    EXPECT_NE(loader.GetLevel(0), nullptr);
    EXPECT_NE(loader.GetLevel(199), nullptr);
  }
}

// Level 250 asks for files 3 and 4, and file 4 is still pending when level 0 asks for 1 and 2. The
// count restarts at 2, and the late file 4 must not lower it, or the event would come while file 2
// is still missing.
TEST_F(LevelLoaderTest, ALaterLoadFilesWaitsForItsOwnFiles) {
  int level = 250;
  ControlledLoads loads;
  LevelLoader loader(loads.Sources(&level));
  int loaded = 0;
  eng::ScopedConnection c = loader.OnFilesLoaded.Add([&] { ++loaded; });
  loads.Complete("Data/3");
  // The player went back to the first level before the files were in.
  level = 0;
  loader.LoadFiles();
  EXPECT_EQ(loader.FilesLeft(), 2);
  loads.Complete("Data/4");  // of the earlier call: its levels are kept but it does not count
  EXPECT_EQ(loaded, 0);
  EXPECT_NE(loader.GetLevel(399), nullptr);
  loads.Complete("Data/1");
  EXPECT_EQ(loaded, 0);
  loads.Complete("Data/2");
  EXPECT_EQ(loaded, 1);
  EXPECT_NE(loader.GetCurrentLevel(), nullptr);
}

// File 2 is loaded twice here, first as the second file of level 0 and then as the first file of
// level 100. The second load must leave the existing LevelInfo objects alone, since the game may
// hold pointers to them and they carry the hints given so far.
TEST_F(LevelLoaderTest, LevelsAlreadyHeldAreKeptWithTheirRevealState) {
  int level = 0;
  ControlledLoads loads;
  LevelLoader loader(loads.Sources(&level));
  loads.Complete("Data/1");
  loads.Complete("Data/2");
  LevelInfo* first = loader.GetLevel(105);
  ASSERT_NE(first, nullptr);
  // This check also changes the level: it takes one hint in the first word of level 105, the state
  // that has to survive the reload.
  ASSERT_TRUE(first->WordsLocation()[0].HintNext().has_value());
  level = 100;
  loader.LoadFiles();
  loads.Complete("Data/2");
  loads.Complete("Data/3");
  EXPECT_EQ(loader.GetLevel(105), first);
  // Level 150 is from the same file but untouched, so it still offers 4 hints where level 105
  // offers 3.
  EXPECT_EQ(loader.GetLevel(150)->WordsLocation()[0].TempHintNext().size(), 4u);
  EXPECT_EQ(first->WordsLocation()[0].TempHintNext().size(), 3u);
  EXPECT_NE(loader.GetLevel(299), nullptr);
  // File 1 is behind the new files: its levels are gone but the one before the current level.
  EXPECT_EQ(loader.GetLevel(5), nullptr);
  EXPECT_NE(loader.GetLevel(99), nullptr);
}

// Played forwards through every level as the game does (the next files once the level is not held),
// the loader holds only the current hundred and the next, plus the level just cleared.
TEST_F(LevelLoaderTest, PlayingOnDropsTheLevelsOfFilesLeftBehind) {
  int level = 0;
  ControlledLoads loads;
  LevelLoader loader(loads.Sources(&level));
  loads.Complete("Data/1");
  loads.Complete("Data/2");
  // The loop variable is the very int the loader reads as its current level. New files are due at
  // 200, 400 and so on: at 200 the loader takes files 3 and 4, then holds 199 to 399 and needs
  // nothing more until 400.
  for (level = 1; level < LevelLoader::MAX_LEVELS; ++level) {
    if (loader.GetLevel(level)) continue;
    loader.LoadFiles();
    // A copy, because Complete erases from the pending list while the loop below walks the paths.
    const std::vector<std::string> paths = loads.Paths();
    ASSERT_EQ(paths.size(), 2u) << level;
    // Until the new files are in, the old ones are all still there.
    EXPECT_NE(loader.GetLevel(level - 1), nullptr) << level;
    for (const std::string& p : paths) loads.Complete(p, p == "Data/30" ? 24 : 100);
    ASSERT_NE(loader.GetLevel(level), nullptr) << level;
    const int first = std::min(level / 100, LevelLoader::LAST_FIRST_FILE) * 100;
    // Looks at the whole range of numbers, so a level kept too long is noticed as well as one
    // dropped too early.
    for (int n = 0; n < LevelLoader::MAX_LEVELS; ++n) {
      const bool wanted = (n >= first && n < first + 200) || n == level - 1;
      ASSERT_EQ(loader.GetLevel(n) != nullptr, wanted) << "level " << n << " at " << level;
    }
  }
  // Back to an early level: its files come again and the late ones go.
  level = 19;
  loader.LoadFiles();
  loads.Complete("Data/1");
  // Old levels go when the last file of the request is in and not before, so after one of the two
  // files level 2923 is still held.
  EXPECT_NE(loader.GetLevel(2923), nullptr);
  loads.Complete("Data/2");
  EXPECT_EQ(Number(loader.GetLevel(19)), "N19");
  EXPECT_NE(loader.GetLevel(199), nullptr);
  EXPECT_EQ(loader.GetLevel(2923), nullptr);
  EXPECT_EQ(loader.GetLevel(200), nullptr);
}

TEST_F(LevelLoaderTest, ALoaderGoneBeforeItsFilesArriveIsNotCalled) {
  WriteAll();
  eng::Scene& scene = MakeScene();
  eng::LogCapture cap;
  {
    // Destroyed at the end of this block while its two loads are still waiting for a frame.
    LevelLoader loader(scene.GetResources(), SavedLevel);
  }
  scene.RunFrames(2);
  EXPECT_FALSE(cap.ContainsSubstring("OnFileReady"));
}

// File 1 is whole in each case and only file 2 is spoiled. The event must still come once, or a
// game waiting for it would hang, and the levels of file 1 must stay usable.
TEST_F(LevelLoaderTest, DamagedFilesAreLoggedAndStillCountAsProcessed) {
  const std::string good = FileJson(2, 100);
  const std::string otherKey = [&] {
    // Enciphers the same text under another key and sets the test key again, which the later cases
    // and the loader need. RC4 cannot tell a wrong key by itself; it shows in the deciphered bytes
    // not being UTF-8.
    RC4::SetKey("AnotherKeyOf25AsciiChars!");
    std::string t = RC4::Encrypt(good);
    RC4::SetKey(kTestKey);
    return t;
  }();
  struct Case {
    const char* what;
    std::optional<std::string> file2;  // empty: the file is missing
    std::string log;
  } cases[] = {
      {"missing", std::nullopt, "Level file Data/2 could not be loaded: no such resource"},
      {"not Base64", std::string("this is {not} Base64"), "Level file Data/2 is damaged: not valid Base64"},
      {"wrong key", otherKey, "Level file Data/2 is damaged: does not decipher to UTF-8"},
      {"not an array", RC4::Encrypt(R"({"all_words": []})"), "Level file Data/2 is damaged: does not parse as a JSON array"},
      {"cut short", RC4::Encrypt(good.substr(0, good.size() / 2)),
       "Level file Data/2 is damaged: does not parse as a JSON array"},
      {"empty", std::string(""), "Level file Data/2 is damaged: does not parse as a JSON array"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the folder so that the missing-file case really has no file 2, whatever ran before
    // it.
    fs::remove_all(root_ / "Data");
    fs::create_directories(root_ / "Data");
    WriteLevels(1, 100);
    if (c.file2) WriteFile(2, *c.file2);
    eng::Scene& scene = MakeScene();
    eng::LogCapture cap;
    LevelLoader loader(scene.GetResources(), SavedLevel);
    int loaded = 0;
    eng::ScopedConnection conn = loader.OnFilesLoaded.Add([&] { ++loaded; });
    scene.RunFrames(3);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(cap.ContainsSubstring(c.log)) << "log has no: " << c.log;
    EXPECT_TRUE(loader.HasDamagedFiles());
    EXPECT_EQ(loader.DamagedFiles(), std::vector<std::string>{"Data/2"});
    EXPECT_NE(loader.GetLevel(99), nullptr);
    EXPECT_EQ(loader.GetLevel(100), nullptr);
  }
}

// The log names both the element in the file and the level number: 23 levels in file 30 leave out
// element 23, which is level 2900 + 23 = 2923.
TEST_F(LevelLoaderTest, AFileThatParsesButIsShortIsDamaged) {
  struct Case {
    int current, file, count;
    const char* log;  // empty: the file is whole
  } cases[] = {
      {0, 1, 0, "Level file Data/1 holds 0 of its 100 levels: elements 0 to 99 (levels 0 to 99) are missing"},
      {0, 1, 1, "Level file Data/1 holds 1 of its 100 levels: elements 1 to 99 (levels 1 to 99) are missing"},
      {0, 2, 99, "Level file Data/2 holds 99 of its 100 levels: element 99 (level 199) is missing"},
      {2850, 30, 23, "Level file Data/30 holds 23 of its 24 levels: element 23 (level 2923) is missing"},
      {2850, 30, 24, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    Shared::Persistency().SetCurrentLevel(c.current);
    WriteAll();
    // Overwrites one of the whole files WriteAll has just written.
    WriteLevels(c.file, c.count);
    eng::Scene& scene = MakeScene();
    eng::LogCapture cap;
    LevelLoader loader(scene.GetResources(), SavedLevel);
    int loaded = 0;
    eng::ScopedConnection conn = loader.OnFilesLoaded.Add([&] { ++loaded; });
    scene.RunFrames(1);
    EXPECT_EQ(loaded, 1);
    const int first = (c.file - 1) * 100;
    if (*c.log) {
      EXPECT_TRUE(cap.Contains(c.log));
      std::string file = "Data/";
      file += std::to_string(c.file);
      EXPECT_EQ(loader.DamagedFiles(), std::vector<std::string>{file});
      // The levels it holds stay playable.
      if (c.count > 0) {
        std::string number = "N";
        number += std::to_string(first);
        EXPECT_EQ(Number(loader.GetLevel(first)), number);
      }
      EXPECT_EQ(loader.GetLevel(first + c.count), nullptr);
    } else {
      EXPECT_FALSE(loader.HasDamagedFiles());
      EXPECT_NE(loader.GetLevel(first + c.count - 1), nullptr);
    }
  }
}

TEST_F(LevelLoaderTest, ABadLevelObjectIsNotHeldAndTheRestOfItsFileIs) {
  std::string json = "[";
  for (int i = 0; i < 100; ++i) {
    std::string level = NumberedLevel(i);
    // A word of 4 letters that starts at column 1 needs columns 1 to 4, and the expected message
    // puts column 4 outside the grid.
    if (i == 42) level = fixtures::Level(R"([{"dir":"x","word":"ΓΑΤΑ","start":{"x":1,"y":0}}])");
    json += (i ? "," : "") + level;
  }
  WriteFile(1, RC4::Encrypt(json + "]"));
  WriteLevels(2, 100);
  eng::Scene& scene = MakeScene();
  eng::LogCapture cap;
  LevelLoader loader(scene.GetResources(), SavedLevel);
  int loaded = 0;
  eng::ScopedConnection conn = loader.OnFilesLoaded.Add([&] { ++loaded; });
  scene.RunFrames(1);
  EXPECT_EQ(loaded, 1);
  // The rejected element leaves a gap. Its neighbours keep their numbers, as moving them up would
  // give players the wrong level, yet the file still counts as damaged.
  EXPECT_EQ(loader.GetLevel(42), nullptr);
  EXPECT_EQ(Number(loader.GetLevel(41)), "N41");
  EXPECT_EQ(Number(loader.GetLevel(43)), "N43");
  EXPECT_TRUE(cap.Contains(
      "Level file Data/1, element 42 (level 42) is rejected: word 0 (ΓΑΤΑ) leaves the grid at row 0, column 4"));
  EXPECT_EQ(loader.DamagedFiles(), std::vector<std::string>{"Data/1"});
}

// Does not use the fixture, which would set the test key and point at a temporary folder.
TEST(ShippedLevelsTest, EveryShippedLevelIsReadAndSound) {
  eng::log::SetConsole(false);
  ASSERT_TRUE(RC4::LoadKeyFromSettings());
  eng::Resources resources;
  int held = 0;
  for (int file = 1; file <= 30; ++file) {
    const eng::LoadResult r = resources.Load("Data/" + std::to_string(file));
    ASSERT_TRUE(r.ok) << file << ": " << r.error;
    const LevelFileContent content = ReadLevelFile(r.data);
    ASSERT_TRUE(content.ok) << file << ": " << content.error;
    for (const auto& [index, why] : content.rejected) ADD_FAILURE() << "file " << file << " element " << index << ": " << why;
    EXPECT_EQ(content.levels.size(), file == 30 ? 24u : 100u) << file;
    // A rejected element still has its place in levels, so it is taken off here: 100 entries with
    // one rejected count as 99.
    held += static_cast<int>(content.levels.size() - content.rejected.size());
  }
  EXPECT_EQ(held, LevelLoader::MAX_LEVELS);
}

}  // namespace
