// A window resized (or switched to fullscreen) while the home screen or a level is up: each lays itself
// out again for the new size, with everything it draws inside the view, as when it starts at that size.
// The window is the game's whole screen, whatever its shape; wider than tall gets the landscape layouts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "content/MainScene.h"
#include "engine/Camera.h"
#include "engine/Graphics.h"
#include "engine/Renderer.h"
#include "engine/Screenshot.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "flow/Manager.h"
#include "platform/ConsentBanner.h"
#include "services/Notification.h"
#include "services/PopUpManager.h"
#include "tests/support/HomeAtRest.h"
#include "tests/support/RunUntil.h"
#include "tests/support/TempSave.h"

namespace {

// The sunburst behind the logo (and the rays behind a popup's mascot) and the translucent band behind the top bar reach
// past the view by design.
bool MadeToOverflow(const eng::Object& o) {
  for (const eng::Transform* t = &o.GetTransform(); t; t = t->Parent())
    if (t->GetObject().Name() == "stripes" || t->GetObject().Name() == "Stripes" || t->GetObject().Name() == "TopBar")
      return true;
  return false;
}

// What the screen under root draws outside the view, one line each; "" when nothing.
std::string OutsideTheView(eng::Scene& scene, eng::Object& root) {
  const eng::Rect view = scene.GetCamera().ViewRect();
  constexpr float slack = 0.05f;  // world units: an outline's anti-aliasing
  std::ostringstream out;
  for (eng::Renderer* r : root.GetComponentsInChildren<eng::Renderer>()) {
    if (!r->IsActiveAndEnabled() || MadeToOverflow(r->GetObject())) continue;
    const eng::Bounds b = r->GetBounds();
    if (b.size().x <= 0 || b.size().y <= 0) continue;
    if (b.min().x < view.XMin() - slack || b.max().x > view.XMax() + slack || b.min().y < view.YMin() - slack ||
        b.max().y > view.YMax() + slack)
      out << r->GetObject().Name() << " [" << b.min().x << ", " << b.min().y << " .. " << b.max().x << ", " << b.max().y
          << "]\n";
  }
  return out.str();
}

// The same for what a canvas under root draws, against the screen in pixels.
std::string CanvasOutsideTheScreen(eng::Scene& scene, eng::Object& root) {
  const eng::Screen& screen = scene.GetCamera().GetScreen();
  constexpr float slack = 1;  // pixels
  std::ostringstream out;
  for (eng::Graphic* g : root.GetComponentsInChildren<eng::Graphic>()) {
    eng::RectTransform* rt = g->GetRectTransform();
    if (!g->IsActiveAndEnabled() || !rt || !rt->GetCanvas() || MadeToOverflow(g->GetObject())) continue;
    const eng::Rect r = rt->GetRect();
    if (r.width <= 0 || r.height <= 0) continue;
    for (eng::Vec2 corner : {eng::Vec2{r.XMin(), r.YMin()}, eng::Vec2{r.XMax(), r.YMax()}}) {
      const eng::Vec2 p = rt->LocalToScreen(corner);
      if (p.x < -slack || p.y < -slack || p.x > screen.width + slack || p.y > screen.height + slack) {
        out << g->GetObject().Name() << " (" << p.x << ", " << p.y << ")\n";
        break;
      }
    }
  }
  return out.str();
}

// The popup's main panel on the screen, in pixels: its lower-left and upper-right corners.
std::pair<eng::Vec2, eng::Vec2> PanelOnScreen(eng::Object& popup) {
  eng::Transform* main = popup.GetTransform().Find("MainContainer");
  auto* rt = main ? main->GetObject().GetComponent<eng::RectTransform>() : nullptr;
  if (!rt) return {};
  const eng::Rect r = rt->GetRect();
  return {rt->LocalToScreen({r.XMin(), r.YMin()}), rt->LocalToScreen({r.XMax(), r.YMax()})};
}

// A panel anchored to stretch is a full-screen one.
bool FullScreen(eng::Object& popup) {
  eng::Transform* main = popup.GetTransform().Find("MainContainer");
  auto* rt = main ? main->GetObject().GetComponent<eng::RectTransform>() : nullptr;
  return rt && rt->AnchorMin().x != rt->AnchorMax().x && rt->AnchorMin().y != rt->AnchorMax().y;
}

struct Resize {
  const char* name;
  int width, height;  // the window
};

class ResizeLayout : public ::testing::TestWithParam<Resize> {
 protected:
  void SetUp() override {
    config.screen = {540, 960, {0, 0, 540, 960}};
    scene = std::make_unique<eng::Scene>(config);
    scene->GetPaths().SetPersistentDataPath(save.Dir());
    BuildMainScene(*scene);
  }
  // As the application does with a window's new size.
  void ResizeWindow(int w, int h) {
    const eng::Viewport vp = eng::FitToWindow(w, h);
    scene->GetCamera().SetScreen(
        {vp.width, vp.height, {0, 0, static_cast<float>(vp.width), static_cast<float>(vp.height)}});
  }

  // With QV_TEST_TMP set, a picture of the frame just run is left there, drawn at the screen's size.
  void Shoot(const std::string& name) {
    const char* dir = std::getenv("QV_TEST_TMP");
    if (!dir) return;
    const eng::Screen& screen = scene->GetCamera().GetScreen();
    std::unique_ptr<eng::Graphics> graphics = eng::Graphics::CreateSoftware(screen.width, screen.height);
    if (!graphics) return;
    graphics->Attach(*scene);
    graphics->Draw(*scene);
    std::filesystem::create_directories(std::filesystem::path(dir) / "popups");
    eng::Screenshot::Save(*scene, std::filesystem::path(dir) / "popups" / (name + ".png"));
    graphics->Detach(*scene);
  }

  testsupport::TempSave save;
  eng::SceneConfig config;
  std::unique_ptr<eng::Scene> scene;
};

TEST_P(ResizeLayout, HomeAndLevelLayOutAgainInsideTheView) {
  const Resize& c = GetParam();
  Manager& manager = *Manager::GetInstance();
  ASSERT_TRUE(testsupport::RunUntil(
      *scene, [&] { return testsupport::HomeAtRest(*scene, manager.IntroObject()); },
      "loading and the home screen's entrance over", 6));
  ASSERT_EQ(OutsideTheView(*scene, *manager.IntroObject()), "") << "at 540x960";

  ResizeWindow(c.width, c.height);
  EXPECT_EQ(scene->GetCamera().GetScreen().width, c.width);
  scene->RunFrames(2);
  EXPECT_EQ(OutsideTheView(*scene, *manager.IntroObject()), "") << "home after the resize";

  // A level opened at the new size, then the window back to where it was and to the new size again.
  manager.DisplayState(Manager::STATE_GAME);
  scene->RunSeconds(3);
  ASSERT_NE(manager.LevelObject(), nullptr);
  EXPECT_EQ(OutsideTheView(*scene, *manager.LevelObject()), "") << "a level started at the new size";
  ResizeWindow(540, 960);
  scene->RunFrames(2);
  EXPECT_EQ(OutsideTheView(*scene, *manager.LevelObject()), "") << "the level back at 540x960";
  ResizeWindow(c.width, c.height);
  scene->RunFrames(2);
  EXPECT_EQ(OutsideTheView(*scene, *manager.LevelObject()), "") << "the level resized";

  // Home again, its layout made for the size it had when it was hidden.
  ResizeWindow(540, 960);
  scene->RunFrames(1);
  ResizeWindow(c.width, c.height);
  manager.DisplayState(Manager::STATE_HOME);
  scene->RunSeconds(1);
  EXPECT_EQ(OutsideTheView(*scene, *manager.IntroObject()), "") << "home shown again";
}

INSTANTIATE_TEST_SUITE_P(Screens, ResizeLayout,
                         ::testing::Values(Resize{"Narrow_360x1000", 360, 1000},
                                           Resize{"Landscape_1000x600", 1000, 600},
                                           Resize{"Fullscreen_1920x1080", 1920, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each popup that can be open, opened in the tall layout and the window then made narrower and
// landscape, and opened in landscape and the window then made narrow, and wider.
struct OpenPopup {
  const char* name;
  bool overLevel;  // opened over a level rather than home
  eng::Object* (*open)(PopUpManager&);
};

// A player who answered the consent banner before: it stays off the popups under test.
class PopupResizeLayout : public ResizeLayout {
 protected:
  // No popup is stretched or squashed: a panel keeps the shape its template (the tall or the square
  // one) has on the first screen it was seen on; a full-screen one covers the screen, whatever its shape.
  void ExpectUndistorted(const std::string& name, eng::Object& popup, const char* when) {
    const auto [lo, hi] = PanelOnScreen(popup);
    const eng::Screen& screen = scene->GetCamera().GetScreen();
    if (FullScreen(popup)) {
      EXPECT_TRUE(lo.x <= 1 && lo.y <= 1 && hi.x >= screen.width - 1 && hi.y >= screen.height - 1)
          << name << " " << when << ": covers (" << lo.x << ", " << lo.y << ") .. (" << hi.x << ", " << hi.y << ")";
      return;
    }
    ASSERT_GT(hi.y - lo.y, 0) << name;
    const float aspect = (hi.x - lo.x) / (hi.y - lo.y);
    auto [first, added] = aspects.emplace(popup.Name(), aspect);
    EXPECT_NEAR(aspect, first->second, 0.01f * first->second) << name << " " << when;
  }
  std::map<std::string, float> aspects;

  void SetUp() override {
    using Consent = platform::DesktopConsentService;
    std::ofstream(save.Dir() / Consent::CONSENT_FILE)
        << Consent::Format({"2026-01-01T00:00:00Z", Consent::CONSENT_VERSION, Consent::PERSONALISED});
    ResizeLayout::SetUp();
  }
};

TEST_F(PopupResizeLayout, OpenPopupsLayOutAgainInsideTheView) {
  const OpenPopup popups[] = {
      {"message box", false, [](PopUpManager& p) { return &p.CreateNotification("Κείμενο", false)->GetObject(); }},
      {"daily bonus", false, [](PopUpManager& p) { return p.CreatePopup(PopUpManager::DAILY_BONUS, true); }},
      {"settings", false, [](PopUpManager& p) { return p.CreatePopup(PopUpManager::SETTINGS, true); }},
      {"store", false, [](PopUpManager& p) { return p.CreatePopup(PopUpManager::STORE, true); }},
      {"extra words", true, [](PopUpManager& p) { return p.CreatePopup(PopUpManager::EXTRA_WORDS, true); }},
      {"hint confirmation", true, [](PopUpManager& p) { return &p.CreateNotification("Βοήθεια;", true)->GetObject(); }},
      {"level cleared", true,
       [](PopUpManager& p) {
         Manager::GetInstance()->LevelCleared();
         return p.TopPopup();
       }},
      {"game over", true, [](PopUpManager& p) { return p.CreatePopup(PopUpManager::GAME_OVER, true); }},
      {"how to play", true, [](PopUpManager& p) { return p.CreatePopup(PopUpManager::TUTORIAL, true); }},
      // Not one of the popup manager's: the consent service shows it over whatever is up.
      {"consent banner", false, [](PopUpManager& p) { return p.GetScene().Instantiate("ConsentBanner"); }},
  };
  struct Opened {
    int width, height;
    std::vector<Resize> then;
  };
  const Opened sizes[] = {{540, 960, {{"narrow", 360, 1000}, {"landscape", 1000, 600}}},
                          {1000, 600, {{"landscape to narrow", 360, 1000}, {"wider", 2340, 1080}}},
                          {844, 390, {{"a phone sideways turned upright", 390, 844}}}};
  Manager& manager = *Manager::GetInstance();
  PopUpManager& popupManager = scene->Service<PopUpManager>();
  ASSERT_TRUE(testsupport::RunUntil(
      *scene, [&] { return testsupport::HomeAtRest(*scene, manager.IntroObject()); },
      "loading and the home screen's entrance over", 6));
  for (const OpenPopup& c : popups)
    for (const Opened& at : sizes) {
      SCOPED_TRACE(std::string(c.name) + " opened at " + std::to_string(at.width) + "x" + std::to_string(at.height));
      ResizeWindow(at.width, at.height);
      manager.DisplayState(c.overLevel ? Manager::STATE_GAME : Manager::STATE_HOME);
      scene->RunSeconds(3);
      eng::Object* popup = c.open(popupManager);
      ASSERT_NE(popup, nullptr);
      eng::Ref<eng::Object> ref(popup);
      scene->RunSeconds(4);  // the slide in and the entrance
      ASSERT_TRUE(ref) << "closed by itself";
      EXPECT_EQ(CanvasOutsideTheScreen(*scene, *popup) + OutsideTheView(*scene, *popup), "") << "as opened";
      ExpectUndistorted(c.name, *popup, "as opened");
      Shoot(std::string(c.name) + "_" + std::to_string(at.width) + "x" + std::to_string(at.height));
      for (const Resize& size : at.then) {
        ResizeWindow(size.width, size.height);
        scene->RunFrames(2);
        ASSERT_TRUE(ref);
        EXPECT_EQ(CanvasOutsideTheScreen(*scene, *popup) + OutsideTheView(*scene, *popup), "") << size.name;
        ExpectUndistorted(c.name, *popup, size.name);
        Shoot(std::string(c.name) + "_" + std::to_string(at.width) + "x" + std::to_string(at.height) + "_then_" +
              std::to_string(size.width) + "x" + std::to_string(size.height));
      }
      for (eng::Object* open : popupManager.Popups()) scene->Destroy(open);
      if (ref) scene->Destroy(ref.Get());
      scene->RunFrames(2);
    }
}

TEST(FitToWindow, EveryShapeOfWindowIsTheWholeScreen) {
  for (auto [w, h] : {std::pair{540, 960}, std::pair{768, 1024}, std::pair{1000, 600}, std::pair{1920, 1080}})
    EXPECT_EQ(eng::FitToWindow(w, h), (eng::Viewport{0, 0, w, h})) << w << "x" << h;
}

// A phone's cut-out hides the top of a portrait screen and the left of a landscape one; turning the
// screen keeps its share.
TEST(NotchedScreen, TopWhenPortraitLeftWhenLandscape) {
  struct Case {
    int w, h;
    eng::Rect safe;
  };
  for (const Case& c : {Case{1000, 2000, {0, 0, 1000, 1910}}, Case{2000, 1000, {90, 0, 1910, 1000}},
                        Case{1000, 1000, {0, 0, 1000, 955}}}) {
    const eng::Screen s = eng::NotchedScreen(c.w, c.h, 0.045f);
    for (auto [got, want] : {std::pair{s.safeArea.x, c.safe.x}, std::pair{s.safeArea.y, c.safe.y},
                             std::pair{s.safeArea.width, c.safe.width}, std::pair{s.safeArea.height, c.safe.height}})
      EXPECT_NEAR(got, want, 1e-3f) << c.w << "x" << c.h;
    EXPECT_NEAR(eng::NotchFraction(s), 0.045f, 1e-6f) << c.w << "x" << c.h;
  }
  EXPECT_EQ(eng::NotchFraction(eng::NotchedScreen(1280, 720, 0)), 0);
}

}  // namespace
