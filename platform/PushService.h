#pragma once
// The push-notification service the game asks to remind the player of the next bonus. An interface:
// the desktop build delivers on this machine or posts to a push endpoint (PushDesktop.h), tests use
// PushServiceDouble (PushDouble.h). Everything here is called on the main loop; answers to posts and
// the events come back on the main loop too, from Poll().
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"

namespace platform {

class PushService {
 public:
  enum class Permission { NotDetermined, Denied, Authorized, Provisional, Ephemeral };
  enum class LogLevel { None, Fatal, Error, Warn, Info, Debug, Verbose };
  static std::string_view PermissionName(Permission p);

  // A result document (JSON text) when the service took the message; empty when it did not.
  using PostAnswer = std::function<void(std::optional<std::string> result)>;

  // A reminder that fell due while the game was not running, for the game to show itself.
  struct Missed {
    std::string heading;
    std::string contents;
  };

  virtual ~PushService() = default;

  // Set-up switches, taken before Initialize.
  virtual void SetRequiresUserPrivacyConsent(bool required) = 0;
  virtual void SetLogLevel(LogLevel log, LogLevel alert) = 0;
  // Launch addresses of opened notifications open in the browser (false) or inside the game (true).
  virtual void SetLaunchUrlsInApp(bool inApp) = 0;

  eng::Event<> NotificationOpened;
  // The new permission, then the previous one.
  eng::Event<Permission, Permission> PermissionChanged;
  eng::Event<std::string> PushSubscriptionChanged;

  virtual void Initialize(const std::string& appId) = 0;
  virtual void SetPushEnabled(bool enabled) = 0;
  virtual bool PushEnabled() const = 0;
  virtual Permission CurrentPermission() const = 0;
  // This device's id at the service; empty before Initialize.
  virtual std::string PushUserId() const = 0;
  virtual void ClearAllNotifications() = 0;
  // Posts a message document (JSON text, the service's own format); the answer comes later through Poll.
  virtual void PostNotification(std::string document, PostAnswer answer) = 0;
  // Main loop, every frame: hands out answers and events, delivers what has fallen due.
  virtual void Poll() = 0;
  // Reminders that fell due while the game was closed, once each.
  virtual std::vector<Missed> TakeMissed() { return {}; }
  // Where the system asks the player for leave to notify (a browser), asks; the permission follows
  // the answer (PermissionChanged). Elsewhere nothing happens.
  virtual void AskPermission() {}
};

// "send_after" dates: the moment in UTC in the invariant culture's full date and time pattern,
// "dddd, dd MMMM yyyy HH:mm:ss" (e.g. "Friday, 25 December 2026 00:44:39"), so the text never
// depends on the player's language.
std::string FormatUniversalFullDateTime(std::chrono::system_clock::time_point t);
// The moment back from that text (whole seconds); empty when the text is not in the pattern.
std::optional<std::chrono::system_clock::time_point> ParseUniversalFullDateTime(std::string_view text);

// The first characters of an id, for the log: an id is not a secret, but it is never logged whole.
std::string ShortId(std::string_view id);

}  // namespace platform
