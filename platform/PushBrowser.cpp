// The page's notifications, through the browser's Notification API: only in the page build.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/PushDesktop.h"

namespace {

// Answers to asks for leave still to come, by ask number; a notifier that goes drops its own.
std::map<int, std::function<void()>>& Asks() {
  static std::map<int, std::function<void()>> asks;
  return asks;
}
int gNextAsk = 0;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void qv_notify_answered(int ask) {
  auto node = Asks().extract(ask);
  if (!node.empty() && node.mapped()) node.mapped()();
}

// clang-format off
// 0: shown; 1: the browser has no notifications; 2: the player has not allowed them.
EM_JS(int, qv_notify_state, (), {
  if (typeof Notification === 'undefined') return 1;
  return Notification.permission === 'granted' ? 0 : 2;
});
// Through the service worker where there is one (a phone's browser shows nothing else), else the
// page's own; the tag names it for Close.
EM_JS(int, qv_notify_show, (int id, const char* title, const char* body), {
  if (typeof Notification === 'undefined' || Notification.permission !== 'granted') return 0;
  const heading = UTF8ToString(title);
  const options = {body: UTF8ToString(body), icon: 'icons/icon_192.png', lang: 'el', tag: 'quorvane-' + id};
  const own = function () {
    try {
      window.qvNotifications = window.qvNotifications || {};
      window.qvNotifications[id] = new Notification(heading, options);
    } catch (e) {
      console.warn('Notification not shown: ' + e);
    }
  };
  if (navigator.serviceWorker && navigator.serviceWorker.controller) {
    navigator.serviceWorker.ready.then(function (registration) {
      return registration.showNotification(heading, options);
    }).catch(own);
  } else {
    own();
  }
  return 1;
});
EM_JS(void, qv_notify_close, (int id), {
  if (window.qvNotifications && window.qvNotifications[id]) {
    window.qvNotifications[id].close();
    delete window.qvNotifications[id];
  }
  if (navigator.serviceWorker && navigator.serviceWorker.controller) {
    navigator.serviceWorker.ready.then(function (registration) {
      return registration.getNotifications({tag: 'quorvane-' + id});
    }).then(function (list) {
      list.forEach(function (n) { n.close(); });
    }).catch(function () {});
  }
});
EM_JS(void, qv_notify_ask, (int ask), {
  if (typeof Notification === 'undefined' || Notification.permission !== 'default') {
    _qv_notify_answered(ask);
    return;
  }
  Promise.resolve(Notification.requestPermission()).then(function () { _qv_notify_answered(ask); },
                                                         function () { _qv_notify_answered(ask); });
});
// clang-format on

namespace platform {

namespace {

class BrowserNotifier final : public DesktopNotifier {
 public:
  ~BrowserNotifier() override {
    for (int ask : _asks) Asks().erase(ask);
  }
  bool Available(std::string& why) override {
    switch (qv_notify_state()) {
      case 0: return true;
      case 1: why = "this browser has no notifications"; return false;
      default: why = "the player has not allowed notifications in this browser"; return false;
    }
  }
  std::uint32_t Show(const std::string& title, const std::string& body, std::string& why) override {
    const int id = ++_shown;
    if (qv_notify_show(id, title.c_str(), body.c_str())) return static_cast<std::uint32_t>(id);
    why = "the browser refused the notification";
    return 0;
  }
  void Close(std::uint32_t id) override { qv_notify_close(static_cast<int>(id)); }
  void AskPermission(std::function<void()> answered) override {
    const int ask = ++gNextAsk;
    _asks.push_back(ask);
    Asks()[ask] = std::move(answered);
    qv_notify_ask(ask);
  }

 private:
  int _shown = 0;
  std::vector<int> _asks;
};

}  // namespace

std::unique_ptr<DesktopNotifier> MakeBrowserNotifier() { return std::make_unique<BrowserNotifier>(); }

}  // namespace platform

#endif
