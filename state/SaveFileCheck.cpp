// Checking a save: the document's shape before anything reads it, and the values the game cannot use after.
#include <bson/bson.h>

#include <cstring>

#include "state/SaveFile.h"

namespace savefile {

namespace {

// Every document nested in another, however deep, walked with a stack of our own: libbson's
// checks recurse once per level, and a few thousand levels overflow the stack. The walk also
// checks each element's length against its document.
bool CheckStructure(std::string_view bytes, std::string& error) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  auto int32At = [&](std::size_t at) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
                                     static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24);
  };
  auto damaged = [&](std::size_t at, const std::string& what) {
    error = "the file is not a valid BSON document: " + what + " at byte " + std::to_string(at);
    return false;
  };
  if (size < 5 || static_cast<std::size_t>(int32At(0)) != size) return damaged(0, "wrong length");
  std::vector<std::size_t> ends{size};  // where each open document ends
  std::size_t pos = 4;
  // Opens the document that starts at pos and must end exactly at limit (or anywhere within it when exact is false).
  auto open = [&](std::size_t limit, bool exact) {
    if (pos + 5 > limit) return damaged(pos, "document cut short");
    const std::int32_t len = int32At(pos);
    if (len < 5 || static_cast<std::size_t>(len) > limit - pos || (exact && pos + static_cast<std::size_t>(len) != limit))
      return damaged(pos, "wrong document length");
    if (ends.size() > static_cast<std::size_t>(kMaxNesting)) {
      error = "the file is not a usable save: documents nested more than " + std::to_string(kMaxNesting) + " deep";
      return false;
    }
    ends.push_back(pos + static_cast<std::size_t>(len));
    pos += 4;
    return true;
  };
  // Skips a length-prefixed string (BSON string, code, symbol) ending within limit.
  auto skipString = [&](std::size_t limit) {
    if (pos + 4 > limit) return damaged(pos, "string cut short");
    const std::int32_t len = int32At(pos);
    if (len < 1 || static_cast<std::size_t>(len) > limit - pos - 4 || b[pos + 4 + static_cast<std::size_t>(len) - 1] != 0)
      return damaged(pos, "wrong string length");
    pos += 4 + static_cast<std::size_t>(len);
    return true;
  };
  auto skipCString = [&](std::size_t limit) {
    const void* nul = pos < limit ? std::memchr(b + pos, 0, limit - pos) : nullptr;
    if (!nul) return damaged(pos, "unterminated name");
    pos = static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - b) + 1;
    return true;
  };
  auto skip = [&](std::size_t n, std::size_t limit) {
    if (n > limit - pos) return damaged(pos, "value cut short");
    pos += n;
    return true;
  };
  while (!ends.empty()) {
    const std::size_t end = ends.back();
    if (pos >= end) return damaged(pos, "document not terminated");
    const unsigned char type = b[pos++];
    if (type == 0) {
      if (pos != end) return damaged(pos, "document ends early");
      ends.pop_back();
      continue;
    }
    if (!skipCString(end)) return false;
    bool ok = true;
    switch (type) {
      case 0x01: case 0x09: case 0x11: case 0x12: ok = skip(8, end); break;  // double, datetime, timestamp, int64
      case 0x02: case 0x0D: case 0x0E: ok = skipString(end); break;          // string, code, symbol
      case 0x03: case 0x04: ok = open(end, false); break;                    // document, array
      case 0x05: {                                                           // binary
        if (pos + 5 > end) return damaged(pos, "binary cut short");
        const std::int32_t len = int32At(pos);
        if (len < 0) return damaged(pos, "wrong binary length");
        ok = skip(5 + static_cast<std::size_t>(len), end);
        break;
      }
      case 0x06: case 0x0A: case 0x7F: case 0xFF: break;  // undefined, null, max key, min key
      case 0x07: ok = skip(12, end); break;               // object id
      case 0x08: ok = skip(1, end); break;                // boolean
      case 0x0B: ok = skipCString(end) && skipCString(end); break;  // regular expression
      case 0x0C: ok = skipString(end) && skip(12, end); break;      // db pointer
      case 0x0F: {                                                  // code with scope: its scope is a document too
        if (pos + 4 > end) return damaged(pos, "code cut short");
        const std::int32_t len = int32At(pos);
        if (len < 14 || static_cast<std::size_t>(len) > end - pos) return damaged(pos, "wrong code length");
        const std::size_t scopeEnd = pos + static_cast<std::size_t>(len);
        pos += 4;
        ok = skipString(scopeEnd) && open(scopeEnd, true);
        break;
      }
      case 0x10: ok = skip(4, end); break;   // int32
      case 0x13: ok = skip(16, end); break;  // decimal128
      default: return damaged(pos, "unknown element type " + std::to_string(type));
    }
    if (!ok) return false;
  }
  return true;
}

}  // namespace

bool CheckDocument(std::string_view bytes, std::string& error) {
  if (bytes.empty()) {
    error = "the file is empty";
    return false;
  }
  // Ours first: it bounds the nesting before anything walks the document recursively.
  if (!CheckStructure(bytes, error)) return false;
  bson_t doc;
  if (!bson_init_static(&doc, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())) {
    error = "the file is not one BSON document (" + std::to_string(bytes.size()) + " bytes, cut short or damaged)";
    return false;
  }
  bson_error_t err;
  if (!bson_validate_with_error(&doc, BSON_VALIDATE_NONE, &err)) {
    error = std::string("the file is not a valid BSON document: ") + err.message;
    return false;
  }
  return true;
}

std::vector<std::string> Repair(GameData& d, std::int32_t maxLevel) {
  std::vector<std::string> notes;
  if (d._currentLevel < 0 || d._currentLevel > maxLevel) {
    const std::int32_t fixed = d._currentLevel < 0 ? 0 : maxLevel;
    notes.push_back("Saved level " + std::to_string(d._currentLevel) + " is out of range, using " +
                    std::to_string(fixed));
    d._currentLevel = fixed;
  }
  if (d._boardDump) {
    const auto& g = *d._boardDump;
    bool rectangular = !g.empty() && !g.front().empty();
    for (const auto& row : g) rectangular = rectangular && row.size() == g.front().size();
    if (!rectangular) {
      notes.push_back("Saved board is not rectangular, dropping it");
      d._boardDump.reset();
    }
  }
  auto usable = [](const WordLocation& w) {
    return (w.Direction() == "x" || w.Direction() == "y") && !w.Word().empty() && w.X() >= 0 && w.Y() >= 0;
  };
  if (d._pendingWordLocation && !usable(*d._pendingWordLocation)) {
    notes.push_back("Saved pending word location is unusable, dropping it");
    d._pendingWordLocation.reset();
  }
  const auto before = d._hintedLocations.size();
  std::erase_if(d._hintedLocations, [&](const WordLocation& w) { return !usable(w); });
  if (d._hintedLocations.size() != before)
    notes.push_back("Dropped " + std::to_string(before - d._hintedLocations.size()) + " unusable hinted locations");
  return notes;
}

}  // namespace savefile
