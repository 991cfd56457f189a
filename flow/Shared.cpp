/*
 * Builds the run's single objects on demand and hands out references to them. Asking for one first
 * makes what its constructor takes: the store brings in the configuration, the notifications
 * manager the deployment settings. Both holders are function-local statics, so nothing exists
 * before the first call.
 */
#include "flow/Shared.h"

#include <functional>
#include <memory>

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "platform/DeploymentSettings.h"
#include "services/NotificationsManager.h"
#include "state/Configuration.h"
#include "state/Persistency.h"

namespace {

struct Settings {
  ::DeploymentSettings settings;
  bool loaded = false;
};

Settings& HeldSettings() {
  static Settings held;
  return held;
}

struct Objects {
  // In this order, so that each ends before what it was handed.
  std::unique_ptr<::Configuration> configuration;
  std::unique_ptr<::Persistency> persistency;
  std::unique_ptr<::NotificationsManager> notifications;
};

Objects& Held() {
  static Objects objects;
  return objects;
}

}  // namespace

Configuration& Shared::Configuration() {
  auto& held = Held().configuration;
  if (!held) held = std::make_unique<::Configuration>();
  return *held;
}

DeploymentSettings& Shared::DeploymentSettings() {
  Settings& held = HeldSettings();
  if (!held.loaded) LoadDeploymentSettings(eng::Resources::DefaultRoot());
  return held.settings;
}

bool Shared::LoadDeploymentSettings(const std::filesystem::path& resourcesRoot) {
  Settings& held = HeldSettings();
  // Set before the read and whatever its result, so after a failed load DeploymentSettings() does
  // not fall back to the default folder; only the returned bool tells of the failure.
  held.loaded = true;
  return held.settings.LoadFile(resourcesRoot / ::DeploymentSettings::FILE_NAME);
}

Persistency& Shared::Persistency() {
  auto& held = Held().persistency;
  if (!held) held = std::make_unique<::Persistency>(Configuration());
  return *held;
}

// References to the store taken earlier dangle after this; the configuration stays, and the next
// store is built on it.
void Shared::ClosePersistency() {
  auto& held = Held().persistency;
  if (held) held->WaitForWrites();
  held.reset();
}

void Shared::FinishWrites() {
  if (auto& held = Held().persistency) held->WaitForWrites();
}

NotificationsManager& Shared::NotificationsManager() {
  auto& held = Held().notifications;
  // The store is passed as a function because ClosePersistency() may replace it while this manager
  // lives; the settings object is never replaced, so it is passed directly.
  if (!held)
    held = std::make_unique<::NotificationsManager>([]() -> ::Persistency& { return Persistency(); },
                                                    DeploymentSettings());
  return *held;
}

void Shared::ProvideTo(eng::Scene& scene) {
  scene.Provide<::Configuration>(std::function<::Configuration*()>([] { return &Configuration(); }));
  scene.Provide<::DeploymentSettings>(std::function<::DeploymentSettings*()>([] { return &DeploymentSettings(); }));
  scene.Provide<::Persistency>(std::function<::Persistency*()>([] { return &Persistency(); }));
  scene.Provide<::NotificationsManager>(
      std::function<::NotificationsManager*()>([] { return &NotificationsManager(); }));
}

void Shared::ResetForTests() {
  // Users go before what they were built with: the manager, then the store, then the
  // configuration.
  ResetNotificationsManagerForTests();
  ClosePersistency();
  Held().configuration.reset();
}

void Shared::ResetNotificationsManagerForTests() { Held().notifications.reset(); }
