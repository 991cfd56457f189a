// The session-bus notifier against a private bus daemon started by the test, with a stand-in for
// the desktop's notification service on it (dbus-daemon, package dbus-daemon; skipped without it).
#include <dbus/dbus.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/PushDesktop.h"
#include "support/TempSave.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A bus daemon of the test's own, listening in a folder of its own (a short one: a socket's path
// has room for about 100 bytes).
class PrivateBus {
 public:
  // Failure at any step leaves address_ empty, which SetUp takes as the sign to skip the test.
  PrivateBus() {
    char tmpl[] = "/tmp/qv_bus.XXXXXX";
    if (!::mkdtemp(tmpl)) return;
    dir_ = tmpl;
    const fs::path dir = dir_;
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child writes its standard output into the pipe and has no use for the read end, so that
    // one is closed in it.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string address = "--address=unix:path=" + (dir / "bus").string();
    std::vector<std::string> args = {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address", address};
    std::vector<char*> argv;
    // The pointers lead into the strings held by args, so args must stay unchanged until the spawn
    // is done. The array ends with a null pointer, as exec requires.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // A failed spawn returns an error number and leaves the pid unspecified. Setting it to 0 skips
    // the read loop below and makes Stop do nothing.
    if (posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
    // The parent's write end is closed before the reading starts. Left open, it would keep the
    // pipe alive, and a daemon that died without printing would block the read for good.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // The daemon prints its address once it listens.
    char c;
    while (pid_ && ::read(out[0], &c, 1) == 1 && c != '\n') address_ += c;
    ::close(out[0]);
  }
  // The daemon is stopped before its folder, which holds the socket, is removed. The error_code
  // form keeps a failed removal from throwing out of the destructor.
  ~PrivateBus() {
    Stop();
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  // May be called more than once: pid_ goes to 0 after the first stop, so the destructor does
  // nothing after a test has already ended the bus. Waiting for the child reaps it, and means the
  // daemon is really gone on return.
  void Stop() {
    if (!pid_) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }
  const std::string& Address() const { return address_; }

 private:
  fs::path dir_;
  pid_t pid_ = 0;
  std::string address_;
};

// org.freedesktop.Notifications on the bus, answering as a notification daemon does: with these
// capabilities, or, without, as one that knows no GetCapabilities (an error, as for any unknown call).
class NotificationDaemon {
 public:
  // Returns only after Run has reported whether it owns the name, so a test that sees Ok() can
  // make a notifier at once.
  explicit NotificationDaemon(const std::string& address, std::optional<std::vector<std::string>> capabilities =
                                                              std::vector<std::string>{"body", "body-markup"})
      : capabilities_(std::move(capabilities)) {
    std::promise<bool> ready;
    auto named = ready.get_future();
    thread_ = std::thread([this, address, &ready] { Run(address, ready); });
    ok_ = named.get();
  }
  // Run looks at stop_ at least after each 50 ms wait, so the join is short. It comes before the
  // members that the thread uses are destroyed.
  ~NotificationDaemon() {
    stop_ = true;
    thread_.join();
  }
  bool Ok() const { return ok_; }
  // Hands out a copy made under the lock, as the thread may still be recording.
  std::vector<std::string> Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }

 private:
  void Run(const std::string& address, std::promise<bool>& ready) {
    DBusError err;
    dbus_error_init(&err);
    // A private connection is not shared with other libdbus users in the process, such as the
    // notifier, so it may be closed here.
    DBusConnection* conn = dbus_connection_open_private(address.c_str(), &err);
    // Each step runs only if the one before succeeded. Without queueing, a name that is already
    // taken fails at once instead of leaving this connection waiting in line.
    if (!conn || !dbus_bus_register(conn, &err) ||
        dbus_bus_request_name(conn, "org.freedesktop.Notifications", DBUS_NAME_FLAG_DO_NOT_QUEUE, &err) !=
            DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
      dbus_error_free(&err);
      if (conn) {
        dbus_connection_close(conn);
        dbus_connection_unref(conn);
      }
      ready.set_value(false);
      return;
    }
    ready.set_value(true);
    // Raised before use, so the first notification gets id 42.
    dbus_uint32_t next = 41;
    // Returns false once the bus is gone, which ends the thread without stop_.
    while (!stop_ && dbus_connection_read_write(conn, 50)) {
      while (DBusMessage* msg = dbus_connection_pop_message(conn)) {
        const char* iface = "org.freedesktop.Notifications";
        // Stays null for messages that are not method calls, such as the bus's own signals, and
        // those get no answer.
        DBusMessage* reply = nullptr;
        if (dbus_message_is_method_call(msg, iface, "GetServerInformation")) {
          const char *name = "stand-in", *vendor = "tests", *version = "1", *protocol = "1.2";
          reply = dbus_message_new_method_return(msg);
          dbus_message_append_args(reply, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &vendor, DBUS_TYPE_STRING,
                                   &version, DBUS_TYPE_STRING, &protocol, DBUS_TYPE_INVALID);
          Record("GetServerInformation");
        } else if (dbus_message_is_method_call(msg, iface, "Notify")) {
          DBusMessageIter it;
          dbus_message_iter_init(msg, &it);
          std::vector<std::string> texts;
          // Walks the top-level arguments only. Strings inside arrays, such as actions and hints,
          // are not entered, and numbers are passed over. An empty icon still counts, which gives
          // the double bar in "Notify|Quor Vane||title|body".
          do {
            if (dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_STRING) {
              const char* s = nullptr;
              dbus_message_iter_get_basic(&it, &s);
              // The pointer belongs to the message, so the text is copied before the message is
              // released.
              texts.emplace_back(s);
            }
          } while (dbus_message_iter_next(&it));
          // app name, icon, summary, body
          std::string call = "Notify";
          for (const auto& t : texts) call += "|" + t;
          // Recorded before the reply is sent, so a caller that has its answer finds the call in
          // the list.
          Record(call);
          const dbus_uint32_t id = ++next;
          reply = dbus_message_new_method_return(msg);
          dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
        } else if (dbus_message_is_method_call(msg, iface, "CloseNotification")) {
          dbus_uint32_t id = 0;
          dbus_message_get_args(msg, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
          Record("CloseNotification|" + std::to_string(id));
          reply = dbus_message_new_method_return(msg);
        } else if (dbus_message_is_method_call(msg, iface, "GetCapabilities") && capabilities_) {
          // With no capabilities the condition fails and the call falls through to the last
          // branch, recorded as "unknown GetCapabilities".
          Record("GetCapabilities");
          reply = dbus_message_new_method_return(msg);
          DBusMessageIter args, list;
          dbus_message_iter_init_append(reply, &args);
          dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &list);
          for (const std::string& cap : *capabilities_) {
            const char* c = cap.c_str();
            dbus_message_iter_append_basic(&list, DBUS_TYPE_STRING, &c);
          }
          dbus_message_iter_close_container(&args, &list);
        } else if (dbus_message_get_type(msg) == DBUS_MESSAGE_TYPE_METHOD_CALL) {
          Record(std::string("unknown ") + dbus_message_get_member(msg));
          // An error reply ends the caller's wait at once rather than at its timeout.
          reply = dbus_message_new_error(msg, DBUS_ERROR_UNKNOWN_METHOD, "no such method");
        }
        if (reply) {
          dbus_connection_send(conn, reply, nullptr);
          dbus_connection_flush(conn);
          dbus_message_unref(reply);
        }
        dbus_message_unref(msg);
      }
    }
    dbus_connection_close(conn);
    dbus_connection_unref(conn);
  }
  void Record(std::string call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
  }

  std::optional<std::vector<std::string>> capabilities_;
  // Started in the constructor's body, not in the initialiser list, because the members declared
  // below must exist before Run uses them.
  std::thread thread_;
  std::atomic<bool> stop_{false};
  bool ok_ = false;
  std::mutex mutex_;
  std::vector<std::string> calls_;
};

// The session bus the notifier sees while it lives.
class BusEnvironment {
 public:
  // XDG_RUNTIME_DIR is cleared too, since libdbus can find a session bus through it and would then
  // reach the real desktop. A variable that was unset is remembered as nullopt, apart from one set
  // to an empty text.
  explicit BusEnvironment(const std::string& address) {
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"}) {
      const char* v = std::getenv(name);
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    ::unsetenv("XDG_RUNTIME_DIR");
    if (address.empty()) ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    else ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  }
  ~BusEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class PushSessionBusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bus = std::make_unique<PrivateBus>();
    if (bus->Address().empty()) GTEST_SKIP() << "no dbus-daemon to start a private bus with";
  }
  testsupport::TempSave save;
  std::unique_ptr<PrivateBus> bus;
};

TEST_F(PushSessionBusTest, ShowsAndClosesThroughTheNotificationService) {
  NotificationDaemon daemon(bus->Address());
  ASSERT_TRUE(daemon.Ok());
  BusEnvironment env(bus->Address());
  auto notifier = platform::MakeSessionBusNotifier();
  std::string why;
  EXPECT_TRUE(notifier->Available(why)) << why;
  const std::uint32_t id = notifier->Show("Το δώρο σου!", "Έλα \"τώρα\"\n<b>100</b>", why);
  EXPECT_EQ(id, 42u) << why;
  notifier->Close(id);
  // The whole list is compared, so an extra or repeated query would fail too. Quotes and the line
  // break pass unchanged; only the angle brackets are escaped here.
  EXPECT_EQ(daemon.Calls(),
            (std::vector<std::string>{"GetServerInformation", "GetCapabilities",
                                      "Notify|Quor Vane||Το δώρο σου!|Έλα \"τώρα\"\n&lt;b&gt;100&lt;/b&gt;",
                                      "CloseNotification|42"}));
}

// A reminder's texts are the player's to read, never markup: the body is escaped for a server that
// reads markup in it (or does not say), and left as it is for one that shows it plainly; the summary,
// plain text everywhere, always goes as it is.
TEST_F(PushSessionBusTest, TheBodyIsEscapedWhereTheServerReadsMarkupAndTheSummaryNever) {
  const std::string title = "Tom & Jerry <3";
  // Ends in an entity already, which must come out as "&amp;amp;" so that the player reads the
  // text exactly as written.
  const std::string body = "<a href=\"x\">R&D</a> 'ok' > \"yes\" &amp;";
  const std::string escaped = "&lt;a href=\"x\"&gt;R&amp;D&lt;/a&gt; 'ok' &gt; \"yes\" &amp;amp;";
  struct Case {
    const char* name;
    std::optional<std::vector<std::string>> capabilities;
    std::string shown;
  } cases[] = {
      {"markup", std::vector<std::string>{"actions", "body", "body-markup"}, escaped},
      {"plain", std::vector<std::string>{"actions", "body"}, body},
      {"no capabilities", std::nullopt, escaped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NotificationDaemon daemon(bus->Address(), c.capabilities);
    ASSERT_TRUE(daemon.Ok());
    BusEnvironment env(bus->Address());
    auto notifier = platform::MakeSessionBusNotifier();
    std::string why;
    ASSERT_TRUE(notifier->Available(why)) << why;
    EXPECT_NE(notifier->Show(title, body, why), 0u) << why;
    const auto calls = daemon.Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "Notify|Quor Vane||" + title + "|" + c.shown);
  }
}

TEST_F(PushSessionBusTest, NoServiceNoBusOrALostBusIsUnavailableAndNeverEndsTheGame) {
  {
    // A bus, but nobody on it shows notifications.
    BusEnvironment env(bus->Address());
    auto notifier = platform::MakeSessionBusNotifier();
    std::string why;
    EXPECT_FALSE(notifier->Available(why));
    EXPECT_NE(why.find("org.freedesktop.Notifications"), std::string::npos) << why;
    EXPECT_EQ(notifier->Show("a", "b", why), 0u);
    // The bus goes away under a connection the notifier holds: it says so, the process goes on.
    bus->Stop();
    // Cleared so that the check for a reason can be met only by a text from the next call.
    why.clear();
    EXPECT_FALSE(notifier->Available(why));
    EXPECT_FALSE(why.empty());
  }
  // The block above has put the old environment back; the empty address now removes the bus
  // variable altogether.
  BusEnvironment none("");
  auto notifier = platform::MakeSessionBusNotifier();
  std::string why;
  EXPECT_FALSE(notifier->Available(why));
  EXPECT_EQ(why, "no session bus");
}

}  // namespace
