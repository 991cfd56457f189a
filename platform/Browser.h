#pragma once
#include <functional>
#include <memory>
#include <string>

namespace platform {

// Opens a web address in the desktop's browser (xdg-open; in the page, a new tab). Only http(s) addresses with a host
// and without spaces or control characters are opened, and the address is handed over as one argument, never through a
// shell, so an address cannot run a command. Returns false when it was refused or failed to start.
bool OpenUrl(const std::string& url);
// The check OpenUrl makes.
bool IsWebAddress(const std::string& url);

// An address handed to the browser, whose outcome comes later: xdg-open ends with an error when no
// browser takes the address. Polled on the main loop, never waited for there.
class UrlLaunch {
 public:
  enum class Result { Pending, Opened, Failed };
  explicit UrlLaunch(Result result, int pid = -1) : _result(result), _pid(pid) {}
  ~UrlLaunch();
  UrlLaunch(const UrlLaunch&) = delete;
  UrlLaunch& operator=(const UrlLaunch&) = delete;

  // Pending while xdg-open runs; then whether it succeeded.
  Result Poll();
  // Blocks until the outcome is known (tests).
  Result Wait();

 private:
  Result Reap(bool block);
  Result _result;
  int _pid;
};

// As OpenUrl, keeping the outcome: Failed at once for a refused address or one xdg-open cannot
// start, else Pending until xdg-open ends. A test double's answer is the outcome at once.
std::unique_ptr<UrlLaunch> LaunchUrl(const std::string& url);

// Tests hand in a double that sees the addresses instead of a browser; null brings the desktop back.
// Refused addresses never reach it.
using UrlOpener = std::function<bool(const std::string& url)>;
void SetUrlOpener(UrlOpener opener);

}  // namespace platform
