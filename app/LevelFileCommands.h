#pragma once
// quorvane --decrypt-level-file FILE / --encrypt-level-file FILE.
#include "app/Options.h"

// Prints the result on stdout; returns the exit status (1 with a message on stderr on failure).
int RunLevelFileCommand(const Options& options);
