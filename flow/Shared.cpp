#include "flow/Shared.h"

#include <functional>
#include <memory>

#include "engine/Scene.h"
#include "services/NotificationsManager.h"
#include "state/Configuration.h"
#include "state/Persistency.h"

namespace {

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

Persistency& Shared::Persistency() {
  auto& held = Held().persistency;
  if (!held) held = std::make_unique<::Persistency>(Configuration());
  return *held;
}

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
  if (!held) held = std::make_unique<::NotificationsManager>([]() -> ::Persistency& { return Persistency(); });
  return *held;
}

void Shared::ProvideTo(eng::Scene& scene) {
  scene.Provide<::Configuration>(std::function<::Configuration*()>([] { return &Configuration(); }));
  scene.Provide<::Persistency>(std::function<::Persistency*()>([] { return &Persistency(); }));
  scene.Provide<::NotificationsManager>(
      std::function<::NotificationsManager*()>([] { return &NotificationsManager(); }));
}

void Shared::ResetForTests() {
  ResetNotificationsManagerForTests();
  ClosePersistency();
  Held().configuration.reset();
}

void Shared::ResetNotificationsManagerForTests() { Held().notifications.reset(); }
