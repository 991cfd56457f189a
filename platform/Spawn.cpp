/*
 * Starts a program with posix_spawnp, giving it silent standard streams and default signal
 * handling. It remains the caller's child, so the caller must wait on the returned id to reap it.
 */
#include "platform/Spawn.h"

#include <cstring>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>

extern char** environ;
#endif

namespace platform {

pid_t SpawnDetached(const std::vector<std::string>& args, std::string& error) {
  if (args.empty()) {
    error = "nothing to start";
    return -1;
  }
#ifdef __EMSCRIPTEN__
  // Nothing in a page starts programs: every helper is reported as not started.
  error = "a page starts no programs";
  return -1;
#else
  // argv needs writable, null-terminated strings, and this copy must outlive the spawn call.
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // File actions run in the order added, so descriptors 0 to 2 are already replaced when
  // everything from 3 up is closed.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  // Whatever the calling thread blocks or the game ignores is not the helper's business.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  // Without these flags the mask and the default set above would be ignored.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    // posix_spawnp returns the error number itself, so errno is not consulted.
    error = std::strerror(rc);
    return -1;
  }
  return pid;
#endif
}

}  // namespace platform
