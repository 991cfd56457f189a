/*
 * Runs the settings popup. Awake finds the rows by path, sizes the panel and keeps the normal
 * pictures; Start reads the saved choices, draws them and subscribes the taps. A tap on a switch
 * row flips its value, saves it through Persistency, tells the manager concerned if the scene has
 * one, and redraws the row. Persistency is required, while the other services may be absent. The
 * policy row works differently: it launches the browser and leaves Update to poll for the outcome.
 */
#include "services/Settings.h"

#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "platform/Browser.h"
#include "platform/DeploymentSettings.h"
#include "services/AdsManager.h"
#include "services/GameFlow.h"
#include "services/LocaleManager.h"
#include "services/NotificationsManager.h"
#include "services/PopUpManager.h"
#include "services/SceneLookups.h"
#include "services/SettingsPaths.h"
#include "services/SoundManager.h"
#include "services/StringIds.h"
#include "state/Persistency.h"

namespace {

using lookup::ButtonAt;

eng::Image* ImageOf(eng::UIButton* b) { return b ? b->GetObject().GetComponent<eng::Image>() : nullptr; }

eng::SpriteRef SpriteOf(eng::UIButton* b) {
  eng::Image* image = ImageOf(b);
  return image ? image->GetSprite() : nullptr;
}

// A row's switch: its "ON" or "OFF" picture.
void ShowSwitch(eng::UIButton* row, bool on) {
  // A row the template lacks arrives as null. Both pictures are set on each call, so a row that
  // has both shows exactly one.
  if (!row) return;
  if (eng::Transform* t = row->GetTransform().Find(settingspaths::RELATIVE_ADS_ON)) t->GetObject().SetActive(on);
  if (eng::Transform* t = row->GetTransform().Find(settingspaths::RELATIVE_ADS_OFF)) t->GetObject().SetActive(!on);
}

// The consent banner belongs to the advertising layer; a scene without one (tests) only logs.
void ShowGDPR(eng::Scene& scene) {
  if (AdsManager* ads = scene.FindService<AdsManager>()) ads->ShowGDPR();
  else eng::log::Info("ShowGDPR: no advertising manager");
}

// The height a row takes in its group: its own and the gap to the next one.
float RowBand(eng::UIButton& row) {
  // Example: a row 120 high in a group with spacing 20 takes 140. A missing rect or layout group
  // counts as 0.
  auto* rt = row.GetObject().GetComponent<eng::RectTransform>();
  eng::Object* group = row.GetObject().Parent();
  auto* layout = group ? group->GetComponent<eng::VerticalLayoutGroup>() : nullptr;
  return (rt ? rt->SizeDelta().y : 0) + (layout ? layout->Spacing() : 0);
}

// A new size for a panel whose parts stay where their anchors put them (a part at the foot follows it).
void ResizeKeepingAnchors(eng::RectTransform& panel, eng::Vec2 sizeDelta) {
  // The positions are noted before the resize and written back after it, so each part keeps its
  // distance from its anchors: one anchored to the foot at y = 60 sits 60 above the foot of the
  // new panel too.
  std::vector<std::pair<eng::RectTransform*, eng::Vec2>> parts;
  for (auto& child : panel.GetObject().Children())
    if (auto* rt = child->GetComponent<eng::RectTransform>()) parts.emplace_back(rt, rt->AnchoredPosition());
  panel.SetSizeDelta(sizeDelta);
  for (auto& [rt, at] : parts) rt->SetAnchoredPosition(at);
}

// One answer on personalised adverts: the consent record follows the switch, as the saved flag does.
void SetPersonalised(eng::Scene& scene, bool personalised) {
  // Saved first and regardless of the advertising manager, so the choice is kept in a scene that
  // has none.
  scene.Service<Persistency>().SetAdsRelativeEnabled(personalised);
  if (AdsManager* ads = scene.FindService<AdsManager>()) ads->SetPersonalised(personalised);
}

}  // namespace

std::string Settings::PrivacyPolicyUrl(const eng::Scene& scene) {
  // No deployment settings and no value for the setting both come out as an empty string, which
  // OnPolicyClicked takes to mean there is nothing to open.
  const DeploymentSettings* settings = scene.FindService<DeploymentSettings>();
  return settings ? settings->String(PRIVACY_POLICY_SETTING).value_or("") : std::string();
}

void Settings::Awake() {
  eng::Transform& root = GetTransform();
  if (eng::Transform* t = eng::SearchTransform(&root, settingspaths::MAIN_CONTAINER))
    mainContainer = t->GetObject().GetComponent<eng::RectTransform>();
  soundButton = ButtonAt(root, settingspaths::SOUND_BUTTON_PATH);
  musicButton = ButtonAt(root, settingspaths::MUSIC_BUTTON_PATH);
  notificationsButton = ButtonAt(root, settingspaths::NOTIFICATIONS_BUTTON_PATH);
  relativeAdsButton = ButtonAt(root, settingspaths::RELATIVE_ADS_PATH);
  policyButton = ButtonAt(root, settingspaths::POLICY_PATH);
  gdprButton = ButtonAt(root, settingspaths::GDPR_PATH);
  languageButton = ButtonAt(root, settingspaths::LANGUAGE_PATH);
  howToPlayButton = ButtonAt(root, settingspaths::HOW_TO_PLAY_PATH);
  homeButton = ButtonAt(root, settingspaths::HOME_BUTTON_PATH);
  largerLettersButton = ButtonAt(root, settingspaths::LARGER_LETTERS_PATH);
  highContrastButton = ButtonAt(root, settingspaths::HIGH_CONTRAST_PATH);
  reduceMotionButton = ButtonAt(root, settingspaths::REDUCE_MOTION_PATH);
  // The close button is the first button of the popup, depth first.
  closeButton = GetObject().GetComponentInChildren<eng::UIButton>(true);
  // The panel's height, as the popup opens (so it is the popup's own size, which a resize comes back to).
  // Away from a level there is no way home to offer: the panel loses the row's band too, so nothing
  // empty is left where it would be.
  GameFlow* flow = GetScene().FindService<GameFlow>();
  // No game flow, or a flow with no state yet, counts as being away from a level. The answer is
  // taken once here, and Start relies on it when it subscribes the home button.
  _inGame = flow && flow->CurrentState() && *flow->CurrentState() == GameFlow::STATE_GAME;
  float height = HEIGHT_GAME;
  // Templates with the larger-letters row get a height worked out from that row's band; those
  // without it keep HEIGHT_GAME.
  if (auto* row = largerLettersButton.Get()) height = PanelHeight(RowBand(*row));
  if (auto* home = homeButton.Get()) {
    home->GetObject().SetActive(_inGame);
    // With a band of 140, a panel of 1400 opens at 1260 when the home row is hidden.
    if (!_inGame) height -= RowBand(*home);
  }
  if (auto* rt = mainContainer.Get()) ResizeKeepingAnchors(*rt, {rt->SizeDelta().x, height});
  // Taken before Start calls ShowIcon, which may put the disabled picture in the same image; read
  // any later, the off picture could be kept as the normal one.
  soundBtnNormalSprite = SpriteOf(soundButton.Get());
  musicBtnNormalSprite = SpriteOf(musicButton.Get());
  notificationsBtnNormalSprite = SpriteOf(notificationsButton.Get());
}

void Settings::Start() {
  OnClick(closeButton.Get(), [this] { Close(); });
  if (_inGame)
    if (auto* home = homeButton.Get()) OnClick(home, [this] { GoHome(); });

  // These four choices are copied into members that the tap handlers flip. The three accessibility
  // switches have no copy and are read from the saved record each time.
  Persistency& saved = GetScene().Service<Persistency>();
  soundEnabled = saved.SoundsEnabled();
  musicEnabled = saved.MusicEnabled();
  notificationsEnabled = saved.NotificationsEnabled();
  adsRelativeEnabled = saved.AdsRelativeEnabled();
  ShowIcon(soundButton.Get(), soundBtnNormalSprite, soundEnabled);
  ShowIcon(musicButton.Get(), musicBtnNormalSprite, musicEnabled);
  ShowIcon(notificationsButton.Get(), notificationsBtnNormalSprite, notificationsEnabled);
  ShowRelativeAds();
  ShowAccessSwitches();

  OnClick(soundButton.Get(), [this] { OnSoundBtnClicked(); });
  OnClick(musicButton.Get(), [this] { OnMusicBtnClicked(); });
  OnClick(notificationsButton.Get(), [this] { OnNotificationsBtnClicked(); });
  OnClick(relativeAdsButton.Get(), [this] { OnRelativeAdsClicked(); });
  OnClick(policyButton.Get(), [this] { OnPolicyClicked(); });
  OnClick(gdprButton.Get(), [this] { OnGDPRClicked(); });
  OnClick(languageButton.Get(), [this] { OnLanguageClicked(); });
  OnClick(howToPlayButton.Get(), [this] { OnHowToPlayClicked(); });
  OnClick(largerLettersButton.Get(), [this] { OnLargerLettersClicked(); });
  OnClick(highContrastButton.Get(), [this] { OnHighContrastClicked(); });
  OnClick(reduceMotionButton.Get(), [this] { OnReduceMotionClicked(); });
  // The banner, shown again from the consent row over this popup, answers the same question.
  if (AdsManager* ads = GetScene().FindService<AdsManager>())
    Subscribe(ads->OnPersonalisedChanged.Add([this](bool personalised) {
      // Keeps the copy in step with the banner. If the banner switched adverts to personalised
      // while this still held false, the next tap on the row would flip false to true and change
      // nothing.
      adsRelativeEnabled = personalised;
      ShowRelativeAds();
    }));
}

void Settings::Click() {
  if (SoundManager* sound = GetScene().FindService<SoundManager>())
    sound->PlaySound(SoundManager::SoundEvents::AbstractClick);
}

void Settings::ShowIcon(eng::UIButton* button, const eng::SpriteRef& normal, bool on) {
  eng::Image* image = ImageOf(button);
  if (!image) return;
  eng::SpriteRef off;
  if (auto* swap = button->GetObject().GetComponent<ButtonSpriteSwap>()) off = swap->disabledSprite;
  // A button without a swap component, or with no disabled picture set, keeps its normal picture
  // when off, so the image never goes blank.
  image->SetSprite(on || !off ? normal : off);
}

void Settings::ShowRelativeAds() { ShowSwitch(relativeAdsButton.Get(), adsRelativeEnabled); }

void Settings::ShowAccessSwitches() {
  const Persistency& saved = GetScene().Service<Persistency>();
  ShowSwitch(largerLettersButton.Get(), saved.LargerLetters());
  ShowSwitch(highContrastButton.Get(), saved.HighContrast());
  ShowSwitch(reduceMotionButton.Get(), saved.ReduceMotion());
}

void Settings::OnLargerLettersClicked() {
  Click();
  Persistency& saved = GetScene().Service<Persistency>();
  // Flips the saved value itself, so the picture drawn next cannot differ from the record. The
  // high-contrast and reduce-motion rows work the same way.
  saved.SetLargerLetters(!saved.LargerLetters());
  ShowAccessSwitches();
}

void Settings::OnHighContrastClicked() {
  Click();
  Persistency& saved = GetScene().Service<Persistency>();
  saved.SetHighContrast(!saved.HighContrast());
  ShowAccessSwitches();
}

void Settings::OnReduceMotionClicked() {
  Click();
  Persistency& saved = GetScene().Service<Persistency>();
  saved.SetReduceMotion(!saved.ReduceMotion());
  ShowAccessSwitches();
}

void Settings::OnSoundBtnClicked() {
  eng::log::Info(" Sound Btn Clicked!");
  // Clicked before the switch: switching sounds off still clicks, switching them on is silent.
  Click();
  soundEnabled = !soundEnabled;
  // Start reads this record when the popup next opens, while the sound manager below is told
  // separately so that the change is heard now.
  GetScene().Service<Persistency>().SetSoundsEnabled(soundEnabled);
  if (SoundManager* sound = GetScene().FindService<SoundManager>()) sound->SetSoundsEnabled(soundEnabled);
  ShowIcon(soundButton.Get(), soundBtnNormalSprite, soundEnabled);
}

void Settings::OnMusicBtnClicked() {
  eng::log::Info(" Music Btn Clicked!");
  Click();
  musicEnabled = !musicEnabled;
  GetScene().Service<Persistency>().SetMusicEnabled(musicEnabled);
  if (SoundManager* sound = GetScene().FindService<SoundManager>()) sound->SetMusicEnabled(musicEnabled);
  ShowIcon(musicButton.Get(), musicBtnNormalSprite, musicEnabled);
}

void Settings::OnNotificationsBtnClicked() {
  eng::log::Info(" Notifications Btn Clicked!");
  Click();
  notificationsEnabled = !notificationsEnabled;
  GetScene().Service<Persistency>().SetNotificationsEnabled(notificationsEnabled);
  if (NotificationsManager* push = GetScene().FindService<NotificationsManager>()) {
    if (notificationsEnabled) {
      push->RegisterForPushNotifications();
    } else {
      // Switching off clears the local notifications as well as the push registration. Switching
      // on again only registers; nothing here schedules the local ones anew.
      push->CancelAllLocalNotifications();
      push->UnregisterForPushNotifications();
    }
  }
  ShowIcon(notificationsButton.Get(), notificationsBtnNormalSprite, notificationsEnabled);
}

void Settings::OnRelativeAdsClicked() {
  eng::log::Info("relative ads clicked!");
  Click();
  adsRelativeEnabled = !adsRelativeEnabled;
  // The copy is flipped before this call, so if the advertising manager raises
  // OnPersonalisedChanged during it, the handler in Start writes the value already held.
  SetPersonalised(GetScene(), adsRelativeEnabled);
  ShowRelativeAds();
}

void Settings::OnPolicyClicked() {
  eng::log::Info("On policy clicked!");
  const std::string url = PrivacyPolicyUrl(GetScene());
  if (url.empty()) {
    eng::log::Warning("No privacy-policy address is set (" + std::string(PRIVACY_POLICY_SETTING) + ")");
    return;
  }
  // A tap while an earlier launch is pending replaces it, and only the newest is polled from then
  // on.
  _policyLaunch = platform::LaunchUrl(url);
  // Kept because the outcome may come many frames later, and set before the Update call below,
  // which may already need it for the message.
  _policyUrl = url;
  Update();  // a refusal is known at once
}

// Does nothing until OnPolicyClicked has left a launch behind, then polls it each frame until it
// is no longer pending.
void Settings::Update() {
  platform::UrlLaunch* launch = _policyLaunch.get();
  if (!launch) return;
  const platform::UrlLaunch::Result result = launch->Poll();
  if (result == platform::UrlLaunch::Result::Pending) return;
  // Dropped as soon as the outcome is known, so a failure is reported once and not again next
  // frame. The result was copied out first, since launch must not be used after this.
  _policyLaunch.reset();
  if (result == platform::UrlLaunch::Result::Opened) return;
  // No browser showed it: say so, with the address to open by hand, as ask a friend tells where its
  // picture went.
  PopUpManager* popups = GetScene().FindService<PopUpManager>();
  if (!popups) return;
  const LocaleManager* locale = GetScene().FindService<LocaleManager>();
  // Without a locale manager the message is the bare string id and carries no address.
  popups->CreateNotification(locale ? locale->GetString(StringIds::kSettingsPolicyFailed, {_policyUrl})
                                    : std::string(StringIds::kSettingsPolicyFailed),
                             false);
}

void Settings::OnGDPRClicked() {
  eng::log::Info("On GDPR clicked!");
  // Nothing is flipped or saved here; an answer given in the banner comes back through
  // OnPersonalisedChanged.
  ShowGDPR(GetScene());
}

void Settings::OnLanguageClicked() {
  Click();
  // The settings stay open under the language popup, since Close is not called here.
  if (PopUpManager* popups = GetScene().FindService<PopUpManager>())
    popups->CreatePopup(PopUpManager::LANGUAGE_SELECTION, true);
}

// Over the settings, which stay open to go back to.
void Settings::OnHowToPlayClicked() {
  Click();
  if (PopUpManager* popups = GetScene().FindService<PopUpManager>()) popups->CreatePopup(PopUpManager::TUTORIAL, true);
}

void Settings::GoHome() {
  Click();
  // Start subscribes this only when the popup opened during a level. The popup closes even if the
  // game flow has gone since.
  if (GameFlow* flow = GetScene().FindService<GameFlow>()) flow->DisplayState(GameFlow::STATE_HOME);
  Close();
}
