// Every text the player reads stands out from what lies behind it: at least 4.5:1 (WCAG AA) in the normal
// look and 7:1 with high contrast, on every screen and popup, in Greek and in English.
//
// Each screen is drawn twice, once as it is and once with the glyphs of every text made transparent (plates
// and all else stay). Inside a text's glyph box the pixels that differ are its glyphs; each glyph pixel is
// compared with the same pixel of the second picture, what lies behind it. A text passes when three quarters
// of its solid glyph pixels reach the ratio (the rest is the anti-aliased rim). Drawn at 1080 x 1920..
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/GridMeanings.h"
#include "board/Level.h"
#include "board/LevelNotification.h"
#include "board/SelectionBoard.h"
#include "board/SelectionDisplay.h"
#include "board/ToolTip.h"
#include "board/WordBubble.h"
#include "engine/Camera.h"
#include "engine/Graphics.h"
#include "engine/Screenshot.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/UI.h"
#include "grid/Crossword.h"
#include "grid/WordMarkUp.h"
#include "platform/ConsentBanner.h"
#include "platform/HouseAdsNetwork.h"
#include "services/PopUpManager.h"
#include "services/SettingsPaths.h"
#include "services/WordMeanings.h"
#include "support/PopupLook.h"
#include "tests/board/LevelWorld.h"

namespace {

using leveltest::LevelWorld;

// The size of the layouts' own units, so small print is drawn as sharp as on a phone.
constexpr int kWidth = 1080, kHeight = 1920;

struct GlyphBox {
  std::string text;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // image pixels, y from the top, exclusive ends
};

// The glyph box of characters [first, first + count) of a text in image pixels; false when none is visible.
bool BoxOf(const eng::TextBlock& block, int first, int count, const std::function<eng::Vec2(eng::Vec2)>& toScreen,
           GlyphBox& out) {
  bool any = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (int i = first; i < first + count && i < block.CharacterCount(); ++i) {
    const eng::CharacterInfo& ch = block.Character(i);
    if (!ch.visible) continue;
    for (eng::Vec2 corner : {eng::Vec2{ch.rect.XMin(), ch.rect.YMin()}, eng::Vec2{ch.rect.XMax(), ch.rect.YMax()}}) {
      const eng::Vec2 p = toScreen(corner);
      x0 = any ? std::min(x0, p.x) : p.x;
      x1 = any ? std::max(x1, p.x) : p.x;
      y0 = any ? std::min(y0, p.y) : p.y;
      y1 = any ? std::max(y1, p.y) : p.y;
      any = true;
    }
  }
  if (!any) return false;
  out.x0 = std::clamp(static_cast<int>(std::floor(x0)), 0, kWidth);
  out.x1 = std::clamp(static_cast<int>(std::ceil(x1)), 0, kWidth);
  // Screen y counts up from the bottom; image rows count down from the top.
  out.y0 = std::clamp(kHeight - static_cast<int>(std::ceil(y1)), 0, kHeight);
  out.y1 = std::clamp(kHeight - static_cast<int>(std::floor(y0)), 0, kHeight);
  return out.x1 > out.x0 && out.y1 > out.y0;
}

// A box per run of one colour, so a coloured word inside a text is judged on its own.
void RunBoxes(const eng::TextBlock& block, eng::Color base, const std::string& text,
              const std::function<eng::Vec2(eng::Vec2)>& toScreen, std::vector<GlyphBox>& out) {
  for (const eng::TextBlock::Run& run : block.Runs(base)) {
    GlyphBox b{text + (run.text == text ? "" : " (\"" + run.text + "\")")};
    if (BoxOf(block, run.firstCharacter, run.length, toScreen, b)) out.push_back(b);
  }
}

bool Shown(const eng::Component& c, eng::Color colour) {
  return c.IsActiveAndEnabled() && colour.a > 0.5f;
}

// The texts drawn under root, with their glyph boxes; hide: their glyphs transparent (or back).
struct Texts {
  std::vector<eng::Text*> canvas;
  std::vector<eng::TextRenderer*> world;

  void Collect(eng::Object& root) {
    for (eng::Text* t : root.GetComponentsInChildren<eng::Text>())
      if (Shown(*t, t->GetColor() * t->Tint()) && t->GetRectTransform()) canvas.push_back(t);
    for (eng::TextRenderer* t : root.GetComponentsInChildren<eng::TextRenderer>())
      if (Shown(*t, t->GetColor())) world.push_back(t);
  }
  void Hide(bool hide) {
    auto apply = [hide](auto* t) {
      if (!hide) {
        t->ClearCharacterColors();
        return;
      }
      for (int i = 0; i < t->CharacterCount(); ++i) t->SetCharacterColor(i, eng::Color::Clear());
    };
    for (eng::Text* t : canvas) apply(t);
    for (eng::TextRenderer* t : world) apply(t);
  }
  std::vector<GlyphBox> Boxes(eng::Scene& scene) const {
    std::vector<GlyphBox> out;
    for (eng::Text* t : canvas) {
      eng::RectTransform* rt = t->GetRectTransform();
      RunBoxes(t->Block(), t->GetColor() * t->Tint(), t->GetText(), [rt](eng::Vec2 p) { return rt->LocalToScreen(p); },
               out);
    }
    const eng::Camera& camera = scene.GetCamera();
    for (eng::TextRenderer* t : world) {
      const eng::Affine m = t->GetTransform().LocalToWorld();
      auto toScreen = [&](eng::Vec2 p) {
        const eng::Vec2 w = m.Apply(p * eng::TextRenderer::kWorldPerTextUnit);
        return camera.WorldToScreenPoint({w.x, w.y, 0});
      };
      RunBoxes(t->Block(), t->GetColor(), t->Text(), toScreen, out);
    }
    return out;
  }
};

// The ratio three quarters of the solid glyph pixels reach, or 0 when the text shows too few pixels to judge
// (covered by something, or outside the screen).
float GlyphContrast(const eng::PixelImage& drawn, const eng::PixelImage& behind, const GlyphBox& box) {
  auto diff = [](eng::Color a, eng::Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
  };
  float most = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) most = std::max(most, diff(drawn.At(x, y), behind.At(x, y)));
  if (most < 0.05f) return 0;
  std::vector<float> ratios;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      const eng::Color a = drawn.At(x, y), b = behind.At(x, y);
      if (diff(a, b) >= 0.8f * most) ratios.push_back(eng::ContrastRatio(a, b));
    }
  if (ratios.size() < 12) return 0;
  std::sort(ratios.begin(), ratios.end());
  return ratios[ratios.size() / 4];
}

class ContrastTest : public ::testing::TestWithParam<bool> {
 protected:
  bool High() const { return GetParam(); }
  float Needed() const { return High() ? 7.0f : 4.5f; }

  void Boot(const char* locale) {
    world.reset();
    world = std::make_unique<LevelWorld>(leveltest::AllLevels(), leveltest::ScreenDef{kWidth, kHeight});
    world->Store().SetLocale(std::string(locale));
    world->Store().SetHighContrast(High());
    // Everything at rest at once; the look is the same.
    world->Store().SetReduceMotion(true);
    world->Restart();
    graphics = eng::Graphics::CreateSoftware(kWidth, kHeight);
    ASSERT_TRUE(graphics);
    graphics->Attach(world->Scene());
  }
  PopUpManager& Popups() { return world->Scene().Service<PopUpManager>(); }

  // Measures every text under root (the screen, or the popup on top) and lists those below the ratio.
  void Check(const std::string& screen, eng::Object& root) {
    SCOPED_TRACE(screen);
    world->Scene().RunFrames(2);
    Texts texts;
    texts.Collect(root);
    eng::PixelImage drawn, behind;
    graphics->Draw(world->Scene());
    ASSERT_TRUE(eng::Screenshot::Capture(world->Scene(), drawn));
    texts.Hide(true);
    graphics->Draw(world->Scene());
    ASSERT_TRUE(eng::Screenshot::Capture(world->Scene(), behind));
    texts.Hide(false);
    if (const char* dir = std::getenv("QV_CONTRAST_SHOTS")) {
      std::filesystem::create_directories(dir);
      eng::Screenshot::WriteFile(std::filesystem::path(dir) / (screen + (High() ? "_high" : "") + ".png"),
                                 eng::Screenshot::EncodePng(drawn));
    }
    int measured = 0;
    for (const GlyphBox& box : texts.Boxes(world->Scene())) {
      const float ratio = GlyphContrast(drawn, behind, box);
      if (ratio == 0) continue;
      ++measured;
      EXPECT_GE(ratio, Needed()) << screen << ": \"" << box.text << "\" at " << ratio << ":1";
    }
    EXPECT_GT(measured, 0) << screen << ": no text measured";
  }

  // A popup opened by name, measured, then closed and gone.
  void CheckPopup(const std::string& screen, std::string_view name, double settle = 1) {
    eng::Object* popup = Popups().CreatePopup(name, true);
    ASSERT_NE(popup, nullptr) << name;
    const eng::Ref<eng::Object> kept(popup);
    world->Run(settle);
    ASSERT_NE(kept.Get(), nullptr) << name;
    Check(screen, *kept.Get());
    if (eng::Object* p = kept.Get()) Popups().ClosePopup(p);
    ASSERT_TRUE(world->RunUntil([&] { return kept.Get() == nullptr; }, std::string(name) + " closed", 2));
  }

  std::unique_ptr<LevelWorld> world;
  std::unique_ptr<eng::Graphics> graphics;
};

TEST_P(ContrastTest, EveryTextOfEveryScreenAndPopupStandsOut) {
  for (const char* locale : {"el_GR", "en_US"}) {
    SCOPED_TRACE(locale);
    Boot(locale);
    const std::string in = std::string("_") + locale;

    world->GetManager().DisplayState(GameFlow::STATE_HOME);
    ASSERT_TRUE(world->RunUntilHomeAtRest());
    Check("home" + in, *world->GetManager().IntroObject());
    for (std::string_view name : {PopUpManager::SETTINGS, PopUpManager::LANGUAGE_SELECTION, PopUpManager::TUTORIAL,
                                  PopUpManager::DAILY_BONUS, PopUpManager::GDPR})
      CheckPopup(std::string(name) + in, name);

    // A level with a word found, then each verdict the label above the wheel shows.
    Level& level = world->Show(2);
    world->Run(1);
    level.Cross()->ValidateWord("ΑΒΓΔΕ", true);
    world->Run(1);
    Check("level" + in, level.GetObject());
    // The found word's meaning, opened by a tap on its first cell.
    ASSERT_TRUE(world->RunUntil([&] { return world->Scene().Service<WordMeanings>().Ready(); }, "meanings", 1));
    world->Tap(level.Cross()->At(0, 0)->letterContainer->GetTransform().Position());
    GridMeanings* meanings = level.GetObject().GetComponent<GridMeanings>();
    ASSERT_TRUE(meanings && meanings->Bubble()) << "the meaning bubble is up";
    Check("meaning" + in, meanings->Bubble()->GetObject());
    meanings->Bubble()->Close();
    world->Run(1);
    SelectionDisplay* label = level.Board()->ValidationDisplay();
    ASSERT_NE(label, nullptr);
    struct Verdict {
      WordMarkUp markUp;
      const char* name;
    };
    for (const Verdict& v : {Verdict{WordMarkUp::Selection, "selection"}, Verdict{WordMarkUp::Correct, "correct"},
                             Verdict{WordMarkUp::Wrong, "wrong"}, Verdict{WordMarkUp::Extra, "extra"},
                             Verdict{WordMarkUp::ALREADY_FOUND, "repeated"}}) {
      label->GetObject().SetActive(true);
      label->GetTransform().SetLocalScale({1, 1, 1});
      label->DisplayWord(std::string("ΑΒΓ"));
      label->MarkUp(v.markUp);
      Check(std::string("label_") + v.name + in, label->GetObject());
      label->GetObject().SetActive(false);
    }
    // The word-length strip, once it has slid in and before it grows.
    {
      Level& stripped = world->Show(2);
      LevelNotification* strip = stripped.Notification();
      ASSERT_NE(strip, nullptr);
      ASSERT_TRUE(world->RunUntil([&] { return strip->GetObject().ActiveSelf(); }, "the strip shows", 5));
      world->Run(1);
      Check("strip" + in, strip->GetObject());
    }
    // Each power-up's tooltip, shown once on the level that unlocks it.
    for (int unlocks : {9, 10, 11, 12}) {
      ToolTip* tip = world->Show(unlocks).Board()->CurrentToolTip();
      ASSERT_NE(tip, nullptr) << unlocks;
      world->Run(1);
      Check("tooltip_" + std::to_string(unlocks) + in, tip->GetObject());
    }
    for (std::string_view name :
         {PopUpManager::STORE, PopUpManager::EXTRA_WORDS, PopUpManager::MEGA_HINT, PopUpManager::NOTIFICATION})
      CheckPopup(std::string(name) + in, name);
    CheckPopup(std::string(PopUpManager::GAME_OVER) + in, PopUpManager::GAME_OVER, 8);  // its texts come last

    // Not popups: the consent service and the house adverts draw these over whatever is up.
    {
      eng::Object* banner = world->Scene().Instantiate(platform::DesktopConsentService::BANNER_TEMPLATE);
      ASSERT_NE(banner, nullptr);
      world->Run(1);
      Check("consent_banner" + in, *banner);
      world->Scene().Destroy(banner);
      world->Run(0.1);
    }
    for (const platform::HouseCard& card :
         {platform::HouseCard{"Λέξη της ημέρας", "ΜΕΛΤΕΜΙ", "Ο δυνατός βοριάς του Αιγαίου.", "Icons/book",
                              "Word of the day", "The strong north wind of the Aegean."},
          platform::HouseCard{"Συμβουλή", "", "Ανακάτεψε τα γράμματα του τροχού.", "Icons/shuffle", "Tip",
                              "Shuffle the letters of the wheel."}}) {
      eng::Object* ad = world->Scene().Instantiate(platform::HouseAdsNetwork::CARD_TEMPLATE);
      ASSERT_NE(ad, nullptr);
      auto* script = ad->GetComponent<platform::HouseAdCard>();
      ASSERT_NE(script, nullptr);
      script->Setup(card.In(locale), 5, {}, {});
      world->Run(1);
      Check("house_ad_" + std::string(card.word.empty() ? "tip" : "word") + in, *ad);
      script->Close();
      world->Run(0.1);
    }

    eng::Object* cleared = Popups().CreatePopup(PopUpManager::LEVEL_CLEARED, true);
    ASSERT_NE(cleared, nullptr);
    world->Run(6);  // the choreography to its end
    Check("LevelCleared" + in, *cleared);
  }
}

INSTANTIATE_TEST_SUITE_P(Looks, ContrastTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("HighContrast") : std::string("Normal");
                         });

// The settings' row: from the next frame the texts are on plates, the backdrop is dark and the empty cells
// are filled; switched off, all of it is as before; the level is the same throughout.
TEST(HighContrastSwitch, TheRowAppliesAtOnceAndBack) {
  LevelWorld world;
  world.Store().SetReduceMotion(true);
  Level& level = world.Show(2);
  world.Run(1);
  const eng::SpriteRenderer* sky = nullptr;
  for (auto* r : world.GetManager().BackgroundObject()->GetComponentsInChildren<eng::SpriteRenderer>())
    if (r->IsVisible()) sky = r;
  ASSERT_NE(sky, nullptr);
  const eng::Color skyColour = sky->GetColor();
  const CrossWordLetter* cell = level.Cross()->At(0, 0);
  ASSERT_TRUE(cell && cell->letterContainer && !cell->letterContainer->GetLetter());
  auto* fill = cell->letterContainer->letterContainerFill->GetComponent<eng::SpriteRenderer>();
  EXPECT_FALSE(fill->IsVisible());
  const auto board = world.Store().BoardDump();

  eng::Object* settings = world.Scene().Service<PopUpManager>().CreatePopup(PopUpManager::SETTINGS, true);
  ASSERT_NE(settings, nullptr);
  world.Run(1);
  eng::Transform* row = eng::SearchTransform(&settings->GetTransform(), settingspaths::HIGH_CONTRAST_PATH);
  ASSERT_NE(row, nullptr);
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    testsupport::TapCentre(world.Scene(), *row);
    world.Scene().Frame();
    EXPECT_EQ(world.Scene().GetCamera().TextPlates(), on);
    EXPECT_EQ(sky->GetColor() == skyColour, !on);
    if (on) {
      EXPECT_LT(eng::RelativeLuminance(sky->GetColor()), eng::RelativeLuminance(skyColour) / 4);
    }
    EXPECT_EQ(fill->IsVisible(), on) << "an empty cell is filled";
    EXPECT_EQ(world.Store().BoardDump(), board);
  }
}

}  // namespace
