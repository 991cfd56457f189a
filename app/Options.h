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
  bool verbose = false;  // every log line on the terminal, not only warnings and errors
};

struct ParseResult {
  std::optional<Options> options;  // empty: bad command line (error says why)
  std::string error;
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string HelpText();
