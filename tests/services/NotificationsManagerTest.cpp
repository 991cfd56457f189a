// The notifications manager: the bonus message as it reaches an HTTP server on 127.0.0.1 started by
// the test, the permission, the settings switch and the reminder missed while the game was closed.
#include <gtest/gtest.h>
#include <simdjson.h>

#include <memory>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "flow/Shared.h"
#include "platform/DeploymentSettings.h"
#include "platform/PushDesktop.h"
#include "platform/PushDouble.h"
#include "services/LocaleManager.h"
#include "services/NotificationsManager.h"
#include "state/Persistency.h"
#include "support/FakeNotifier.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempSave.h"

namespace {

using std::chrono::seconds;
using Permission = platform::PushService::Permission;

class NotificationsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Persistency::SetClock([this] { return now; });
    locale = std::make_shared<LocaleManager>(std::string(LocaleManager::el_GR), res);
    res.Deliver();
    ASSERT_TRUE(locale->Loaded());
    manager = &Shared::NotificationsManager();
    manager->SetLocale(locale);
  }
  void TearDown() override { Shared::DeploymentSettings() = settings; }

  // The manager takes ownership. Moving the unique_ptr does not move the object, so the reference
  // stays good for as long as the manager keeps this service.
  platform::PushServiceDouble& UseDouble() {
    auto d = std::make_unique<platform::PushServiceDouble>();
    platform::PushServiceDouble& ref = *d;
    manager->SetService(std::move(d));
    return ref;
  }

  testsupport::TempSave save;
  DeploymentSettings settings = Shared::DeploymentSettings();
  std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point(seconds(1798159479));
  eng::Resources res;
  std::shared_ptr<LocaleManager> locale;
  NotificationsManager* manager = nullptr;
};

TEST_F(NotificationsManagerTest, TheBonusMessageReachesTheEndpointWithItsKeysInOrder) {
  testsupport::LoopbackHttpServer server(200, R"({"id": "b5a0", "recipients": 1})");
  ASSERT_TRUE(Shared::DeploymentSettings().LoadText(R"({"push_app_id": "qv-test-app"})", "test"));
  platform::DesktopPushService::Config config;
  config.dataDir = save.Dir();
  config.endpoint = server.Url();
  config.clock = [this] { return now; };
  config.notifier = std::make_unique<testsupport::FakeNotifier>(std::make_shared<testsupport::Desktop>());
  auto service = std::make_unique<platform::DesktopPushService>(std::move(config));
  platform::DesktopPushService& push = *service;
  manager->SetService(std::move(service));
  eng::LogCapture log;
  manager->Initialize();
  ASSERT_TRUE(push.WaitIdle(seconds(10)));
  manager->Update();
  ASSERT_EQ(push.CurrentPermission(), Permission::Authorized);

  manager->ScheduleNotificationForBonus(21600);
  ASSERT_TRUE(server.WaitForRequests(1));
  ASSERT_TRUE(push.WaitIdle(seconds(10)));
  EXPECT_FALSE(log.Contains("success")) << "the answer is logged on the main loop, at the next frame";
  manager->Update();
  EXPECT_EQ(log.Count("success"), 1);
  EXPECT_EQ(log.Count("error"), 0);

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_NE(requests[0].head.find("X-App-Id: qv-test-app"), std::string::npos);
  simdjson::padded_string body(requests[0].body);
  simdjson::dom::parser parser;
  simdjson::dom::object doc;
  ASSERT_EQ(parser.parse(body).get(doc), simdjson::SUCCESS) << requests[0].body;
  std::vector<std::string> keys;
  for (auto field : doc) keys.emplace_back(field.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"contents", "headings", "include_player_ids", "send_after"}));
  // The language key is "en" whatever the language of the texts, which are the game's Greek ones.
  for (auto [key, id] : {std::pair{"contents", "notification_body"}, std::pair{"headings", "notification_title"}}) {
    simdjson::dom::object texts;
    ASSERT_EQ(doc[key].get(texts), simdjson::SUCCESS) << key;
    EXPECT_EQ(texts.size(), 1u) << key;
    std::string_view text;
    ASSERT_EQ(texts["en"].get(text), simdjson::SUCCESS) << key;
    EXPECT_EQ(text, locale->GetString(id));
    EXPECT_NE(text, id);
  }
  simdjson::dom::array ids;
  ASSERT_EQ(doc["include_player_ids"].get(ids), simdjson::SUCCESS);
  ASSERT_EQ(ids.size(), 1u);
  std::string_view id;
  ASSERT_EQ(ids.at(0).get(id), simdjson::SUCCESS);
  EXPECT_EQ(id, push.PushUserId());
  std::string_view sendAfter;
  ASSERT_EQ(doc["send_after"].get(sendAfter), simdjson::SUCCESS);
  EXPECT_EQ(platform::ParseUniversalFullDateTime(sendAfter), now + seconds(21600)) << sendAfter;

  // The id is never logged whole.
  EXPECT_TRUE(log.Contains("ScheduleLocalNotificationForBonus - pushUserId: " + platform::ShortId(push.PushUserId())));
  for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(push.PushUserId()), std::string::npos) << line;
}

// Notifications off, by the settings' switch or by a save that says so at start: the endpoint hears
// nothing, however the desktop answers.
TEST_F(NotificationsManagerTest, SwitchedOffNothingReachesTheEndpoint) {
  testsupport::LoopbackHttpServer server(200, R"({"id": "b5a0", "recipients": 1})");
  ASSERT_TRUE(Shared::DeploymentSettings().LoadText(R"({"push_app_id": "qv-test-app"})", "test"));
  for (bool bySwitch : {true, false}) {
    SCOPED_TRACE(bySwitch ? "switched off in the settings" : "off in the save at start");
    Shared::ResetNotificationsManagerForTests();
    manager = &Shared::NotificationsManager();
    manager->SetLocale(locale);
    Shared::Persistency().SetNotificationsEnabled(bySwitch);
    platform::DesktopPushService::Config config;
    config.dataDir = save.Dir();
    config.endpoint = server.Url();
    config.clock = [this] { return now; };
    config.notifier = std::make_unique<testsupport::FakeNotifier>(std::make_shared<testsupport::Desktop>());
    auto service = std::make_unique<platform::DesktopPushService>(std::move(config));
    platform::DesktopPushService& push = *service;
    manager->SetService(std::move(service));
    manager->Initialize();
    ASSERT_TRUE(push.WaitIdle(seconds(10)));
    manager->Update();
    ASSERT_EQ(push.CurrentPermission(), Permission::Authorized);
    if (bySwitch) {
      manager->CancelAllLocalNotifications();
      manager->UnregisterForPushNotifications();
    }
    const std::size_t before = server.Requests().size();
    eng::LogCapture log;
    manager->ScheduleNotificationForBonus(21600);
    ASSERT_TRUE(push.WaitIdle(seconds(10)));
    manager->Update();
    EXPECT_EQ(server.Requests().size(), before);
    EXPECT_EQ(log.Count("success"), 0);

    // Switched on again, the next bonus is posted.
    manager->RegisterForPushNotifications();
    manager->ScheduleNotificationForBonus(21600);
    ASSERT_TRUE(server.WaitForRequests(before + 1));
    ASSERT_TRUE(push.WaitIdle(seconds(10)));
    manager->Update();
    EXPECT_EQ(log.Count("success"), 1);
  }
}

TEST_F(NotificationsManagerTest, WithoutAuthorisationNothingIsPostedAndOnlyTheFirstLineLogged) {
  for (Permission p : {Permission::Denied, Permission::NotDetermined, Permission::Provisional, Permission::Ephemeral}) {
    SCOPED_TRACE(std::string(platform::PushService::PermissionName(p)));
    Shared::ResetNotificationsManagerForTests();
    manager = &Shared::NotificationsManager();
    platform::PushServiceDouble& push = UseDouble();
    manager->Initialize();
    push.permission = p;
    eng::LogCapture log;
    manager->ScheduleNotificationForBonus(21600);
    EXPECT_TRUE(push.posts.empty());
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Schedule LocalNotification For Bonus after seconds: 21600"});
  }
}

TEST_F(NotificationsManagerTest, TheAnswerIsLoggedAsSuccessOrError) {
  platform::PushServiceDouble& push = UseDouble();
  manager->Initialize();
  manager->ScheduleNotificationForBonus(60);
  manager->ScheduleNotificationForBonus(60);
  // Both posts are indexed below, so the test must stop if one is missing.
  ASSERT_EQ(push.posts.size(), 2u) << "an earlier message is not withdrawn";
  eng::LogCapture log;
  // The double holds each answer back until the test calls it. A body counts as success, an empty
  // optional as an error.
  push.posts[0].answer(std::string(R"({"id": "1"})"));
  push.posts[1].answer(std::nullopt);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"success", "error"}));
}

TEST_F(NotificationsManagerTest, InitializeSetsTheServiceUpOnceAndFollowsThePermission) {
  platform::PushServiceDouble& push = UseDouble();
  // Starting from off makes it visible if Initialize were to switch push on by itself.
  push.pushEnabled = false;
  eng::LogCapture log;
  manager->Initialize();
  manager->Initialize();
  EXPECT_EQ(push.initializeCalls, 1);
  EXPECT_TRUE(push.consentRequired);
  EXPECT_EQ(push.logLevel, platform::PushService::LogLevel::Info);
  EXPECT_EQ(push.alertLevel, platform::PushService::LogLevel::Error);
  EXPECT_FALSE(push.launchUrlsInApp);
  EXPECT_FALSE(push.pushEnabled) << "the saved switch is not read at start-up";

  push.ChangePermission(Permission::Denied);
  EXPECT_FALSE(push.pushEnabled);
  EXPECT_TRUE(log.Contains("Notifications not accepted. You can turn them on later under your device settings."));
  EXPECT_TRUE(log.Contains("NotificationPermissionChanged: Denied"));
  push.ChangePermission(Permission::Authorized);
  EXPECT_TRUE(push.pushEnabled);
  EXPECT_TRUE(log.Contains("Thanks for accepting notifications"));
  EXPECT_TRUE(log.Contains("NotificationPermissionChanged: Authorized"));
  push.NotificationOpened.Invoke();
  EXPECT_TRUE(log.Contains("HandleNotificationOpened"));
  push.PushSubscriptionChanged.Invoke("tok-1");
  EXPECT_TRUE(log.Contains("PushSubscriptionStateChanged, pushToken: tok-1"));
  // A player's own "off" outlasts the permission the desktop reports at every start.
  manager->UnregisterForPushNotifications();
  // The same event switched push on a few lines above. The only difference now is the player's
  // choice made in between.
  push.ChangePermission(Permission::Authorized);
  EXPECT_FALSE(push.pushEnabled);
}

TEST_F(NotificationsManagerTest, TheSettingsSwitchKeepsTheSavedFlagInStep) {
  platform::PushServiceDouble& push = UseDouble();
  manager->Initialize();
  push.permission = Permission::Denied;
  eng::LogCapture log;
  manager->CancelAllLocalNotifications();
  manager->UnregisterForPushNotifications();
  EXPECT_EQ(push.clearCalls, 1);
  EXPECT_FALSE(push.pushEnabled);
  EXPECT_TRUE(log.Contains("UnregisterForNotifications"));
  testsupport::TempSave::Restart();
  EXPECT_FALSE(Shared::Persistency().NotificationsEnabled()) << "kept in the save";
  manager->RegisterForPushNotifications();
  EXPECT_TRUE(push.pushEnabled) << "on, even with the permission denied";
  EXPECT_TRUE(log.Contains("Register For Push Notifications. "));
  testsupport::TempSave::Restart();
  EXPECT_TRUE(Shared::Persistency().NotificationsEnabled());
}

// Where the player is asked for leave to be notified (a browser): only when they turn notifications
// on, and the permission follows their answer.
TEST_F(NotificationsManagerTest, LeaveToNotifyIsAskedOnlyWhenThePlayerTurnsNotificationsOn) {
  auto desktop = std::make_shared<testsupport::Desktop>();
  desktop->available = false;  // the browser has not been asked yet
  platform::DesktopPushService::Config config;
  config.dataDir = save.Dir();
  config.clock = [this] { return now; };
  config.notifier = std::make_unique<testsupport::FakeNotifier>(desktop);
  auto service = std::make_unique<platform::DesktopPushService>(std::move(config));
  platform::DesktopPushService& push = *service;
  manager->SetService(std::move(service));
  manager->Initialize();
  ASSERT_TRUE(push.WaitIdle(seconds(10)));
  manager->Update();
  EXPECT_EQ(push.CurrentPermission(), Permission::Denied);
  manager->UnregisterForPushNotifications();
  manager->CancelAllLocalNotifications();
  EXPECT_EQ(desktop->asked, 0) << "not at start-up, nor when switched off";

  eng::LogCapture log;
  manager->RegisterForPushNotifications();
  ASSERT_EQ(desktop->asked, 1);
  EXPECT_EQ(push.CurrentPermission(), Permission::Denied) << "until the player answers";
  {
    std::lock_guard lock(desktop->mutex);
    desktop->available = true;
  }
  desktop->answer();
  ASSERT_TRUE(push.WaitIdle(seconds(10)));
  manager->Update();
  EXPECT_EQ(push.CurrentPermission(), Permission::Authorized);
  EXPECT_TRUE(push.PushEnabled());
  EXPECT_TRUE(log.Contains("NotificationPermissionChanged: Authorized"));
}

TEST_F(NotificationsManagerTest, AReminderMissedWhileClosedIsToldOnceUnlessSwitchedOff) {
  platform::PushServiceDouble& push = UseDouble();
  manager->Initialize();
  // With two missed reminders the last in the list is told, as title, line break and body. The
  // next call returns nothing, so the first one has used up both.
  push.missed = {{"Old", "first"}, {"Bonus!", "Come back"}};
  EXPECT_EQ(manager->TakeMissedReminder(), "Bonus!\nCome back") << "the latest says it";
  EXPECT_EQ(manager->TakeMissedReminder(), std::nullopt);
  manager->UnregisterForPushNotifications();
  // A new reminder is put in, so the empty result comes from the switch and not from an empty
  // list.
  push.missed = {{"Bonus!", "Come back"}};
  EXPECT_EQ(manager->TakeMissedReminder(), std::nullopt);
}

}  // namespace
