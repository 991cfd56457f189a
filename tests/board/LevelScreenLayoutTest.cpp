// What the player must read stays whole and uncovered on every screen shape, portrait and landscape,
// through real frames: the top bar's texts inside their holders, nothing drawn over a grid cell (top
// bar, word-length strip, word labels, wheel), everything inside the view and the safe area. For wheels
// of 3, 5 and 7 letters and the largest grid (10 rows of 9), at level numbers of one, three and four
// digits. In landscape the grid and the wheel share the width, and nothing the player reads is smaller
// than on a portrait screen of the same height. With QV_TEST_TMP set, each case leaves a picture there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "board/LevelNotification.h"
#include "board/PowerUp.h"
#include "board/SelectionDisplay.h"
#include "engine/Graphics.h"
#include "engine/ScreenLayout.h"
#include "engine/Screenshot.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/Tween.h"
#include "engine/Utf8.h"
#include "grid/LetterContainer.h"
#include "tests/board/LevelWorld.h"

namespace {

using leveltest::LevelWorld;
using leveltest::ScreenDef;

struct Placed {
  const char* dir;
  std::string word;
  int x, y;
};

// A level object whose grid is made from its placed words.
std::string LevelOf(int rows, int columns, const std::vector<Placed>& words, const std::vector<std::string>& extras) {
  std::vector<std::vector<std::string>> grid(rows, std::vector<std::string>(columns));
  std::string placed, all;
  for (const Placed& w : words) {
    const auto letters = utf8::Letters(w.word);
    for (std::size_t i = 0; i < letters.size(); ++i) {
      const int d = static_cast<int>(i);
      grid[w.y + (w.dir[0] == 'y' ? d : 0)][w.x + (w.dir[0] == 'x' ? d : 0)] = letters[i];
    }
    placed += std::string(placed.empty() ? "" : ",") + R"({"dir":")" + w.dir + R"(","word":")" + w.word +
              R"(","start":{"x":)" + std::to_string(w.x) + R"(,"y":)" + std::to_string(w.y) + "}}";
    all += std::string(all.empty() ? "" : ",") + "\"" + w.word + "\"";
  }
  for (const std::string& e : extras) all += ",\"" + e + "\"";
  std::string rowsJson;
  for (const auto& row : grid) {
    std::string r;
    for (const std::string& c : row) r += std::string(r.empty() ? "" : ",") + (c.empty() ? "null" : "\"" + c + "\"");
    rowsJson += std::string(rowsJson.empty() ? "" : ",") + "[" + r + "]";
  }
  return leveltest::LevelJson("[" + rowsJson + "]", "[" + placed + "]", "[" + all + "]");
}

// The largest grid the levels have: 10 rows of 9 columns, on a wheel of seven letters.
//   Α Β Γ Δ Ε Ζ Η . .
//   Γ . . . . . Ζ . .
//   Β . . . . . Ε . .
//   Δ . . . . . Δ . Α
//   Ζ . . . . . Γ . Β
//   Ε . . . . . Β . Γ
//   Η . . . Γ Β Α Δ Ε
//   . . . . . . . . Δ
//   . . . . . . . . Ζ
//   . . Β Γ Α Ε Δ Ζ Η
std::string Largest() {
  return LevelOf(10, 9,
                 {{"x", "ΑΒΓΔΕΖΗ", 0, 0},
                  {"y", "ΑΓΒΔΖΕΗ", 0, 0},
                  {"y", "ΗΖΕΔΓΒΑ", 6, 0},
                  {"x", "ΓΒΑΔΕ", 4, 6},
                  {"y", "ΑΒΓΕΔΖΗ", 8, 3},
                  {"x", "ΒΓΑΕΔΖΗ", 2, 9}},
                 {"ΗΖΕ"});
}

struct Shape {
  const char* name;
  ScreenDef screen;
};

struct Wheel {
  const char* name;
  std::string (*level)();
  std::vector<std::string> words;  // spelt while the screen is watched: extra and grid words that pop the label
};

struct Number {
  const char* name;
  int index;  // the level shown is index + 1
};

const Shape kShapes[] = {
    {"Phone_540x960", {540, 960}},
    {"Reference_1080x1920", {1080, 1920}},
    {"Square_768x1024", {768, 1024}},
    {"Square_1080x1620", {1080, 1620}},
    {"Medium_1200x1920", {1200, 1920}},
    {"Narrow_1080x2340", {1080, 2340}},
    {"Notched_540x960", {540, 960, 0.045f}},
    {"Notched_1080x2340", {1080, 2340, 0.045f}},
};

// Wider than tall: laptops, monitors, a 4:3 screen and phones turned sideways (the cut-out on the left).
const Shape kLandscapeShapes[] = {
    {"Laptop_1280x720", {1280, 720}},
    {"Laptop_1366x768", {1366, 768}},
    {"Monitor_1920x1080", {1920, 1080}},
    {"Ultrawide_2560x1080", {2560, 1080}},
    {"Monitor43_1024x768", {1024, 768}},
    {"PhoneSideways_844x390", {844, 390}},
    {"NotchedSideways_2340x1080", {2340, 1080, 0.045f}},
};

const Wheel kWheels[] = {
    {"Three", leveltest::Three, {"ΒΑΓ"}},
    {"Five", leveltest::Five, {"ΒΑΔ", "ΑΕΔ"}},
    {"Seven", leveltest::Wide, {"ΗΑΒ"}},
    {"Largest", Largest, {"ΗΖΕ", "ΓΒΑΔΕ"}},
};

const Number kNumbers[] = {{"OneDigit", 8}, {"ThreeDigits", 887}, {"FourDigits", 2923}};

using Case = std::tuple<Shape, Wheel, Number>;

bool Overlap(const eng::Bounds& a, const eng::Bounds& b, float slack = 1e-3f) {
  return a.min().x < b.max().x - slack && b.min().x < a.max().x - slack && a.min().y < b.max().y - slack &&
         b.min().y < a.max().y - slack;
}

bool Inside(const eng::Bounds& b, float xMin, float xMax, float yMin, float yMax, float slack = 1e-3f) {
  return b.min().x >= xMin - slack && b.max().x <= xMax + slack && b.min().y >= yMin - slack && b.max().y <= yMax + slack;
}

std::string Describe(const eng::Bounds& b) {
  std::ostringstream s;
  s << "[" << b.min().x << ", " << b.max().x << "] x [" << b.min().y << ", " << b.max().y << "]";
  return s.str();
}

eng::TextRenderer* LabelOf(eng::Object* holder) {
  eng::Transform* label = holder ? holder->GetTransform().Find("Label") : nullptr;
  return label ? label->GetObject().GetComponent<eng::TextRenderer>() : nullptr;
}

class LevelScreenLayout : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    const auto& [shape, wheel, number] = GetParam();
    world = std::make_unique<LevelWorld>(std::vector<std::string>{wheel.level()}, shape.screen, number.index);
    level = &world->Show(number.index);
    ASSERT_NE(level->Cross(), nullptr);
    ASSERT_NE(level->Board(), nullptr);
    const eng::Camera& camera = world->Scene().GetCamera();
    view = camera.ViewRect();
    const eng::ScreenLayout layout(camera);
    safeTop = view.YMax() - layout.TopInset();
    safeLeft = view.XMin() + layout.LeftInset();
    landscape = layout.Landscape();
    if (std::getenv("QV_TEST_TMP")) {
      graphics = eng::Graphics::CreateSoftware(shape.screen.width, shape.screen.height);
      if (graphics) graphics->Attach(world->Scene());
    }
  }
  void TearDown() override {
    if (graphics && world) graphics->Detach(world->Scene());
  }

  // Everything the player must read, checked on the frame just drawn.
  void Check(const char* when) {
    SCOPED_TRACE(when);
    ++checked;
    std::vector<std::pair<std::string, eng::Bounds>> covers;
    auto sprite = [](eng::Object* o) { return o ? o->GetComponent<eng::SpriteRenderer>() : nullptr; };

    // The top bar: inside the view and its safe area, each text inside its holder, right of the badge.
    if (eng::Transform* bar = level->GetTransform().Find("TopBar")) covers.emplace_back("top bar", sprite(&bar->GetObject())->GetBounds());
    // The book's shake on an extra word swells it for a moment: it is held to the rules at rest.
    const bool bookShakes = eng::tween::IsTweening(level->bookIcon->GetTransform());
    for (eng::Object* item : {level->bookIcon.Get(), level->coinsHolder.Get(), level->levelsHolder.Get()}) {
      const eng::Bounds b = sprite(item)->GetBounds();
      if (item == level->bookIcon.Get() && bookShakes) {
        covers.emplace_back(item->Name(), b);
        covers.emplace_back("book label", LabelOf(item)->GetBounds());
        continue;
      }
      EXPECT_TRUE(Inside(b, safeLeft, view.XMax(), view.YMin(), safeTop)) << item->Name() << " " << Describe(b);
      covers.emplace_back(item->Name(), b);
      const eng::Bounds text = LabelOf(item)->GetBounds();
      covers.emplace_back(item->Name() + " label", text);
      EXPECT_TRUE(Inside(text, safeLeft, view.XMax(), view.YMin(), safeTop))
          << item->Name() << " label " << Describe(text);
      if (item == level->bookIcon.Get()) continue;
      // The badge (coin or star) fills the holder art's first 110 of 340 px.
      const float badge = 1.1f * item->GetTransform().LossyScale().x;
      EXPECT_TRUE(Inside(text, b.min().x + badge, b.max().x, b.min().y, b.max().y))
          << item->Name() << ": text " << Describe(text) << " holder " << Describe(b);
    }
    const eng::Bounds book = LabelOf(level->bookIcon.Get())->GetBounds();
    for (eng::Object* holder : {level->coinsHolder.Get(), level->levelsHolder.Get()})
      EXPECT_TRUE(bookShakes || !Overlap(book, sprite(holder)->GetBounds()))
          << "the book's label " << Describe(book) << " runs into " << holder->Name() << " " << Describe(sprite(holder)->GetBounds());

    // The word-length strip, while it is up: whole inside the view.
    LevelNotification* strip = level->Notification();
    if (strip && strip->GetObject().ActiveInHierarchy()) {
      const eng::Bounds rect = strip->GetBounds(), text = strip->_mesh->GetBounds();
      covers.emplace_back("strip", rect);
      covers.emplace_back("strip text", text);
      if (std::fabs(strip->_mesh->GetTransform().Position().x) < 1e-3f && std::fabs(strip->_rect->GetTransform().Position().x) < 1e-3f) {
        EXPECT_TRUE(Inside(text, safeLeft, view.XMax(), rect.min().y, rect.max().y)) << "strip text " << Describe(text);
        EXPECT_GE(rect.size().x, view.width - 1e-3f) << "the strip spans the view";
        EXPECT_LE(rect.size().x, view.width * Level::NOTIFICATION_GROWTH + 1e-3f) << "and grows by a tenth at most";
        stripSeen = true;
      }
    }

    // The word labels above the wheel, while they show a word, and the wheel itself.
    for (SelectionDisplay* d : {level->Board()->LiveDisplay(), level->Board()->ValidationDisplay()}) {
      if (!d || !d->GetObject().ActiveInHierarchy() || d->Word() == " ") continue;
      const eng::Bounds b = d->GetComponent<eng::SpriteRenderer>()->GetBounds();
      covers.emplace_back("word label", b);
      EXPECT_TRUE(Inside(b, safeLeft, view.XMax(), view.YMin(), view.YMax())) << "word label " << Describe(b);
    }
    covers.emplace_back("wheel", level->Board()->GetComponent<eng::SpriteRenderer>()->GetBounds());
    for (auto type : {PowerUp::PowerType::AskFriend, PowerUp::PowerType::Hint, PowerUp::PowerType::Mega, PowerUp::PowerType::Shuffle}) {
      PowerUp* p = level->Board()->PowerUpButton(type);
      if (!p || !p->GetObject().ActiveInHierarchy()) continue;
      const eng::Bounds b = p->GetComponent<eng::SpriteRenderer>()->GetBounds();
      covers.emplace_back(std::string(PowerUp::Name(type)) + " button", b);
      EXPECT_TRUE(Inside(b, safeLeft, view.XMax(), view.YMin(), view.YMax()))
          << PowerUp::Name(type) << " " << Describe(b);
      // Its name under it, too.
      if (eng::TextRenderer* name = LabelOf(&p->GetObject()); name && name->IsActiveAndEnabled()) {
        EXPECT_TRUE(Inside(name->GetBounds(), safeLeft, view.XMax(), view.YMin(), view.YMax()))
            << PowerUp::Name(type) << " label " << Describe(name->GetBounds());
      }
    }
    const eng::Bounds disc = level->Board()->GetComponent<eng::SpriteRenderer>()->GetBounds();
    for (const auto& t : level->Board()->LetterInstances()) {
      // Round tiles: their face's radius about their centre, inside the disc and the view.
      auto* face = t->GetObject().GetTransform().Find("Tile")->GetObject().GetComponent<eng::SpriteRenderer>();
      const float r = face->GetBounds().extents.x;
      const eng::Vec3 c = t->GetTransform().Position();
      EXPECT_LE(eng::Vec2::Distance(c.XY(), disc.center.XY()) + r, disc.extents.x + 1e-3f)
          << t->Value() << " leaves the disc";
      EXPECT_TRUE(Inside(eng::Bounds{c, {r, r, 0}}, safeLeft, view.XMax(), view.YMin(), view.YMax())) << t->Value();
    }

    // No cell under any of them, every cell inside the view.
    for (LetterContainer* cell : level->Cross()->GetObject().GetComponentsInChildren<LetterContainer>()) {
      const eng::Bounds b = cell->letterContainer->GetComponent<eng::SpriteRenderer>()->GetBounds();
      EXPECT_TRUE(Inside(b, safeLeft, view.XMax(), view.YMin(), view.YMax())) << "cell " << Describe(b);
      for (const auto& [what, cover] : covers)
        if (Overlap(b, cover)) {
          ADD_FAILURE() << what << " " << Describe(cover) << " covers the cell " << Describe(b);
          return;
        }
    }
  }

  void RunChecking(double seconds, const char* when) {
    const double end = world->Scene().GetTime().time + seconds;
    while (world->Scene().GetTime().time < end && !HasFatalFailure()) {
      world->Scene().Frame();
      Check(when);
    }
  }

  void SpellChecking(const std::string& word) {
    ASSERT_TRUE(world->Player().Spell(word)) << word;
    for (int guard = 0; guard < 1000 && !world->Player().Idle(); ++guard) {
      world->Scene().Frame();
      Check(word.c_str());
    }
    RunChecking(1.2, word.c_str());  // the verdict's pop or shake to its end
  }

  // Leaves a picture of the frame just run in QV_TEST_TMP, when set.
  void Shoot() {
    if (!graphics) return;
    graphics->Draw(world->Scene());
    const auto& [shape, wheel, number] = GetParam();
    const std::filesystem::path dir = std::filesystem::path(std::getenv("QV_TEST_TMP")) / "layout";
    std::filesystem::create_directories(dir);
    eng::Screenshot::Save(world->Scene(),
                          dir / (std::string(shape.name) + "_" + wheel.name + "_" + number.name + ".png"));
  }

  std::unique_ptr<LevelWorld> world;
  std::unique_ptr<eng::Graphics> graphics;
  Level* level = nullptr;
  eng::Rect view{};
  float safeTop = 0, safeLeft = 0;
  bool landscape = false;
  int checked = 0;
  bool stripSeen = false;
};

TEST_P(LevelScreenLayout, NothingCoversOrCutsWhatThePlayerReads) {
  const auto& [shape, wheel, number] = GetParam();
  Check("start");
  // The first showing of the word-length strip: in at 3 s, grown, out by 7.6 s.
  RunChecking(8, "the strip");
  for (const std::string& w : wheel.words) SpellChecking(w);
  Shoot();
  EXPECT_EQ(stripSeen, level->Board()->LetterInstances().size() >= Level::NOTIFICATION_MIN_LETTERS);
  EXPECT_GT(checked, 400);

  // The grid in its band, never above its largest scale; the level holder level with the coins.
  eng::Object* top = world->Scene().FindObjectWithTag("top");
  eng::Object* bottom = world->Scene().FindObjectWithTag("bottom");
  ASSERT_TRUE(top && bottom);
  const eng::Vec3 tl = top->GetTransform().Position(), br = bottom->GetTransform().Position();
  for (LetterContainer* cell : level->Cross()->GetObject().GetComponentsInChildren<LetterContainer>())
    EXPECT_TRUE(Inside(cell->letterContainer->GetComponent<eng::SpriteRenderer>()->GetBounds(), tl.x, br.x, br.y, tl.y, 0.02f));
  // A small grid keeps its largest portrait size (in landscape it grows with the wheel).
  if (!landscape) {
    EXPECT_LE(level->Cross()->GetTransform().LocalScale().x, Level::MAX_GRID_SCALE + 1e-6f);
  }
  EXPECT_NEAR(level->levelsHolder->GetTransform().Position().y, level->coinsHolder->GetTransform().Position().y, 1e-4);
  EXPECT_NE(LabelOf(level->levelsHolder.Get())->Text().find(std::to_string(number.index + 1)), std::string::npos);
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name + "_" +
         std::get<2>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelScreenLayout,
                         ::testing::Combine(::testing::ValuesIn(kShapes), ::testing::ValuesIn(kWheels),
                                            ::testing::ValuesIn(kNumbers)),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Landscape, LevelScreenLayout,
                         ::testing::Combine(::testing::ValuesIn(kLandscapeShapes), ::testing::ValuesIn(kWheels),
                                            ::testing::ValuesIn(kNumbers)),
                         CaseName);

// What the player reads on a level screen, in world units (a world unit is the same share of the height
// whatever the width).
struct Sizes {
  float tile = 0;       // the smallest wheel tile's scale
  float cell = 0;       // a grid cell's width
  float topBar = 0;     // the smallest of the top bar's three labels' heights
  float powerUp = 0;    // the smallest power-up name's height
  float wordLabel = 0;  // the word label's scale
  eng::Bounds grid{}, wheel{};
};

Sizes Measure(const ScreenDef& screen, const Wheel& wheel, int index) {
  LevelWorld world({wheel.level()}, screen, index);
  Level& level = world.Show(index);
  world.Run(0.5);
  Sizes out;
  out.tile = 1e9f;
  for (const auto& t : level.Board()->LetterInstances())
    out.tile = std::min(out.tile, t->GetTransform().LossyScale().x);
  float xMin = 1e9f, xMax = -1e9f, yMin = 1e9f, yMax = -1e9f;
  for (LetterContainer* cell : level.Cross()->GetObject().GetComponentsInChildren<LetterContainer>()) {
    const eng::Bounds b = cell->letterContainer->GetComponent<eng::SpriteRenderer>()->GetBounds();
    out.cell = b.size().x;
    xMin = std::min(xMin, b.min().x), xMax = std::max(xMax, b.max().x);
    yMin = std::min(yMin, b.min().y), yMax = std::max(yMax, b.max().y);
  }
  out.grid = eng::Bounds{{(xMin + xMax) / 2, (yMin + yMax) / 2, 0}, {(xMax - xMin) / 2, (yMax - yMin) / 2, 0}};
  out.topBar = 1e9f;
  for (eng::Object* item : {level.bookIcon.Get(), level.coinsHolder.Get(), level.levelsHolder.Get()})
    out.topBar = std::min(out.topBar, LabelOf(item)->GetBounds().size().y);
  out.powerUp = 1e9f;
  for (auto type :
       {PowerUp::PowerType::AskFriend, PowerUp::PowerType::Hint, PowerUp::PowerType::Mega, PowerUp::PowerType::Shuffle})
    if (PowerUp* p = level.Board()->PowerUpButton(type); p && p->GetObject().ActiveInHierarchy())
      out.powerUp = std::min(out.powerUp, LabelOf(&p->GetObject())->GetBounds().size().y);
  out.wordLabel = level.Board()->LiveDisplay()->GetTransform().LossyScale().x;
  out.wheel = level.Board()->GetComponent<eng::SpriteRenderer>()->GetBounds();
  return out;
}

using SizesCase = std::tuple<Shape, Wheel>;
class LandscapeSizes : public ::testing::TestWithParam<SizesCase> {};

// The grid on the left and the wheel on the right, across the width; every letter and text at least as
// large as on a portrait screen of the reference shape and the same height.
TEST_P(LandscapeSizes, SideBySideAndNoSmallerThanPortraitAtTheSameHeight) {
  const auto& [shape, wheel] = GetParam();
  constexpr int kIndex = 887;  // every power-up unlocked
  const int h = shape.screen.height;
  const Sizes portrait = Measure({h * 9 / 16, h}, wheel, kIndex);
  const Sizes wide = Measure(shape.screen, wheel, kIndex);
  constexpr float tol = 1e-3f;
  EXPECT_GE(wide.tile, portrait.tile - tol);
  EXPECT_GE(wide.cell, portrait.cell - tol);
  EXPECT_GE(wide.topBar, portrait.topBar - tol);
  EXPECT_GE(wide.powerUp, portrait.powerUp - tol);
  EXPECT_GE(wide.wordLabel, portrait.wordLabel - tol);
  EXPECT_LT(wide.grid.max().x, wide.wheel.min().x)
      << "grid " << Describe(wide.grid) << " wheel " << Describe(wide.wheel);
  // No column of empty sky: the wheel reaches the right edge, the grid sits in the middle of the rest.
  const float viewRight = static_cast<float>(shape.screen.width) / static_cast<float>(h) * 9.6f;
  EXPECT_GT(wide.wheel.max().x, viewRight - 1.5f);
  EXPECT_GT(wide.wheel.size().y, 0.6f * 19.2f) << "the wheel takes the height it has";
}

INSTANTIATE_TEST_SUITE_P(Landscape, LandscapeSizes,
                         ::testing::Combine(::testing::ValuesIn(kLandscapeShapes), ::testing::ValuesIn(kWheels)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
