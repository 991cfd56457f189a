#pragma once
// The settings popup: the player's four switches (sounds, music, notifications, personalised adverts),
// each saved and applied the moment it is pressed, the privacy policy, the consent banner, the language
// popup and, during play, the way back home.
#include <memory>
#include <string>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "platform/Browser.h"
#include "services/PopUp.h"

namespace eng {
class Image;
class RectTransform;
class UIButton;
}  // namespace eng

// The picture a switch shows when off, set by the template (a button's sprite-swap settings).
class ButtonSpriteSwap : public eng::Component {
 public:
  eng::SpriteRef disabledSprite;
};

class Settings : public PopUp {
 public:
  static constexpr float HEIGHT_GAME = 1410.0f;
  // The switches for larger letters, high contrast and reduce motion make the panel taller by their rows.
  static constexpr int ACCESS_ROWS = 3;
  static constexpr float PanelHeight(float rowBand) { return HEIGHT_GAME + ACCESS_ROWS * rowBand; }
  // The deployment setting holding the privacy-policy address.
  static constexpr const char* PRIVACY_POLICY_SETTING = "privacy_policy_url";

  eng::Ref<eng::RectTransform> mainContainer;
  eng::Ref<eng::UIButton> soundButton, musicButton, notificationsButton;
  eng::Ref<eng::UIButton> relativeAdsButton, policyButton, gdprButton, languageButton, howToPlayButton, homeButton,
      closeButton;
  eng::Ref<eng::UIButton> largerLettersButton, highContrastButton, reduceMotionButton;
  eng::SpriteRef soundBtnNormalSprite, musicBtnNormalSprite, notificationsBtnNormalSprite;
  bool soundEnabled = false, musicEnabled = false, notificationsEnabled = false, adsRelativeEnabled = false;

  void OnSoundBtnClicked();
  void OnMusicBtnClicked();
  void OnNotificationsBtnClicked();
  void OnRelativeAdsClicked();
  void OnPolicyClicked();
  void OnGDPRClicked();
  void OnLanguageClicked();
  void OnHowToPlayClicked();
  // Each saves the switch at once; the screens behind follow from the next frame (layout, colours, motion).
  void OnLargerLettersClicked();
  void OnHighContrastClicked();
  void OnReduceMotionClicked();
  void GoHome();
  void Close() { ClosePopUp(); }

  // The privacy-policy address in use (the deployment setting of the scene; empty when it is not set).
  static std::string PrivacyPolicyUrl(const eng::Scene& scene);

 private:
  void Awake() override;
  void Start() override;
  // Learns whether the privacy policy's browser opened.
  void Update() override;
  void Click();
  void ShowIcon(eng::UIButton* button, const eng::SpriteRef& normal, bool on);
  void ShowRelativeAds();
  void ShowAccessSwitches();

  bool _inGame = false;                                // opened over a level: the home row shows
  std::unique_ptr<platform::UrlLaunch> _policyLaunch;  // the policy being opened, until its outcome is in
  std::string _policyUrl;
};
