// The desktop consent service: its banner drawn by the game, the answer kept in the data folder so a
// later start does not ask again, a damaged record asked again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Templates.h"
#include "engine/UI.h"
#include "platform/ConsentBanner.h"
#include "support/CountingClick.h"
#include "support/TempSave.h"

namespace {

namespace fs = std::filesystem;
using platform::DesktopConsentService;

// A file that cannot be opened gives an empty string, so callers see it as a record without text.
std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class ConsentBannerTest : public ::testing::Test {
 protected:
  // Runs once the members exist, so click can be handed over although it is declared after scene.
  ConsentBannerTest() { scene.Provide<platform::ClickSound>(click); }
  // Ready's flag, or -1 when it did not come.
  int Start(DesktopConsentService& service) {
    // The flag is read straight after Initialize, so only an answer given during that call is
    // seen. 1 means that the player has to be asked, 0 that an answer is on record.
    int collect = -1;
    service.Initialize([&](bool c) { collect = c; }, [](const std::string& e) { ADD_FAILURE() << e; });
    return collect;
  }
  // Taps the middle of the element found under path. Press and release each get a frame of their
  // own, so the input system sees both. A path that is not found ends this helper with a failure
  // but not the calling test.
  void Tap(eng::Object& banner, const char* path) {
    eng::Transform* t = banner.GetTransform().Find(path);
    ASSERT_NE(t, nullptr) << path;
    auto* rt = t->GetObject().GetComponent<eng::RectTransform>();
    const eng::Vec2 at = rt->LocalToScreen(rt->GetRect().Center());
    scene.GetInput().PressPointer(at);
    scene.Frame();
    scene.GetInput().ReleasePointer(at);
    scene.Frame();
  }
  std::string Answer(DesktopConsentService& service, const char* button) {
    std::string response = "<none>";
    service.ShowFirstLayer(
        {}, [&](const std::string& r) { response = r; }, [](const std::string& e) { ADD_FAILURE() << e; });
    eng::Object* banner = service.Banner();
    EXPECT_NE(banner, nullptr);
    if (!banner) return response;
    // Watches the object: the plain pointer must not be followed once the banner has removed
    // itself, while the reference then turns false.
    eng::Ref<eng::Object> ref(banner);
    scene.RunFrames(3);
    const int clicks = click.clicks;
    Tap(*banner, button);
    EXPECT_FALSE(ref) << "the banner removes itself once answered";
    EXPECT_EQ(click.clicks, clicks + 1) << "the answer clicks like any other button";
    return response;
  }

  testsupport::TempSave save;
  eng::Scene scene;
  testsupport::CountingClick click;
  fs::path File() const { return save.Dir() / DesktopConsentService::CONSENT_FILE; }
};

TEST_F(ConsentBannerTest, AskedOnceAndTheAnswerKeptForLaterStarts) {
  {
    // Lives in its own block, so the later service can know the answer only from the file.
    DesktopConsentService first(scene, save.Dir());
    EXPECT_EQ(Start(first), 1) << "nothing on record: ask";
    // Starts with a text the service does not send, to tell an empty answer from a callback that
    // never ran.
    std::string tcf = "<none>";
    first.GetTCFData([&](const std::string& t) { tcf = t; });
    EXPECT_EQ(tcf, "") << "nothing to tell before an answer";
    EXPECT_EQ(Answer(first, platform::ConsentBanner::AGREE_PATH), DesktopConsentService::PERSONALISED);
  }
  const std::string text = Slurp(File());
  const auto record = DesktopConsentService::Parse(text);
  // The lines below read through the optional, so the test stops here if the record did not parse.
  ASSERT_TRUE(record) << text;
  EXPECT_EQ(record->choice, DesktopConsentService::PERSONALISED);
  EXPECT_EQ(record->version, DesktopConsentService::CONSENT_VERSION);
  EXPECT_TRUE(
      std::regex_match(record->time, std::regex("20[0-9]{2}-[01][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-5][0-9]Z")))
      << record->time;

  DesktopConsentService later(scene, save.Dir());
  EXPECT_EQ(Start(later), 0) << "answered before: not asked again";
  std::string tcf;
  later.GetTCFData([&](const std::string& t) { tcf = t; });
  EXPECT_EQ(tcf, "QV1.P");

  // Shown again on request, the other answer replaces the record.
  EXPECT_EQ(Answer(later, platform::ConsentBanner::DENY_PATH), DesktopConsentService::NON_PERSONALISED);
  EXPECT_EQ(DesktopConsentService::Parse(Slurp(File()))->choice, DesktopConsentService::NON_PERSONALISED);
}

// A record that cannot be used is moved aside and logged. One that is readable but answers an
// older question stays where it is without a damage message. Both lead to the question being asked
// again.
TEST_F(ConsentBannerTest, ADamagedOrOlderRecordIsAskedAgain) {
  struct Case {
    const char* name;
    std::string text;
    bool damaged;
  } cases[] = {
      {"not JSON", "{\"time\": \"2026-", true},
      {"empty", "", true},
      {"unknown choice", R"({"time": "2026-01-01T00:00:00Z", "version": 1, "choice": "maybe"})", true},
      {"no time", R"({"version": 1, "choice": "personalised"})", true},
      {"an older question", R"({"time": "2026-01-01T00:00:00Z", "version": 0, "choice": "personalised"})", false},
  };
  // Each damaged record is set aside beside the earlier ones, none written over.
  std::vector<std::pair<fs::path, std::string>> asides;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(File(), std::ios::binary | std::ios::trunc) << c.text;
    eng::LogCapture log;
    DesktopConsentService service(scene, save.Dir());
    EXPECT_EQ(Start(service), 1);
    EXPECT_EQ(log.ContainsSubstring("Consent record " + File().string() + " is damaged: "), c.damaged);
    // The first damaged record gets ".damaged" and the next ones a number: with one already set
    // aside the name ends in "-2". For the older record the next free name is computed too, and it
    // must not exist.
    const fs::path aside =
        File().string() + ".damaged" + (asides.empty() ? "" : "-" + std::to_string(asides.size() + 1));
    EXPECT_EQ(fs::exists(aside), c.damaged) << "set aside, not lost";
    EXPECT_EQ(fs::exists(File()), !c.damaged);
    if (c.damaged) asides.emplace_back(aside, c.text);
    // Reads the earlier copies again in each round, so an overwritten one is noticed at once.
    for (const auto& [file, text] : asides) EXPECT_EQ(Slurp(file), text) << file;
  }
}

// Something other than a file in the record's place is never opened for a blocking read: the
// question is asked again, and the answer replaces it where it can.
TEST_F(ConsentBannerTest, ARecordOfAnotherKindIsAskedAgainWithoutWaiting) {
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* kind;
    bool answerKept;
  };
  // Opening a pipe without a writer waits, and reading /dev/zero never reaches an end, so a
  // service that tried either would hang here rather than fail.
  const std::vector<Case> cases = {
      {"a named pipe", [&] { ASSERT_EQ(::mkfifo(File().c_str(), 0644), 0); }, "a named pipe", true},
      {"a link to a device", [&] { fs::create_symlink("/dev/zero", File()); }, "a device", true},
      {"a folder", [&] { fs::create_directory(File()); }, "a folder", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous round left, a folder included. For a link this removes the link and
    // not the device behind it.
    fs::remove_all(File());
    c.make();
    eng::LogCapture log;
    DesktopConsentService service(scene, save.Dir());
    EXPECT_EQ(Start(service), 1);
    EXPECT_TRUE(log.ContainsSubstring("Consent record " + File().string() + " is " + c.kind)) << c.kind;
    EXPECT_FALSE(fs::exists(File().string() + ".damaged")) << "not the game's to move";
    EXPECT_EQ(Answer(service, platform::ConsentBanner::AGREE_PATH), DesktopConsentService::PERSONALISED);
    // A written answer can take the place of the pipe or the link but not of the folder. There the
    // failure is logged, and the caller has still received the choice.
    EXPECT_EQ(DesktopConsentService::Parse(Slurp(File())).has_value(), c.answerKept);
    EXPECT_EQ(log.ContainsSubstring("could not be written"), !c.answerKept);
  }
}

// A banner that cannot be shown is reported to the caller, never thrown: one already up stays and
// answers its own caller; a template without the banner's component leaves nothing behind.
TEST_F(ConsentBannerTest, ABannerThatCannotBeShownIsReportedToTheCaller) {
  DesktopConsentService service(scene, save.Dir());
  Start(service);
  std::vector<std::string> first, second, errors;
  // Makes a callback that appends to the given list, so the test can see which caller was answered
  // and how often.
  auto record = [](std::vector<std::string>& into) { return [&into](const std::string& s) { into.push_back(s); }; };
  service.ShowFirstLayer({}, record(first), record(errors));
  ASSERT_TRUE(errors.empty());
  eng::Object* shown = service.Banner();
  ASSERT_NE(shown, nullptr);
  // The second request has its own list. It gets the error, and the tap further down must answer
  // the first caller alone.
  service.ShowFirstLayer({}, record(second), record(errors));
  EXPECT_EQ(errors, std::vector<std::string>{"the consent banner is already open"});
  EXPECT_EQ(service.Banner(), shown);
  scene.RunFrames(3);
  Tap(*shown, platform::ConsentBanner::DENY_PATH);
  EXPECT_EQ(first, std::vector<std::string>{DesktopConsentService::NON_PERSONALISED});
  EXPECT_TRUE(second.empty());

  // A template of that name without the banner's component (the real one back afterwards).
  const eng::Templates::Builder real = *eng::Templates::Find(DesktopConsentService::BANNER_TEMPLATE);
  // Puts the real template back when the scope ends, even if a check returns early. The templates
  // are shared, and later tests would otherwise get the empty one.
  struct Restore {
    const eng::Templates::Builder& builder;
    ~Restore() { eng::Templates::Register(DesktopConsentService::BANNER_TEMPLATE, builder); }
  } restore{real};
  eng::Templates::Register(DesktopConsentService::BANNER_TEMPLATE, [](eng::Object&) {});
  errors.clear();
  // Counted before the failed attempt, so the check at the end sees whether an instance was left
  // in the scene.
  const int roots = static_cast<int>(scene.Roots().size());
  service.ShowFirstLayer({}, record(second), record(errors));
  EXPECT_EQ(errors, std::vector<std::string>{std::string("no consent banner: template ") +
                                             DesktopConsentService::BANNER_TEMPLATE});
  EXPECT_EQ(service.Banner(), nullptr);
  // The service forgets the instance at once, but the scene is given a frame to remove it before
  // the roots are counted.
  scene.Frame();
  EXPECT_EQ(static_cast<int>(scene.Roots().size()), roots) << "the stray instance is destroyed";
}

}  // namespace
