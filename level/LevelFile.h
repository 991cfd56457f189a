#pragma once
// A level file: Base64 text of the RC4-enciphered UTF-8 JSON array of level objects.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "level/LevelInfo.h"

struct LevelFileContent {
  bool ok = false;    // deciphered and parsed as a JSON array
  std::string error;  // why not, for the log
  // One entry per element of the array; empty where the level object was rejected.
  std::vector<std::optional<LevelInfo>> levels;
  std::vector<std::pair<int, std::string>> rejected;  // element index, reason
};

// Parses deciphered JSON text. The string is taken by reference because the parser needs spare
// bytes behind the text; its capacity may grow, the text is not changed.
LevelFileContent ParseLevelFile(std::string& json);

// The whole way from the enciphered text (RC4 with the current key).
LevelFileContent ReadLevelFile(std::string_view enciphered);
