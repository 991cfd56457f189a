// The meanings service: nothing read before someone asks, the file taken up off the main loop on a
// later frame, and a missing or damaged file logged once with the feature hidden.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "services/WordMeanings.h"
#include "tests/support/TempSave.h"

namespace {

namespace fs = std::filesystem;

// Every test works in a folder of its own, which serves as the scene's resource root, and writes
// the meanings file there before it builds the scene.
class WordMeaningsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::log::SetConsole(false);
    // The test's name and the process id keep the folders apart when several test processes run at
    // the same moment.
    dir = testsupport::TestTmpRoot() /
          ("WordMeanings." + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "." +
           std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Meanings");
  }
  void TearDown() override { fs::remove_all(dir); }
  // Binary mode keeps the bytes exactly as given, which the damaged case needs. The temporary
  // stream closes at the end of the statement, so the text is in the file before Load can look for
  // it.
  void Write(const std::string& text) { std::ofstream(dir / "Meanings" / "en.txt", std::ios::binary) << text; }
  // The fixture owns the scene. A second call replaces the first scene, so references taken from
  // the earlier one, its services included, must not be used after it.
  eng::Scene& MakeScene() {
    eng::SceneConfig config;
    config.resources = dir;
    scene = std::make_unique<eng::Scene>(config);
    return *scene;
  }
  fs::path dir;
  std::unique_ptr<eng::Scene> scene;
};

TEST_F(WordMeaningsTest, LoadsOnlyWhenAskedAndAnswersOnALaterFrame) {
  // The second number of the header is the count of lines that follow, here 2. Fields are split by
  // tabs: the written form, the accented form, a field that may be empty, then the glosses.
  Write("#QVMEANINGS 1 2\nΘΑΛΑΣΣΑ\tθάλασσα\t\tsea\nΠΟΤΕ\tποτέ\t\tnever\tever\n");
  eng::Scene& s = MakeScene();
  WordMeanings& meanings = s.Service<WordMeanings>();
  int loaded = 0;
  eng::ScopedConnection c = meanings.OnLoaded.Add([&] { ++loaded; });
  s.RunFrames(3);
  EXPECT_EQ(meanings.GetState(), WordMeanings::State::Idle) << "nothing is read before someone asks";

  eng::LogCapture cap;
  meanings.Load();
  EXPECT_EQ(meanings.GetState(), WordMeanings::State::Loading);
  // Load only starts the work, so a lookup made before the next frame still finds nothing and the
  // handler has not run.
  EXPECT_EQ(meanings.Find("ΘΑΛΑΣΣΑ"), nullptr);
  EXPECT_EQ(loaded, 0);
  s.RunFrames(1);
  EXPECT_TRUE(meanings.Ready());
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(cap.Contains("Meanings loaded: 2 words"));
  ASSERT_TRUE(meanings.Find("ΘΑΛΑΣΣΑ"));
  EXPECT_EQ(meanings.Find("ΘΑΛΑΣΣΑ")->front().accented, "θάλασσα");
  EXPECT_EQ(meanings.FirstGloss("ΠΟΤΕ"), "never");
  // A word the file does not hold gives an empty gloss, not an error.
  EXPECT_EQ(meanings.FirstGloss("ΚΑΙ"), "");

  meanings.Load();  // once only
  s.RunFrames(2);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(meanings.Ready());
}

TEST_F(WordMeaningsTest, MissingOrDamagedFileIsLoggedAndHidesTheFeature) {
  struct Case {
    const char* text;  // null: no file at all
    const char* line;
  } cases[] = {
      {nullptr, "Meanings file Meanings/en could not be loaded: no such resource; word meanings are not shown"},
      {"#QVMEANINGS 1 2\nΘΑΛΑΣΣΑ\tθάλασσα\t\tsea\n",
       "Meanings file Meanings/en is damaged: holds 1 of its 2 lines; word meanings are not shown"},
      {"\x1f\x8b garbage", "Meanings file Meanings/en is damaged: no meanings header; word meanings are not shown"},
  };
  for (const Case& c : cases) {
    // Removing a file that is not there is no error, so the first round passes here too. The null
    // case depends on the file being absent.
    fs::remove(dir / "Meanings" / "en.txt");
    if (c.text) Write(c.text);
    eng::Scene& s = MakeScene();
    WordMeanings& meanings = s.Service<WordMeanings>();
    int loaded = 0;
    eng::ScopedConnection conn = meanings.OnLoaded.Add([&] { ++loaded; });
    eng::LogCapture cap;
    meanings.Load();
    s.RunFrames(2);
    EXPECT_EQ(meanings.GetState(), WordMeanings::State::Unavailable) << c.line;
    EXPECT_FALSE(meanings.Available());
    EXPECT_EQ(meanings.Find("ΘΑΛΑΣΣΑ"), nullptr);
    // OnLoaded is raised on failure as well as on success, so a listener must look at the state
    // before it uses the service.
    EXPECT_EQ(loaded, 1) << "the screens hear that it is over";
    EXPECT_EQ(cap.Count(c.line), 1) << c.line;
  }
}

// A short gloss says whose sense it is: one form gives its gloss alone, two stress forms give each
// form with its own first gloss, and a second reading of the same written form adds nothing.
TEST_F(WordMeaningsTest, ShortGlossNamesTheFormOfEachSense) {
  Write(
      "#QVMEANINGS 1 7\n"
      "ΚΑΙ\tκαι\t\n"
      "ΟΡΗ\tόρη\tόρος\tmountains\n"
      "ΟΡΗ\tόρη\tορός\tserum\n"
      "ΠΟΤΕ\tποτέ\t\tnever\tever\n"
      "ΠΟΥ\tπου\t\tthat\twhich\n"
      "ΠΟΥ\tπού\t\twhere\n"
      "ΣΚΙ\tσκι\t\tskiing\n");
  eng::Scene& s = MakeScene();
  WordMeanings& meanings = s.Service<WordMeanings>();
  meanings.Load();
  s.RunFrames(1);
  ASSERT_TRUE(meanings.Ready());
  // ΠΟΥ has two accented forms, so both are named with their first gloss. ΟΡΗ has two lines with
  // the one form όρη, so only "mountains" is given. ΚΑΙ is listed without a gloss and ΑΒΓΟ is not
  // listed; both give empty text.
  struct Case {
    const char* word;
    const char* gloss;
  } cases[] = {
      {"ΠΟΥ", "που that \u00B7 πού where"}, {"ΟΡΗ", "mountains"}, {"ΠΟΤΕ", "never"}, {"ΚΑΙ", ""}, {"ΑΒΓΟ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(meanings.ShortGloss(c.word), c.gloss) << c.word;
  EXPECT_EQ(meanings.FirstGloss("ΠΟΥ"), "that") << "the first line's gloss is still there for those that name it";
}

}  // namespace
