#pragma once
#include <string>

namespace platform {

// Opens a web address in the desktop's browser. Only http(s) addresses are passed on, and never
// through a shell, so an address cannot run a command. Returns false when it was refused or failed to start.
bool OpenUrl(const std::string& url);

}  // namespace platform
