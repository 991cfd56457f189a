// The autoplay player's tour of the settings: the language changed and changed back, the way home
// from a level, and at home each switch, the policy and the consent rows. Pointer only: the settings
// have no keys.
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
// Tapped one after the other, each switch twice (off, then on again), then the policy row.
constexpr const char* kSwitches[] = {
    settingspaths::SOUND_BUTTON_PATH,
    settingspaths::MUSIC_BUTTON_PATH,
    settingspaths::NOTIFICATIONS_BUTTON_PATH,
    settingspaths::RELATIVE_ADS_PATH,
};
constexpr const char* kPolicyRow = settingspaths::POLICY_PATH;
// Game seconds the last word of a level waits for a calm screen before the way home is given up there.
constexpr double kCalmWait = 60;

}  // namespace

eng::Object* AutoPlayer::OpenPopup(std::string_view name) const {
  PopUpManager* popups = scene_.FindService<PopUpManager>();
  if (!popups) return nullptr;
  for (eng::Object* p : popups->Popups())
    if (p->Name().rfind(PopUpManager::WideTemplate(name), 0) == 0 && !p->IsDestroying()) return p;
  return nullptr;
}

void AutoPlayer::NextTour(Tour next) {
  tour_ = next;
  settingsOpened_ = languagePicked_ = languageDone_ = false;
  gearTapped_ = switchesDone_ = consentAsked_ = false;
}

void AutoPlayer::PlanRest(Level& level) {
  words_.clear();
  LevelInfo* info = level.CurrentLevelInfo();
  if (!info) return;
  const std::vector<std::string>& found = scene_.Service<Persistency>().GetLevelWords();
  for (const WordLocation& w : info->WordsLocation())
    if (std::find(found.begin(), found.end(), w.Word()) == found.end()) words_.push_back({w.Word(), WordKind::Grid});
}

bool AutoPlayer::SettingsTour(Level& level) {
  if (tour_ != Tour::OtherLanguage && tour_ != Tour::FirstLanguage) return false;
  PopUpManager* popups = scene_.FindService<PopUpManager>();
  const LocaleManager* locale = scene_.FindService<LocaleManager>();
  if (!popups || !locale) return false;
  if (firstLocale_.empty()) firstLocale_ = locale->Locale();

  // Over the settings, the language popup: a language chosen, then its close button.
  if (eng::Object* language = OpenPopup(PopUpManager::LANGUAGE_SELECTION)) {
    std::string want = firstLocale_;
    if (tour_ == Tour::OtherLanguage)
      for (const auto& [code, file] : locale->Locales())
        if (code != firstLocale_) {
          want = code;
          break;
        }
    eng::Transform* row = languagePicked_
                              ? nullptr
                              : language->GetTransform().Find(std::string(LanguageSelection::LANGUAGES) + "/" + want);
    const std::size_t queued = steps_.size();
    if (row) {
      TapWhenSettled(PointOf(row));
      if (steps_.size() != queued) {
        languagePicked_ = true;
        eng::log::Info("Autoplay: choosing " + want);
      }
    } else {
      TapWhenSettled(PointOf(language->GetTransform().Find(kClose)));
      if (steps_.size() != queued) languageDone_ = true;
    }
    return true;
  }
  if (eng::Object* settings = OpenPopup(PopUpManager::SETTINGS)) {
    settingsOpened_ = true;
    // Wait while the language popup slides away, so the next tap lands on the settings.
    if (languageDone_ && popups->Popups().size() > 1) return true;
    const bool home = tour_ == Tour::FirstLanguage;
    const char* next = !languageDone_ ? kLanguageRow : home ? kHomeRow : kClose;
    const std::size_t queued = steps_.size();
    TapWhenSettled(PointOf(settings->GetTransform().Find(next)));
    if (steps_.size() != queued && next == kHomeRow) {
      eng::log::Info("Autoplay: going home through the settings");
      NextTour(Tour::Home);
    }
    return true;
  }
  if (settingsOpened_) {  // closed: the level goes on in the other language
    NextTour(Tour::FirstLanguage);
    return false;
  }
  // The first language comes back before the level's last word, which is played after the way home.
  // Not once it is found already (completed by the words across it): the level would be clearing.
  if (tour_ == Tour::FirstLanguage) {
    const std::vector<std::string>& found = scene_.Service<Persistency>().GetLevelWords();
    if (words_.size() != 1 || std::find(found.begin(), found.end(), words_.front().word) != found.end()) return false;
  }
  // Only over a calm level: no other popup, no tooltip catching the tap.
  SelectionBoard* board = level.Board();
  eng::Object* holder = level.levelsHolder.Get();
  if (!popups->Popups().empty() || popups->ShadowAlpha() > 0 || (board && board->CurrentToolTip()) || !holder ||
      !holder->ActiveInHierarchy())
    return tour_ == Tour::FirstLanguage && Since() < kCalmWait;
  const std::size_t queued = steps_.size();
  TapWhenSettled(scene_.GetCamera().WorldToScreenPoint(holder->GetTransform().Position()));
  if (steps_.size() != queued) eng::log::Info("Autoplay: opening the settings");
  return true;
}

bool AutoPlayer::HomeTour() {
  if (tour_ != Tour::Home) return false;
  GameFlow* flow = scene_.FindService<GameFlow>();
  PopUpManager* popups = scene_.FindService<PopUpManager>();
  eng::Object* intro = flow ? flow->IntroObject() : nullptr;
  if (!popups || !intro) {
    NextTour(Tour::Resume);
    return false;
  }
  if (!gearTapped_) {
    // The level's settings slide away first.
    if (!popups->Popups().empty() || popups->ShadowAlpha() > 0) return true;
    const std::size_t queued = steps_.size();
    TapWhenSettled(PointOf(intro->GetTransform().Find(homepaths::SETTINGS_BUTTON)));
    if (steps_.size() != queued) {
      gearTapped_ = true;
      eng::log::Info("Autoplay: opening the settings at home");
    }
    return true;
  }
  eng::Object* settings = OpenPopup(PopUpManager::SETTINGS);
  if (!settings) {
    if (settingsOpened_) {
      NextTour(Tour::Resume);
      return false;
    }
    // The gear's tap is repeated while nothing came up.
    TapWhenSettled(PointOf(intro->GetTransform().Find(homepaths::SETTINGS_BUTTON)));
    return true;
  }
  settingsOpened_ = true;
  eng::Transform& root = settings->GetTransform();
  if (!switchesDone_) {
    // The first tap once the popup stands still; the others follow it, the popup staying where it is.
    const std::size_t queued = steps_.size();
    TapWhenSettled(PointOf(root.Find(kSwitches[0])));
    if (steps_.size() == queued) return true;
    eng::log::Info("Autoplay: each switch of the settings off and on again, then the policy");
    auto tap = [&](const char* path) {
      if (const auto at = PointOf(root.Find(path)))
        QueueTap(scene_.GetCamera().ScreenToWorldPoint(*at), eng::Key::Enter, FRAMES_AFTER_WORD);
      else eng::log::Warning(std::string("Autoplay: no ") + path + " in the settings");
    };
    tap(kSwitches[0]);
    for (std::size_t i = 1; i < std::size(kSwitches); ++i) {
      tap(kSwitches[i]);
      tap(kSwitches[i]);
    }
    tap(kPolicyRow);
    switchesDone_ = true;
    return true;
  }
  const std::size_t queued = steps_.size();
  if (!consentAsked_) {
    // The banner it brings up is answered like the first one.
    TapWhenSettled(PointOf(root.Find(kConsentRow)));
    if (steps_.size() != queued) consentAsked_ = true;
    return true;
  }
  TapWhenSettled(PointOf(root.Find(kClose)));
  return true;
}
