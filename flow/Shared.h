#pragma once
// The objects there is one of for the whole run: the economy, the deployment settings, the saved
// state and the notifications manager. Each is made here on first use and lives until the process
// ends (or a test resets it).
// Only the game's top (flow/ and above) reaches them here: the game manager hands them to its scene,
// code below reaches them there (Service<T>(), FindService<T>()), and a plain object is handed what
// it needs at construction.
#include <filesystem>

class Configuration;
class DeploymentSettings;
class NotificationsManager;
class Persistency;

namespace eng {
class Scene;
}

class Shared {
 public:
  Shared() = delete;

  static ::Configuration& Configuration();
  // Start-up loads them from the resources folder in use; without that, the first use reads
  // settings.json of the default resources folder. The object itself stays the same for the run.
  static ::DeploymentSettings& DeploymentSettings();
  static bool LoadDeploymentSettings(const std::filesystem::path& resourcesRoot);
  // Made on first use, which loads the save (or makes a new one) from Persistency::DataPath().
  static ::Persistency& Persistency();
  // Waits for the store's writes still under way, then ends it; the next use loads the file afresh,
  // as a restart would. The end of the run calls it.
  static void ClosePersistency();
  // Waits for the store's writes, if there is a store.
  static void FinishWrites();
  static ::NotificationsManager& NotificationsManager();

  // Hands each to the scene, as sources asked on every use (so a store closed and made again is the
  // one the scene gives). The game manager does it in its Awake; test scenes without one do it too.
  static void ProvideTo(eng::Scene& scene);

  // Tests: ends each of them but the settings (the store's writes finished first); the next use
  // makes them afresh.
  static void ResetForTests();
  static void ResetNotificationsManagerForTests();
};
