#pragma once
// The level screen: builds the grid and the wheel of the current level, lays the screen out for the
// device, hands every word from the wheel to the grid and reacts to the verdict, keeps the coin and
// level labels current and shows the word-length strip and the screenshot banner.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "grid/WordMarkUp.h"

namespace eng {
class Camera;
class SpriteRenderer;
class TextRenderer;
}  // namespace eng
class Crossword;
class SelectionBoard;
class LevelNotification;
class LevelInfo;
class Persistency;

class Level : public eng::Component {
 public:
  // The holders' gap below the top edge of the view (on a notched screen: below its safe area, at least).
  static constexpr float HOLDER_TOP_GAP = 0.195f;
  // Room kept clear above and below the grid, and between the book and a stretched level holder.
  static constexpr float BAND_GAP = 0.1f;
  static constexpr float BOOK_GAP = 0.25f;
  // The grid is never drawn larger than this.
  static constexpr float MAX_GRID_SCALE = 0.7f;
  // Seconds before the word-length strip first shows on a level of this many letters or more.
  static constexpr double NOTIFICATION_DELAY = 3.0;
  static constexpr std::size_t NOTIFICATION_MIN_LETTERS = 5;
  // The name the how-to-play popup is kept under among the introductions the save has shown.
  static constexpr std::string_view HOW_TO_PLAY_SHOWN = "howtoplay";
  // How much the strip grows while it is read.
  static constexpr float NOTIFICATION_GROWTH = 1.1f;
  // Landscape: the most of the width the wheel side takes, and the gap between the sides.
  static constexpr float LANDSCAPE_WHEEL_SHARE = 0.5f;
  static constexpr float LANDSCAPE_GAP = 0.3f;

  // Template data: the top-bar objects, the banner and the three templates built at start-up.
  eng::Ref<eng::Object> bookIcon;
  eng::Ref<eng::Object> coinsHolder;
  eng::Ref<eng::Object> levelsHolder;
  eng::Ref<eng::Object> _screenshotBanner;
  std::string selectionBoard = "SelectionBoard";
  std::string crossWord = "Crossword";
  std::string _levelNotification = "LevelNotification";

  // Wheel events.
  void OnWordSelected(const std::string& word);
  void OnPowerUpSelected(const std::string& powerup);
  // Saved-state events.
  void LevelUpdated(int level);
  void CoinsUpdated(int coins);
  // Sharing: the banner is on while a help screenshot is taken.
  void OnScreenshotReadyEvent(bool finished);

  void OpenPopUp(const std::string& popup);
  void ShowHowToPlayOnce(Persistency& store);
  // Lays the screen out for the current camera and safe area.
  void Invalidate();
  void ShowNotification(float moveEffectDuration1, float moveEffectDuration2, float scaleEffectDuration,
                        float scaleEffectFactor);
  std::string GetMinWordLengthMessage() const;
  // The distinct lengths of the level's words, in order of first occurrence.
  std::vector<int> CalculateLetters() const;
  void ShowScreenshotBanner(bool show);

  Crossword* Cross() const { return _cross.Get(); }
  SelectionBoard* Board() const { return _board.Get(); }
  LevelNotification* Notification() const { return _notification.Get(); }
  // The level this screen was built for, also after the saved level has moved on (null when it is
  // not loaded).
  LevelInfo* CurrentLevelInfo() const;
  // The index of that level.
  int LevelIndex() const { return _levelIndex; }

  // Word length as the game counts it: UTF-16 code units.
  static int WordLength(const std::string& word);
  // Height of the strip of the screen's top hidden by a notch, in world units (0 without one).
  static float SafeTopInset(const eng::Camera& camera);

 private:
  void Start() override;
  // Lays the screen out again on the first frame, once the wheel has made its word labels.
  void Update() override;
  void OnDestroy() override;
  // A new screen size: the strip's scale and everything Invalidate places.
  void OnScreenChanged() override;

  // The level label in its style, shrunk to its holder, and the holder stretched if it needs room.
  void SetLevelLabel(int shownNumber);
  void LocaleChanged();
  void PlaceLevelHolder();
  // Grid on the left, wheel on the right, the top bar across both.
  void InvalidateLandscape();
  // The top bar at that scale between left and right, below a cut-out of that height; gives the
  // bar's bottom edge.
  float PlaceTopBar(float scale, float left, float right, float topInset);
  // The translucent band behind the top bar, across the view down to the bar's bottom.
  void PlaceTopBand(float barBottom);
  // Whether this level shows the word-length strip at all.
  bool HasNotification() const;

  eng::Routine DisplayNotification();
  void SetLabel(eng::Object* holder, const std::string& text);
  // The book's badge shows while the extra-words bonus is due.
  void ShowBookBonus();
  // The top bar's labels at the template's size times the text factor.
  void ScaleTopBarLabels();

  eng::Ref<Crossword> _cross;
  eng::Ref<SelectionBoard> _board;
  eng::Ref<LevelNotification> _notification;
  eng::Ref<eng::SpriteRenderer> _rSelectionBoard, _rBookIcon, _rCoinsHolder, _rLevelsHolder;
  eng::Tween _bookShake;
  eng::Tween _badgePulse;
  int _levelIndex = -1;  // the saved current level this screen was built for
  bool _laidOutWithLabels = false;
  // The level holder's size and its label's box as the template made them.
  bool _levelHolderMeasured = false;
  eng::Vec2 _levelHolderSize{}, _levelLabelBox{};
  // The top bar's label sizes (coins, book, level) as the template made them, before larger letters.
  float _topLabelBase[3] = {};
  float _topLabelScale = 1;  // the factor the level label's number was written with

  eng::Connection _wordSelected, _powerUpSelected, _levelUpdated, _coinsUpdated;
  eng::Connection _bookClick, _coinsClick, _levelsClick;
  eng::Connection _screenshotReady;
  eng::Connection _localeChanged;
  int _shownLevelNumber = 1;
};
