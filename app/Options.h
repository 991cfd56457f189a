#pragma once
// Command-line options of the quorvane executable: one table, also the source of --help.
#include <optional>
#include <string>
#include <vector>

#include "engine/Application.h"

struct Options {
  eng::AppConfig app;
  std::string logFile;
  bool help = false;
  bool version = false;
  bool printSave = false;
  // Maintainers' commands on a level file; the key comes from the deployment settings.
  std::string decryptLevelFile, encryptLevelFile;
  int autoplay = -1;          // levels to play through the pointer; <0: a person plays
  bool autoplayKeys = false;  // autoplay through the keyboard instead of the pointer
  int fromLevel = 0;  // with autoplay: the level (as the player numbers them, from 1) to start at; 0: the saved one
  std::string locale;    // the language to play in, kept in the save; empty: the saved one
  // Switched on as the settings' rows would, kept in the save; absent: the saved choice.
  bool largerLetters = false, highContrast = false, reduceMotion = false;
  bool verbose = false;  // every log line on the terminal, not only warnings and errors
};

struct ParseResult {
  std::optional<Options> options;  // empty: bad command line (error says why)
  std::string error;
};

ParseResult ParseOptions(const std::vector<std::string>& args);

// The language a first start in a window takes from the desktop's (LC_ALL, then LC_MESSAGES, then
// LANG, the first one set): "en_US" for English, "el_GR" for Greek, empty for any other.
inline std::string LocaleOfEnvironment(const char* lcAll, const char* lcMessages, const char* lang) {
  for (const char* value : {lcAll, lcMessages, lang}) {
    if (!value || !*value) continue;
    const std::string v(value);
    if (v.rfind("en", 0) == 0) return "en_US";
    if (v.rfind("el", 0) == 0) return "el_GR";
    return {};
  }
  return {};
}
std::string HelpText();
