// The autoplay player's tour of the settings: the language changed and changed back, the way home
// from a level, and at home each switch, the policy, the consent and the how-to-play rows; through
// the pointer, or with the keys by Tab and Enter.
#include <algorithm>

#include "board/AutoPlayer.h"
#include "board/HomePaths.h"
#include "board/Level.h"
#include "board/SelectionBoard.h"
#include "engine/Log.h"
#include "level/LevelInfo.h"
#include "level/WordLocation.h"
#include "services/GameFlow.h"
#include "services/LanguageSelection.h"
#include "services/LocaleManager.h"
#include "services/PopUpManager.h"
#include "services/SettingsPaths.h"
#include "state/Persistency.h"

namespace {

constexpr const char* kLanguageRow = settingspaths::LANGUAGE_PATH;
constexpr const char* kHomeRow = settingspaths::HOME_BUTTON_PATH;
constexpr const char* kConsentRow = settingspaths::GDPR_PATH;
constexpr const char* kClose = settingspaths::CLOSE_BUTTON_PATH;
// Tapped one after the other, each switch twice (so it ends as it started), then the policy row.
constexpr const char* kSwitches[] = {
    settingspaths::SOUND_BUTTON_PATH,  settingspaths::MUSIC_BUTTON_PATH,   settingspaths::NOTIFICATIONS_BUTTON_PATH,
    settingspaths::RELATIVE_ADS_PATH,  settingspaths::LARGER_LETTERS_PATH, settingspaths::HIGH_CONTRAST_PATH,
    settingspaths::REDUCE_MOTION_PATH,
};
constexpr const char* kPolicyRow = settingspaths::POLICY_PATH;
// The same presses in order, for the keys: the first switch twice, each other twice, the policy row.
constexpr const char* kSwitchTour[] = {
    settingspaths::SOUND_BUTTON_PATH,
    settingspaths::SOUND_BUTTON_PATH,
    settingspaths::MUSIC_BUTTON_PATH,
    settingspaths::MUSIC_BUTTON_PATH,
    settingspaths::NOTIFICATIONS_BUTTON_PATH,
    settingspaths::NOTIFICATIONS_BUTTON_PATH,
    settingspaths::RELATIVE_ADS_PATH,
    settingspaths::RELATIVE_ADS_PATH,
    settingspaths::LARGER_LETTERS_PATH,
    settingspaths::LARGER_LETTERS_PATH,
    settingspaths::HIGH_CONTRAST_PATH,
    settingspaths::HIGH_CONTRAST_PATH,
    settingspaths::REDUCE_MOTION_PATH,
    settingspaths::REDUCE_MOTION_PATH,
    settingspaths::POLICY_PATH,
};
constexpr const char* kHowToPlayRow = settingspaths::HOW_TO_PLAY_PATH;
// Game seconds the last word of a level waits for a calm screen before the way home is given up there.
constexpr double kCalmWait = 60;

}  // namespace

eng::Object* AutoPlayer::OpenPopup(std::string_view name) const {
  PopUpManager* popups = _scene.FindService<PopUpManager>();
  if (!popups) return nullptr;
  for (eng::Object* p : popups->Popups())
    if (p->Name().rfind(PopUpManager::WideTemplate(name), 0) == 0 && !p->IsDestroying()) return p;
  return nullptr;
}

void AutoPlayer::NextTour(Tour next) {
  _tour = next;
  _settingsOpened = _languagePicked = _languageDone = false;
  _gearTapped = _switchesDone = _consentAsked = _howToPlayAsked = false;
  _switchTaps = 0;
}

void AutoPlayer::PlanRest(Level& level) {
  _words.clear();
  LevelInfo* info = level.CurrentLevelInfo();
  if (!info) return;
  const std::vector<std::string>& found = _scene.Service<Persistency>().GetLevelWords();
  for (const WordLocation& w : info->WordsLocation())
    if (std::find(found.begin(), found.end(), w.Word()) == found.end()) _words.push_back({w.Word(), WordKind::Grid});
}

bool AutoPlayer::SettingsTour(Level& level) {
  if (_tour != Tour::OtherLanguage && _tour != Tour::FirstLanguage) return false;
  PopUpManager* popups = _scene.FindService<PopUpManager>();
  const LocaleManager* locale = _scene.FindService<LocaleManager>();
  if (!popups || !locale) return false;
  if (_firstLocale.empty()) _firstLocale = locale->Locale();

  // Over the settings, the language popup: a language chosen, then its close button.
  if (eng::Object* language = OpenPopup(PopUpManager::LANGUAGE_SELECTION)) {
    std::string want = _firstLocale;
    if (_tour == Tour::OtherLanguage)
      for (const auto& [code, file] : locale->Locales())
        if (code != _firstLocale) {
          want = code;
          break;
        }
    eng::Transform* row = _languagePicked
                              ? nullptr
                              : language->GetTransform().Find(std::string(LanguageSelection::LANGUAGES) + "/" + want);
    const std::size_t queued = _steps.size();
    if (row) {
      TapWhenSettled(row);
      if (Tapped(queued)) {
        _languagePicked = true;
        eng::log::Info("Autoplay: choosing " + want);
      }
    } else {
      TapWhenSettled(language->GetTransform().Find(kClose));
      if (Tapped(queued)) _languageDone = true;
    }
    return true;
  }
  if (eng::Object* settings = OpenPopup(PopUpManager::SETTINGS)) {
    _settingsOpened = true;
    // Wait while the language popup slides away, so the next tap lands on the settings.
    if (_languageDone && popups->Popups().size() > 1) return true;
    const bool home = _tour == Tour::FirstLanguage;
    const char* next = !_languageDone ? kLanguageRow : home ? kHomeRow : kClose;
    const std::size_t queued = _steps.size();
    TapWhenSettled(settings->GetTransform().Find(next));
    if (Tapped(queued) && next == kHomeRow) {
      eng::log::Info("Autoplay: going home through the settings");
      NextTour(Tour::Home);
    }
    return true;
  }
  if (_settingsOpened) {  // closed: the level goes on in the other language
    NextTour(Tour::FirstLanguage);
    return false;
  }
  // The first language comes back before the level's last word, which is played after the way home.
  // Not once it is found already (completed by the words across it): the level would be clearing.
  if (_tour == Tour::FirstLanguage) {
    const std::vector<std::string>& found = _scene.Service<Persistency>().GetLevelWords();
    if (_words.size() != 1 || std::find(found.begin(), found.end(), _words.front().word) != found.end()) return false;
  }
  // Only over a calm level: no other popup, no tooltip catching the tap.
  SelectionBoard* board = level.Board();
  eng::Object* holder = level.levelsHolder.Get();
  if (!popups->Popups().empty() || popups->ShadowAlpha() > 0 || (board && board->CurrentToolTip()) || !holder ||
      !holder->ActiveInHierarchy())
    return _tour == Tour::FirstLanguage && Since() < kCalmWait;
  const std::size_t queued = _steps.size();
  TapWhenSettled(&holder->GetTransform());
  if (Tapped(queued)) eng::log::Info("Autoplay: opening the settings");
  return true;
}

bool AutoPlayer::HomeTour() {
  if (_tour != Tour::Home) return false;
  GameFlow* flow = _scene.FindService<GameFlow>();
  PopUpManager* popups = _scene.FindService<PopUpManager>();
  eng::Object* intro = flow ? flow->IntroObject() : nullptr;
  if (!popups || !intro) {
    NextTour(Tour::Resume);
    return false;
  }
  if (!_gearTapped) {
    // The level's settings slide away first.
    if (!popups->Popups().empty() || popups->ShadowAlpha() > 0) return true;
    const std::size_t queued = _steps.size();
    TapWhenSettled(intro->GetTransform().Find(homepaths::SETTINGS_BUTTON));
    if (Tapped(queued)) {
      _gearTapped = true;
      eng::log::Info("Autoplay: opening the settings at home");
    }
    return true;
  }
  eng::Object* settings = OpenPopup(PopUpManager::SETTINGS);
  if (!settings) {
    if (_settingsOpened) {
      NextTour(Tour::Resume);
      return false;
    }
    // The gear's tap is repeated while nothing came up.
    TapWhenSettled(intro->GetTransform().Find(homepaths::SETTINGS_BUTTON));
    return true;
  }
  _settingsOpened = true;
  eng::Transform& root = settings->GetTransform();
  if (!_switchesDone && _keyboard) {
    // With the keys one at a time, the ring brought onto each in turn.
    const std::size_t queued = _steps.size();
    const char* path = kSwitchTour[_switchTaps];
    TapWhenSettled(root.Find(path));
    if (!Tapped(queued)) return true;
    if (_switchTaps == 0) eng::log::Info("Autoplay: each switch of the settings pressed twice, then the policy");
    if (++_switchTaps == std::size(kSwitchTour)) _switchesDone = true;
    return true;
  }
  if (!_switchesDone) {
    // The first tap once the popup stands still; the others follow it, the popup staying where it is.
    const std::size_t queued = _steps.size();
    TapWhenSettled(PointOf(root.Find(kSwitches[0])));
    if (_steps.size() == queued) return true;
    eng::log::Info("Autoplay: each switch of the settings pressed twice, then the policy");
    auto tap = [&](const char* path) {
      if (const auto at = PointOf(root.Find(path)))
        QueueTap(_scene.GetCamera().ScreenToWorldPoint(*at), eng::Key::Enter, FRAMES_AFTER_WORD);
      else eng::log::Warning(std::string("Autoplay: no ") + path + " in the settings");
    };
    tap(kSwitches[0]);
    for (std::size_t i = 1; i < std::size(kSwitches); ++i) {
      tap(kSwitches[i]);
      tap(kSwitches[i]);
    }
    tap(kPolicyRow);
    _switchesDone = true;
    return true;
  }
  const std::size_t queued = _steps.size();
  if (!_consentAsked) {
    // The banner it brings up is answered like the first one.
    TapWhenSettled(root.Find(kConsentRow));
    if (Tapped(queued)) _consentAsked = true;
    return true;
  }
  if (!_howToPlayAsked) {
    // The page it opens over the settings is read and closed like the first level's.
    TapWhenSettled(root.Find(kHowToPlayRow));
    if (Tapped(queued)) {
      _howToPlayAsked = true;
      eng::log::Info("Autoplay: how to play from the settings");
    }
    return true;
  }
  TapWhenSettled(root.Find(kClose));
  return true;
}
