#pragma once
// Runs the built game executable with arguments and collects its exit status and output.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace testsupport {

struct ExeRun {
  int status = -1;
  std::string out;
};

// A path in single quotes for the shell. Built by appending: GCC 12 at -O3 warns falsely about
// "literal" + std::string.
inline std::string Quoted(const std::filesystem::path& p) {
  std::string s = "'";
  s += p.string();
  s += '\'';
  return s;
}

// withStderr: warnings and errors (stderr) are collected with stdout; otherwise they are dropped.
// prefix comes before the program on the command line (an `env ...` to change its environment).
// verbose: the whole log on the terminal, as the tests read it; otherwise what a player's terminal shows.
inline ExeRun RunQuorvane(const std::string& prefix, const std::string& args, bool withStderr, bool verbose = true) {
  ExeRun r;
  const std::string cmd = prefix + (prefix.empty() ? "" : " ") + std::string(QV_QUORVANE_EXE) +
                          (verbose ? " --verbose " : " ") + args + (withStderr ? " 2>&1" : " 2>/dev/null");
  FILE* f = popen(cmd.c_str(), "r");
  if (!f) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) r.out.append(buf, n);
  const int st = pclose(f);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

inline ExeRun RunQuorvane(const std::string& args, bool withStderr = true) { return RunQuorvane("", args, withStderr); }

}  // namespace testsupport
