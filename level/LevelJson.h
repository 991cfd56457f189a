#pragma once
// Level objects straight from a parsed level file.
#include <simdjson.h>

#include <optional>
#include <string>

#include "level/LevelInfo.h"

// Reads and checks one level object; empty, with the reason in error, when it is malformed or unsound.
std::optional<LevelInfo> LevelFromJson(simdjson::dom::element level, std::string& error);
