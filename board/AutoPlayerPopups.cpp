// The autoplay player on the screens and popups: the home screen's buttons, the daily bonus, message
// boxes, the consent banner, the store and its advert, the book, the mega's letter picker, the
// level-cleared and game-over screens.
#include "board/AutoPlayer.h"
#include "board/BoardLetter.h"
#include "board/DailyBonusPaths.h"
#include "board/ExtraWordsPaths.h"
#include "board/GameOverPaths.h"
#include "board/HomePaths.h"
#include "board/Level.h"
#include "board/LevelClearedPaths.h"
#include "board/MegaLetterPicker.h"
#include "board/SelectionBoard.h"
#include "board/StorePaths.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "platform/ConsentBanner.h"
#include "platform/HouseAdsNetwork.h"
#include "services/AdsManager.h"
#include "services/GameFlow.h"
#include "services/Notification.h"
#include "services/PopUpManager.h"
#include "services/PopupPaths.h"
#include "state/Configuration.h"
#include "state/Persistency.h"

eng::Transform* AutoPlayer::StartButton() const {
  GameFlow* flow = _scene.FindService<GameFlow>();
  eng::Object* intro = flow ? flow->IntroObject() : nullptr;
  return intro ? intro->GetTransform().Find(homepaths::START_BUTTON) : nullptr;
}

eng::Transform* AutoPlayer::NextLevelButton() const {
  PopUpManager* popups = _scene.FindService<PopUpManager>();
  if (!popups) return nullptr;
  for (eng::Object* p : popups->Popups())
    if (p->Name().rfind(PopUpManager::WideTemplate(PopUpManager::LEVEL_CLEARED), 0) == 0)
      if (eng::Transform* next = p->GetTransform().Find(levelclearedpaths::NEXT_LEVEL_BUTTON_PATH); PointOf(next))
        return next;
  return nullptr;
}

eng::Object* AutoPlayer::GameOverPopup() const {
  PopUpManager* popups = _scene.FindService<PopUpManager>();
  if (!popups) return nullptr;
  for (eng::Object* p : popups->Popups())
    if (p->Name().rfind(PopUpManager::WideTemplate(PopUpManager::GAME_OVER), 0) == 0) return p;
  return nullptr;
}

eng::Transform* AutoPlayer::GameOverButton(bool fromThousand) const {
  eng::Object* popup = GameOverPopup();
  const char* path = fromThousand ? gameoverpaths::PLAY_FROM_THOUSAND_PATH : gameoverpaths::PLAY_FROM_START_PATH;
  return popup ? popup->GetTransform().Find(path) : nullptr;
}

Notification* AutoPlayer::TopMessage() const {
  PopUpManager* popups = _scene.FindService<PopUpManager>();
  if (!popups) return nullptr;
  // The newest box lies on top: one under it cannot be reached until it has gone.
  const auto& open = popups->Popups();
  for (auto p = open.rbegin(); p != open.rend(); ++p)
    if (auto* note = (*p)->GetComponent<Notification>(); note && note->YesButton())
      if (PointOf(&note->YesButton()->GetTransform())) return note;
  return nullptr;
}

void AutoPlayer::AnswerMessage(Notification& note) {
  eng::UIButton* no = note.NoButton();
  if (const auto at = no && !_refused ? PointOf(&no->GetTransform()) : std::nullopt) {
    const std::size_t queued = _steps.size();
    TapWhenSettled(at, eng::Key::Escape);
    if (_steps.size() == queued) return;
    _refused = true;
    eng::log::Info("Autoplay: answering no");
    // A refused hint is neither used nor paid: it is asked for again, and answered yes.
    if (_hintPrice) {
      --_tally.powerUps;
      --_tally.hints;
      _tally.coinsPaid -= *_hintPrice;
      _hintPrice.reset();
      _hintDue = true;
    }
    return;
  }
  const std::size_t queued = _steps.size();
  TapWhenSettled(&note.YesButton()->GetTransform());
  if (Tapped(queued)) _hintPrice.reset();
}

bool AutoPlayer::CollectBonus() {
  PopUpManager* popups = _scene.FindService<PopUpManager>();
  GameFlow* flow = _scene.FindService<GameFlow>();
  eng::Object* intro = flow ? flow->IntroObject() : nullptr;
  if (!popups || !intro) return false;
  for (eng::Object* p : popups->Popups()) {
    if (p->Name().rfind(PopUpManager::WideTemplate(PopUpManager::DAILY_BONUS), 0) != 0) continue;
    eng::Transform* ok = p->GetTransform().Find(dailybonuspaths::OK_BUTTON_PATH);
    auto* button = ok ? ok->GetObject().GetComponent<eng::UIButton>() : nullptr;
    const bool ready = button && button->Interactable();
    TapWhenSettled(ready ? ok : p->GetTransform().Find(popuppaths::CLOSE_BUTTON_PATH),
                   ready ? eng::Key::Enter : eng::Key::Escape);
    return true;
  }
  // The bonus's coin rain falls before play starts: a second rain over the level (the extra-words
  // bonus) would keep the shadow up until the first one ends, and drags would meet the shadow.
  for (eng::Object* p : popups->Popups())
    if (p->Name().rfind(PopUpManager::WideTemplate(PopUpManager::COIN_RAIN), 0) == 0) return true;
  if (_scene.Service<Persistency>().SecondsToBonusCollection() > 0) return false;
  if (!popups->Popups().empty()) return false;  // a box being read
  return TapWhenSettled(intro->GetTransform().Find(homepaths::BONUS_BUTTON));
}

bool AutoPlayer::CloseHowToPlay() {
  PopUpManager* popups = _scene.FindService<PopUpManager>();
  if (!popups) return false;
  for (eng::Object* p : popups->Popups())
    if (p->Name().rfind(PopUpManager::WideTemplate(PopUpManager::TUTORIAL), 0) == 0) {
      if (!_howToPlayLogged) eng::log::Info("Autoplay: closing how to play");
      _howToPlayLogged = true;
      TapWhenSettled(PointOf(p->GetTransform().Find(popuppaths::CLOSE_BUTTON_PATH)), eng::Key::Escape);
      return true;
    }
  _howToPlayLogged = false;
  return false;
}

bool AutoPlayer::AnswerConsent() {
  eng::Object* banner = _scene.Find(platform::DesktopConsentService::BANNER_TEMPLATE);
  if (!banner || !banner->ActiveInHierarchy()) return false;
  // With the keys the first banner is denied and a later one agreed, each reached with Tab.
  const bool deny = _keyboard && !_consentDenied;
  const std::size_t queued = _steps.size();
  TapWhenSettled(
      banner->GetTransform().Find(deny ? platform::ConsentBanner::DENY_PATH : platform::ConsentBanner::AGREE_PATH));
  if (deny && Tapped(queued)) {
    _consentDenied = true;
    eng::log::Info("Autoplay: denying personalised adverts");
  }
  return true;
}

eng::Object* AutoPlayer::StorePopup() const {
  PopUpManager* popups = _scene.FindService<PopUpManager>();
  if (!popups) return nullptr;
  for (eng::Object* p : popups->Popups())
    if (p->Name().rfind(PopUpManager::WideTemplate(PopUpManager::STORE), 0) == 0) return p;
  return nullptr;
}

bool AutoPlayer::WatchAdvert() {
  eng::Object* card = _scene.Find(platform::HouseAdsNetwork::CARD_TEMPLATE);
  if (!card) return false;
  // Over everything, the reward's message too: watched to its end, then closed.
  auto* script = card->GetComponent<platform::HouseAdCard>();
  if (script && script->Earned()) {
    if (_store == StoreVisit::Watching) {
      eng::log::Info("Autoplay: the advert ran to its end");
      ++_tally.adverts;
    }
    _store = StoreVisit::Closing;
    TapWhenSettled(card->GetTransform().Find(platform::HouseAdCard::CLOSE_PATH));
  }
  return true;
}

bool AutoPlayer::VisitStore(Level& level) {
  if (_store == StoreVisit::Done) return false;
  eng::Object* store = StorePopup();
  if (_store == StoreVisit::Closing) {
    if (store) {
      TapWhenSettled(store->GetTransform().Find(popuppaths::CLOSE_BUTTON_PATH));
      return true;
    }
    _store = StoreVisit::Done;
    return false;
  }
  if (store) {
    // Free coins, pressed once the store has slid in; the card follows.
    _store = StoreVisit::Watching;
    TapWhenSettled(store->GetTransform().Find(storepaths::FREE_COINS_PATH));
    return true;
  }
  AdsManager* ads = _scene.FindService<AdsManager>();
  if (!ads || !ads->HasRewardedAd()) {
    // The first advert loads a few seconds after the start, once the consent banner is answered.
    if (ads && Since() < ADVERT_WAIT) return true;
    eng::log::Warning("Autoplay: no advert loaded; the store is not visited on " + LevelName(_levelIndex));
    _store = StoreVisit::Done;
    return false;
  }
  TapWhenSettled(level.coinsHolder ? &level.coinsHolder->GetTransform() : nullptr);
  return true;
}

eng::Object* AutoPlayer::ExtraWordsPopup() const {
  PopUpManager* popups = _scene.FindService<PopUpManager>();
  if (!popups) return nullptr;
  for (eng::Object* p : popups->Popups())
    if (p->Name().rfind(PopUpManager::WideTemplate(PopUpManager::EXTRA_WORDS), 0) == 0) return p;
  return nullptr;
}

bool AutoPlayer::ExchangeExtraWords(Level& level) {
  const std::size_t queued = _steps.size();
  if (eng::Object* popup = ExtraWordsPopup()) {
    // Up by the book or by a new word once enough were stored; it covers the wheel until it has gone.
    if (eng::Transform* collect = popup->GetTransform().Find(extrawordspaths::COLLECT_BUTTON_PATH); PointOf(collect)) {
      TapWhenSettled(collect);
      if (Tapped(queued)) eng::log::Info("Autoplay: collecting the extra-words bonus");
    } else {
      TapWhenSettled(popup->GetTransform().Find(popuppaths::CLOSE_BUTTON_PATH), eng::Key::Escape);
    }
    return true;
  }
  const auto stored = _scene.Service<Persistency>().GetExtraWords().size();
  // Due, or once a run as soon as it holds a word: then only over a calm level, or the tap is lost.
  if (static_cast<int>(stored) < _scene.Service<Configuration>().XtraWordsForBonus()) {
    if (_bookOpened || stored == 0) return false;
    const PopUpManager* popups = _scene.FindService<PopUpManager>();
    const SelectionBoard* board = level.Board();
    if ((popups && (!popups->Popups().empty() || popups->ShadowAlpha() > 0)) || (board && board->CurrentToolTip()))
      return false;
  }
  eng::Object* book = level.bookIcon.Get();
  if (!book || !book->ActiveInHierarchy()) return false;
  TapWhenSettled(&book->GetTransform());
  if (Tapped(queued)) {
    _bookOpened = true;
    eng::log::Info("Autoplay: opening the book (" + std::to_string(stored) + " extra words)");
  }
  return true;
}

bool AutoPlayer::AnswerPicker() {
  PopUpManager* popups = _scene.FindService<PopUpManager>();
  if (!popups) return false;
  for (eng::Object* p : popups->Popups()) {
    auto* picker = p->GetComponent<MegaLetterPicker>();
    if (!picker || picker->Closing()) continue;
    eng::Transform* target = nullptr;
    if (picker->LetterPicked()) {
      if (Button* ok = picker->OkButton()) target = &ok->GetTransform();
    } else if (!picker->BoardLetters().empty() && picker->BoardLetters().front()) {
      target = &picker->BoardLetters().front()->GetTransform();
    } else if (Button* close = picker->CloseButton()) {
      target = &close->GetTransform();
    }
    TapWhenSettled(target);
    return true;
  }
  return false;
}

bool AutoPlayer::LevelWordsOnce() {
  if (_levelWordsStage >= 2 || !_steps.empty()) return _levelWordsStage < 2 && !_steps.empty();
  PopUpManager* popups = _scene.FindService<PopUpManager>();
  eng::Transform* words = nullptr;
  if (popups)
    for (eng::Object* p : popups->Popups())
      if (p->Name().rfind(PopUpManager::WideTemplate(PopUpManager::LEVEL_CLEARED), 0) == 0)
        words = p->GetTransform().Find(levelclearedpaths::LEVEL_WORDS_PATH);
  eng::Transform* toggle = words ? words->Find(levelclearedpaths::TOGGLE) : nullptr;
  eng::Transform* panel = words ? words->Find(levelclearedpaths::PANEL) : nullptr;
  eng::Transform* list = words ? words->Find(levelclearedpaths::PANEL_WORDS_PATH) : nullptr;
  if (!toggle || !panel || !list || !toggle->GetObject().ActiveInHierarchy()) return false;
  const bool shown = panel->GetObject().ActiveSelf();
  if (_levelWordsStage == 0 && shown && list->ChildCount() > 0) {
    eng::Transform* last = list->GetChild(list->ChildCount() - 1);
    if (_keyboard) {
      // The ring onto the word, then Enter; read while the panel stays up.
      if (!PressNow(last->GetObject(), FRAMES_READING_MEANING)) return true;
    } else if (const auto at = PointOf(last)) {
      const eng::Vec3 world = _scene.GetCamera().ScreenToWorldPoint(*at);
      _steps.push_back({Step::Kind::Press, world});
      _steps.push_back({Step::Kind::Release, world});
      for (int f = 0; f < FRAMES_READING_MEANING; ++f) _steps.push_back({Step::Kind::Wait, world});
    }
    eng::log::Info("Autoplay: reading the words of the level");
    _levelWordsStage = 1;
    return true;
  }
  if (_levelWordsStage == 1 && !shown) {
    _levelWordsStage = 2;
    return false;
  }
  TapWhenSettled(toggle);
  return true;
}
