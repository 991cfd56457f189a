#pragma once
// The save file's format (one BSON document of GameData) and its safe replacement on disk.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/GameData.h"

namespace savefile {

// Documents inside documents a save may hold; ours go three deep. A deeper file is damaged.
constexpr int kMaxNesting = 32;

// Milliseconds since 1970-01-01 UTC that a save may hold; beyond this the clock type would overflow.
constexpr std::int64_t kMaxAbsMillis = 8'000'000'000'000;  // about 250 years either side of 1970

// The whole record as one document, keys in field order, null written for null values.
std::string Encode(const GameData& data);

// Checks that bytes hold exactly one well-formed document nested at most kMaxNesting deep.
// False with the reason otherwise. Nothing recursive runs before the depth is known.
bool CheckDocument(std::string_view bytes, std::string& error);

// Overwrites the fields of data from the document's keys (any order; unknown keys skipped,
// missing keys keep data's values). False with the reason only when the bytes are not one
// document. Otherwise each key is read on its own: any number that fits is taken, a key of the
// wrong type keeps data's value, a broken list entry is dropped; one warning for each.
bool Decode(std::string_view bytes, GameData& data, std::string& error, std::vector<std::string>& warnings);
bool Decode(std::string_view bytes, GameData& data, std::string& error);

// Values the game cannot use (a level outside 0..2924, a board that is not rectangular, a word
// location with a bad direction or cell) are repaired in place; one line per repair is returned.
std::vector<std::string> Repair(GameData& data, std::int32_t maxLevel);

// Readable JSON of a document: keys in file order, datetimes in ISO 8601 (UTC). False when unreadable.
bool ToJson(std::string_view bytes, std::string& json, std::string& error);

// Why a file could not be read or written, in the terms the player is told.
enum class Fault { None, Missing, NoPermission, NoSpace, ReadOnly, NotAFile, NoFolder, Other };
Fault FaultOf(int err);

struct FileResult {
  Fault fault = Fault::None;
  std::string error;  // the log line's reason, empty when all went well
  int err = 0;        // the system's error number behind it, when there is one
  bool madeFolder = false;  // the folder had gone and was made again
  bool Ok() const { return fault == Fault::None; }
};

// Reads a whole regular file. Anything else (a folder, a named pipe, a device) is refused
// without opening it for a blocking read. Fault::Missing when it does not exist.
FileResult ReadFile(const std::filesystem::path& file, std::string& bytes);

// eng::files::WriteAtomically in the save's terms: either the old or the new content is on disk at
// every instant, whatever lies beside it. written tells whether the new content is in place: a
// fault with written set means only the folder sync failed.
FileResult WriteAtomically(const std::filesystem::path& file, std::string_view bytes, bool& written);

}  // namespace savefile
