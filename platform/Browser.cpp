#include "platform/Browser.h"

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "platform/Spawn.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// A tab of its own, which cannot reach back into the game's page. With noopener the browser gives
// no handle back, so the outcome is taken as opened.
// clang-format off
EM_JS(void, qv_open_in_new_tab, (const char* url), {
  window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
});
// clang-format on
#endif

namespace platform {

namespace {

UrlOpener& Opener() {
  static UrlOpener opener;
  return opener;
}

bool StartsWithNoCase(const std::string& s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

void SetUrlOpener(UrlOpener opener) { Opener() = std::move(opener); }

bool IsWebAddress(const std::string& url) {
  std::size_t rest = 0;
  if (StartsWithNoCase(url, "https://")) rest = 8;
  else if (StartsWithNoCase(url, "http://")) rest = 7;
  else return false;
  // A host must follow, and nothing a shell or a terminal could read as a break or a control.
  if (url.size() == rest || url[rest] == '/') return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

bool OpenUrl(const std::string& url) {
  if (!IsWebAddress(url)) {
    eng::log::Warning("Refused to open address: " + url);
    return false;
  }
  if (Opener()) return Opener()(url);
#ifdef __EMSCRIPTEN__
  qv_open_in_new_tab(url.c_str());
  return true;
#else
  std::string error;
  const pid_t pid = SpawnDetached({"xdg-open", url}, error);
  if (pid < 0) {
    eng::log::Warning("Cannot open address (xdg-open: " + error + "): " + url);
    return false;
  }
  // xdg-open hands the address to the browser and ends; it is waited for off the main loop so it
  // leaves no zombie behind.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
#endif
}

UrlLaunch::~UrlLaunch() {
  // Nobody asks any more: xdg-open is still reaped, off the main loop, so it leaves no zombie.
  if (_result == Result::Pending && _pid > 0) std::thread([pid = _pid] { waitpid(pid, nullptr, 0); }).detach();
}

UrlLaunch::Result UrlLaunch::Poll() { return Reap(false); }
UrlLaunch::Result UrlLaunch::Wait() { return Reap(true); }

UrlLaunch::Result UrlLaunch::Reap(bool block) {
  if (_result != Result::Pending || _pid <= 0) return _result;
  int status = 0;
  const pid_t r = ::waitpid(_pid, &status, block ? 0 : WNOHANG);
  if (r == 0) return _result;
  if (r < 0) _result = Result::Failed;
  else _result = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Result::Opened : Result::Failed;
  if (_result == Result::Failed)
    eng::log::Warning("No browser took the address (xdg-open " +
                      (r > 0 && WIFEXITED(status) ? "ended with status " + std::to_string(WEXITSTATUS(status))
                                                  : std::string("could not be waited for")) +
                      ")");
  return _result;
}

std::unique_ptr<UrlLaunch> LaunchUrl(const std::string& url) {
  using Result = UrlLaunch::Result;
  if (!IsWebAddress(url)) {
    eng::log::Warning("Refused to open address: " + url);
    return std::make_unique<UrlLaunch>(Result::Failed);
  }
  if (Opener()) return std::make_unique<UrlLaunch>(Opener()(url) ? Result::Opened : Result::Failed);
#ifdef __EMSCRIPTEN__
  qv_open_in_new_tab(url.c_str());
  return std::make_unique<UrlLaunch>(Result::Opened);
#endif
  std::string error;
  const pid_t pid = SpawnDetached({"xdg-open", url}, error);
  if (pid < 0) {
    eng::log::Warning("Cannot open address (xdg-open: " + error + "): " + url);
    return std::make_unique<UrlLaunch>(Result::Failed);
  }
  return std::make_unique<UrlLaunch>(Result::Pending, pid);
}

}  // namespace platform
