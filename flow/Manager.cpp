#include "flow/Manager.h"

#include <cstring>
#include <stdexcept>

#include "engine/Camera.h"
#include "engine/Fail.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "engine/Tween.h"
#include "flow/Shared.h"
#include "grid/ParticleManager.h"
#include "level/LevelLoader.h"
#include "platform/Page.h"
#include "screens/Background.h"
#include "screens/GameOver.h"
#include "screens/LevelCleared.h"
#include "services/AdsManager.h"
#include "services/LocaleManager.h"
#include "services/NotificationsManager.h"
#include "services/PopUpManager.h"
#include "services/ShareManager.h"
#include "services/SoundManager.h"
#include "services/StringIds.h"
#include "state/Persistency.h"

Manager* Manager::_instance = nullptr;

Manager::Manager() {
  if (_instance) throw std::logic_error("Manager singleton error");
  _instance = this;
}

Manager::~Manager() {
  if (_instance == this) _instance = nullptr;
}

void Manager::Awake() {
  // What the screens below reach through the scene: the flow, the objects of the whole run (the
  // economy, the saved state, notifications; each made on first use), and the locale and level
  // loader this manager creates on its first frame (or a test hands in).
  eng::Scene& scene = GetScene();
  scene.Provide<GameFlow>(*this);
  Shared::ProvideTo(scene);
  scene.Provide<LocaleManager>(std::function<LocaleManager*()>([this] { return _locale.get(); }));
  scene.Provide<LevelLoader>(std::function<LevelLoader*()>([this] { return _levelLoader.get(); }));
  // Larger letters, high contrast and reduce motion are read by every screen as it lays itself out.
  if (Persistency* saved = scene.FindService<Persistency>()) {
    auto apply = [this, saved] {
      GetScene().Service<eng::TweenRunner>().SetReducedMotion(saved->ReduceMotion());
      GetScene().GetCamera().SetTextPlates(saved->HighContrast());
    };
    apply();
    _accessibilityChanged = saved->OnAccessibilityChanged.Add([this, apply] {
      apply();
      GetScene().RequestLayout();
    });
  }
}

void Manager::OnDestroy() {
  eng::Scene& scene = GetScene();
  scene.Withdraw<GameFlow>(*this);
  scene.Withdraw<LocaleManager>();
  scene.Withdraw<LevelLoader>();
  _loadingOperations.DisconnectAll();
  _filesReloaded.Disconnect();
  _localeChanged.Disconnect();
  _accessibilityChanged.Disconnect();
  _playFromStart.Disconnect();
  _playFromThousand.Disconnect();
  _adFinished.Disconnect();
  _adNotLoaded.Disconnect();
  if (_instance == this) _instance = nullptr;
}

// ---- start-up ----

void Manager::Start() {
  FetchSiblings();
  CreateBackground();
  CreateLevelLoader();
  CreateLocale();
  InitializePlatformServices();
  SubscribeAdverts();
}

void Manager::FetchSiblings() {
  // Popup, particle and sound managers live beside this component on the main object.
  _popupManager = GetComponent<::PopUpManager>();
  _particleManager = GetComponent<::ParticleManager>();
  _soundManager = GetComponent<::SoundManager>();
}

void Manager::CreateBackground() {
  _background = GetScene().Instantiate(backgroundPrefab, {0, 0, 0}, {0, 0, 0});
  if (eng::Object* bg = _background.Get()) _bgScript = bg->GetComponent<Background>();
  Background* script = _bgScript.Get();
  // Without its opening the game waits on the loading backdrop; say why.
  QV_FAIL_IF_VOID(!script, "Manager: the backdrop template " + backgroundPrefab + " has no Background component");
  _loadingOperations.Track(script->onBackgroundSequenceCompleteEvent);
  script->Initialize(GetReferenceScale().ScaleY());
}

void Manager::CreateLevelLoader() {
  if (_levelLoader) return;  // given by a test
  // The level loader's creation reads the saved current level and starts loading two level files;
  // its OnFilesLoaded is the second loading step.
  auto current = [] { return Shared::Persistency().CurrentLevel(); };
  _levelLoader = _levelFileSource ? std::make_shared<LevelLoader>(LevelLoader::Sources{_levelFileSource, current})
                                  : std::make_shared<LevelLoader>(GetScene().GetResources(), current);
  _loadingOperations.Track(_levelLoader->OnFilesLoaded);
  // Files that are late (the page's, over a slow network) show the waiting sign over the backdrop.
  WaitForFiles(false, [] {});
}

void Manager::CreateLocale() {
  // The locale manager for the player's language, "el_GR" unless they chose another; its OnFilesLoaded
  // is the third loading step.
  std::string code(LocaleManager::el_GR);
  if (const auto& saved = GetScene().Service<Persistency>().Locale(); saved && *saved != code) {
    if (*saved == LocaleManager::en_US) code = *saved;
    else eng::log::Warning("The saved locale \"" + *saved + "\" is not one of the game's; the texts are in " + code);
  }
  _locale = std::make_shared<LocaleManager>(code, GetScene().GetResources());
  _loadingOperations.Track(_locale->OnFilesLoaded);
  // A language chosen in the settings is the next start's too.
  _localeChanged = _locale->OnLocaleChanged.Add([](const std::string& locale) {
    Persistency& saved = Shared::Persistency();
    if (saved.Locale() != locale) saved.SetLocale(locale);
  });
}

void Manager::InitializePlatformServices() {
  // Notifications, advertising and sharing, in that order.
  NotificationsManager* notifications = &GetScene().Service<NotificationsManager>();
  // A headless run shows nothing on the desktop, as it opens no window.
  notifications->SetHeadless(GetScene().Headless());
  notifications->SetLocale(_locale);
  notifications->Initialize();
  // The advertising manager sits on this object when the scene has one (the game's does; many tests do not).
  if (AdsManager* ads = GetScene().FindService<AdsManager>()) {
    ads->SetTesting(testing);
    ads->Init();
  }
  // Sharing: the capture routine runs on this object, which lives for the whole run.
  GetScene().Service<ShareManager>().Init(*this);
}

void Manager::SubscribeAdverts() {
  // The advertising manager's OnAdFinished and AdNotLoaded.
  AdsManager* ads = GetScene().FindService<AdsManager>();
  if (!ads) return;
  _adFinished = ads->OnAdFinished.Add([this](int amount) { OnAdFinished(amount); });
  _adNotLoaded = ads->AdNotLoaded.Add([this](bool giveAward) { AdNotLoaded(giveAward); });
}

void Manager::OnLoadingDone() {
  DisplayState(STATE_HOME);
  platform::page::PlayReady();
  // A bonus reminder that fell due while the game was closed is told here instead.
  if (auto reminder = GetScene().Service<NotificationsManager>().TakeMissedReminder(); reminder && _popupManager)
    _popupManager->CreateNotification(*reminder, false);
  // Damaged level files were logged while loading; the player hears of it too, instead of meeting a broken level.
  if (_levelLoader && _levelLoader->HasDamagedFiles() && _popupManager)
    _popupManager->CreateNotification(_locale ? _locale->GetString("levelDataDamaged") : std::string("levelDataDamaged"),
                                      false);
}

void Manager::Update() {
  GetScene().Service<NotificationsManager>().Update();
  // Once the home screen is up, with its texts loaded; the store also looks at its finished writes here.
  if (!currentState) return;
  if (auto problem = GetScene().Service<Persistency>().TakeProblemToReport()) ReportSaveProblem(*problem);
  // The page's browser would not keep the files: said once, and play goes on in memory.
  if (_popupManager && eng::storage::TakeRefusal()) {
    eng::log::Warning("Storage: the browser does not keep the data folder; the game goes on without it");
    _popupManager->CreateNotification(
        _locale ? _locale->GetString(StringIds::kStorageRefused) : std::string(StringIds::kStorageRefused), false);
  }
}

void Manager::ReportSaveProblem(const SaveProblem& problem) {
  if (!_popupManager) return;
  auto text = [this](std::string_view id, const std::vector<LocaleValue>& parameters = {}) {
    return _locale ? _locale->GetString(id, parameters) : std::string(id);
  };
  if (problem.kind == SaveProblem::Kind::Damaged) {
    // The file name on a line of its own, so that the box's wrapping never breaks it in two.
    const std::string where =
        eng::files::DisplayPath(problem.aside.parent_path()) + "/\n" + problem.aside.filename().string();
    _popupManager->CreateNotification(text(StringIds::kSaveDamaged, {where}), false);
    return;
  }
  std::string reason;
  switch (problem.fault) {
    case savefile::Fault::NoPermission: reason = text(StringIds::kSaveReasonNoPermission); break;
    case savefile::Fault::NoSpace: reason = text(StringIds::kSaveReasonNoSpace); break;
    case savefile::Fault::ReadOnly: reason = text(StringIds::kSaveReasonReadOnly); break;
    case savefile::Fault::NotAFile: reason = text(StringIds::kSaveReasonNotAFile); break;
    // A save that is missing when it is written: its folder has gone.
    case savefile::Fault::Missing:
    case savefile::Fault::NoFolder: reason = text(StringIds::kSaveReasonNoFolder); break;
    default:
      reason =
          text(StringIds::kSaveReasonOther, {problem.err ? std::string(std::strerror(problem.err)) : problem.reason});
  }
  const bool read = problem.kind == SaveProblem::Kind::CannotRead;
  _popupManager->CreateNotification(text(read ? StringIds::kSaveUnreadable : StringIds::kSaveFailed, {reason}), false);
}

// ---- screen states ----

void Manager::DisplayState(const std::string& state) {
  eng::Scene& scene = GetScene();
  if (state == STATE_HOME) {
    CancelWait();
    if (eng::Object* level = _level.Get()) {
      scene.Destroy(level);
      _level.Reset();
    }
    if (!_intro) _intro = scene.Instantiate(introPrefab, {0, 0, 0}, {0, 0, 0});
    if (eng::Object* intro = _intro.Get()) intro->SetActive(true);
  } else if (state == STATE_GAME) {
    if (eng::Object* intro = _intro.Get()) intro->SetActive(false);
    if (eng::Object* level = _level.Get()) scene.Destroy(level);
    _level.Reset();
    // After start-up, a level whose file is still on its way opens when it arrives; the player sees
    // it is coming.
    if (_loadingOperations.Remaining() == 0 && _levelLoader && _levelLoader->FilesLeft() > 0 &&
        !_levelLoader->GetLevel(scene.Service<Persistency>().CurrentLevel()))
      WaitForFiles(false, [this] { ShowLevel(); });
    else ShowLevel();
  }
  LowerMusicVolume(state != STATE_HOME);
  currentState = state;
}

// ---- level progression ----

void Manager::LevelCleared() {
  Persistency& store = GetScene().Service<Persistency>();
  // The next level and the reward for this one reach the disk as one write: a kill between the two
  // would leave the level moved on and its reward lost.
  Persistency::Batch batch(store);
  store.SetCurrentLevel(store.CurrentLevel() + 1);
  eng::Object* popup = _popupManager ? _popupManager->CreatePopup(PopUpManager::LEVEL_CLEARED, true) : nullptr;
  if (auto* screen = popup ? popup->GetComponent<::LevelCleared>() : nullptr) screen->PayReward();
}

void Manager::NextLevel() {
  eng::Scene& scene = GetScene();
  if (eng::Object* level = _level.Get()) {
    scene.Destroy(level);
    _level.Reset();
    eng::log::Info("Destroying level");
  }
  const int current = GetScene().Service<Persistency>().CurrentLevel();
  if (current < Persistency::MAX_LEVEL) {
    // Past the two files loaded at start-up the next ones are read first; the level opens when they are in.
    if (_levelLoader && !_levelLoader->GetLevel(current)) {
      WaitForFiles(true, [this] { ShowLevel(); });
      return;
    }
    ShowLevel();
    return;
  }
  if (!_levelLoader || !_levelLoader->GetCurrentLevel()) OpenGameOver();
}

void Manager::OpenGameOver() {
  // One game-over screen at a time, however often it is asked for.
  if (eng::Object* open = _gameOver.Get(); open && !open->IsDestroying())
    if (auto* shown = open->GetComponent<GameOver>(); shown && !shown->Closing()) return;
  eng::Object* popup = _popupManager ? _popupManager->CreatePopup(PopUpManager::GAME_OVER, true) : nullptr;
  auto* screen = popup ? popup->GetComponent<GameOver>() : nullptr;
  QV_FAIL_IF_VOID(!screen, "Manager: the game-over screen could not be opened");
  _gameOver = popup;
  _playFromStart.Disconnect();
  _playFromThousand.Disconnect();
  _playFromStart = screen->OnPlayFromStart.Add([this] { OnPlayFromStart(); });
  _playFromThousand = screen->OnPlayFromThousand.Add([this] { OnPlayFromThousand(); });
}

void Manager::ShowLevel() {
  _level = GetScene().Instantiate(levelPrefab, {0, 0, 0}, {0, 0, 0});
  platform::page::LevelOpened();
}

void Manager::WaitForFiles(bool startLoad, std::function<void()> then) {
  eng::Scene& scene = GetScene();
  if (!_levelWait) _levelWait = scene.Instantiate(levelWaitPrefab, {0, 0, 0}, {0, 0, 0});
  _filesReloaded.Disconnect();
  _filesReloaded = _levelLoader->OnFilesLoaded.Add([this, then = std::move(then)] {
    // Kept by value: cancelling below drops the callable that is running.
    auto next = then;
    CancelWait();
    next();
  });
  if (startLoad) _levelLoader->LoadFiles();
}

void Manager::CancelWait() {
  _filesReloaded.Disconnect();
  if (eng::Object* wait = _levelWait.Get()) GetScene().Destroy(wait);
  _levelWait.Reset();
}

void Manager::OnAdFinished(int amount) {
  // Real time: a paused game (time scale 0) still pays.
  GetScene().After(
      *this, 0.2,
      [this, amount] {
        GetScene().Service<Persistency>().AddCoins(amount);
        const std::string text =
            _locale ? _locale->GetString("coinsFreeReward", {amount}) : std::string("coinsFreeReward");
        if (_popupManager) _popupManager->CreateNotification(text, false);
      },
      true);
}

void Manager::AdNotLoaded(bool giveAward) {
  if (!giveAward || !_popupManager) return;
  _popupManager->CreateNotification(_locale ? _locale->GetString("noAds") : std::string("noAds"), false);
}

void Manager::OnPlayFromStart() {
  eng::log::Info("Play from start!");
  GetScene().Service<Persistency>().SetCurrentLevel(19);
  ReloadAndGoHome();
}

void Manager::OnPlayFromThousand() {
  eng::log::Info("play from thousand stage!");
  GetScene().Service<Persistency>().SetCurrentLevel(999);
  ReloadAndGoHome();
}

void Manager::ReloadAndGoHome() {
  if (!_levelLoader) {
    DisplayState(STATE_HOME);
    return;
  }
  WaitForFiles(true, [this] {
    // A home screen already up (under the game-over screen) is shown afresh, so its progress counts
    // to the new level.
    if (eng::Object* intro = _intro.Get(); intro && intro->ActiveSelf()) intro->SetActive(false);
    DisplayState(STATE_HOME);
  });
}

void Manager::LowerMusicVolume(bool lower) {
  if (_soundManager) _soundManager->LowerMusicVolume(lower);
}

// ---- layout ----

const eng::Camera& Manager::MainCamera() {
  static const eng::Camera reference;
  return _instance ? _instance->GetScene().GetCamera() : reference;
}

float Manager::GetCameraHeight(const eng::Camera& camera) { return camera.GetCameraHeight(); }
eng::Vec2 Manager::GetCameraSize(const eng::Camera& camera) { return camera.GetCameraSize(); }
Manager::ReferenceScale Manager::GetReferenceScale(const eng::Camera& camera) { return camera.GetReferenceScale(); }
Manager::CameraPortraitType Manager::GetCameraOrientation(const eng::Camera& camera) {
  return camera.GetCameraOrientation();
}

float Manager::GetCameraHeight() { return GetCameraHeight(MainCamera()); }
eng::Vec2 Manager::GetCameraSize() { return GetCameraSize(MainCamera()); }
float Manager::GetScaleX(float value) { return MainCamera().GetScaleX(value); }
float Manager::GetScaleY(float value) { return MainCamera().GetScaleY(value); }
Manager::ReferenceScale Manager::GetReferenceScale() { return GetReferenceScale(MainCamera()); }
Manager::CameraPortraitType Manager::GetCameraOrientation() { return GetCameraOrientation(MainCamera()); }

eng::Transform* Manager::SearchTransform(eng::Transform* transform, std::string_view path) {
  return eng::SearchTransform(transform, path);
}
