/*
 * Setters overwrite plain public fields and calls bump counters, so a test reads back what the
 * game did and sets what it will see. Nothing runs by itself: Poll only counts, and a post's
 * answer waits in the list until the test calls it.
 */
#pragma once
// A push service for tests: records what it is told, answers posts when the test says so.
#include <utility>

#include "platform/PushService.h"

namespace platform {

class PushServiceDouble final : public PushService {
 public:
  struct Post {
    std::string document;
    PostAnswer answer;
  };

  void SetRequiresUserPrivacyConsent(bool required) override { consentRequired = required; }
  void SetLogLevel(LogLevel log, LogLevel alert) override {
    logLevel = log;
    alertLevel = alert;
  }
  void SetLaunchUrlsInApp(bool inApp) override { launchUrlsInApp = inApp; }
  void Initialize(const std::string& id) override {
    ++initializeCalls;
    appId = id;
  }
  void SetPushEnabled(bool enabled) override { pushEnabled = enabled; }
  bool PushEnabled() const override { return pushEnabled; }
  Permission CurrentPermission() const override { return permission; }
  std::string PushUserId() const override { return userId; }
  void ClearAllNotifications() override { ++clearCalls; }
  // Keeps the callback next to its document, in posting order, without calling it. A test can thus
  // hold an answer back, give a result or pass an empty one.
  void PostNotification(std::string document, PostAnswer answer) override {
    posts.push_back({std::move(document), std::move(answer)});
  }
  void Poll() override { ++polls; }
  std::vector<Missed> TakeMissed() override { return std::exchange(missed, {}); }

  // The system changes the permission, as a player would in the device settings.
  void ChangePermission(Permission now) {
    // The new value is stored before the event goes out, so a handler that asks CurrentPermission
    // already sees it.
    const Permission before = std::exchange(permission, now);
    PermissionChanged.Invoke(now, before);
  }

  bool consentRequired = false;
  LogLevel logLevel = LogLevel::None, alertLevel = LogLevel::None;
  bool launchUrlsInApp = true;
  int initializeCalls = 0, clearCalls = 0, polls = 0;
  std::string appId;
  bool pushEnabled = true;
  Permission permission = Permission::Authorized;
  std::string userId = "0f8fad5b-d9cb-469f-a165-70867728950e";
  std::vector<Post> posts;
  std::vector<Missed> missed;
};

}  // namespace platform
