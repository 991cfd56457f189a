/*
 * Stands between the game and a push service, which is made on first use unless SetService has
 * handed one in. Two switches are kept in step: the service's own push setting and the saved
 * NotificationsEnabled, which holds the player's choice and decides when permission is reported.
 * Initialize connects the handlers and starts the service, and Update then has to run every frame
 * to poll it. A bonus reminder is posted only when the permission and both switches allow it; one
 * that fell due while the game was closed is fetched through TakeMissedReminder.
 */
#include "services/NotificationsManager.h"

#include <exception>

#include "engine/Assert.h"
#include "engine/Log.h"
#include "platform/DeploymentSettings.h"
#include "platform/PushDesktop.h"
#include "services/LocaleManager.h"
#include "services/StringIds.h"
#include "state/Persistency.h"

using Permission = platform::PushService::Permission;

NotificationsManager::NotificationsManager(std::function<Persistency&()> save, const DeploymentSettings& settings)
    : _save(std::move(save)), _settings(settings) {
  QV_ASSERT(static_cast<bool>(_save), "NotificationsManager: made without the saved state");
}

// The configuration is read once, when the service is made, so SetHeadless has to come before the
// first call that gets here. The service is given Persistency's clock, the same one BonusMessage
// computes its send time from.
platform::PushService& NotificationsManager::Service() {
  if (!_service) {
    platform::DesktopPushService::Config config;
    config.dataDir = Persistency::DataPath();
    config.endpoint = _settings.String(ENDPOINT_SETTING).value_or("");
    config.clock = [] { return Persistency::Now(); };
    config.desktop = !_headless;
    _service = std::make_unique<platform::DesktopPushService>(std::move(config));
  }
  return *_service;
}

NotificationsManager::~NotificationsManager() = default;

void NotificationsManager::SetService(std::unique_ptr<platform::PushService> service) {
  // Initialize puts its settings and handlers on the service it finds; one swapped in afterwards
  // would have neither, so it is refused.
  if (!QV_ASSERT(service && !_inited, "NotificationsManager: a push service is handed in before Initialize")) return;
  _opened.Disconnect();
  _permission.Disconnect();
  _subscription.Disconnect();
  _service = std::move(service);
}

std::string NotificationsManager::Text(std::string_view id) const {
  // The locale is held weakly: once its manager is gone, or if none was set, the id stands in for
  // the text.
  if (auto locale = _locale.lock()) return locale->GetString(id);
  return std::string(id);
}

void NotificationsManager::Initialize() {
  if (_inited) return;
  platform::PushService& s = Service();
  s.SetRequiresUserPrivacyConsent(true);
  s.SetLogLevel(platform::PushService::LogLevel::Info, platform::PushService::LogLevel::Error);
  _opened = s.NotificationOpened.Add([] { eng::log::Info("HandleNotificationOpened"); });
  s.SetLaunchUrlsInApp(false);
  // Connected before the service is initialised below, so that a permission reported during
  // start-up is not missed.
  _permission = s.PermissionChanged.Add([this](Permission now, Permission) {
    // A refusal switches off only the service. The saved switch keeps the player's choice, which
    // is applied again if permission comes later.
    if (now == Permission::Denied) {
      Service().SetPushEnabled(false);
      eng::log::Info("Notifications not accepted. You can turn them on later under your device settings.");
    } else if (now == Permission::Authorized) {
      // The desktop service reports its permission at every start: the player's own "off" in the
      // settings must outlast that.
      const bool wanted = _save().NotificationsEnabled();
      Service().SetPushEnabled(wanted);
      eng::log::Info("Thanks for accepting notifications");
    }
    eng::log::Info("NotificationPermissionChanged: " + std::string(platform::PushService::PermissionName(now)));
  });
  _subscription = s.PushSubscriptionChanged.Add(
      [](const std::string& token) { eng::log::Info("PushSubscriptionStateChanged, pushToken: " + token); });
  s.Initialize(_settings.String(APP_ID_SETTING).value_or(""));
  _inited = true;
  eng::log::Info("Push service start-up requested");
}

// The saved switch has to be on before permission is asked for: the handler for Authorized sets
// push to the saved value, and would turn it off again if that still said off.
void NotificationsManager::RegisterForPushNotifications() {
  eng::log::Info("Register For Push Notifications. ");
  Persistency& saved = _save();
  if (!saved.NotificationsEnabled()) saved.SetNotificationsEnabled(true);
  Service().SetPushEnabled(true);
  // The player has just asked for notifications: the one moment a browser may ask them for leave.
  Service().AskPermission();
}

void NotificationsManager::UnregisterForPushNotifications() {
  eng::log::Info("UnregisterForNotifications");
  Service().SetPushEnabled(false);
  Persistency& saved = _save();
  if (saved.NotificationsEnabled()) saved.SetNotificationsEnabled(false);
}

void NotificationsManager::CancelAllLocalNotifications() { Service().ClearAllNotifications(); }

// Builds the JSON by hand; the string values get their quotes from JsonString. With fireAfterSec
// 3600, send_after is one hour after Persistency::Now(). Without a locale manager, heading and
// contents carry the ids of their texts.
std::string NotificationsManager::BonusMessage(std::int64_t fireAfterSec, const std::string& pushUserId) const {
  using platform::JsonString;
  const auto at = Persistency::Now() + std::chrono::seconds(fireAfterSec);
  // Keys in this order; the language key is always "en", whatever the language of the texts.
  std::string doc = "{";
  doc += "\"contents\": {\"en\": " + JsonString(Text(StringIds::kPushBody)) + "}, ";
  doc += "\"headings\": {\"en\": " + JsonString(Text(StringIds::kPushTitle)) + "}, ";
  doc += "\"include_player_ids\": [" + JsonString(pushUserId) + "], ";
  doc += "\"send_after\": " + JsonString(platform::FormatUniversalFullDateTime(at));
  doc += "}";
  return doc;
}

void NotificationsManager::ScheduleNotificationForBonus(std::int64_t fireAfterSec) {
  eng::log::Info("Schedule LocalNotification For Bonus after seconds: " + std::to_string(fireAfterSec));
  // Any permission other than Authorized ends here without a log line; the player is not asked at
  // this point.
  if (Service().CurrentPermission() != Permission::Authorized) return;
  // The player's "off" means nothing leaves the machine, whatever the desktop allows.
  if (!Service().PushEnabled() || !_save().NotificationsEnabled()) {
    eng::log::Info("ScheduleLocalNotificationForBonus: notifications are switched off; nothing is posted");
    return;
  }
  // A failure to build or post the message is logged and goes no further, so a missed reminder
  // does not disturb the caller that handed out the bonus.
  try {
    const std::string id = Service().PushUserId();
    // Not a secret, but never logged whole.
    eng::log::Info("ScheduleLocalNotificationForBonus - pushUserId: " + platform::ShortId(id));
    // The callback captures nothing, so it does not depend on this object when the answer comes.
    Service().PostNotification(BonusMessage(fireAfterSec, id),
                               [](std::optional<std::string> result) { eng::log::Info(result ? "success" : "error"); });
  } catch (const std::exception& e) {
    eng::log::Error(std::string("ScheduleLocalNotificationForBonus failed: ") + e.what());
  }
}

void NotificationsManager::Update() {
  // Tests the pointer instead of calling Service(), which would make a service merely to poll it.
  if (_service) _service->Poll();
}

std::optional<std::string> NotificationsManager::TakeMissedReminder() {
  // Fetched before the saved switch is looked at, so the service is asked even when the player has
  // notifications off. The result is the heading, a line break and the contents.
  auto missed = Service().TakeMissed();
  // A player who switched notifications off hears of no reminder, not even at home.
  if (missed.empty() || !_save().NotificationsEnabled()) return std::nullopt;
  // Several are the same reminder: the latest says it.
  return missed.back().heading + "\n" + missed.back().contents;
}
