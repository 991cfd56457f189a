#pragma once
#include <functional>
#include <string>

namespace platform {

// Opens a web address in the desktop's browser (xdg-open). Only http(s) addresses with a host and
// without spaces or control characters are opened, and the address is handed over as one argument,
// never through a shell, so an address cannot run a command. Returns false when it was refused or
// failed to start.
bool OpenUrl(const std::string& url);
// The check OpenUrl makes.
bool IsWebAddress(const std::string& url);

// Tests hand in a double that sees the addresses instead of a browser; null brings the desktop back.
// Refused addresses never reach it.
using UrlOpener = std::function<bool(const std::string& url)>;
void SetUrlOpener(UrlOpener opener);

}  // namespace platform
