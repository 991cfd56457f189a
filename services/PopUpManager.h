#pragma once
// Every modal window opens and closes here: the list of open popups, the one shared shadow behind them,
// the slide in and out, the woosh, and the choice between the tall and the square layout.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace eng {
class Camera;
class SpriteRenderer;
class BoxCollider2D;
}  // namespace eng
class Notification;

// The two layouts of one popup kind, as template names.
struct PopUpInfo {
  std::string name;
  std::string wide;
  std::string square;
  // The square layout on a Square camera, the wide one otherwise.
  const std::string& GetForCameraPortraitType(const eng::Camera& camera) const;
};

class PopUpManager : public eng::Component {
 public:
  static constexpr std::string_view DAILY_BONUS = "DailyBonus";
  static constexpr std::string_view EXTRA_WORDS = "ExtraWords";
  static constexpr std::string_view FREE_COINS = "FreeCoins";
  static constexpr std::string_view LANGUAGE_SELECTION = "LanguageSelection";
  static constexpr std::string_view LEVEL_CLEARED = "LevelCleared";
  static constexpr std::string_view MEGA_HINT = "MegaLetterPicker";
  static constexpr std::string_view NOTIFICATION = "Notification";
  static constexpr std::string_view SETTINGS = "Settings";
  static constexpr std::string_view STORE = "Store";
  static constexpr std::string_view TUTORIAL = "Tutorial";
  static constexpr std::string_view COIN_RAIN = "CoinRain";
  static constexpr std::string_view GAME_OVER = "GameOver";
  static constexpr std::string_view GDPR = "GDPR";

  // Template names: "<Name>Popup" for the tall layout, "<Name>PopupSquare" for the square one.
  static std::string WideTemplate(std::string_view popup) { return std::string(popup) + "Popup"; }
  static std::string SquareTemplate(std::string_view popup) { return std::string(popup) + "PopupSquare"; }
  static constexpr std::string_view SHADOW_TEMPLATE = "PopupsShadow";

  // Seconds of the slide in and out; the shadow's fade; the canvas container's hidden height.
  static constexpr float SLIDE_DURATION = 0.4f;
  static constexpr float SHADOW_FADE = 0.8f;
  static constexpr float SHADOW_ALPHA = 0.5f;
  static constexpr float CANVAS_HIDDEN_Y = -2500.0f;

  PopUpManager();

  // Opens the popup of that name (case-sensitive) and returns its instance; null for an unknown
  // name (nothing else happens) or a missing template.
  eng::Object* CreatePopup(std::string_view popup, bool showShadowBg);
  // A message box over the shadow; subscribe to its OnResponse.
  Notification* CreateNotification(const std::string& message, bool showCancelBtn);
  // Slides the popup out; when that ends it is destroyed and forgotten and the shadow re-evaluated.
  void ClosePopup(eng::Object* popup);
  // The shadow's click: swallows the tap.
  void ShadowClicked() {}

  // The record of a popup kind, so a scene can set its templates (null for an unknown name).
  PopUpInfo* Info(std::string_view popup);

  // Open popups, oldest first (including those sliding out).
  std::vector<eng::Object*> Popups() const;
  // Sliding out after ClosePopup.
  bool IsClosing(const eng::Object* popup) const;
  // The newest popup the player deals with: not sliding out, not a coin rain (which only plays over
  // what is under it). Null when there is none.
  eng::Object* TopPopup() const;
  eng::Object* Shadow() const { return _shadow.Get(); }
  // The shadow's current alpha (0 when hidden).
  float ShadowAlpha() const;

 private:
  void FollowTextScale(eng::Object& popup);
  float CameraHeight() const;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // The shadow covers the new view, and each open popup fits in it (see Fit).
  void OnScreenChanged() override;
  // With larger letters, every text of an open popup (also one a popup adds later) follows the factor.
  void LateUpdate() override;
  // A popup keeps the layout it opened in; where the new canvas is smaller than the one it was made
  // for (a square layout in a narrow window), its content shrinks to fit, full-screen parts still
  // covering the screen. It is back to its own size once the window is.
  struct Fit {
    eng::Ref<eng::Object> popup;
    eng::Vec2 canvas;     // the canvas size it opened on
    eng::Vec2 sizeDelta;  // its MainContainer's, as made
    eng::Vec3 scale;
  };
  void FitToView(Fit& fit);
  void RemovePopup(eng::Ref<eng::Object> popup);
  void CheckShadowBg();
  void Prune();
  void PlayWoosh();

  PopUpInfo _dailyBonus, _extraWords, _freeCoins, _languageSelection, _levelCleared, _megaLetterPicker, _notification,
      _settings, _store, _tutorial, _coinRain, _gameOver, _gdpr;
  std::vector<eng::Ref<eng::Object>> _popups;
  std::vector<eng::Ref<eng::Object>> _closing;
  std::vector<Fit> _fits;
  eng::Ref<eng::Object> _shadow;
  eng::Ref<eng::SpriteRenderer> _shadowRenderer;
  eng::Ref<eng::BoxCollider2D> _shadowCollider;
  eng::Connection _shadowClick;
};
