#include "board/AutoPlayer.h"

#include <cstdio>
#include <utility>

#include "board/Level.h"
#include "board/SelectionBoard.h"
#include "board/ToolTip.h"
#include "engine/Log.h"
#include "engine/Window.h"
#include "services/GameFlow.h"
#include "services/Notification.h"
#include "services/PopUpManager.h"
#include "state/Persistency.h"

AutoPlayer::AutoPlayer(eng::Scene& scene) : _scene(scene) {}

std::string AutoPlayer::LevelName(int index) { return "level " + std::to_string(index + 1); }

Level* AutoPlayer::ShownLevel() const {
  GameFlow* flow = _scene.FindService<GameFlow>();
  eng::Object* o = flow ? flow->LevelObject() : nullptr;
  return o && !o->IsDestroying() ? o->GetComponent<Level>() : nullptr;
}

void AutoPlayer::Play(int levels, Finished finished, bool keyboard) {
  _keyboard = keyboard;
  _typedWords = 0;
  _target = levels;
  _cleared = 0;
  _finished = std::move(finished);
  _done = false;
  _tally = {};
  _askFriendDone = false;
  _meaningDone = false;
  _levelWordsStage = 0;
  NextTour(Tour::OtherLanguage);
  _consentDenied = false;
  _reaching.Reset();
  _tabs = 0;
  _firstLocale.clear();
  _bookOpened = _refused = false;
  _hintPrice.reset();
  _playStart = _clock;
  if (levels <= 0) {
    Finish(0, "0 levels cleared");
    return;
  }
  Enter(Phase::Loading);
}

bool AutoPlayer::WindowAway() const {
  const eng::Window* window = _scene.FindService<eng::Window>();
  return window && (!window->Focused() || window->Hidden());
}

void AutoPlayer::FrameStart() {
  // While the window is away the game holds still: a tap would meet a screen that does not move (a
  // popup frozen on its way in or out), so nothing is fed and the player's clock stops with it.
  const bool away = WindowAway();
  if (away != _away && _phase != Phase::Idle)
    eng::log::Info(away ? "Autoplay: the window is away; waiting for it" : "Autoplay: the window is back");
  _away = away;
  if (away) return;
  _clock += _scene.GetTime().unscaledDeltaTime;
  if (_phase != Phase::Idle) {
    ++_tally.frames;
    _tally.seconds = _clock - _playStart;
  }
  if (!_steps.empty()) {
    const Step step = _steps.front();
    _steps.pop_front();
    eng::Input& input = _scene.GetInput();
    const eng::Vec2 at = _scene.GetCamera().WorldToScreenPoint(step.world);
    switch (step.kind) {
      case Step::Kind::Press: input.PressPointer(at); break;
      case Step::Kind::Move: input.MovePointer(at); break;
      case Step::Kind::Release: input.ReleasePointer(at); break;
      case Step::Kind::Key: {
        eng::KeyEvent key;
        key.key = step.key;
        key.character = step.character;
        key.ctrl = step.ctrl;
        key.shift = step.shift;
        input.PushKey(key);
        break;
      }
      case Step::Kind::Text: input.PushText(step.text); break;
      case Step::Kind::Wait: break;
    }
    return;
  }
  Think();
}

std::string AutoPlayer::Summary() const {
  const Tally& t = _tally;
  std::string s = std::to_string(_cleared) + (_cleared == 1 ? " level" : " levels") + " cleared";
  if (t.firstLevel >= 0 && _cleared > 0) {
    const int afterLast = Persistency::MAX_LEVEL - t.firstLevel;  // levels up to the last one
    if (t.lastLevel == t.firstLevel + _cleared - 1 || _cleared <= afterLast) {
      s += " (" + std::to_string(t.firstLevel + 1) + " to " + std::to_string(t.firstLevel + _cleared) + ")";
    } else {
      // Past the last level the game-over screen led back to an earlier one.
      s += " (" + std::to_string(t.firstLevel + 1) + " to " + std::to_string(Persistency::MAX_LEVEL) + ", then " +
           std::to_string(t.lastLevel + 2 - (_cleared - afterLast)) + " to " + std::to_string(t.lastLevel + 1) + ")";
    }
  }
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", t.seconds);
  s += "; words typed: " + std::to_string(t.grid + t.extra + t.wrong) + " (grid " + std::to_string(t.grid) +
       ", extra " + std::to_string(t.extra) + ", wrong " + std::to_string(t.wrong) + ")";
  s += "; power-ups used: " + std::to_string(t.powerUps);
  if (t.powerUps > 0)
    s += " (shuffle " + std::to_string(t.shuffles) + ", ask a friend " + std::to_string(t.askFriends) + ", hint " +
         std::to_string(t.hints) + ", mega " + std::to_string(t.megas) + "; " + std::to_string(t.coinsPaid) +
         " coins paid)";
  if (t.adverts > 0) s += "; adverts watched: " + std::to_string(t.adverts);
  s += "; " + std::to_string(t.frames) + " frames, " + seconds + " s of game time";
  return s;
}

void AutoPlayer::Enter(Phase phase) {
  _phase = phase;
  _phaseStart = _clock;
}

double AutoPlayer::Since() const { return _clock - _phaseStart; }

void AutoPlayer::Finish(int status, const std::string& message) {
  _phase = Phase::Idle;
  _done = true;
  _status = status;
  _message = message;
  _steps.clear();
  (status == 0 ? eng::log::Info : eng::log::Error)("Autoplay: " + message);
  if (auto f = std::exchange(_finished, nullptr)) f(status, message);
}

void AutoPlayer::Think() {
  if (AnswerOverlays()) return;
  switch (_phase) {
    case Phase::Idle: return;
    case Phase::Loading: return ThinkLoading();
    case Phase::WaitScreen: return ThinkWaitScreen();
    case Phase::Playing:
    case Phase::WaitClear: return ThinkPlaying();
    case Phase::WaitNextLevel: return ThinkWaitNextLevel();
    case Phase::Settling:
      if (Since() >= SETTLE_TIME)
        Finish(0, std::to_string(_cleared) + (_cleared == 1 ? " level" : " levels") + " cleared");
      return;
  }
}

bool AutoPlayer::AnswerOverlays() {
  // The consent banner lies over everything until it is answered.
  if (_phase != Phase::Idle && _phase != Phase::Settling && AnswerConsent()) return true;
  if (_phase != Phase::Idle && WatchAdvert()) return true;
  // A message box covers everything under it: read, then closed with its button, as a player would.
  if (_phase != Phase::Idle && _phase != Phase::Settling)
    if (Notification* note = TopMessage()) {
      AnswerMessage(*note);
      _replan = _phase == Phase::Playing || _phase == Phase::WaitClear;
      return true;
    }
  // The how-to-play page a first level opens: read, then closed.
  if (_phase != Phase::Idle && _phase != Phase::Settling && CloseHowToPlay()) {
    _replan = _phase == Phase::Playing || _phase == Phase::WaitClear;
    return true;
  }
  return (_phase == Phase::Playing || _phase == Phase::WaitClear) && AnswerPicker();
}

void AutoPlayer::ThinkLoading() {
  GameFlow* flow = _scene.FindService<GameFlow>();
  if (ShownLevel()) {
    Enter(Phase::WaitScreen);
    return;
  }
  if (flow && flow->CurrentState() && *flow->CurrentState() == GameFlow::STATE_HOME) {
    // With every level cleared the start button opens the game-over screen: left by playing from
    // level 1000, it comes home again with a level to play.
    if (GameOverPopup()) {
      TapWhenSettled(GameOverButton(true));
      return;
    }
    if (HomeTour()) return;
    // A due bonus first, then the home screen's start button, pressed as a player would; without a
    // home screen, the state it would switch to.
    if (CollectBonus()) return;
    if (!TapWhenSettled(StartButton())) {
      eng::log::Warning("Autoplay: no start button on the home screen; switching to the game state");
      flow->DisplayState(GameFlow::STATE_GAME);
    }
  } else if (!flow || !flow->CurrentState()) {
    if (Since() > LOADING_TIMEOUT) Finish(1, "the game did not finish loading");
    return;
  }
  if (_phase == Phase::Loading && Since() > LOADING_TIMEOUT + SCREEN_TIMEOUT)
    Finish(1, "the home screen's start button brought up no level");
}

void AutoPlayer::ThinkWaitScreen() {
  Level* level = ShownLevel();
  SelectionBoard* board = level ? level->Board() : nullptr;
  const bool fresh = level && !_levelObject.Is(&level->GetObject());
  if (!fresh || !board || board->LetterInstances().empty()) {
    if (Since() > SCREEN_TIMEOUT)
      Finish(1, "no level screen with a wheel came up for " + LevelName(_scene.Service<Persistency>().CurrentLevel()));
    return;
  }
  _levelObject = &level->GetObject();
  if (_tour == Tour::Resume && level->LevelIndex() == _levelIndex) {
    // Back from home: only what was left of the level, with nothing done again.
    NextTour(Tour::Done);
    PlanRest(*level);
    _shuffleDue = _hintDue = _megaDue = false;
    _store = StoreVisit::Done;
    _powerUpAt.reset();
    eng::log::Info("Autoplay: back on " + LevelName(_levelIndex));
    Enter(_words.empty() ? Phase::WaitClear : Phase::Playing);
    return;
  }
  // The screen's own level: one found complete on entry is cleared before the player looks.
  _levelIndex = level->LevelIndex();
  if (_tally.firstLevel < 0) _tally.firstLevel = _levelIndex;
  PlanLevel(*level);
  _shuffleDue = true;  // once per level, not again after a replan
  _store = (_levelIndex + 1) % STORE_EVERY == 0 ? StoreVisit::Due : StoreVisit::Done;
  if (_store == StoreVisit::Due) eng::log::Info("Autoplay: free coins from the store on " + LevelName(_levelIndex));
  _hintDue = true;
  _megaDue = (_levelIndex + 1) % MEGA_EVERY == 0;
  _powerUpAt.reset();
  if (_words.empty()) {
    Finish(1, LevelName(_levelIndex) + " is not loaded");
    return;
  }
  eng::log::Info("Autoplay: playing " + LevelName(_levelIndex));
  Enter(Phase::Playing);
}

void AutoPlayer::ThinkPlaying() {
  // Home through the settings: the start button leads back.
  if (_tour == Tour::Home && !ShownLevel()) {
    Enter(Phase::Loading);
    return;
  }
  if (_scene.Service<Persistency>().CurrentLevel() != _levelIndex) {
    ++_cleared;
    _tally.lastLevel = _levelIndex;
    eng::log::Info("Autoplay: " + LevelName(_levelIndex) + " cleared");
    _words.clear();
    Enter(_cleared >= _target ? Phase::Settling : Phase::WaitNextLevel);
    return;
  }
  if (_replan) {
    // Words already found are only found again; the others get their drag.
    _replan = false;
    if (Level* level = ShownLevel()) PlanLevel(*level);
    Enter(Phase::Playing);
    return;
  }
  if (_phase == Phase::WaitClear) {
    if (Since() > CLEAR_TIMEOUT) Finish(1, LevelName(_levelIndex) + " was not cleared after every word was played");
    return;
  }
  if (Level* level = ShownLevel(); level && SideTrips(*level)) return;
  if (!_words.empty()) {
    const Planned next = _words.front();
    _words.pop_front();
    if (Spell(next.word)) {
      ++(next.kind == WordKind::Grid ? _tally.grid : next.kind == WordKind::Extra ? _tally.extra : _tally.wrong);
      return;
    }
    Finish(1, "the wheel of " + LevelName(_levelIndex) + " cannot spell " + next.word);
    return;
  }
  Enter(Phase::WaitClear);
}

bool AutoPlayer::SideTrips(Level& level) {
  if (VisitStore(level) || ShuffleFirst(level) || ExchangeExtraWords(level) || AskFriendOnce(level) ||
      MeaningOnce(level) || PowerUpsFirst(level) || SettingsTour(level))
    return true;
  // A tooltip shown again on a level entered anew (back from home) would take the drag.
  if (!_words.empty() && level.Board())
    if (ToolTip* tip = level.Board()->CurrentToolTip(); tip && tip->Shadow()) {
      eng::log::Info("Autoplay: closing the tooltip");
      QueueTap(level.Board()->GetTransform().Position(), eng::Key::Escape, FRAMES_AFTER_WORD);
      return true;
    }
  return false;
}

void AutoPlayer::ThinkWaitNextLevel() {
  if (Level* level = ShownLevel(); level && !_levelObject.Is(&level->GetObject())) {
    Enter(Phase::WaitScreen);
    return;
  }
  // After the last level the game-over screen comes up instead: left by playing from the start,
  // it goes home, where the start button leads on. Its buttons wait hidden for the owl's intro.
  GameFlow* flow = _scene.FindService<GameFlow>();
  if (PopUpManager* popups = _scene.FindService<PopUpManager>(); popups && GameOverPopup()) {
    TapWhenSettled(GameOverButton(false));
  } else if (flow && flow->CurrentState() && *flow->CurrentState() == GameFlow::STATE_HOME &&
             (!popups || popups->Popups().empty())) {
    Enter(Phase::Loading);
    return;
  } else if (!LevelWordsOnce()) {
    TapWhenSettled(NextLevelButton());
  }
  if (Since() > SCREEN_TIMEOUT)
    Finish(1, LevelName(_levelIndex) + " was cleared but no next level came up (" + std::to_string(_cleared) + " of " +
                  std::to_string(_target) + " levels played)");
}
