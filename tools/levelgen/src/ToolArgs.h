#pragma once
// The level tools' command lines: "--name value" pairs and the flags "--plain" and "--report".
#include <map>
#include <string>

namespace levelgen {

struct ToolArgs {
  std::map<std::string, std::string> values;
  bool plain = false;
  bool report = false;
};

// False on anything else (a stray word, an option without its value); values keeps its defaults otherwise.
inline bool ParseToolArgs(int argc, char** argv, ToolArgs& out) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--plain") {
      out.plain = true;
    } else if (a == "--report") {
      out.report = true;
    } else if (a.rfind("--", 0) == 0 && i + 1 < argc) {
      out.values[a] = argv[++i];
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace levelgen
