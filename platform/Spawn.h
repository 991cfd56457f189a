#pragma once
// Starting a desktop helper (xdg-email, xdg-open) from an argument list, never through a shell, so a
// path or a text cannot run a command.
#include <sys/types.h>

#include <string>
#include <vector>

namespace platform {

// The child gets /dev/null for its standard input, output and error and none of the game's other
// descriptors: a viewer or a browser that outlives the game must not hold the pipe the game's output
// goes to (`quorvane ... | cmd` would never end) nor anything else the game has open. Programs are
// looked up on PATH. The child's id, or -1 with the reason in error.
pid_t SpawnDetached(const std::vector<std::string>& args, std::string& error);

}  // namespace platform
