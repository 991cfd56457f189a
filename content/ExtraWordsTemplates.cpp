// The extra-words popup in the tall and the square layout, one row of its word list, and the
// how-to-play popup.
#include "board/ExtraWordsPaths.h"
#include "content/Build.h"
#include "content/Palette.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Templates.h"
#include "engine/UI.h"
#include "screens/ExtraWords.h"
#include "screens/ExtraWordsList.h"
#include "screens/ExtraWordsRow.h"
#include "screens/LocalisedText.h"
#include "screens/Tutorial.h"
#include "screens/TutorialPaths.h"
#include "services/DefaultButton.h"
#include "services/StringIds.h"
#include "state/Configuration.h"

namespace {

using build::Col;

// The panel's title band and close button, as the message popup has them.
void TitleAndClose(eng::Object& main, float titleSize) {
  // Used by both the extra-words and the how-to-play popup, so the names of the title, its
  // container and its label must stay in step with the path by which BuildTutorial looks the label
  // up.
  eng::Object& title = build::UiChild(
      main, extrawordspaths::TITLE_CONTAINER,
      {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .position = {0, -10}, .size = {-240, 160}});
  eng::Object& textContainer = build::UiChild(title, extrawordspaths::TEXT_CONTAINER,
                                              {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  eng::Object& label =
      build::UiChild(textContainer, extrawordspaths::LABEL, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  build::UiText(label, "", titleSize, Col(palette::kTextLight));

  eng::Object& close =
      build::UiChild(main, extrawordspaths::CLOSE_BUTTON,
                     {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .position = {-40, -40}, .size = {110, 110}});
  build::UiImage(close, "Art/Buttons/close");
  close.AddComponent<eng::UIButton>();
}

// Positions are of centres in the panel's own units (its centre at 0, 0), except the owl's feet.
struct ExtraWordsLayout {
  eng::Vec2 panel;
  // The stage is only a backdrop: the owl and the prize are placed in the panel and not inside it,
  // so moving the stage means moving them too.
  eng::Vec2 stage, stageSize;  // the violet stage behind the owl and the prize
  eng::Vec2 character;         // the owl's feet
  float characterScale;
  eng::Vec2 prize;  // sack above, amount below
  float stripesSize;
  eng::Vec2 info, infoSize;
  eng::Vec2 bar;
  eng::Vec2 list, listSize;
  eng::Vec2 collect, collectSize;
};

// The fill is 12 smaller than the track both ways, which leaves a rim of 6 all round.
constexpr eng::Vec2 kTrack{652, 64};
constexpr eng::Vec2 kFill{640, 52};
// The sack's centre above the prize container's centre; the rays turn about it.
constexpr float kSackCentre = 60;

// Builds the same tree for both layouts, with the differences held in the layout. Texts start
// empty or as a placeholder 0 and the bar starts at zero, so nothing here depends on the player's
// progress.
void BuildExtraWords(eng::Object& root, const ExtraWordsLayout& l) {
  build::Canvas(root, 10);
  eng::Object& main = build::UiChild(root, extrawordspaths::MAIN_CONTAINER, {.size = l.panel});
  build::UiImage(main, "Art/Popups/panel", true);

  eng::Object& stage = build::UiChild(main, "Stage", {.position = l.stage, .size = l.stageSize});
  build::UiImage(stage, "Art/ExtraWords/stage", true).SetRaycastTarget(false);

  // The rays are a sibling of the prize, not its parent, so they can turn without turning the
  // sack. Their centre therefore has to be worked out from the prize: in the tall layout (200, 400
  // + 60).
  eng::Object& stripes =
      build::UiChild(main, extrawordspaths::STRIPES,
                     {.position = {l.prize.x, l.prize.y + kSackCentre}, .size = {l.stripesSize, l.stripesSize}});
  build::UiImage(stripes, "Art/Backdrop/rays", false, eng::Color::White().WithAlpha(0.9f)).SetRaycastTarget(false);

  eng::Object& character = build::UiChild(main, extrawordspaths::CHARACTER,
                                          {.pivot = {0.5f, 0}, .position = l.character, .size = {600, 720}});
  character.GetTransform().SetLocalScale({l.characterScale, l.characterScale, 1});
  character.AddComponent<eng::SkeletonAnimation>("Skeletons/Mascot");

  // The amount below is 130 high and centred at -135, so it runs from the sack's base at -70 down
  // to -200, the container's lower edge.
  eng::Object& prize =
      build::UiChild(main, extrawordspaths::PRIZE_CONTAINER, {.position = l.prize, .size = {380, 400}});
  eng::Object& sack = build::UiChild(prize, extrawordspaths::COIN_SACK_AWARD,
                                     {.pivot = {0.5f, 0.03f}, .position = {0, -70}, .size = {260, 260}});
  build::UiImage(sack, "Art/LevelCleared/sack").SetRaycastTarget(false);
  eng::Object& amount = build::UiChild(prize, extrawordspaths::LABEL, {.position = {0, -135}, .size = {360, 130}});
  build::UiText(amount, "0", 112, Col(palette::kTextLight));

  eng::Object& missing =
      build::UiChild(main, extrawordspaths::WORDS_MISSING_TEXT, {.position = l.info, .size = l.infoSize});
  eng::Object& info =
      build::UiChild(missing, extrawordspaths::INFO_TEXT, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  build::UiText(info, "", 50, Col(palette::kTextDark)).SetEnableWordWrapping(true);

  eng::Object& bar = build::UiChild(main, extrawordspaths::PROGRESS_BAR, {.position = l.bar, .size = kTrack});
  build::UiImage(bar, "Art/Popups/progress_track", true).SetRaycastTarget(false);
  eng::Object& fillBar = build::UiChild(bar, extrawordspaths::FILL_BAR, {.size = kFill});
  eng::Object& fill =
      build::UiChild(fillBar, extrawordspaths::FILL, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  // The image keeps its full width of 640 and the fill amount decides how much of it is drawn from
  // the left: at 0.5 the left 320 units show. Progress is therefore set through the amount and not
  // through the object's size, which would squeeze the art.
  auto& fillImage = build::UiImage(fill, "Art/ExtraWords/progress_fill_long");
  fillImage.SetType(eng::Image::Type::Filled);
  fillImage.SetFillMethod(eng::Image::FillMethod::Horizontal);
  fillImage.SetFillOrigin(eng::Image::FillOrigin::LeftOrBottom);
  fillImage.SetFillAmount(0);
  fillImage.SetRaycastTarget(false);
  eng::Object& counter = build::UiChild(bar, extrawordspaths::LABEL,
                                        {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .position = {0, 2}, .size = {0, 0}});
  build::UiText(counter, "", 46, Col(palette::kTextDark));

  eng::Object& list = build::UiChild(main, extrawordspaths::WORD_LIST, {.position = l.list, .size = l.listSize});
  // A strip 56 high along the bottom of the list, as wide as the list. It starts empty and
  // inactive, so it has to be given a text and switched on before it shows.
  eng::Object& more = build::UiChild(
      list, "More",
      {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .position = {0, 0}, .size = {0, 56}});
  build::UiText(more, "", 46, Col(palette::kTextMuted));
  more.SetActive(false);
  list.AddComponent<ExtraWordsList>();

  eng::Object& collect =
      build::UiChild(main, extrawordspaths::COLLECT_BUTTON, {.position = l.collect, .size = l.collectSize});
  build::UiButton(collect, "Art/Buttons/pill_green", "", 70, Col(palette::kButtonText));
  collect.AddComponent<DefaultButton>();

  TitleAndClose(main, 68);
  root.AddComponent<ExtraWords>();
}

QV_TEMPLATE("ExtraWordsPopup", [](eng::Object& root) {
  // From top to bottom the parts cover 630 to 150 (stage), 140 to 10 (text), -8 to -72 (bar), -90
  // to -600 (words) and -615 to -765 (button). The gaps are only 10 to 18 units, so making one
  // part taller means moving those below it.
  BuildExtraWords(root, {.panel = {960, 1640},
                         .stage = {0, 390},
                         .stageSize = {880, 480},
                         .character = {-220, 168},
                         .characterScale = 0.6f,
                         .prize = {200, 400},
                         .stripesSize = 460,
                         .info = {0, 75},
                         .infoSize = {860, 130},
                         .bar = {0, -40},
                         .list = {0, -345},
                         .listSize = {840, 510},
                         .collect = {0, -690},
                         .collectSize = {560, 150}});
});

// Squarer screens give the canvas more width than height: the owl and the prize on a tall stage at
// the left, the text, the bar, the words and the button at the right.
QV_TEMPLATE("ExtraWordsPopupSquare", [](eng::Object& root) {
  // The stage ends at x = -385 + 265 = -120 and the right-hand column starts at 285 - 350 = -65.
  // On the stage the owl's box reaches up to about -102, below the prize container, which starts
  // at 20.
  BuildExtraWords(root, {.panel = {1360, 1400},
                         .stage = {-385, -70},
                         .stageSize = {530, 1140},
                         .character = {-385, -620},
                         .characterScale = 0.72f,
                         .prize = {-385, 220},
                         .stripesSize = 480,
                         .info = {285, 400},
                         .infoSize = {700, 150},
                         .bar = {285, 265},
                         .list = {285, -50},
                         .listSize = {700, 510},
                         .collect = {285, -470},
                         .collectSize = {520, 150}});
});

QV_TEMPLATE("ExtraWordsRow", [](eng::Object& root) {
  // The root of a row does not come from UiChild, so it needs its own RectTransform before it can
  // be given a size. Two chips side by side take 672 units, which still fits the 700-wide list of
  // the square layout.
  auto& rt = root.AddComponent<eng::RectTransform>();
  rt.SetSizeDelta({336, 86});
  build::UiImage(root, "Art/ExtraWords/word_chip", true).SetRaycastTarget(false);
  eng::Object& label = build::UiChild(root, extrawordspaths::LABEL,
                                      {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .position = {0, 3}, .size = {-24, 0}});
  build::UiText(label, "", 44, Col(palette::kTextDark));
  // The word's first English gloss under the word, smaller but as readable on a phone; hidden when there
  // is none.
  eng::Object& gloss = build::UiChild(
      root, "Gloss", {.anchorMin = {0, 0}, .anchorMax = {1, 0.46f}, .position = {0, 4}, .size = {-28, 0}});
  // The anchors above give the gloss the lower 46% of the chip, about 40 of its 86 units.
  build::UiText(gloss, "", 34, Col(palette::kTextSoft), eng::TextAlign::Center, false);
  gloss.SetActive(false);
  root.AddComponent<ExtraWordsRow>();
});

// ---- how to play ----

struct TutorialLayout {
  // The panel's height has to hold five rows; BuildTutorial does not shrink them to fit.
  eng::Vec2 panel;
  float rowHeight;
  // The row is made 160 wider than this, which leaves the column for the icon.
  float textWidth;
  float textSize;
};

// Builds the panel, then one row for each entry of the steps table: an icon at the left and a
// localised text at the right. A new step needs an entry in the table and room in both panels.
void BuildTutorial(eng::Object& root, const TutorialLayout& l) {
  build::Canvas(root, 10);
  eng::Object& main = build::UiChild(root, tutorialpaths::MAIN_CONTAINER, {.size = l.panel});
  build::UiImage(main, "Art/Popups/panel", true);
  TitleAndClose(main, 68);
  // The label was made by TitleAndClose with an empty text. If the path no longer leads to it, the
  // popup still opens, but without a title.
  if (eng::Transform* label = eng::SearchTransform(&main.GetTransform(), tutorialpaths::TITLE_LABEL_IN_MAIN))
    label->GetObject().AddComponent<LocalisedText>(std::string(StringIds::kTutorialTitle));

  struct Step {
    const char* name;
    const char* art;
    std::string_view text;
    // Supplies the figures for the text when called with the scene; left empty for steps whose
    // text has none.
    LocalisedText::Parameters parameters;
  };
  // The figures come from the economy, so the page never tells another price than the game asks.
  const Step steps[] = {{tutorialpaths::DRAG, "Art/Tutorial/hand", StringIds::kTutorialDrag, {}},
                        {tutorialpaths::TYPE, "Art/Grid/cell_fill", StringIds::kTutorialType, {}},
                        {tutorialpaths::GRID, "Art/Grid/cell_fill", StringIds::kTutorialGrid, {}},
                        {tutorialpaths::BOOK, "Art/Icons/book", StringIds::kTutorialExtra,
                         [](eng::Scene& scene) -> std::vector<LocaleValue> {
                           // Looked up inside the function, so the figures are those of the moment
                           // it is called and not of the moment the template is built. Without the
                           // service the list is empty and the text gets no figures.
                           const Configuration* economy = scene.FindService<Configuration>();
                           if (!economy) return {};
                           return {economy->XtraWordsForBonus(), economy->XtraWordsBonus()};
                         }},
                        {tutorialpaths::POWER_UPS, "Art/Icons/hint", StringIds::kTutorialPowerUps,
                         [](eng::Scene& scene) -> std::vector<LocaleValue> {
                           const Configuration* economy = scene.FindService<Configuration>();
                           if (!economy) return {};
                           // Only the position tells the two values apart, so the order, hint
                           // before mega hint, has to agree with the translated text.
                           return {economy->HintCost(), economy->MegaHintCost()};
                         }}};
  // Leaves 230 units at the top for the title band. In the tall layout top is 750 - 230 = 520 and
  // the row centres are 405, 159, -87, -333 and -579; the last row ends at -694, 56 above the
  // panel's edge. The square layout also ends 56 above it.
  const float top = l.panel.y / 2 - 230;
  // Puts the icon's centre 70 in from the row's left edge. For a text width of 700 the row is 860
  // wide and this gives -360, so the 120-wide icon covers -420 to -300 and the text starts at
  // -270.
  const float iconX = -(l.textWidth + 160) / 2 + 70;
  float y = top - l.rowHeight / 2;
  for (const Step& s : steps) {
    eng::Object& row = build::UiChild(main, s.name, {.position = {0, y}, .size = {l.textWidth + 160, l.rowHeight}});
    eng::Object& icon = build::UiChild(row, tutorialpaths::ICON, {.position = {iconX, 0}, .size = {120, 120}});
    // The pictures may differ in shape, so each is fitted into the square box without stretching.
    build::UiImage(icon, s.art).SetPreserveAspect(true);
    icon.GetComponent<eng::Image>()->SetRaycastTarget(false);
    // The choice goes by string id, not by picture, so another step drawn as a cell gets no letter
    // until its id is added here.
    if (s.text == StringIds::kTutorialGrid || s.text == StringIds::kTutorialType) {
      // A cell with its letter shown; for typing, a key's Latin letter.
      eng::Object& letter = build::UiChild(
          icon, tutorialpaths::LETTER, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .position = {0, 4}, .size = {0, 0}});
      build::UiText(letter, s.text == StringIds::kTutorialGrid ? "Λ" : "l", 76, Col(palette::kCellLetter));
    }
    // The offset of 80 is half of the 160 added to the row, so the text ends exactly at the row's
    // right edge whatever its width.
    eng::Object& text =
        build::UiChild(row, tutorialpaths::LABEL, {.position = {80, 0}, .size = {l.textWidth, l.rowHeight}});
    auto& t = build::UiText(text, "", l.textSize, Col(palette::kTextDark), eng::TextAlign::Left, false);
    t.SetEnableWordWrapping(true);
    text.AddComponent<LocalisedText>(std::string(s.text), s.parameters);
    // Moves down by one row and a gap of 16.
    y -= l.rowHeight + 16;
  }
  root.AddComponent<Tutorial>();
}

QV_TEMPLATE("TutorialPopup", [](eng::Object& root) {
  BuildTutorial(root, {.panel = {1000, 1500}, .rowHeight = 230, .textWidth = 700, .textSize = 38});
});
QV_TEMPLATE("TutorialPopupSquare", [](eng::Object& root) {
  BuildTutorial(root, {.panel = {1300, 1300}, .rowHeight = 190, .textWidth = 960, .textSize = 38});
});

}  // namespace
