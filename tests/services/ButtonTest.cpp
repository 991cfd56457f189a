// The pressable button, driven through the pointer dispatch from screen positions.
#include <gtest/gtest.h>

#include "board/RayCast.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "services/Button.h"
#include "tests/board/PointerTestKit.h"
#include "tests/support/TempSave.h"

namespace {

// Builds one button with a collider, a visible child sprite and an inactive one, then moves,
// presses and releases a pointer over it or away from it. The RayCast component turns those
// pointer moves into the button's states. Results are read from the listeners, the sound log, the
// sprite colours and the tween on the button's transform. The button records its sprites once, so
// the constructor has to finish the hierarchy before it runs the first frame.
class ButtonTest : public ::testing::Test {
 protected:
  ButtonTest() : scene(testkit::PhoneConfig()), pointer(scene), sounds(scene) {
    eng::log::SetConsole(false);
    scene.CreateObject("Pointer").AddComponent<RayCast>();
    eng::Object& obj = scene.CreateObject("Button");
    obj.AddComponent<eng::BoxCollider2D>(eng::Vec2{2, 1});
    face = &obj.AddComponent<eng::SpriteRenderer>(eng::Sprites::White());
    face->SetSortingOrder(5);
    // The three sprites get different colours, so a restore that mixed them up would show.
    face->SetColor(eng::Color::Hex(0x3366ff));
    eng::Object& icon = scene.CreateObject("Icon", &obj.GetTransform());
    iconSprite = &icon.AddComponent<eng::SpriteRenderer>(eng::Sprites::White());
    iconSprite->SetColor(eng::Color::Hex(0x00ff00));
    eng::Object& hidden = scene.CreateObject("Hidden", &obj.GetTransform());
    hiddenSprite = &hidden.AddComponent<eng::SpriteRenderer>(eng::Sprites::White());
    hiddenSprite->SetColor(eng::Color::Hex(0x123456));
    // Must happen before the first frame: only sprites live at that moment are recorded.
    hidden.SetActive(false);
    button = &obj.AddComponent<Button>();
    scene.Frame();  // the button records its sprites before its first frame
  }

  testsupport::TempSave save;
  eng::Scene scene;
  testkit::Pointer pointer;
  testkit::SoundLog sounds;
  Button* button = nullptr;
  eng::SpriteRenderer* face = nullptr;
  eng::SpriteRenderer* iconSprite = nullptr;
  eng::SpriteRenderer* hiddenSprite = nullptr;
  // The collider is 2 by 1 around the button's origin, so it reaches 1 sideways and 0.5 up and
  // down. This point lies inside it, and the one below, 5 units up, lies well outside.
  const eng::Vec3 on{0.5f, 0.2f, 0};
  const eng::Vec3 off{0, 5, 0};
};

TEST_F(ButtonTest, ReleaseDependsOnWhoListens) {
  struct Case {
    const char* name;
    bool click, up;
    int clickSounds;
    bool punch;
    std::vector<std::string> events;
  };
  // The click sound needs a click listener, while the punch needs a listener of either kind. With
  // both attached, the click is reported before the up.
  const Case cases[] = {
      {"click and up", true, true, 1, true, {"click", "up"}},
      {"click only", true, false, 1, true, {"click"}},
      {"up only", false, true, 0, true, {"up"}},
      {"nobody", false, false, 0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> events;
    // Scoped to one pass of the loop, so a case's listeners are gone before the next begins. They
    // are declared after the list they write to and are therefore released before it.
    eng::ScopedConnection a, b;
    if (c.click) a = button->OnClick.Add([&] { events.push_back("click"); });
    if (c.up) b = button->OnCustomMouseUp.Add([&] { events.push_back("up"); });
    sounds.Clear();
    pointer.Press(on);
    pointer.Release(on);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(sounds.Count("AbstractClick"), c.clickSounds);
    // The total equals the click count, so no other clip was played.
    EXPECT_EQ(sounds.Clips().size(), static_cast<size_t>(c.clickSounds));
    EXPECT_EQ(eng::tween::IsTweening(button->GetTransform()), c.punch);
    scene.RunSeconds(1);
    // The punch settles where it started.
    EXPECT_FLOAT_EQ(button->GetTransform().LocalScale().x, 1.0f);
    // Leaves the button, so the next case begins without the pointer already over it.
    pointer.Move(off);
  }
}

// Only the place of the release decides: a press that began outside still clicks when it ends over
// the button.
TEST_F(ButtonTest, PressElsewhereThenReleaseOverIsAClick) {
  int clicks = 0;
  eng::ScopedConnection c = button->OnClick.Add([&] { ++clicks; });
  pointer.Press(off);
  pointer.Move(on);
  EXPECT_EQ(clicks, 0);
  pointer.Release(on);
  EXPECT_EQ(clicks, 1);
  // Pressing over it and releasing elsewhere is not.
  pointer.Press(on);
  pointer.Move(off);
  pointer.Release(off);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, HoverTintsLiveSpritesUntilThePointerLeaves) {
  const eng::Color faceColor = face->GetColor(), iconColor = iconSprite->GetColor();
  const eng::Color hiddenColor = hiddenSprite->GetColor();
  ASSERT_EQ(button->Renderers().size(), 2u);  // the hidden sprite was not live at the first frame
  hiddenSprite->GetObject().SetActive(true);
  for (int i = 0; i < 5; ++i) {
    pointer.Move(on);
    EXPECT_EQ(face->GetColor(), button->HighlightColor());
    EXPECT_EQ(iconSprite->GetColor(), button->HighlightColor());
    EXPECT_EQ(hiddenSprite->GetColor(), hiddenColor);
  }
  pointer.Move(off);
  EXPECT_EQ(face->GetColor(), faceColor);
  EXPECT_EQ(iconSprite->GetColor(), iconColor);
  EXPECT_EQ(hiddenSprite->GetColor(), hiddenColor);
}

TEST_F(ButtonTest, WithoutEffectsNoTintAndNoPunch) {
  // Switches off the tint and the punch only; the click event and its sound remain.
  button->SetApplyEffects(false);
  int clicks = 0;
  eng::ScopedConnection c = button->OnClick.Add([&] { ++clicks; });
  const eng::Color faceColor = face->GetColor();
  pointer.Move(on);
  EXPECT_EQ(face->GetColor(), faceColor);
  pointer.Press(on);
  pointer.Release(on);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(sounds.Count("AbstractClick"), 1);
  EXPECT_FALSE(eng::tween::IsTweening(button->GetTransform()));
}

TEST_F(ButtonTest, QuickClicksLeaveTheSizeAlone) {
  // The empty listener is needed, because a button nobody listens to does not punch at all.
  eng::ScopedConnection c = button->OnClick.Add([] {});
  // Clicks follow each other after three frames, so a punch may start while the last one is
  // running. Taking the scale of that moment as the resting size would let the button grow or
  // shrink for good.
  for (int i = 0; i < 4; ++i) {
    pointer.Press(on);
    scene.RunFrames(3);
    pointer.Release(on);
  }
  scene.RunSeconds(1);
  EXPECT_FLOAT_EQ(button->GetTransform().LocalScale().x, 1.0f);
  EXPECT_FLOAT_EQ(button->GetTransform().LocalScale().y, 1.0f);
}

TEST_F(ButtonTest, UnknownStateDoesNothing) {
  testkit::StateLog log(*button);
  int clicks = 0;
  eng::ScopedConnection c = button->OnClick.Add([&] { ++clicks; });
  // Unrecognised strings are dropped before any state event, click or sound. The listener is
  // attached so that the zero count means something.
  button->SetMouseState("mouseclick");
  button->SetMouseState("");
  EXPECT_TRUE(log.states.empty());
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(sounds.Clips().empty());
}

}  // namespace
