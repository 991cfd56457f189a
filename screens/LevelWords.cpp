/*
 * Lets the player look up the words of the level just cleared. Start gathers the words and wires
 * the toggle, or hides it when there is nothing to offer. The first opening of the panel builds
 * one chip per word and selects the first; after that, a click on a chip goes through SelectWord,
 * which writes the meaning into the panel's single text.
 */
#include "screens/LevelWords.h"

#include <algorithm>

#include "board/GridMeanings.h"
#include "board/LevelClearedPaths.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "level/LevelInfo.h"
#include "level/LevelLoader.h"
#include "services/LocaleManager.h"
#include "services/SoundManager.h"
#include "services/StringIds.h"
#include "services/WordMeanings.h"
#include "state/Persistency.h"

void LevelWords::Start() {
  eng::Scene& scene = GetScene();
  if (eng::Transform* t = GetTransform().Find(levelclearedpaths::TOGGLE))
    _toggle = t->GetObject().GetComponent<eng::UIButton>();
  if (eng::Transform* p = GetTransform().Find(levelclearedpaths::PANEL)) _panel = &p->GetObject();
  if (eng::Transform* l = GetTransform().Find(levelclearedpaths::PANEL_WORDS_PATH)) _list = &l->GetObject();
  if (eng::Transform* m = GetTransform().Find(levelclearedpaths::PANEL_MEANING_PATH))
    _meaning = m->GetObject().GetComponent<eng::Text>();
  if (eng::Object* panel = _panel.Get()) panel->SetActive(false);

  // The screen opens once the saved level has moved on: the cleared level is the one before it.
  LevelLoader* loader = scene.FindService<LevelLoader>();
  Persistency* store = scene.FindService<Persistency>();
  // If either service or the level is missing, the word list stays empty and the check below hides
  // the toggle.
  if (loader && store)
    if (const LevelInfo* level = loader->GetLevel(store->CurrentLevel() - 1))
      for (const WordLocation& w : level->WordsLocation()) _words.push_back(w.Word());

  WordMeanings& meanings = scene.Service<WordMeanings>();
  meanings.Load();
  eng::UIButton* toggle = _toggle.Get();
  // Leaves before the click is wired, so the panel cannot be opened from a toggle with no words or
  // meanings behind it.
  if (_words.empty() || !meanings.Available() || !toggle || !_panel.Get()) {
    if (toggle) toggle->GetObject().SetActive(false);
    return;
  }
  const LocaleManager* locale = scene.FindService<LocaleManager>();
  // Without a locale manager the string id itself stands in as the caption.
  const std::string caption = locale ? locale->GetString(StringIds::kLevelWords) : std::string(StringIds::kLevelWords);
  for (eng::Transform* t : {toggle->GetTransform().Find(levelclearedpaths::LABEL),
                            GetTransform().Find(levelclearedpaths::PANEL_TITLE_PATH)})
    if (auto* text = t ? t->GetObject().GetComponent<eng::Text>() : nullptr) text->SetText(caption);
  // The next state is read from the panel's own active flag, so no separate flag can drift from
  // what is on screen.
  _toggleClick = toggle->OnClick().Add([this] { ShowPanel(!PanelShown()); });
}

// The click handlers capture this component, so they are cut here in case a button outlives it.
void LevelWords::OnDestroy() {
  _toggleClick.Disconnect();
  for (eng::Connection& c : _clicks) c.Disconnect();
}

bool LevelWords::PanelShown() const {
  const eng::Object* panel = _panel.Get();
  return panel && panel->ActiveSelf();
}

std::vector<eng::UIButton*> LevelWords::Chips() const {
  std::vector<eng::UIButton*> out;
  // Destroyed chips are left out, but a chip without a button still adds a null entry.
  for (const auto& c : _chips)
    if (eng::Object* o = c.Get()) out.push_back(o->GetComponent<eng::UIButton>());
  return out;
}

void LevelWords::ShowPanel(bool show) {
  eng::Object* panel = _panel.Get();
  if (!panel) return;
  if (SoundManager* sound = GetScene().FindService<SoundManager>())
    sound->PlaySound(SoundManager::SoundEvents::AbstractClick);
  panel->SetActive(show);
  if (show && _chips.empty()) BuildChips();
  // Only the first opening picks a word; reopening keeps the last one chosen.
  if (show && _selected.empty() && !_words.empty()) SelectWord(_words.front());
}

// A long word keeps to one line in its chip: the font shrinks until the word fits the label's width.
void LevelWords::FitOnOneLine(eng::Text& text, const std::string& word) {
  // Wrapping goes off before the text is measured, so the width is that of the whole word on one
  // line. With room for 120, a word 160 wide at size 40 drops to size 30; a word that fits, or a
  // label without a rectangle, keeps its size.
  text.SetEnableWordWrapping(false);
  text.SetText(word);
  auto* rt = text.GetObject().GetComponent<eng::RectTransform>();
  const float room = rt ? rt->GetRect().width : 0;
  const float width = text.TextBounds().width;
  if (room > 0 && width > room) text.SetFontSize(text.FontSize() * room / width);
}

void LevelWords::BuildChips() {
  eng::Object* list = _list.Get();
  if (!list) return;
  eng::Scene& scene = GetScene();
  const int n = static_cast<int>(_words.size());
  // At least one row, since this number divides below. The column count rounds up: 11 words at 5
  // rows give 3 columns.
  const int perColumn = std::max(1, rowsPerColumn);
  const int columns = (n + perColumn - 1) / perColumn;
  auto* area = list->GetComponent<eng::RectTransform>();
  const float areaHeight = area ? area->GetRect().height : 0;
  for (int i = 0; i < n; ++i) {
    eng::Object* o = scene.Instantiate(chipPrefab, {}, {}, &list->GetTransform(), false);
    if (!o) break;  // logged by the scene
    _chips.emplace_back(o);
    // The click handler keeps its own copy of the word.
    const std::string word = _words[static_cast<std::size_t>(i)];
    if (eng::Transform* label = o->GetTransform().Find("Label"))
      if (auto* text = label->GetObject().GetComponent<eng::Text>()) FitOnOneLine(*text, word);
    if (auto* button = o->GetComponent<eng::UIButton>())
      _clicks.push_back(button->OnClick().Add([this, word] { SelectWord(word); }));
    auto* rt = o->GetComponent<eng::RectTransform>();
    if (!rt) continue;
    const eng::Vec2 size = rt->SizeDelta();
    const int column = i / perColumn, line = i % perColumn;
    // Centres the columns around x 0: three columns of 200 with gaps of 20 are 640 wide, which
    // puts the chip centres at -220, 0 and 220.
    const float width = static_cast<float>(columns) * size.x + static_cast<float>(columns - 1) * columnGap;
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // The position below is that of a chip's centre, so the pivot must be central too.
    rt->SetPivot({0.5f, 0.5f});
    o->GetTransform().SetLocalScale({1, 1, 1});
    o->GetTransform().SetLocalPosition({-width / 2 + size.x / 2 + static_cast<float>(column) * (size.x + columnGap),
                                        areaHeight / 2 - size.y / 2 - static_cast<float>(line) * (size.y + rowGap), 0});
  }
}

void LevelWords::SelectWord(const std::string& word) {
  _selected = word;
  eng::Text* meaning = _meaning.Get();
  if (!meaning) return;
  const WordMeanings& meanings = GetScene().Service<WordMeanings>();
  // Until the meanings are ready, the bare word is shown instead of a lookup that could wrongly
  // report no meaning.
  if (!meanings.Ready()) {
    meaning->SetText(word);
    return;
  }
  const std::vector<WordSense>* senses = meanings.Find(word);
  const LocaleManager* locale = GetScene().FindService<LocaleManager>();
  const std::string none = locale ? locale->GetString(StringIds::kMeaningNone) : std::string(StringIds::kMeaningNone);
  meaning->SetText(GridMeanings::TitleFor(word, senses) + "\n" + GridMeanings::BodyFor(senses, none));
}
