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

AutoPlayer::AutoPlayer(eng::Scene& scene) : scene_(scene) {}

std::string AutoPlayer::LevelName(int index) { return "level " + std::to_string(index + 1); }

Level* AutoPlayer::ShownLevel() const {
  GameFlow* flow = scene_.FindService<GameFlow>();
  eng::Object* o = flow ? flow->LevelObject() : nullptr;
  return o && !o->IsDestroying() ? o->GetComponent<Level>() : nullptr;
}

void AutoPlayer::Play(int levels, Finished finished, bool keyboard) {
  keyboard_ = keyboard;
  typedWords_ = 0;
  target_ = levels;
  cleared_ = 0;
  finished_ = std::move(finished);
  done_ = false;
  tally_ = {};
  askFriendDone_ = false;
  meaningDone_ = false;
  levelWordsStage_ = 0;
  // The settings have no key.
  NextTour(keyboard ? Tour::Done : Tour::OtherLanguage);
  firstLocale_.clear();
  bookOpened_ = refused_ = false;
  hintPrice_.reset();
  playStart_ = clock_;
  if (levels <= 0) {
    Finish(0, "0 levels cleared");
    return;
  }
  Enter(Phase::Loading);
}

bool AutoPlayer::WindowAway() const {
  const eng::Window* window = scene_.FindService<eng::Window>();
  return window && (!window->Focused() || window->Hidden());
}

void AutoPlayer::FrameStart() {
  // While the window is away the game holds still: a tap would meet a screen that does not move (a
  // popup frozen on its way in or out), so nothing is fed and the player's clock stops with it.
  const bool away = WindowAway();
  if (away != away_ && phase_ != Phase::Idle)
    eng::log::Info(away ? "Autoplay: the window is away; waiting for it" : "Autoplay: the window is back");
  away_ = away;
  if (away) return;
  clock_ += scene_.GetTime().unscaledDeltaTime;
  if (phase_ != Phase::Idle) {
    ++tally_.frames;
    tally_.seconds = clock_ - playStart_;
  }
  if (!steps_.empty()) {
    const Step step = steps_.front();
    steps_.pop_front();
    eng::Input& input = scene_.GetInput();
    const eng::Vec2 at = scene_.GetCamera().WorldToScreenPoint(step.world);
    switch (step.kind) {
      case Step::Kind::Press: input.PressPointer(at); break;
      case Step::Kind::Move: input.MovePointer(at); break;
      case Step::Kind::Release: input.ReleasePointer(at); break;
      case Step::Kind::Key: {
        eng::KeyEvent key;
        key.key = step.key;
        key.character = step.character;
        key.ctrl = step.ctrl;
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
  const Tally& t = tally_;
  std::string s = std::to_string(cleared_) + (cleared_ == 1 ? " level" : " levels") + " cleared";
  if (t.firstLevel >= 0 && cleared_ > 0) {
    const int afterLast = Persistency::MAX_LEVEL - t.firstLevel;  // levels up to the last one
    if (t.lastLevel == t.firstLevel + cleared_ - 1 || cleared_ <= afterLast) {
      s += " (" + std::to_string(t.firstLevel + 1) + " to " + std::to_string(t.firstLevel + cleared_) + ")";
    } else {
      // Past the last level the game-over screen led back to an earlier one.
      s += " (" + std::to_string(t.firstLevel + 1) + " to " + std::to_string(Persistency::MAX_LEVEL) + ", then " +
           std::to_string(t.lastLevel + 2 - (cleared_ - afterLast)) + " to " + std::to_string(t.lastLevel + 1) + ")";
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
  phase_ = phase;
  phaseStart_ = clock_;
}

double AutoPlayer::Since() const { return clock_ - phaseStart_; }

void AutoPlayer::Finish(int status, const std::string& message) {
  phase_ = Phase::Idle;
  done_ = true;
  status_ = status;
  message_ = message;
  steps_.clear();
  (status == 0 ? eng::log::Info : eng::log::Error)("Autoplay: " + message);
  if (auto f = std::exchange(finished_, nullptr)) f(status, message);
}

void AutoPlayer::Think() {
  if (AnswerOverlays()) return;
  switch (phase_) {
    case Phase::Idle: return;
    case Phase::Loading: return ThinkLoading();
    case Phase::WaitScreen: return ThinkWaitScreen();
    case Phase::Playing:
    case Phase::WaitClear: return ThinkPlaying();
    case Phase::WaitNextLevel: return ThinkWaitNextLevel();
    case Phase::Settling:
      if (Since() >= SETTLE_TIME)
        Finish(0, std::to_string(cleared_) + (cleared_ == 1 ? " level" : " levels") + " cleared");
      return;
  }
}

bool AutoPlayer::AnswerOverlays() {
  // The consent banner lies over everything until it is answered.
  if (phase_ != Phase::Idle && phase_ != Phase::Settling && AnswerConsent()) return true;
  if (phase_ != Phase::Idle && WatchAdvert()) return true;
  // A message box covers everything under it: read, then closed with its button, as a player would.
  if (phase_ != Phase::Idle && phase_ != Phase::Settling)
    if (Notification* note = TopMessage()) {
      AnswerMessage(*note);
      replan_ = phase_ == Phase::Playing || phase_ == Phase::WaitClear;
      return true;
    }
  // The how-to-play page a first level opens: read, then closed.
  if (phase_ != Phase::Idle && phase_ != Phase::Settling && CloseHowToPlay()) {
    replan_ = phase_ == Phase::Playing || phase_ == Phase::WaitClear;
    return true;
  }
  return (phase_ == Phase::Playing || phase_ == Phase::WaitClear) && AnswerPicker();
}

void AutoPlayer::ThinkLoading() {
  GameFlow* flow = scene_.FindService<GameFlow>();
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
  if (phase_ == Phase::Loading && Since() > LOADING_TIMEOUT + SCREEN_TIMEOUT)
    Finish(1, "the home screen's start button brought up no level");
}

void AutoPlayer::ThinkWaitScreen() {
  Level* level = ShownLevel();
  SelectionBoard* board = level ? level->Board() : nullptr;
  const bool fresh = level && !levelObject_.Is(&level->GetObject());
  if (!fresh || !board || board->LetterInstances().empty()) {
    if (Since() > SCREEN_TIMEOUT)
      Finish(1, "no level screen with a wheel came up for " + LevelName(scene_.Service<Persistency>().CurrentLevel()));
    return;
  }
  levelObject_ = &level->GetObject();
  if (tour_ == Tour::Resume && level->LevelIndex() == levelIndex_) {
    // Back from home: only what was left of the level, with nothing done again.
    NextTour(Tour::Done);
    PlanRest(*level);
    shuffleDue_ = hintDue_ = megaDue_ = false;
    store_ = StoreVisit::Done;
    powerUpAt_.reset();
    eng::log::Info("Autoplay: back on " + LevelName(levelIndex_));
    Enter(words_.empty() ? Phase::WaitClear : Phase::Playing);
    return;
  }
  // The screen's own level: one found complete on entry is cleared before the player looks.
  levelIndex_ = level->LevelIndex();
  if (tally_.firstLevel < 0) tally_.firstLevel = levelIndex_;
  PlanLevel(*level);
  shuffleDue_ = true;  // once per level, not again after a replan
  store_ = (levelIndex_ + 1) % STORE_EVERY == 0 ? StoreVisit::Due : StoreVisit::Done;
  if (store_ == StoreVisit::Due) eng::log::Info("Autoplay: free coins from the store on " + LevelName(levelIndex_));
  hintDue_ = true;
  megaDue_ = (levelIndex_ + 1) % MEGA_EVERY == 0;
  powerUpAt_.reset();
  if (words_.empty()) {
    Finish(1, LevelName(levelIndex_) + " is not loaded");
    return;
  }
  eng::log::Info("Autoplay: playing " + LevelName(levelIndex_));
  Enter(Phase::Playing);
}

void AutoPlayer::ThinkPlaying() {
  // Home through the settings: the start button leads back.
  if (tour_ == Tour::Home && !ShownLevel()) {
    Enter(Phase::Loading);
    return;
  }
  if (scene_.Service<Persistency>().CurrentLevel() != levelIndex_) {
    ++cleared_;
    tally_.lastLevel = levelIndex_;
    eng::log::Info("Autoplay: " + LevelName(levelIndex_) + " cleared");
    words_.clear();
    Enter(cleared_ >= target_ ? Phase::Settling : Phase::WaitNextLevel);
    return;
  }
  if (replan_) {
    // Words already found are only found again; the others get their drag.
    replan_ = false;
    if (Level* level = ShownLevel()) PlanLevel(*level);
    Enter(Phase::Playing);
    return;
  }
  if (phase_ == Phase::WaitClear) {
    if (Since() > CLEAR_TIMEOUT) Finish(1, LevelName(levelIndex_) + " was not cleared after every word was played");
    return;
  }
  if (Level* level = ShownLevel(); level && SideTrips(*level)) return;
  if (!words_.empty()) {
    const Planned next = words_.front();
    words_.pop_front();
    if (Spell(next.word)) {
      ++(next.kind == WordKind::Grid ? tally_.grid : next.kind == WordKind::Extra ? tally_.extra : tally_.wrong);
      return;
    }
    Finish(1, "the wheel of " + LevelName(levelIndex_) + " cannot spell " + next.word);
    return;
  }
  Enter(Phase::WaitClear);
}

bool AutoPlayer::SideTrips(Level& level) {
  if (VisitStore(level) || ShuffleFirst(level) || ExchangeExtraWords(level) || AskFriendOnce(level) ||
      MeaningOnce(level) || PowerUpsFirst(level) || SettingsTour(level))
    return true;
  // A tooltip shown again on a level entered anew (back from home) would take the drag.
  if (!words_.empty() && level.Board())
    if (ToolTip* tip = level.Board()->CurrentToolTip(); tip && tip->Shadow()) {
      eng::log::Info("Autoplay: closing the tooltip");
      QueueTap(level.Board()->GetTransform().Position(), eng::Key::Escape, FRAMES_AFTER_WORD);
      return true;
    }
  return false;
}

void AutoPlayer::ThinkWaitNextLevel() {
  if (Level* level = ShownLevel(); level && !levelObject_.Is(&level->GetObject())) {
    Enter(Phase::WaitScreen);
    return;
  }
  // After the last level the game-over screen comes up instead: left by playing from the start,
  // it goes home, where the start button leads on. Its buttons wait hidden for the owl's intro.
  GameFlow* flow = scene_.FindService<GameFlow>();
  if (PopUpManager* popups = scene_.FindService<PopUpManager>(); popups && GameOverPopup()) {
    TapWhenSettled(GameOverButton(false));
  } else if (flow && flow->CurrentState() && *flow->CurrentState() == GameFlow::STATE_HOME &&
             (!popups || popups->Popups().empty())) {
    Enter(Phase::Loading);
    return;
  } else if (!LevelWordsOnce()) {
    TapWhenSettled(NextLevelButton());
  }
  if (Since() > SCREEN_TIMEOUT)
    Finish(1, LevelName(levelIndex_) + " was cleared but no next level came up (" + std::to_string(cleared_) + " of " +
                  std::to_string(target_) + " levels played)");
}
