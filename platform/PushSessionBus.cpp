// Desktop notifications through the freedesktop notification service (org.freedesktop.Notifications)
// on the session bus, with libdbus. Runs on the push worker only.
#ifndef __EMSCRIPTEN__
#include <dbus/dbus.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>

#include "platform/PushDesktop.h"

namespace platform {

#ifdef __EMSCRIPTEN__
namespace {

// A page has no session bus: nothing is ever shown this way.
class NoBusNotifier final : public DesktopNotifier {
 public:
  bool Available(std::string& why) override {
    why = "a page has no session bus";
    return false;
  }
  std::uint32_t Show(const std::string&, const std::string&, std::string& why) override {
    why = "a page has no session bus";
    return 0;
  }
  void Close(std::uint32_t) override {}
};

using SessionBusNotifier = NoBusNotifier;

#else
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr int kCallTimeoutMs = 3000;

class SessionBusNotifier final : public DesktopNotifier {
 public:
  ~SessionBusNotifier() override { Disconnect(); }

  bool Available(std::string& why) override {
    DBusMessage* call = dbus_message_new_method_call(kService, kPath, kService, "GetServerInformation");
    DBusMessage* reply = Call(call, why);
    if (!reply) return false;
    dbus_message_unref(reply);
    _bodyMarkup = BodyMarkup();
    return true;
  }

  std::uint32_t Show(const std::string& title, const std::string& raw, std::string& why) override {
    if (!_bodyMarkup) _bodyMarkup = BodyMarkup();
    // The summary is plain text to every server; the body is markup to those that say so, and a text
    // of ours must not become a tag or an entity there.
    const std::string body = *_bodyMarkup ? EscapeBodyMarkup(raw) : raw;
    DBusMessage* call = dbus_message_new_method_call(kService, kPath, kService, "Notify");
    if (!call) {
      why = "out of memory";
      return 0;
    }
    const char* app = "Quor Vane";
    const char* icon = "";
    const char* summary = title.c_str();
    const char* text = body.c_str();
    dbus_uint32_t replaces = 0;
    dbus_int32_t expire = -1;
    DBusMessageIter args, actions, hints;
    dbus_message_iter_init_append(call, &args);
    bool ok = dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &text) &&
              dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions) &&
              dbus_message_iter_close_container(&args, &actions) &&
              dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints) &&
              dbus_message_iter_close_container(&args, &hints) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expire);
    if (!ok) {
      dbus_message_unref(call);
      why = "out of memory";
      return 0;
    }
    DBusMessage* reply = Call(call, why);
    if (!reply) return 0;
    dbus_uint32_t id = 0;
    DBusError err;
    dbus_error_init(&err);
    if (!dbus_message_get_args(reply, &err, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID)) {
      why = err.message ? err.message : "the answer holds no id";
      dbus_error_free(&err);
      id = 0;
    }
    dbus_message_unref(reply);
    return id;
  }

  void Close(std::uint32_t id) override {
    DBusMessage* call = dbus_message_new_method_call(kService, kPath, kService, "CloseNotification");
    if (!call) return;
    dbus_uint32_t value = id;
    dbus_message_append_args(call, DBUS_TYPE_UINT32, &value, DBUS_TYPE_INVALID);
    std::string why;
    if (DBusMessage* reply = Call(call, why)) dbus_message_unref(reply);
  }

 private:
  // The session bus's address; never autolaunched (that would start a bus of our own under X11).
  static std::string Address() {
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return a;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
      std::error_code ec;
      const std::filesystem::path socket = std::filesystem::path(run) / "bus";
      if (std::filesystem::exists(socket, ec)) return "unix:path=" + socket.string();
    }
    return {};
  }

  bool Connect(std::string& why) {
    if (_conn && dbus_connection_get_is_connected(_conn)) return true;
    Disconnect();
    const std::string address = Address();
    if (address.empty()) {
      why = "no session bus";
      return false;
    }
    static std::once_flag threads;
    std::call_once(threads, [] { dbus_threads_init_default(); });
    DBusError err;
    dbus_error_init(&err);
    _conn = dbus_connection_open_private(address.c_str(), &err);
    if (_conn && !dbus_bus_register(_conn, &err)) Disconnect();
    if (!_conn) {
      why = err.message ? err.message : "the session bus cannot be reached";
      dbus_error_free(&err);
      return false;
    }
    // A bus that goes away must not end the game (libdbus's default for bus connections).
    dbus_connection_set_exit_on_disconnect(_conn, false);
    return true;
  }

  void Disconnect() {
    if (!_conn) return;
    dbus_connection_close(_conn);
    dbus_connection_unref(_conn);
    _conn = nullptr;
  }

  // Sends the call (taking it) and waits for the answer; null with the reason when none came.
  DBusMessage* Call(DBusMessage* call, std::string& why) {
    if (!call) {
      why = "out of memory";
      return nullptr;
    }
    if (!Connect(why)) {
      dbus_message_unref(call);
      return nullptr;
    }
    DBusError err;
    dbus_error_init(&err);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(_conn, call, kCallTimeoutMs, &err);
    dbus_message_unref(call);
    if (!reply) {
      why = err.message ? err.message : "no answer";
      dbus_error_free(&err);
    }
    return reply;
  }

  // Whether the server reads markup in the body ("body-markup" among its capabilities). A server that
  // does not answer is taken to read it: an escaped text shows its entities, a raw one could show tags.
  bool BodyMarkup() {
    std::string why;
    DBusMessage* reply = Call(dbus_message_new_method_call(kService, kPath, kService, "GetCapabilities"), why);
    if (!reply) return true;
    bool markup = false;
    DBusMessageIter args, list;
    if (dbus_message_iter_init(reply, &args) && dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_ARRAY &&
        dbus_message_iter_get_element_type(&args) == DBUS_TYPE_STRING) {
      dbus_message_iter_recurse(&args, &list);
      while (dbus_message_iter_get_arg_type(&list) == DBUS_TYPE_STRING) {
        const char* cap = nullptr;
        dbus_message_iter_get_basic(&list, &cap);
        if (cap && std::string_view(cap) == "body-markup") markup = true;
        dbus_message_iter_next(&list);
      }
    } else {
      markup = true;  // an answer we cannot read is no answer
    }
    dbus_message_unref(reply);
    return markup;
  }

  DBusConnection* _conn = nullptr;
  std::optional<bool> _bodyMarkup;
};

#endif
}  // namespace

std::string EscapeBodyMarkup(std::string_view text) {
  // Quotes stay: with '<' escaped no tag can open, so they can never reach an attribute, and not
  // every server knows &apos;.
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

std::unique_ptr<DesktopNotifier> MakeSessionBusNotifier() { return std::make_unique<SessionBusNotifier>(); }

}  // namespace platform
