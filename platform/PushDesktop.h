#pragma once
// The push service of the desktop build.
//
// With a push endpoint and an application id (resources/settings.json: "push_endpoint",
// "push_app_id"), a message is sent as JSON by an HTTP POST on a worker thread, and the answer is
// handed back on the main loop: a 2xx answer with a JSON object is a result, anything else none.
//
// Without an endpoint (the default) the reminder is kept in the data folder ("push_reminders.json")
// and delivered on this machine: as a desktop notification through the freedesktop notification
// service on the session bus when it falls due while the game runs, or, when it fell due while the
// game was closed, handed to the game at the next start (TakeMissed) to show on the home screen.
//
// Permission: authorised when a notification service answers on the session bus, denied otherwise
// (no bus, no service, a headless run). A missing bus is logged and never stops the game.
//
// Switched off (SetPushEnabled(false)), it sends and keeps nothing: a post is answered with none.
//
// The push user id is a random id made once and kept in the data folder ("push_user_id").
// Bus calls, posts and file writes all run on the worker; the main loop never waits for them.
// Without threads (the page) there is no bus and no HTTP client: each job runs at once and is quick.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/Threads.h"
#include "platform/PushService.h"

namespace platform {

// Desktop notifications. Called on the push worker only.
class DesktopNotifier {
 public:
  virtual ~DesktopNotifier() = default;
  // True when a notification service answers; otherwise false and why.
  virtual bool Available(std::string& why) = 0;
  // Shows a notification; its id, or 0 when it could not be shown (why says it).
  virtual std::uint32_t Show(const std::string& title, const std::string& body, std::string& why) = 0;
  virtual void Close(std::uint32_t id) = 0;
  // Where the player is asked for leave to be notified (a browser): asks, and calls answered on the
  // main loop once the player has answered; Available tells the answer. Elsewhere nothing happens.
  virtual void AskPermission(std::function<void()> answered) { (void)answered; }
};

// The freedesktop notification service on the session bus (D-Bus). The body is escaped for a server
// that reads markup in it; the summary, plain text to every server, goes as it is.
std::unique_ptr<DesktopNotifier> MakeSessionBusNotifier();
#ifdef __EMSCRIPTEN__
// The page's: the browser's Notification API, asking the player for leave when they turn
// notifications on.
std::unique_ptr<DesktopNotifier> MakeBrowserNotifier();
#endif
// The text with the characters that open markup (&, <, >) written as entities.
std::string EscapeBodyMarkup(std::string_view text);

class DesktopPushService final : public PushService {
 public:
  static constexpr const char* USER_ID_FILE = "push_user_id";
  static constexpr const char* REMINDERS_FILE = "push_reminders.json";

  struct Config {
    std::filesystem::path dataDir;
    // Empty: deliver on this machine.
    std::string endpoint;
    long timeoutMs = 10000;
    // The clock reminders fall due by (tests set a fixed one); empty: the system clock.
    std::function<std::chrono::system_clock::time_point()> clock;
    // Null: the session bus.
    std::unique_ptr<DesktopNotifier> notifier;
    // False: a run without a desktop (headless). Notifications are denied at once, on the main
    // loop, and the bus is never asked, so such a run does the same every time.
    bool desktop = true;
    // False: no worker; each job runs as it is handed over (the page build has no threads).
    bool threaded = eng::kThreads;
  };

  explicit DesktopPushService(Config config);
  ~DesktopPushService() override;

  void SetRequiresUserPrivacyConsent(bool required) override { _consentRequired = required; }
  void SetLogLevel(LogLevel, LogLevel) override {}
  void SetLaunchUrlsInApp(bool inApp) override { _launchUrlsInApp = inApp; }
  void Initialize(const std::string& appId) override;
  void AskPermission() override;
  void SetPushEnabled(bool enabled) override { _pushEnabled = enabled; }
  bool PushEnabled() const override { return _pushEnabled; }
  Permission CurrentPermission() const override { return _permission; }
  std::string PushUserId() const override { return _userId; }
  void ClearAllNotifications() override;
  void PostNotification(std::string document, PostAnswer answer) override;
  void Poll() override;
  std::vector<Missed> TakeMissed() override;

  // Whether messages go to the endpoint (both endpoint and application id are set).
  bool Posting() const { return !_config.endpoint.empty() && !_appId.empty(); }
  // Reminders waiting on this machine.
  std::size_t PendingReminders() const { return _reminders.size(); }
  // Tests: blocks until the worker has nothing left to do (at most the given time); then Poll hands
  // out what it did.
  bool WaitIdle(std::chrono::milliseconds atMost);

 private:
  struct Reminder {
    std::string heading, contents;
    std::int64_t due = 0;  // seconds since 1970, UTC
  };
  // Asks the notifier whether notifications can be shown; the permission follows at the next Poll.
  void CheckPermission();
  void LoadUserId();
  void LoadReminders();
  void SaveReminders();
  void Deliver(const Reminder& r);
  std::int64_t NowSeconds() const;
  // Runs on the worker; what it hands back runs on the main loop at the next Poll.
  void Run(std::function<std::function<void()>()> job);
  void WorkerLoop();

  Config _config;
  std::string _appId;
  std::string _userId;
  bool _initialized = false;
  bool _pushEnabled = true;
  bool _consentRequired = false;
  bool _launchUrlsInApp = false;
  Permission _permission = Permission::NotDetermined;
  std::vector<Reminder> _reminders;
  std::vector<Missed> _missed;
  std::vector<std::uint32_t> _shown;
  int _posted = 0;

  std::mutex _mutex;
  std::condition_variable _wake, _idle;
  std::deque<std::function<std::function<void()>()>> _jobs;
  std::vector<std::function<void()>> _done;
  bool _busy = false;
  std::atomic<bool> _stopping{false};
  std::thread _worker;
#ifdef __EMSCRIPTEN__
  std::vector<int> _pagePosts;  // the page's posts still to be answered
#endif
};

// A JSON string literal of the text, quotes included.
std::string JsonString(std::string_view text);

}  // namespace platform
