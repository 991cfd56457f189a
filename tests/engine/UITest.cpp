/*
 * Tests how canvas elements get their place, size, input and pixels. Each scene is built in code
 * from a canvas root with elements parented below it. The expected numbers come from chains of
 * anchors, pivots and the canvas scale, which are worked out by hand. Element positions are in
 * canvas units, while pointer positions are in screen pixels, so the scale factor of the chosen
 * screen links the two. Layout, clicks and tints are checked after running frames or after an
 * explicit layout call, and one test also draws to a software renderer and reads pixels back.
 */
#include <gtest/gtest.h>

#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Screenshot.h"
#include "engine/UI.h"

namespace eng {
namespace {

// The rect passed with the size covers the whole screen from its origin. The casts are needed
// because braces reject an int variable narrowed to float.
SceneConfig Screen(int w, int h) {
  SceneConfig c;
  c.screen = {w, h, {0, 0, static_cast<float>(w), static_cast<float>(h)}};
  return c;
}

// The size is the anchor span times the parent's size, plus sizeDelta, and the rect is measured
// from the pivot. For the stretched case that gives 400 - 20 by 200 - 10, so 380 x 190 starting at
// (-190, -95). The reference is the point in the parent that lies between the two anchors at the
// pivot's fraction: in the right half, pivot x 1 picks anchor 1, so x = -200 + 400 = 200.
TEST(RectTransformMath, AnchorsAndPivotAgainstAParentRect) {
  const Rect parent{-200, -100, 400, 200};  // a 400 x 200 parent, pivot at its centre
  struct Case {
    const char* name;
    Vec2 amin, amax, pivot, sizeDelta;
    Rect rect;
    Vec2 reference;
  } cases[] = {
      {"centred fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {-50, -25, 100, 50}, {0, 0}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {-190, -95, 380, 190}, {0, 0}},
      {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {80, 40}, {0, -40, 80, 40}, {-200, 100}},
      {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 60}, {-200, 0, 400, 60}, {0, -100}},
      {"right half", {0.5f, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {-200, -100, 200, 200}, {200, 0}},
  };
  for (const auto& c : cases) {
    const auto p = RectTransform::Place(parent, c.amin, c.amax, c.pivot, c.sizeDelta);
    // Exact comparison works here because the anchors, pivots and sizes are all halves or whole
    // numbers, which floats hold without rounding.
    EXPECT_EQ(p.rect, c.rect) << c.name;
    EXPECT_EQ(p.anchorReference, c.reference) << c.name;
  }
}

// The factor is the smaller of width / 1080 and height / 1920, so the whole reference area fits,
// and the canvas size is the screen divided by it. For 768 x 1024 the ratios are 0.711 and 0.533;
// the height wins, and 768 / 0.533 gives a canvas 1440 units wide.
TEST(CanvasTest, ScalesTheReferenceResolutionToFitTheScreen) {
  struct Case {
    int w, h;
    float factor;
    Vec2 size;
  } cases[] = {{1080, 1920, 1, {1080, 1920}},
               {540, 960, 0.5f, {1080, 1920}},
               {768, 1024, 1024 / 1920.0f, {1440, 1920}},  // 3:4: wider canvas, full height
               {540, 1170, 0.5f, {1080, 2340}}};           // taller phone: full width
  for (auto c : cases) {
    log::SetConsole(false);
    Scene scene(Screen(c.w, c.h));
    Object& root = scene.CreateObject("Canvas");
    auto& canvas = root.AddComponent<Canvas>();
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), c.factor) << c.w << "x" << c.h;
    EXPECT_NEAR(canvas.Size().x, c.size.x, 1e-2);
    EXPECT_NEAR(canvas.Size().y, c.size.y, 1e-2);
    // A child anchored top-right at (-10, -10) sits 10 canvas units inside the corner.
    Object& e = scene.CreateObject("E", &root.GetTransform());
    auto& rt = e.AddComponent<RectTransform>();
    rt.SetAnchors({1, 1}, {1, 1});
    rt.SetPivot({1, 1});
    rt.SetSizeDelta({100, 100});
    rt.SetAnchoredPosition({-10, -10});
    EXPECT_NEAR(rt.AnchoredPosition().x, -10, 1e-3);
    // With the pivot at (1, 1), local (0, 0) is the element's own top-right corner. On the 540 x
    // 960 screen the 10 unit inset is 5 pixels, so the corner lands at (535, 955).
    const Vec2 corner = rt.LocalToScreen({0, 0});
    EXPECT_NEAR(corner.x, c.w - 10 * c.factor, 1e-2);
    EXPECT_NEAR(corner.y, c.h - 10 * c.factor, 1e-2);
    // One pixel to either side of the corner shows that the hit area ends where the drawn rect
    // does, at each scale factor in the table.
    EXPECT_TRUE(rt.ContainsScreenPoint(corner - Vec2{1, 1}));
    EXPECT_FALSE(rt.ContainsScreenPoint(corner + Vec2{1, 1}));
  }
}

// A tween writes the transform's local position, so the anchored position has to follow it. With
// full stretch and a centred pivot the anchor reference is (0, 0), which makes both positions the
// same numbers.
TEST(CanvasTest, LocalPositionTweensMoveElementsLikeAnchoredPosition) {
  log::SetConsole(false);
  Scene scene(Screen(1080, 1920));
  Object& root = scene.CreateObject("Canvas");
  root.AddComponent<Canvas>();
  Object& main = scene.CreateObject("MainContainer", &root.GetTransform());
  auto& rt = main.AddComponent<RectTransform>();
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetSizeDelta({0, 0});
  main.GetTransform().SetLocalPosition({0, -2500, 0});
  EXPECT_EQ(rt.AnchoredPosition(), (Vec2{0, -2500}));
  // The rect is in the element's own space around its pivot, so moving the element by -2500 leaves
  // it unchanged.
  EXPECT_EQ(rt.GetRect(), (Rect{-540, -960, 1080, 1920}));
}

// The 1080 x 1920 screen gives a scale factor of 1, so canvas units and pixels agree in these
// tests.
class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { log::SetConsole(false); }
  // Children are stacked in the order of these calls, so a test has to create them in the order it
  // expects to see them. The returned reference gives access to the child's object and transform.
  RectTransform& Child(Object& parent, Vec2 size) {
    Object& o = scene.CreateObject("c", &parent.GetTransform());
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetSizeDelta(size);
    return rt;
  }
  Scene scene{Screen(1080, 1920)};
};

TEST_F(LayoutTest, VerticalAndHorizontalGroupsStackWithSpacingAndPadding) {
  Object& root = scene.CreateObject("Canvas");
  root.AddComponent<Canvas>();
  Object& v = scene.CreateObject("V", &root.GetTransform());
  v.AddComponent<RectTransform>().SetSizeDelta({400, 600});
  auto& vg = v.AddComponent<VerticalLayoutGroup>();
  vg.SetSpacing(10);
  // The third value is the top padding: it moves the first child's upper edge from 300 down to
  // 280. Left and right are equal, so they don't shift the centre across.
  vg.SetPadding({5, 5, 20, 0});
  vg.SetChildAlignment(TextAlign::Top);
  auto& a = Child(v, {100, 50});
  auto& b = Child(v, {200, 30});
  auto& hidden = Child(v, {100, 100});
  // An inactive child takes neither room nor spacing. If this one were counted, the last child
  // would sit 110 units lower, its height of 100 plus a gap of 10.
  hidden.GetObject().SetActive(false);
  auto& c = Child(v, {100, 40});
  // No frame runs in this test, so the layout has to be asked for before any position is read.
  UI::ApplyLayout(scene);
  // The group's rect spans y -300..300; children hang from 300 - 20 (padding) downwards.
  EXPECT_NEAR(a.GetTransform().LocalPosition().y, 280 - 25, 1e-3);
  // Positions are those of the child's centre, so half its own height comes off last: 280 - 50 -
  // 10 is the upper edge at 220, and 15 more gives 205.
  EXPECT_NEAR(b.GetTransform().LocalPosition().y, 280 - 50 - 10 - 15, 1e-3);
  // The third visible child starts one gap below the second, at 280 - 50 - 10 - 30 - 10 = 180, and
  // its centre is at 160.
  EXPECT_NEAR(c.GetTransform().LocalPosition().y, 280 - 50 - 10 - 30 - 10 - 20, 1e-3);
  EXPECT_NEAR(a.GetTransform().LocalPosition().x, 0, 1e-3);  // centred across

  Object& h = scene.CreateObject("H", &root.GetTransform());
  h.AddComponent<RectTransform>().SetSizeDelta({500, 100});
  auto& hg = h.AddComponent<HorizontalLayoutGroup>();
  hg.SetSpacing(20);
  // Centre alignment applies along the row as well as across it. The content is 100 + 20 + 60 =
  // 180 wide, and half of that lies on each side of the middle.
  hg.SetChildAlignment(TextAlign::Center);
  auto& x = Child(h, {100, 100});
  auto& y = Child(h, {60, 40});
  UI::ApplyLayout(scene);
  // 180 units of content centred in 500: starts at -90.
  EXPECT_NEAR(x.GetTransform().LocalPosition().x, -90 + 50, 1e-3);
  // The second child's left edge is at -90 + 100 + 20 = 30 and its centre at 60.
  EXPECT_NEAR(y.GetTransform().LocalPosition().x, -90 + 100 + 20 + 30, 1e-3);
  EXPECT_NEAR(y.GetTransform().LocalPosition().y, 0, 1e-3);
}

// Builds one button in the middle of a canvas and counts its clicks through the public click
// event. The image beside the button is kept because the button's state shows in its tint.
class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::SetConsole(false);
    Object& root = scene.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    Object& b = scene.CreateObject("Button", &root.GetTransform());
    b.AddComponent<RectTransform>().SetSizeDelta({200, 100});
    image = &b.AddComponent<Image>();
    button = &b.AddComponent<UIButton>();
    // The handler captures the fixture, so the counter must outlive the connection. Members are
    // destroyed in reverse order, which ends the connection before the scene.
    conn = button->OnClick().Add([this] { ++clicks; });
  }
  // Drives a whole press and release through the input in screen pixels. The press gets a frame of
  // its own, so the button sees it before the pointer moves; giving different points for down and
  // up makes a drag.
  void Tap(Vec2 down, Vec2 up) {
    scene.GetInput().PressPointer(down);
    scene.Frame();
    scene.GetInput().MovePointer(up);
    scene.GetInput().ReleasePointer(up);
    scene.Frame();
    scene.Frame();  // the release follows the move a frame later
  }
  Scene scene{Screen(540, 960)};  // scale 0.5: the button covers x 220..320, y 455..505
  Image* image = nullptr;
  UIButton* button = nullptr;
  Connection conn;
  int clicks = 0;
};

TEST_F(ButtonTest, ClickNeedsPressAndReleaseOnTheButton) {
  Tap({270, 480}, {270, 480});
  EXPECT_EQ(clicks, 1);
  Tap({270, 480}, {100, 100});  // dragged off
  EXPECT_EQ(clicks, 1);
  // Ending on the button isn't enough: the press has to have started there too.
  Tap({100, 100}, {270, 480});  // pressed elsewhere
  EXPECT_EQ(clicks, 1);
  // A button that isn't interactable ignores the same tap that counted at the start of the test.
  button->SetInteractable(false);
  Tap({270, 480}, {270, 480});
  EXPECT_EQ(clicks, 1);
  scene.Frame();
  EXPECT_EQ(image->Tint(), button->GetColors().disabled);  // the disabled look
  button->SetInteractable(true);
  // The tint is read after a frame, which gives the button a chance to apply its new state. The
  // check is only that the disabled colour has gone, not which colour replaced it.
  scene.Frame();
  EXPECT_NE(image->Tint(), button->GetColors().disabled);
}

// Hit tests take screen pixels with y going up. (270, 700) is on the canvas but 195 pixels above
// the button's upper edge at 505, so a canvas alone doesn't count as being over the UI.
TEST_F(ButtonTest, CanvasElementsAreFoundBeforeTheWorld) {
  EXPECT_TRUE(UI::IsOverUI(scene, {270, 480}));
  EXPECT_FALSE(UI::IsOverUI(scene, {270, 700}));
  // This point is 5 pixels inside the button's lower left corner, and the moved pointer is used at
  // once, with no frame in between.
  scene.GetInput().MovePointer({225, 460});
  EXPECT_TRUE(UI::IsPointerOverUI(scene));
  // A later sibling on top wins; non-targets are passed through.
  Object& cover = scene.CreateObject("Cover", &scene.Find("Canvas")->GetTransform());
  // At scale 0.5 the cover is 1000 pixels square, which is more than the 540 x 960 screen, so it
  // lies over the button wherever the pointer is.
  cover.AddComponent<RectTransform>().SetSizeDelta({2000, 2000});
  auto& img = cover.AddComponent<Image>();
  EXPECT_EQ(UI::ElementAt(scene, {270, 480}), &img);
  img.SetRaycastTarget(false);
  EXPECT_EQ(UI::ElementAt(scene, {270, 480}), image);
  // Switching off the root takes the elements below it out of the hit test, though they are still
  // active themselves.
  scene.Find("Canvas")->SetActive(false);
  EXPECT_EQ(UI::ElementAt(scene, {270, 480}), nullptr);
}

// A quarter of the bar stays lit, and each case reads one pixel inside that part and one outside
// it. The bar is 200 x 100 pixels, so a horizontal fill is 50 wide and a vertical one 25 high:
// filled from the bottom it covers y 125..150, so 140 is lit and 110 is dark.
TEST(ImageTest, FillAmountCropsFromTheChosenSide) {
  log::SetConsole(false);
  Scene scene(Screen(200, 200));
  scene.GetCamera().SetBackgroundColor(Color::Black());
  auto g = Graphics::CreateSoftware(200, 200);
  g->Attach(scene);
  Object& root = scene.CreateObject("Canvas");
  // Matching the width makes the bar exactly as wide as the screen. Fitting both sides would use
  // 200 / 1920 instead and leave the bar about 112 pixels wide, which would put the sample points
  // in the wrong places.
  root.AddComponent<Canvas>().SetScaleMode(CanvasScaleMode::MatchWidth);  // 200 px for 1080 units
  Object& bar = scene.CreateObject("Fill", &root.GetTransform());
  bar.AddComponent<RectTransform>().SetSizeDelta({1080, 540});
  auto& img = bar.AddComponent<Image>();
  img.SetSprite(Sprites::White());
  img.SetColor(Color::Hex(0xFFFFFF));
  img.SetType(Image::Type::Filled);
  img.SetFillAmount(0.25f);
  struct Case {
    Image::FillMethod method;
    Image::FillOrigin origin;
    int litX, litY, darkX, darkY;  // pixels from the top-left; the bar spans y 50..150
  } cases[] = {
      {Image::FillMethod::Horizontal, Image::FillOrigin::LeftOrBottom, 20, 100, 80, 100},
      {Image::FillMethod::Horizontal, Image::FillOrigin::RightOrTop, 180, 100, 120, 100},
      {Image::FillMethod::Vertical, Image::FillOrigin::LeftOrBottom, 100, 140, 100, 110},
      {Image::FillMethod::Vertical, Image::FillOrigin::RightOrTop, 100, 60, 100, 90},
  };
  // One image goes through all the cases, so a change of method or origin must show in the next
  // picture. The frame runs first, then the drawing, and only then are the pixels read.
  for (auto c : cases) {
    img.SetFillMethod(c.method);
    img.SetFillOrigin(c.origin);
    scene.Frame();
    g->Draw(scene);
    PixelImage px;
    // Stops the test if nothing could be read, since the pixel checks below need a filled image.
    ASSERT_TRUE(g->ReadPixels(px));
    EXPECT_EQ(px.At(c.litX, c.litY), Color::White()) << static_cast<int>(c.method) << static_cast<int>(c.origin);
    EXPECT_EQ(px.At(c.darkX, c.darkY), Color::Black()) << static_cast<int>(c.method) << static_cast<int>(c.origin);
  }
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// The fixture is visible here because both unnamed namespaces in this source file are the same
// one. The group's upper edge is at 150, so the first centre is at 150 - 50 = 100 and the second
// at 0.
TEST_F(LayoutTest, GroupsAreLaidOutEveryFrameWithoutARenderer) {
  Object& root = scene.CreateObject("Canvas");
  root.AddComponent<Canvas>();
  Object& v = scene.CreateObject("V", &root.GetTransform());
  v.AddComponent<RectTransform>().SetSizeDelta({100, 300});
  v.AddComponent<VerticalLayoutGroup>().SetChildAlignment(TextAlign::Top);
  auto& a = Child(v, {100, 100});
  auto& b = Child(v, {100, 100});
  scene.Frame();
  EXPECT_NEAR(a.GetTransform().LocalPosition().y, 100, 1e-3);
  EXPECT_NEAR(b.GetTransform().LocalPosition().y, 0, 1e-3);
  // Nothing asks for a new layout: the next frame alone has to close the gap and move the second
  // child up to 100.
  a.GetObject().SetActive(false);
  scene.Frame();
  EXPECT_NEAR(b.GetTransform().LocalPosition().y, 100, 1e-3);
}

}  // namespace
}  // namespace eng
