#pragma once
// The save file's format (one BSON document of GameData) and its safe replacement on disk.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "state/GameData.h"

namespace savefile {

// Milliseconds since 1970-01-01 UTC that a save may hold; beyond this the clock type would overflow.
constexpr std::int64_t kMaxAbsMillis = 8'000'000'000'000;  // about 250 years either side of 1970

// The whole record as one document, keys in field order, null written for null values.
std::string Encode(const GameData& data);

// Checks that bytes hold exactly one well-formed document. False with the reason otherwise.
bool CheckDocument(std::string_view bytes, std::string& error);

// Overwrites the fields of data from the document's keys (any order; unknown keys skipped,
// missing keys keep data's values). False with the reason when a known key has the wrong type
// or a string is not UTF-8; data is then partly overwritten and should be dropped.
bool Decode(std::string_view bytes, GameData& data, std::string& error);

// Values the game cannot use (a level outside 0..2924, a board that is not rectangular, a word
// location with a bad direction or cell) are repaired in place; one line per repair is returned.
std::vector<std::string> Repair(GameData& data, std::int32_t maxLevel);

// Readable JSON of a document: keys in file order, datetimes in ISO 8601 (UTC). False when unreadable.
bool ToJson(std::string_view bytes, std::string& json, std::string& error);

// Reads a whole file. missing is set when it does not exist.
bool ReadFile(const std::filesystem::path& file, std::string& bytes, std::string& error, bool& missing);

// Writes bytes beside file, syncs them, renames over file and syncs the folder, so that either the
// old or the new content is on disk at every instant. False with the reason; file is then untouched.
// True with a non-empty error when only the folder sync failed (the new content is in place).
bool WriteAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error);

}  // namespace savefile
