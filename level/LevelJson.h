#pragma once
// Level objects straight from a parsed document (level files are read with simdjson On-Demand).
#include <simdjson.h>

#include <optional>
#include <string>

#include "level/LevelInfo.h"

// Reads and checks one level object; empty, with the reason in error, when it is malformed or unsound.
std::optional<LevelInfo> LevelFromJson(simdjson::ondemand::value& level, std::string& error);
