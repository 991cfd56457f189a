/*
 * Works out which letters are still worth revealing, lays them out as tiles in random order and
 * hands the confirmed one to OnAction. SetLetters does the building, with LettersToOffer choosing
 * the letters and LayoutFor the places. A press on a tile goes through OnLetterCallBack, which
 * records the letter and brings up OK; OKPressed then answers with that record. Nothing is
 * reported until a tile has been picked.
 */
#include "board/MegaLetterPicker.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "board/BoardLetter.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/ScreenLayout.h"
#include "engine/TextRenderer.h"
#include "level/LevelInfo.h"
#include "services/Button.h"
#include "services/LocaleManager.h"
#include "services/SoundManager.h"
#include "services/StringIds.h"
#include "state/Configuration.h"
#include "state/Persistency.h"

// Counts cells rather than letters. With cells A, P, P, L, E and one P on the board, A, P, L, E
// remain, so P is still offered; a second P on the board would drop it. If A is in megaLetters,
// the result is P, L, E.
std::vector<std::string> MegaLetterPicker::LettersToOffer(const LevelInfo& level,
                                                          const std::optional<TextGrid>& boardDump,
                                                          const std::vector<std::string>& megaLetters) {
  // One letter per cell; a cell two words share keeps the first word's letter.
  std::map<std::pair<int, int>, bool> seen;
  // Repeats are kept on purpose, since each one stands for a cell that may still be hidden.
  std::vector<std::string> cells;
  for (const WordLocation& w : level.WordsLocation())
    for (const HintPos& p : w.ToPoints())
      if (seen.emplace(std::make_pair(p.X(), p.Y()), true).second) cells.push_back(p.C());

  // Each letter shown takes one cell of that letter off.
  if (boardDump)
    for (const auto& row : *boardDump)
      for (const auto& shown : row)
        if (shown && !shown->empty())
          if (auto it = std::find(cells.begin(), cells.end(), *shown); it != cells.end()) cells.erase(it);

  // Repeats go only now, after the shown cells have been taken off. The result may be empty, and
  // SetLetters then makes no tiles.
  std::vector<std::string> letters;
  for (const std::string& c : cells)
    if (std::find(letters.begin(), letters.end(), c) == letters.end() &&
        std::find(megaLetters.begin(), megaLetters.end(), c) == megaLetters.end())
      letters.push_back(c);
  return letters;
}

// Centres the first row on x = 0: three tiles of width 2 sit at -2, 0 and 2. From four tiles on
// there are two rows, the upper at h - ROW_OFFSET and the lower one tile height beneath, so h = 2
// gives 0.5 and -1.5.
MegaLetterPicker::Layout MegaLetterPicker::LayoutFor(std::size_t n, float b, float h) {
  if (n <= 1) return {{0, 0}, -1};
  if (n == 2) return {{-b / 2, 0}, -1};
  if (n == 3) return {{-b, 0}, -1};
  if (n == 4) return {{-b / 2, h - ROW_OFFSET}, 1};
  if (n <= 6) return {{-b, h - ROW_OFFSET}, 2};
  return {{-1.5f * b, h - ROW_OFFSET}, 3};
}

void MegaLetterPicker::SetLetters(const LevelInfo& lvlInfo) {
  eng::Scene& scene = GetScene();
  Persistency& store = scene.Service<Persistency>();
  std::vector<std::string> letters = LettersToOffer(lvlInfo, store.BoardDump(), store.LevelLettersFoundWithMega());

  // A random order: each letter gets a key, ties keep their order.
  eng::Random order(static_cast<std::uint64_t>(scene.GetRandom().Next()));
  std::vector<std::pair<int, std::string>> keyed;
  for (std::string& l : letters) keyed.emplace_back(order.Next(), std::move(l));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& c) { return a.first < c.first; });

  const float scaleX = eng::ScreenLayout(scene.GetCamera()).ItemScale();
  const std::size_t n = keyed.size();
  Layout layout{};
  float b = 0, h = 0, x = 0, y = 0;
  for (std::size_t i = 0; i < n; ++i) {
    eng::Object* tile = scene.Instantiate(_boardLetter, {0, 0, 0});
    auto* letter = tile ? tile->GetComponent<BoardLetter>() : nullptr;
    if (!letter) {
      eng::log::Error("MegaLetterPicker: the tile template \"" + _boardLetter + "\" has no BoardLetter");
      if (tile) scene.Destroy(tile);
      return;
    }
    if (i == 0) {
      // Measured as the template makes a tile, before it is scaled.
      const eng::Vec2 size = letter->GetSize();
      // The tiles are scaled by scaleX below, so the steps between them must be scaled alike.
      b = size.x * scaleX;
      h = size.y * scaleX;
      layout = LayoutFor(n, b, h);
      x = layout.first.x;
      y = layout.first.y;
    }
    letter->RegisterCallBack(
        [this](BoardLetter& t, std::string_view status, bool locked) { OnLetterCallBack(t, status, locked); });
    letter->SetHasTweens(false);
    letter->SetSelectionMode(true);
    letter->SetLetter(keyed[i].second);
    eng::Transform& t = tile->GetTransform();
    t.SetParent(&GetTransform(), false);
    // Scale and place are set after parenting, so both are relative to the picker.
    t.SetLocalScale({scaleX, scaleX, 0});
    t.SetLocalPosition({x, y, 0});
    // rowBreak is the index of the last tile in the first row; -1 matches no index and keeps one
    // row.
    if (static_cast<int>(i) == layout.rowBreak) {
      eng::log::Info("Got it");
      y -= h;
      // An odd count leaves the second row one tile short, so it starts half a tile further in.
      // Five tiles of width 2 stand at -2, 0, 2 and then at -1, 1.
      x = n % 2 == 0 ? layout.first.x : layout.first.x + b / 2;
    } else {
      x += b;
    }
    _boardLetters.emplace_back(letter);
  }
}

void MegaLetterPicker::Start() {
  eng::Scene& scene = GetScene();
  const float scaleX = eng::ScreenLayout(scene.GetCamera()).ItemScale();
  GetTransform().SetLocalScale({scaleX, scaleX, 0});

  Persistency& store = scene.Service<Persistency>();
  if (LocaleManager* locale = scene.FindService<LocaleManager>()) {
    // The price is named only once the free first use is spent.
    if (eng::TextRenderer* text = _textLabel.Get())
      text->SetText(store.MegaPowerupUsed() ? locale->GetString(StringIds::kMegaHintLabel,
                                                                {GetScene().Service<Configuration>().MegaHintCost()})
                                            : locale->GetString(StringIds::kMegaHintLabelFree));
    if (eng::TextRenderer* ok = _okButtonLabel.Get()) ok->SetText(locale->GetString(StringIds::kMegaHintLabelButton));
    if (eng::TextRenderer* title = _titleLabel.Get()) title->SetText(locale->GetString(StringIds::kMega));
  }

  if (Button* close = _closeButton.Get()) Subscribe(close->OnClick.Add([this] { ClosePopUp(); }));
  if (Button* ok = _okButton.Get()) {
    Subscribe(ok->OnClick.Add([this] { OKPressed(); }));
    // OK stays hidden until a tile is pressed, as there is no letter to confirm before that.
    ok->GetObject().SetActive(false);
  }
}

void MegaLetterPicker::OnLetterCallBack(BoardLetter& letter, std::string_view /*status*/, bool /*locked*/) {
  if (Closing()) return;
  // Every tile is released before the pressed one is marked, so one choice at most is held and a
  // later press replaces it.
  for (const auto& ref : _boardLetters)
    if (BoardLetter* t = ref.Get()) {
      t->SetLocked(false);
      t->SetSelected(false);
    }
  eng::log::Info("OnLetterCallBack" + letter.Value());
  if (SoundManager* sound = GetScene().FindService<SoundManager>())
    sound->PlaySound(SoundManager::SoundEvents::AbstractClick);
  letter.SetLocked(true);
  letter.SetSelected(true);
  _letterPicked = letter.Value();
  if (Button* ok = _okButton.Get()) ok->GetObject().SetActive(true);
}

void MegaLetterPicker::OKPressed() {
  // With no subscriber the press does nothing and the popup stays open. The check on _letterPicked
  // is what lets the callback below dereference it.
  if (Closing() || !_letterPicked || !OnAction.HasSubscribers()) return;
  AnswerAndClose([this] { OnAction.Invoke(*_letterPicked); });
}
