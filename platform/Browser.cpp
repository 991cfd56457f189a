#include "platform/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include "engine/Log.h"

extern char** environ;

namespace platform {

bool OpenUrl(const std::string& url) {
  const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  if (!web || url.find_first_of("\r\n\t ") != std::string::npos) {
    eng::log::Warning("Refused to open address: " + url);
    return false;
  }
  char prog[] = "xdg-open";
  std::string arg = url;
  char* argv[] = {prog, arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ) != 0) {
    eng::log::Warning("Cannot open address (xdg-open missing): " + url);
    return false;
  }
  return true;  // the browser runs on its own; the child is reaped by init once we exit
}

}  // namespace platform
