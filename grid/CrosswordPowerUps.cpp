// The grid's side of the hint and mega power-ups: the player's confirmation or letter choice, the
// payment, the cells chosen from the words still missing, and their reveal.
#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "grid/Crossword.h"
#include "grid/LetterContainer.h"
#include "grid/LetterPicker.h"
#include "level/LevelInfo.h"
#include "services/LocaleManager.h"
#include "services/Notification.h"
#include "services/PopUpManager.h"
#include "services/StringIds.h"
#include "state/Configuration.h"
#include "state/Persistency.h"

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

}  // namespace

TextGrid Crossword::KnownBoard() const {
  TextGrid board = DumpBoard();
  LevelInfo* level = Level();
  if (!level) return board;
  const std::vector<std::string>& found = GetScene().Service<Persistency>().GetLevelWords();
  for (const WordLocation& w : level->WordsLocation()) {
    if (!Contains(found, w.Word())) continue;
    for (const HintPos& p : w.ToPoints())
      if (At(p.X(), p.Y())) board[p.X()][p.Y()] = p.C();
  }
  return board;
}

void Crossword::StartPowerUp(const std::string& powerType) {
  if (powerType != HINT && powerType != MEGA) return;
  // Asking now would only lead to an answer that does nothing.
  if (_lockPowerUps) return;
  LevelInfo* level = Level();
  Persistency& store = GetScene().Service<Persistency>();
  if (!level || store.CurrentLevel() != _levelIndex) return;
  PopUpManager* popups = GetScene().FindService<PopUpManager>();
  if (!popups) {
    eng::log::Warning("Crossword: no popup manager; the " + powerType + " power-up cannot ask the player");
    return;
  }

  if (powerType == MEGA) {
    // The picker offers what the saved board lacks: the board is brought up to what the grid knows
    // first (found words whose reveal is still running, or shown again after a restart).
    const TextGrid known = KnownBoard();
    if (!store.BoardDump() || *store.BoardDump() != known) store.SetBoardDump(known);
    eng::Object* popup = popups->CreatePopup(PopUpManager::MEGA_HINT, true);
    auto* picker = popup ? popup->GetComponent<LetterPicker>() : nullptr;
    if (!picker) {
      eng::log::Error("Crossword: the \"" + std::string(PopUpManager::MEGA_HINT) + "\" popup has no letter picker");
      if (popup) popups->ClosePopup(popup);
      return;
    }
    picker->SetLetters(*level);
    _megaAction.Disconnect();
    _megaAction = picker->OnAction.Add([this](const std::string& letter) { OnMegaAction(letter); });
    return;
  }

  std::string text;
  if (LocaleManager* locale = GetScene().FindService<LocaleManager>())
    text = store.HintPowerupUsed()
               ? locale->GetString(StringIds::kHintAlert, {GetScene().Service<Configuration>().HintCost()})
               : locale->GetString(StringIds::kHintAlertFree);
  Notification* note = popups->CreateNotification(text, true);
  if (!note) return;
  _hintResponse.Disconnect();
  _hintResponse = note->OnResponse.Add([this](Notification::NotificationResponse r) {
    if (r == Notification::NotificationResponse::Ok) ActivatePowerUp(HINT, std::nullopt);
  });
}

void Crossword::OnMegaAction(const std::string& letter) { ActivatePowerUp(MEGA, letter); }

void Crossword::ActivatePowerUp(std::string_view powerType, const std::optional<std::string>& letter) {
  if (_lockPowerUps || (powerType != HINT && powerType != MEGA)) return;
  const bool mega = powerType == MEGA;
  // Before anything changes: nothing is left half done.
  if (mega && !letter) throw std::logic_error(std::string(MEGA_NEEDS_LETTER));
  LevelInfo* level = Level();
  Persistency& store = GetScene().Service<Persistency>();
  // Once the level is cleared the save belongs to the next one.
  if (!level || store.CurrentLevel() != _levelIndex) return;

  _lockPowerUps = true;
  // Every change below is saved as one: a restart never finds the coins taken and the letters
  // lost, or the letters shown and not paid for.
  Persistency::Batch batch(store);
  const std::vector<std::string>& found = store.GetLevelWords();
  std::vector<WordLocation>& candidates = store.HintedLocations();
  std::erase_if(candidates, [&](const WordLocation& w) { return Contains(found, w.Word()); });
  if (candidates.empty())
    for (const WordLocation& w : level->WordsLocation())
      if (!Contains(found, w.Word())) candidates.push_back(w);
  if (candidates.empty()) {
    eng::log::Info("No Words but it is not the case");
    return;
  }

  // A saved word location knows nothing of its letters: what the grid shows tells.
  const TextGrid board = KnownBoard();
  for (WordLocation& w : candidates) {
    std::vector<std::optional<std::string>> map;
    for (const HintPos& p : w.ToPoints()) map.push_back(At(p.X(), p.Y()) ? board[p.X()][p.Y()] : std::nullopt);
    w.UpdateMap(std::move(map));
  }

  // Paid before any cell is chosen; the cells then always follow.
  const Configuration& economy = GetScene().Service<Configuration>();
  const bool used = mega ? store.MegaPowerupUsed() : store.HintPowerupUsed();
  const std::int32_t cost = mega ? economy.MegaHintCost() : economy.HintCost();
  if (used) {
    if (!store.HasCoins(cost)) {
      _lockPowerUps = false;
      if (PopUpManager* popups = GetScene().FindService<PopUpManager>()) popups->CreatePopup(PopUpManager::STORE, true);
      return;
    }
    store.ChargeCoins(cost);
  } else if (mega) {
    store.SetMegaPowerupUsed(true);
  } else {
    store.SetHintPowerupUsed(true);
  }

  std::vector<HintPos> cells;
  std::vector<WordLocation> completed;
  auto recordIfComplete = [&](const WordLocation& w) {
    if (!w.IsCompletedWithHints()) return;
    eng::log::Info("Word completed removing from list " + w.Word());
    ValidateWord(w.Word(), false);
    completed.push_back(w);
  };
  if (!mega) {
    // The first of the longest: a later word wins only when strictly longer.
    WordLocation* target = nullptr;
    for (WordLocation& w : candidates)
      if (!target || w.LetterCount() > target->LetterCount()) target = &w;
    if (const std::optional<HintPos> cell = target->HintNext()) cells.push_back(*cell);
    for (WordLocation& w : candidates) {
      if (!cells.empty()) w.AddHint(cells.front());
      recordIfComplete(w);
    }
  } else {
    store.LevelLettersFoundWithMega().push_back(*letter);
    for (WordLocation& w : candidates) {
      const std::vector<HintPos> got = w.HintLetter(*letter);
      cells.insert(cells.end(), got.begin(), got.end());
      recordIfComplete(w);
    }
  }
  std::erase_if(candidates, [&](const WordLocation& w) {
    return std::any_of(completed.begin(), completed.end(), [&](const WordLocation& c) { return c.SamePlace(w); });
  });
  store.SetHintedLocations(std::vector<WordLocation>(candidates));

  _powerUpCellsToCome.insert(_powerUpCellsToCome.end(), cells.begin(), cells.end());
  store.SetBoardDump(DumpBoard());
  StartMarkUp(std::move(cells), false);
}
