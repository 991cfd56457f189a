// Ask a friend end to end: the real level screen, its banner on the picture, the PNG written into
// the temporary cache folder and handed to the recording share sheet; what the player is told when
// no mail composer takes it; and the share manager on its own, without a level screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "board/PowerUp.h"
#include "engine/Graphics.h"
#include "engine/Screenshot.h"
#include "engine/SpriteRenderer.h"
#include "engine/UI.h"
#include "services/Notification.h"
#include "services/ShareManager.h"
#include "services/StringIds.h"
#include "tests/board/LevelWorld.h"

namespace {

namespace fs = std::filesystem;
using leveltest::LevelWorld;
using Outcome = platform::ShareSheet::Outcome;

std::vector<std::uint8_t> Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<fs::path> Pictures(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".png" || e.path().filename().string().find(".tmp") != std::string::npos)
      out.push_back(e.path());
  return out;
}

// A level screen with every power-up (no tooltip), drawn as a headless run draws: on demand.
struct ShareWorld {
  LevelWorld world{std::vector<std::string>(14, leveltest::Five()), {540, 960}};
  std::unique_ptr<eng::Graphics> graphics;
  Level* level = nullptr;

  ShareWorld() {
    world.Scene().GetPaths().SetTemporaryCachePath(world.Save().Dir() / "cache");
    graphics = eng::Graphics::CreateSoftware(540, 960);
    graphics->Attach(world.Scene());
    world.Scene().Service<eng::Display>().SetDrawOnDemand(true);
    level = &world.Show(13);
    world.Run(1);
  }
  ShareManager& Share() { return world.Scene().Service<ShareManager>(); }
  platform::RecordingShareSheet& Sheet() { return static_cast<platform::RecordingShareSheet&>(Share().Sheet()); }
  void PressAskFriend() { world.Tap(level->Board()->PowerUpButton(PowerUp::PowerType::AskFriend)->GetTransform().Position()); }
  void RunUntilHandedOver() {
    ASSERT_TRUE(world.RunUntil([&] { return !Share().Busy(); }, "the picture handed over", 10.0 / 60));
  }
  eng::PixelImage Draw() {
    world.Scene().Frame();
    graphics->Draw(world.Scene());
    eng::PixelImage img;
    EXPECT_TRUE(graphics->ReadPixels(img));
    return img;
  }
  // The banner's box on the screen, in pixels from the top left.
  struct Box {
    int x0, y0, x1, y1;
  };
  Box BannerBox() {
    eng::Transform* back = level->_screenshotBanner->GetTransform().Find("Back");
    const eng::Bounds b = back->GetObject().GetComponent<eng::SpriteRenderer>()->GetBounds();
    const eng::Camera& camera = world.Scene().GetCamera();
    const eng::Vec2 lo = camera.WorldToScreenPoint(b.min()), hi = camera.WorldToScreenPoint(b.max());
    const int h = camera.GetScreen().height;
    return {static_cast<int>(lo.x) + 4, h - static_cast<int>(hi.y) + 4, static_cast<int>(hi.x) - 4, h - static_cast<int>(lo.y) - 4};
  }
};

// Share of the box's pixels that differ between two pictures.
double Differing(const eng::PixelImage& a, const eng::PixelImage& b, ShareWorld::Box box) {
  int differ = 0, all = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      const eng::Color p = a.At(x, y), q = b.At(x, y);
      ++all;
      if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.1f) ++differ;
    }
  return all ? static_cast<double>(differ) / all : 0;
}

TEST(ShareManager, TheBannerIsOnThePictureAndGoneOnTheNextFrames) {
  ShareWorld w;
  std::vector<bool> events;
  eng::ScopedConnection sub = w.Share().ScreenshotReadyEvent.Add([&](bool finished) { events.push_back(finished); });
  const eng::PixelImage before = w.Draw();
  const ShareWorld::Box box = w.BannerBox();
  ASSERT_GT(box.x1 - box.x0, 50);
  ASSERT_GT(box.y1 - box.y0, 20);

  eng::LogCapture log;
  w.PressAskFriend();
  EXPECT_TRUE(w.Share().Busy());
  EXPECT_TRUE(w.level->_screenshotBanner->ActiveSelf());
  w.RunUntilHandedOver();
  EXPECT_EQ(events, (std::vector<bool>{false, true}));
  EXPECT_FALSE(w.level->_screenshotBanner->ActiveSelf());
  EXPECT_TRUE(w.level->bookIcon->ActiveSelf());

  ASSERT_EQ(w.Sheet().Shared().size(), 1u);
  const platform::ShareContent& shared = w.Sheet().Shared()[0];
  EXPECT_EQ(shared.subject, "ΚΟΡΒΑΝΗ");
  EXPECT_EQ(shared.text, "ΚΟΡΒΑΝΗ");
  EXPECT_EQ(shared.file.parent_path(), w.world.Scene().GetPaths().TemporaryCachePath());
  const std::vector<std::uint8_t> png = Slurp(shared.file);
  ASSERT_GT(png.size(), 33u);
  // 24-bit RGB: bit depth 8, colour type 2 in the header; the screen's size.
  EXPECT_EQ(png[24], 8);
  EXPECT_EQ(png[25], 2);
  eng::PixelImage picture;
  ASSERT_TRUE(eng::Screenshot::DecodePng(png, picture));
  EXPECT_EQ(picture.width, 540);
  EXPECT_EQ(picture.height, 960);
  EXPECT_TRUE(log.Contains("ShareHelp"));
  EXPECT_TRUE(log.Contains("onScreenshotReady, total bytes: " + std::to_string(png.size())));
  EXPECT_TRUE(log.Contains("temp file: " + shared.file.string()));
  EXPECT_TRUE(log.Contains("onScreenshotReadyEvent , finished? False"));
  EXPECT_TRUE(log.Contains("onScreenshotReadyEvent , finished? True"));

  // The banner covers its box on the picture; a frame later the screen there is as it was before.
  const eng::PixelImage after = w.Draw();
  EXPECT_GT(Differing(picture, after, box), 0.6);
  EXPECT_LT(Differing(before, after, box), 0.1);
  EXPECT_LT(Differing(before, w.Draw(), box), 0.1);
}

TEST(ShareManager, ASecondShareWhileTheFirstIsUnderWayIsIgnoredAndTwoInOneSecondShareOneName) {
  ShareWorld w;
  w.Share().SetClock([] { return std::time_t{1706745599}; });
  eng::LogCapture log;
  w.Share().ShareHelp();
  w.Share().ShareHelp();  // the same frame: still being captured
  w.world.Scene().Frame();
  ASSERT_TRUE(w.Share().Busy());
  w.Share().ShareHelp();  // the next frame: being encoded or written
  w.RunUntilHandedOver();
  EXPECT_EQ(log.Count("ShareHelp: the last picture is not handed over yet; ignored"), 2);
  ASSERT_EQ(w.Sheet().Shared().size(), 1u);
  const fs::path first = w.Sheet().Shared()[0].file;
  const std::vector<std::uint8_t> firstPng = Slurp(first);

  // Something else on the screen, then a share in the same second: the file is replaced.
  w.world.Spell("ΑΕΔ");
  w.world.Run(1);
  w.Share().ShareHelp();
  w.RunUntilHandedOver();
  ASSERT_EQ(w.Sheet().Shared().size(), 2u);
  EXPECT_EQ(w.Sheet().Shared()[1].file, first);
  EXPECT_EQ(Pictures(first.parent_path()), std::vector<fs::path>{first});
  const std::vector<std::uint8_t> secondPng = Slurp(first);
  EXPECT_NE(secondPng, firstPng);
  EXPECT_TRUE(log.Contains("onScreenshotReady, total bytes: " + std::to_string(secondPng.size())));
}

TEST(ShareManager, FileNameIsTheLocalTimeToTheSecond) {
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  EXPECT_EQ(ShareManager::FileName(1706745599), "quor_vane_20240131235959.png");
  EXPECT_EQ(ShareManager::FileName(1706745600), "quor_vane_20240201000000.png");
  ::setenv("TZ", "Europe/Athens", 1);
  ::tzset();
  EXPECT_EQ(ShareManager::FileName(1706745599), "quor_vane_20240201015959.png");
  if (old) ::setenv("TZ", saved.c_str(), 1);
  else ::unsetenv("TZ");
  ::tzset();
}

// No mail composer took the picture: a message says where it is, in the game's language.
TEST(ShareManager, WithoutAComposerThePlayerIsToldWhereThePictureIs) {
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";
  for (Outcome outcome : {Outcome::Opened, Outcome::NotShown}) {
    ShareWorld w;
    // The cache folder inside the home folder, as it usually is: the message names it from "~".
    ::setenv("HOME", w.world.Save().Dir().c_str(), 1);
    w.Sheet().SetOutcome(outcome);
    w.PressAskFriend();
    w.RunUntilHandedOver();
    w.world.Scene().Frame();
    PopUpManager& popups = w.world.Scene().Service<PopUpManager>();
    ASSERT_EQ(popups.Popups().size(), 1u);
    Notification* note = popups.Popups()[0]->GetComponent<Notification>();
    ASSERT_NE(note, nullptr);
    const fs::path file = w.Sheet().Shared().at(0).file;
    const std::string name = file.filename().string();
    EXPECT_EQ(note->Body()->GetText(), w.world.Text(StringIds::kShareSaved, {"~/cache/\n" + name}));
    EXPECT_NE(note->Body()->GetText().find("αποθηκεύτηκε"), std::string::npos);
    // The file name, at the end of the message, lies whole on one line of the box.
    const eng::TextBlock& body = note->Body()->Block();
    const int n = body.CharacterCount(), first = n - static_cast<int>(name.size());
    ASSERT_GT(first, 0);
    EXPECT_EQ(body.Character(first - 1).character, U'\n');
    EXPECT_EQ(body.Character(n - 1).line, body.Character(first).line) << "the file name is not broken";
    // A picture to look at (a long path must wrap inside the box), when the run names a folder for them.
    if (const char* dir = std::getenv("QV_TEST_TMP"); dir && outcome == Outcome::Opened) {
      w.world.Run(1);
      w.Draw();
      fs::create_directories(dir);
      EXPECT_TRUE(eng::Screenshot::Save(w.world.Scene(), fs::path(dir) / "share_saved_message.png"));
    }
  }
  if (oldHome) ::setenv("HOME", savedHome.c_str(), 1);
  else ::unsetenv("HOME");
  // The mail composer has it: nothing to say.
  ShareWorld w;
  w.PressAskFriend();
  w.RunUntilHandedOver();
  w.world.Scene().Frame();
  EXPECT_TRUE(w.world.Scene().Service<PopUpManager>().Popups().empty());
}

// The page's outcomes: the browser's sheet took it, a browser that cannot share files downloaded it,
// or the player closed the sheet.
TEST(ShareManager, ThePlayerIsToldWhetherThePictureWasSentOrDownloaded) {
  struct Case {
    Outcome outcome;
    std::string_view id;  // empty: no message
  } cases[] = {{Outcome::Shared, StringIds::kShareSent},
               {Outcome::Downloaded, StringIds::kShareDownloaded},
               {Outcome::Cancelled, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    ShareWorld w;
    w.Sheet().SetOutcome(c.outcome);
    w.PressAskFriend();
    w.RunUntilHandedOver();
    w.world.Scene().Frame();
    const auto popups = w.world.Scene().Service<PopUpManager>().Popups();
    if (c.id.empty()) {
      EXPECT_TRUE(popups.empty());
      continue;
    }
    ASSERT_EQ(popups.size(), 1u);
    Notification* note = popups[0]->GetComponent<Notification>();
    ASSERT_NE(note, nullptr);
    const std::string name = w.Sheet().Shared().at(0).file.filename().string();
    EXPECT_EQ(note->Body()->GetText(),
              c.outcome == Outcome::Downloaded ? w.world.Text(c.id, {name}) : w.world.Text(c.id));
  }
}

struct Host : eng::Component {};

// Nobody listens and no level screen is up: the picture is still taken and shared. Nothing drawing
// the scene: the banner still goes, and the player hears that there is no picture.
TEST(ShareManager, WorksWithoutSubscribersAndFailsCleanlyWithoutDrawing) {
  testsupport::TempSave save;
  for (bool drawn : {true, false}) {
    SCOPED_TRACE(drawn ? "drawn" : "not drawn");
    eng::SceneConfig config;
    config.screen.width = 64;
    config.screen.height = 96;
    config.screen.safeArea = {0, 0, 64, 96};
    eng::Scene scene(config);
    scene.GetPaths().SetTemporaryCachePath(save.Dir() / (drawn ? "drawn" : "plain"));
    std::unique_ptr<eng::Graphics> graphics;
    if (drawn) {
      graphics = eng::Graphics::CreateSoftware(64, 96);
      graphics->Attach(scene);
      scene.Service<eng::Display>().SetDrawOnDemand(true);
    }
    Host& host = scene.CreateObject("Host").AddComponent<Host>();
    ShareManager& share = scene.Service<ShareManager>();
    share.Init(host);
    scene.Frame();
    std::vector<bool> events;
    eng::ScopedConnection sub;
    if (!drawn) sub = share.ScreenshotReadyEvent.Add([&](bool f) { events.push_back(f); });
    eng::LogCapture log;
    share.ShareHelp();
    scene.RunFrames(3);
    EXPECT_FALSE(share.Busy());
    auto& sheet = static_cast<platform::RecordingShareSheet&>(share.Sheet());
    if (drawn) {
      ASSERT_EQ(sheet.Shared().size(), 1u);
      eng::PixelImage img;
      ASSERT_TRUE(eng::Screenshot::DecodePng(Slurp(sheet.Shared()[0].file), img));
      EXPECT_EQ(img.width, 64);
      EXPECT_EQ(img.height, 96);
    } else {
      EXPECT_TRUE(sheet.Shared().empty());
      EXPECT_EQ(events, (std::vector<bool>{false, true}));
      EXPECT_TRUE(log.Contains("ShareHelp: the screen could not be captured"));
      // The next share is not held up by the failed one.
      share.ShareHelp();
      EXPECT_EQ(log.Count("ShareHelp: the last picture is not handed over yet; ignored"), 0);
    }
  }
}

// The cache keeps the newest few pictures, the one just shared always among them (whatever the
// clock did); nothing but our own pictures is ever removed.
TEST(ShareManager, OnlyTheNewestPicturesAreKept) {
  testsupport::TempSave save;
  eng::SceneConfig config;
  config.screen.width = 64;
  config.screen.height = 96;
  config.screen.safeArea = {0, 0, 64, 96};
  eng::Scene scene(config);
  const fs::path cache = save.Dir() / "cache";
  scene.GetPaths().SetTemporaryCachePath(cache);
  auto graphics = eng::Graphics::CreateSoftware(64, 96);
  graphics->Attach(scene);
  scene.Service<eng::Display>().SetDrawOnDemand(true);
  Host& host = scene.CreateObject("Host").AddComponent<Host>();
  ShareManager& share = scene.Service<ShareManager>();
  share.Init(host);
  scene.Frame();

  fs::create_directories(cache);
  const std::time_t base = 1767225600;  // 2026-01-01, any zone
  for (int i = 0; i < 7; ++i) std::ofstream(cache / ShareManager::FileName(base + i * 86400)) << "old " << i;
  // Not ours, or not a picture file: left alone.
  const std::vector<std::string> others = {"quor_vane_notes.txt",          "holiday.png",
                                           "quor_vane_mine.png",           "quor_vane_20200101000000.png.txt",
                                           "quor_vane_20200101000001.png", "quor_vane_20200101000002.png"};
  for (int i = 0; i < 4; ++i) std::ofstream(cache / others[i]) << "x";
  fs::create_directory(cache / others[4]);
  std::ofstream(save.Dir() / "elsewhere.png") << "x";
  fs::create_symlink(save.Dir() / "elsewhere.png", cache / others[5]);

  auto names = [&] {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(cache)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  };
  auto expect = [&](std::vector<std::time_t> pictures) {
    std::vector<std::string> out = others;
    for (std::time_t t : pictures) out.push_back(ShareManager::FileName(t));
    std::sort(out.begin(), out.end());
    return out;
  };
  auto shareAt = [&](std::time_t when) {
    share.SetClock([when] { return when; });
    share.ShareHelp();
    scene.RunFrames(3);
    ASSERT_FALSE(share.Busy());
  };
  const std::time_t later = base + 30 * 86400, earlier = base - 30 * 86400;
  shareAt(later);
  EXPECT_EQ(names(), expect({base + 3 * 86400, base + 4 * 86400, base + 5 * 86400, base + 6 * 86400, later}));
  // A clock set back: the new picture's name sorts first, and it is still the one kept.
  shareAt(earlier);
  EXPECT_EQ(names(), expect({earlier, base + 4 * 86400, base + 5 * 86400, base + 6 * 86400, later}));
  EXPECT_TRUE(fs::exists(save.Dir() / "elsewhere.png"));
  EXPECT_EQ(ShareManager::KEEP_PICTURES, 5u);
}

}  // namespace
