#pragma once
// The game manager: lives on the main scene object for the whole run, creates the long-lived
// services, waits for the three loading steps and switches between the "home" and "game" states.
// Its static layout functions turn the live camera into scale factors against 1080 x 1920.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Camera.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "flow/LoadingCounter.h"
#include "level/LevelLoader.h"
#include "services/GameFlow.h"

class PopUpManager;
class ParticleManager;
class SoundManager;
class LocaleManager;
class Background;
struct SaveProblem;

class Manager : public eng::Component, public GameFlow {
 public:
  using CameraPortraitType = eng::Camera::CameraPortraitType;
  using ReferenceScale = eng::Camera::ReferenceScale;

  static constexpr eng::Vec2 ReferenceResolution = eng::Camera::kReferenceResolution;

  // Fails with "Manager singleton error" when a Manager already exists.
  Manager();
  ~Manager() override;

  // Template names of the level screen, the backdrop and the home screen.
  std::string levelPrefab = "Level";
  std::string backgroundPrefab = "Background";
  std::string introPrefab = "Intro";
  // Template of the sign put up while a level waits for its level files.
  std::string levelWaitPrefab = "LevelWait";
  // Test mode of the advertising layer.
  bool testing = true;
  // The last state given to DisplayState; empty before the first call.
  std::optional<std::string> currentState;

  static Manager* GetInstance() { return _instance; }
  static bool Testing() { return _instance && _instance->testing; }

  ::PopUpManager* PopUpManager() const { return _popupManager; }
  ::ParticleManager* ParticleManager() const { return _particleManager; }
  ::SoundManager* SoundManager() const { return _soundManager; }
  LocaleManager* Locale() const { return _locale.get(); }
  LevelLoader* GetLevelLoader() const { return _levelLoader.get(); }

  void DisplayState(const std::string& state) override;
  const std::optional<std::string>& CurrentState() const override { return currentState; }
  // The crossword found every word: the saved current level moves on (saved at once), then the
  // level-cleared screen opens over the old level.
  void LevelCleared() override;
  // The level-cleared screen's button: the level screen is replaced by one for the saved current level.
  void NextLevel() override;
  // The advertising layer's OnAdFinished: pays the reward 0.2 s of real time later and says so.
  void OnAdFinished(int amount);
  // The advertising layer's AdNotLoaded: tells the player no advert is available when giveAward is set.
  void AdNotLoaded(bool giveAward);
  // The game-over screen's two ways to play on: back to level 20 or to level 1000, then home.
  void OnPlayFromStart();
  void OnPlayFromThousand();
  // Tests: the level loader to use instead of the one the first frame creates.
  void SetLevelLoader(std::shared_ptr<LevelLoader> loader) { _levelLoader = std::move(loader); }
  // Tests: where the loader the first frame creates reads its files (the scene's resources when unset).
  void SetLevelFileSource(LevelLoader::AsyncLoad load) { _levelFileSource = std::move(load); }

  // Loading steps still outstanding (3 at start).
  int LoadingOperations() const { return _loadingOperations.Remaining(); }
  // The home screen and the current level screen, once created.
  eng::Object* IntroObject() const override { return _intro.Get(); }
  eng::Object* LevelObject() const override { return _level.Get(); }
  eng::Object* BackgroundObject() const { return _background.Get(); }
  // The sign of a level waiting for its files; null when nothing waits.
  eng::Object* LevelWaitObject() const { return _levelWait.Get(); }

  // Layout, recomputed from the live camera on every call. The camera is the manager's scene's;
  // with no manager, the reference camera (1080 x 1920, orthographic size 9.6). Code below the
  // manager asks its scene's camera (eng::Camera::GetCameraSize and the rest).
  static float GetCameraHeight();
  static eng::Vec2 GetCameraSize();
  static float GetScaleX(float value);
  static float GetScaleY(float value);
  static ReferenceScale GetReferenceScale();
  static CameraPortraitType GetCameraOrientation();
  // The same against a given camera.
  static float GetCameraHeight(const eng::Camera& camera);
  static eng::Vec2 GetCameraSize(const eng::Camera& camera);
  static ReferenceScale GetReferenceScale(const eng::Camera& camera);
  static CameraPortraitType GetCameraOrientation(const eng::Camera& camera);

  // Follows a "/"-separated path of child names; logs the first missing segment and returns null
  // (eng::SearchTransform).
  static eng::Transform* SearchTransform(eng::Transform* transform, std::string_view path);

 private:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // First-frame steps, in order; each service has its one place here.
  void FetchSiblings();
  void CreateBackground();
  void CreateLevelLoader();
  void CreateLocale();
  void InitializePlatformServices();
  void SubscribeAdverts();
  void LowerMusicVolume(bool lower);
  void OnLoadingDone();
  // A save that cannot be read or written: the player is told in a message box, with the reason.
  void ReportSaveProblem(const SaveProblem& problem);
  void ShowLevel();
  // Runs then once the level files being read are in, with the waiting sign up meanwhile.
  void WaitForFiles(bool startLoad, std::function<void()> then);
  // Nothing waits any more: the sign goes and the pending step is dropped.
  void CancelWait();
  // After the last level: the game-over screen, with this manager's two handlers subscribed.
  void OpenGameOver();
  void ReloadAndGoHome();

  static const eng::Camera& MainCamera();

  static Manager* _instance;

  ::PopUpManager* _popupManager = nullptr;
  ::ParticleManager* _particleManager = nullptr;
  ::SoundManager* _soundManager = nullptr;
  std::shared_ptr<LevelLoader> _levelLoader;
  LevelLoader::AsyncLoad _levelFileSource;
  std::shared_ptr<LocaleManager> _locale;
  eng::Ref<eng::Object> _level;
  eng::Ref<eng::Object> _intro;
  eng::Ref<eng::Object> _background;
  eng::Ref<Background> _bgScript;
  eng::Ref<eng::Object> _levelWait;
  // A reload of level files in progress (after a restart or past the levels held).
  eng::Connection _filesReloaded;
  eng::Connection _localeChanged;
  eng::Connection _accessibilityChanged;
  // The open game-over screen and this manager's subscriptions to it.
  eng::Ref<eng::Object> _gameOver;
  eng::Connection _playFromStart, _playFromThousand;
  eng::Connection _adFinished, _adNotLoaded;
  // Backdrop animation, level files, locale file.
  LoadingCounter _loadingOperations{3, [this] { OnLoadingDone(); }};
};
