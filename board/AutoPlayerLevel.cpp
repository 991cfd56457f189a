// The autoplay player on the level: the words it plans, and the power-ups and the meaning it tries
// once a level or once a run.
#include <algorithm>
#include <string>
#include <vector>

#include "board/AutoPlayer.h"
#include "board/BoardLetter.h"
#include "board/KeyboardFocus.h"
#include "board/Level.h"
#include "board/PowerUp.h"
#include "board/SelectionBoard.h"
#include "board/ToolTip.h"
#include "engine/Log.h"
#include "grid/Crossword.h"
#include "grid/LetterContainer.h"
#include "level/LevelInfo.h"
#include "level/WordLocation.h"
#include "services/PopUpManager.h"
#include "services/WordMeanings.h"
#include "state/CoinMath.h"
#include "state/Configuration.h"
#include "state/Persistency.h"

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

}  // namespace

void AutoPlayer::PlanLevel(Level& level) {
  _words.clear();
  LevelInfo* info = level.CurrentLevelInfo();
  SelectionBoard* board = level.Board();
  if (!info || !board) return;
  // One wrong word: two letters that make no word of the level.
  const auto& tiles = board->LetterInstances();
  for (std::size_t i = 0; i < tiles.size() && _words.empty(); ++i)
    for (std::size_t j = 0; j < tiles.size() && _words.empty(); ++j) {
      if (i == j || !tiles[i] || !tiles[j]) continue;
      const std::string w = tiles[i]->Value() + tiles[j]->Value();
      if (!Contains(info->AllWords(), w)) _words.push_back({w, WordKind::Wrong});
    }
  // One extra word, where the level has one the wheel can spell.
  for (const std::string& extra : info->ExtraWords())
    if (!TilesFor(*board, extra).empty()) {
      _words.push_back({extra, WordKind::Extra});
      break;
    }
  for (const WordLocation& w : info->WordsLocation()) _words.push_back({w.Word(), WordKind::Grid});
}

bool AutoPlayer::ShuffleFirst(Level& level) {
  SelectionBoard* board = level.Board();
  PowerUp* shuffle = board ? board->PowerUpButton(PowerUp::PowerType::Shuffle) : nullptr;
  if (!_shuffleDue || !shuffle || !shuffle->GetObject().ActiveInHierarchy()) {
    _shuffleDue = false;
    return false;
  }
  // The level-cleared screen may still be fading out over the new level: its shadow would take the
  // tap. Waited for a little while only, so a popup that stays up cannot hold the level.
  if (PopUpManager* popups = _scene.FindService<PopUpManager>();
      popups && (!popups->Popups().empty() || popups->ShadowAlpha() > 0) && Since() < POPUP_WAIT)
    return true;
  // The tooltip of a newly unlocked power-up catches every tap until it is closed: a tap on its
  // shadow (here, on the wheel's centre) closes it.
  if (ToolTip* tip = board->CurrentToolTip(); tip && tip->Shadow()) {
    eng::log::Info("Autoplay: closing the tooltip");
    QueueTap(board->GetTransform().Position(), eng::Key::Escape, FRAMES_AFTER_WORD);
    return true;
  }
  // Space shuffles while the ring is hidden; once shown, the ring takes Space, so it is brought onto
  // the button.
  const KeyboardFocus* focus = _scene.FindComponent<KeyboardFocus>();
  if (_keyboard && focus && focus->Shown()) {
    if (!PressNow(shuffle->GetObject(), FRAMES_AFTER_SHUFFLE)) return true;
    eng::log::Info("Autoplay: pressing shuffle");
  } else {
    eng::log::Info("Autoplay: pressing shuffle");
    QueueTap(shuffle->GetTransform().Position(), eng::Key::Space, FRAMES_AFTER_SHUFFLE);
  }
  ++_tally.powerUps;
  ++_tally.shuffles;
  _shuffleDue = false;
  return true;
}

bool AutoPlayer::AskFriendOnce(Level& level) {
  SelectionBoard* board = level.Board();
  PowerUp* ask = board ? board->PowerUpButton(PowerUp::PowerType::AskFriend) : nullptr;
  if (_askFriendDone || !ask || !ask->GetObject().ActiveInHierarchy()) return false;
  if (ToolTip* tip = board->CurrentToolTip(); tip && tip->Shadow()) {
    eng::log::Info("Autoplay: closing the tooltip");
    const eng::Vec3 centre = board->GetTransform().Position();
    if (_keyboard) {
      QueueKey(eng::Key::Escape, FRAMES_AFTER_WORD);
      return true;
    }
    _steps.push_back({Step::Kind::Press, centre});
    _steps.push_back({Step::Kind::Release, centre});
    for (int f = 0; f < FRAMES_AFTER_WORD; ++f) _steps.push_back({Step::Kind::Wait, centre});
    return true;
  }
  if (_keyboard) {
    if (!PressNow(ask->GetObject(), FRAMES_AFTER_WORD)) return true;
    eng::log::Info("Autoplay: pressing ask a friend");
  } else {
    eng::log::Info("Autoplay: pressing ask a friend");
    const eng::Vec3 at = ask->GetTransform().Position();
    _steps.push_back({Step::Kind::Press, at});
    _steps.push_back({Step::Kind::Release, at});
    for (int f = 0; f < FRAMES_AFTER_WORD; ++f) _steps.push_back({Step::Kind::Wait, at});
  }
  _askFriendDone = true;
  ++_tally.powerUps;
  ++_tally.askFriends;
  return true;
}

bool AutoPlayer::PowerUpsFirst(Level& level) {
  SelectionBoard* board = level.Board();
  Crossword* grid = level.Cross();
  PopUpManager* popups = _scene.FindService<PopUpManager>();
  if (!board || !grid) return false;
  const double now = _clock;
  const bool popupUp = popups && (!popups->Popups().empty() || popups->ShadowAlpha() > 0);
  // What the last tap opened (a popup sliding out, letters being revealed) ends first: the shadow
  // would take the next drag, and a power-up asked for during a reveal does nothing.
  if (_powerUpAt) {
    if ((popupUp || grid->LockPowerUps()) && now - *_powerUpAt < POWER_UP_WAIT) return true;
    _powerUpAt.reset();
  }
  if (!_hintDue && !_megaDue) return false;
  if (popupUp && Since() < POPUP_WAIT) return true;

  Persistency& store = _scene.Service<Persistency>();
  const Configuration& economy = _scene.Service<Configuration>();
  auto use = [&](bool& due, PowerUp::PowerType type, bool used, std::int32_t cost, int& count) {
    if (!due) return false;
    PowerUp* button = board->PowerUpButton(type);
    if (!button || !button->GetObject().ActiveInHierarchy() || (used && !store.HasCoins(cost))) {
      due = false;
      return false;
    }
    // The hint's key is Ctrl+H; the mega is reached with Tab and pressed with Enter.
    if (_keyboard && type == PowerUp::PowerType::Mega && !PressNow(button->GetObject(), FRAMES_AFTER_WORD)) return true;
    due = false;
    eng::log::Info(std::string("Autoplay: pressing ") + std::string(PowerUp::Name(type)));
    const eng::Vec3 at = button->GetTransform().Position();
    if (_keyboard && type == PowerUp::PowerType::Mega) {
      // Enter queued above.
    } else if (_keyboard) {
      Step step{Step::Kind::Key, at};
      step.key = eng::Key::Letter;
      step.character = U'h';
      step.ctrl = true;
      _steps.push_back(step);
      for (int f = 0; f < FRAMES_AFTER_WORD; ++f) _steps.push_back({Step::Kind::Wait, at});
    } else {
      _steps.push_back({Step::Kind::Press, at});
      _steps.push_back({Step::Kind::Release, at});
      for (int f = 0; f < FRAMES_AFTER_WORD; ++f) _steps.push_back({Step::Kind::Wait, at});
    }
    _powerUpAt = now;
    ++_tally.powerUps;
    ++count;
    if (used) _tally.coinsPaid = CoinMath::Add(_tally.coinsPaid, cost);
    if (type == PowerUp::PowerType::Hint) _hintPrice = used ? cost : 0;
    return true;
  };
  // The mega first: on its levels it gets the coins before the hint takes them.
  if (use(_megaDue, PowerUp::PowerType::Mega, store.MegaPowerupUsed(), economy.MegaHintCost(), _tally.megas))
    return true;
  if (use(_hintDue, PowerUp::PowerType::Hint, store.HintPowerupUsed(), economy.HintCost(), _tally.hints)) return true;
  return _hintDue || _megaDue;
}

bool AutoPlayer::MeaningOnce(Level& level) {
  const Crossword* cross = level.Cross();
  const WordMeanings* meanings = _scene.FindService<WordMeanings>();
  // A cell has no key.
  if (_keyboard || _meaningDone || !cross || !meanings || !meanings->Ready()) return false;
  // Only over a calm level: a popup or a tooltip would take the tap.
  const PopUpManager* popups = _scene.FindService<PopUpManager>();
  const SelectionBoard* board = level.Board();
  if ((popups && (!popups->Popups().empty() || popups->ShadowAlpha() > 0)) || (board && board->CurrentToolTip()))
    return false;
  for (int r = 0; r < cross->Rows(); ++r)
    for (int c = 0; c < cross->Columns(); ++c) {
      const std::vector<const WordLocation*> words = cross->FoundWordsAt(r, c);
      if (words.empty()) continue;
      eng::log::Info("Autoplay: reading the meaning of " + words.front()->Word());
      const eng::Vec3 at = cross->At(r, c)->letterContainer->GetTransform().Position();
      _steps.push_back({Step::Kind::Press, at});
      _steps.push_back({Step::Kind::Release, at});
      for (int f = 0; f < FRAMES_READING_MEANING; ++f) _steps.push_back({Step::Kind::Wait, at});
      _meaningDone = true;
      return true;
    }
  return false;
}
