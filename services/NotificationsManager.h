#pragma once
// Push notifications, used for one thing: reminding the player when the next bonus is due. A plain
// object, one for the run (the game manager provides it to the scene). It sets the push service up at start-up, follows
// the notification permission, switches push on and off for the settings, and posts the bonus message. The service is
// the desktop one (platform/PushDesktop.h) unless a test hands in another.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Event.h"
#include "platform/PushService.h"

class DeploymentSettings;
class LocaleManager;
class Persistency;

class NotificationsManager {
 public:
  // Deployment settings naming the push service.
  static constexpr const char* APP_ID_SETTING = "push_app_id";
  static constexpr const char* ENDPOINT_SETTING = "push_endpoint";

  // save gives the saved state (the NotificationsEnabled switch) whenever it is needed; the settings
  // name the push service and must outlive this object.
  NotificationsManager(std::function<Persistency&()> save, const DeploymentSettings& settings);
  ~NotificationsManager();
  NotificationsManager(const NotificationsManager&) = delete;
  NotificationsManager& operator=(const NotificationsManager&) = delete;

  // Another service (tests), taken before Initialize.
  void SetService(std::unique_ptr<platform::PushService> service);
  // A run without a desktop (headless): the desktop service made on first use asks no bus.
  void SetHeadless(bool headless) { _headless = headless; }
  platform::PushService& Service();
  // Where the message texts come from; without it the texts are their ids.
  void SetLocale(std::weak_ptr<LocaleManager> locale) { _locale = std::move(locale); }

  // Start-up; once per run (the game manager's first frame).
  void Initialize();
  bool Inited() const { return _inited; }
  // The settings switch: push on or off, and the saved NotificationsEnabled kept in step.
  void RegisterForPushNotifications();
  void UnregisterForPushNotifications();
  // Removes the game's notifications from the desktop.
  void CancelAllLocalNotifications();
  // Posts the bonus reminder for fireAfterSec seconds from now, when notifications are authorised.
  void ScheduleNotificationForBonus(std::int64_t fireAfterSec);
  // The bonus message document for this device, fireAfterSec seconds from now.
  std::string BonusMessage(std::int64_t fireAfterSec, const std::string& pushUserId) const;

  // Main loop, every frame: answers of the service and reminders falling due.
  void Update();
  // A reminder that fell due while the game was closed, as the text of a message box; once.
  std::optional<std::string> TakeMissedReminder();

 private:
  std::string Text(std::string_view id) const;

  std::function<Persistency&()> _save;
  const DeploymentSettings& _settings;
  bool _inited = false;
  bool _headless = false;
  // Made on first use unless a test handed one in.
  std::unique_ptr<platform::PushService> _service;
  std::weak_ptr<LocaleManager> _locale;
  eng::ScopedConnection _opened, _permission, _subscription;
};
