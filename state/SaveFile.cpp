#include "state/SaveFile.h"

#include <bson/bson.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>

#include "engine/Files.h"
#include "engine/Utf8.h"

namespace savefile {

namespace {

// ---- writing ----

void AppendText(bson_t* doc, const char* key, const std::optional<std::string>& text) {
  if (text) bson_append_utf8(doc, key, -1, text->data(), static_cast<int>(text->size()));
  else bson_append_null(doc, key, -1);
}

template <class T, class Fn>
void AppendArray(bson_t* doc, const char* key, const std::vector<T>& items, Fn appendOne) {
  bson_t child;
  bson_append_array_begin(doc, key, -1, &child);
  char buf[16];
  for (std::uint32_t i = 0; i < items.size(); ++i) {
    const char* k = nullptr;
    bson_uint32_to_string(i, &k, buf, sizeof buf);
    appendOne(&child, k, items[i]);
  }
  bson_append_array_end(doc, &child);
}

void AppendStrings(bson_t* doc, const char* key, const std::vector<std::string>& items) {
  AppendArray(doc, key, items, [](bson_t* d, const char* k, const std::string& s) {
    bson_append_utf8(d, k, -1, s.data(), static_cast<int>(s.size()));
  });
}

void AppendLocation(bson_t* doc, const char* key, const WordLocation& loc) {
  bson_t child;
  bson_append_document_begin(doc, key, -1, &child);
  const std::string& dir = loc.Direction();
  const std::string& word = loc.Word();
  bson_append_utf8(&child, "Direction", -1, dir.data(), static_cast<int>(dir.size()));
  bson_append_utf8(&child, "Word", -1, word.data(), static_cast<int>(word.size()));
  bson_append_int32(&child, "X", -1, loc.X());
  bson_append_int32(&child, "Y", -1, loc.Y());
  bson_append_document_end(doc, &child);
}

std::int64_t ToMillis(SaveClock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

// ---- reading ----

const char* TypeName(bson_type_t t) {
  switch (t) {
    case BSON_TYPE_DOUBLE: return "a double";
    case BSON_TYPE_UTF8: return "a string";
    case BSON_TYPE_DOCUMENT: return "a document";
    case BSON_TYPE_ARRAY: return "an array";
    case BSON_TYPE_BOOL: return "a boolean";
    case BSON_TYPE_DATE_TIME: return "a datetime";
    case BSON_TYPE_NULL: return "null";
    case BSON_TYPE_INT32: return "an int32";
    case BSON_TYPE_INT64: return "an int64";
    case BSON_TYPE_DECIMAL128: return "a decimal128";
    default: return "another type";
  }
}

// The integer a BSON number stands for exactly, whatever its width: another writer may store a
// count as a 64-bit integer or a double. Empty for anything else, or a fraction.
std::optional<std::int64_t> WholeNumber(const bson_iter_t* it) {
  // Beyond 2^63 a double cannot be converted; the range is far outside any value we keep anyway.
  constexpr double kLimit = 9.2e18;
  auto fromDouble = [&](double v) -> std::optional<std::int64_t> {
    if (!std::isfinite(v) || v != std::trunc(v) || v > kLimit || v < -kLimit) return std::nullopt;
    return static_cast<std::int64_t>(v);
  };
  switch (bson_iter_type(it)) {
    case BSON_TYPE_INT32: return bson_iter_int32(it);
    case BSON_TYPE_INT64: return bson_iter_int64(it);
    case BSON_TYPE_DOUBLE: return fromDouble(bson_iter_double(it));
    case BSON_TYPE_DECIMAL128: {
      bson_decimal128_t dec;
      if (!bson_iter_decimal128(it, &dec)) return std::nullopt;
      char text[BSON_DECIMAL128_STRING];
      bson_decimal128_to_string(&dec, text);
      char* end = nullptr;
      const double v = std::strtod(text, &end);
      if (end == text || *end != '\0') return std::nullopt;  // NaN, Infinity
      return fromDouble(v);
    }
    default: return std::nullopt;
  }
}

// Reads what it can: a key of the wrong type keeps the value it had, a broken list entry is
// dropped; each is one warning.
struct Reader {
  std::vector<std::string>& warnings;

  void Keep(const std::string& key, const std::string& why) { warnings.push_back("Saved key " + key + " " + why + "; keeping the default"); }
  void Drop(const std::string& key, const std::string& why) { warnings.push_back("Saved key " + key + " " + why + "; dropping it"); }
  static std::string Holds(const bson_iter_t* it, const char* expected) {
    return std::string("holds ") + TypeName(bson_iter_type(it)) + ", not " + expected;
  }

  // Text of a string element; empty with a reason when it is not a string or not UTF-8.
  static std::optional<std::string> TextOf(const bson_iter_t* it, std::string& why) {
    if (!BSON_ITER_HOLDS_UTF8(it)) {
      why = Holds(it, "a string");
      return std::nullopt;
    }
    std::uint32_t len = 0;
    const char* s = bson_iter_utf8(it, &len);
    // The document check does not look inside string values.
    if (!bson_utf8_validate(s, len, false)) {
      why = "holds text that is not UTF-8";
      return std::nullopt;
    }
    return std::string(s, len);
  }

  static std::optional<std::int32_t> Int32Of(const bson_iter_t* it, std::string& why) {
    const auto v = WholeNumber(it);
    if (!v) {
      why = BSON_ITER_HOLDS_NUMBER(it) || BSON_ITER_HOLDS_DECIMAL128(it) ? "holds a number that is not whole"
                                                                         : Holds(it, "a number");
      return std::nullopt;
    }
    if (*v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::int32_t>::max()) {
      why = "holds " + std::to_string(*v) + ", which does not fit a 32-bit integer";
      return std::nullopt;
    }
    return static_cast<std::int32_t>(*v);
  }

  void Text(const bson_iter_t* it, const std::string& key, std::optional<std::string>& out) {
    if (BSON_ITER_HOLDS_NULL(it)) {
      out.reset();
      return;
    }
    std::string why;
    if (auto s = TextOf(it, why)) out = std::move(*s);
    else Keep(key, why);
  }

  void Bool(const bson_iter_t* it, const std::string& key, bool& out) {
    if (BSON_ITER_HOLDS_BOOL(it)) out = bson_iter_bool(it);
    else Keep(key, Holds(it, "a boolean"));
  }

  void Int(const bson_iter_t* it, const std::string& key, std::int32_t& out) {
    std::string why;
    if (auto v = Int32Of(it, why)) out = *v;
    else Keep(key, why);
  }

  void Date(const bson_iter_t* it, const std::string& key, SaveClock::time_point& out) {
    if (!BSON_ITER_HOLDS_DATE_TIME(it)) return Keep(key, Holds(it, "a datetime"));
    const std::int64_t ms = bson_iter_date_time(it);
    if (ms > kMaxAbsMillis || ms < -kMaxAbsMillis) return Keep(key, "holds a date out of range");
    out = SaveClock::time_point(std::chrono::duration_cast<SaveClock::duration>(std::chrono::milliseconds(ms)));
  }

  // Calls each(element, its key) for every element; false (with a warning) when it is no array.
  template <class Each>
  bool Array(const bson_iter_t* it, const std::string& key, Each each) {
    bson_iter_t child;
    if (!BSON_ITER_HOLDS_ARRAY(it) || !bson_iter_recurse(it, &child)) {
      Keep(key, Holds(it, "an array"));
      return false;
    }
    for (int i = 0; bson_iter_next(&child); ++i) each(&child, key + "." + std::to_string(i));
    return true;
  }

  void Strings(const bson_iter_t* it, const std::string& key, std::vector<std::string>& out) {
    std::vector<std::string> v;
    const bool ok = Array(it, key, [&](const bson_iter_t* e, const std::string& k) {
      std::string why;
      if (auto s = TextOf(e, why)) v.push_back(std::move(*s));
      else Drop(k, why);
    });
    if (ok) out = std::move(v);
  }

  // A word location, or empty (with a warning) when one of its four values is missing or unusable.
  std::optional<WordLocation> LocationOf(const bson_iter_t* it, const std::string& key) {
    bson_iter_t child;
    if (!BSON_ITER_HOLDS_DOCUMENT(it) || !bson_iter_recurse(it, &child)) {
      Drop(key, Holds(it, "a word location"));
      return std::nullopt;
    }
    std::optional<std::string> direction, word;
    std::optional<std::int32_t> x, y;
    std::string why;
    while (bson_iter_next(&child)) {
      const std::string k = bson_iter_key(&child);
      std::string bad;
      if (k == "Direction") direction = TextOf(&child, bad);
      else if (k == "Word") word = TextOf(&child, bad);
      else if (k == "X") x = Int32Of(&child, bad);
      else if (k == "Y") y = Int32Of(&child, bad);
      if (!bad.empty() && why.empty()) why = "has " + k + " that " + bad;
    }
    if (!why.empty()) {
      Drop(key, why);
      return std::nullopt;
    }
    // Without all four values it cannot be rebuilt.
    for (auto [name, present] : {std::pair{"Direction", direction.has_value()}, std::pair{"Word", word.has_value()},
                                 std::pair{"X", x.has_value()}, std::pair{"Y", y.has_value()}}) {
      if (!present) {
        Drop(key, std::string("lacks ") + name);
        return std::nullopt;
      }
    }
    return WordLocation(*direction, *word, *x, *y);
  }

  void Location(const bson_iter_t* it, const std::string& key, std::optional<WordLocation>& out) {
    if (BSON_ITER_HOLDS_NULL(it)) out.reset();
    else out = LocationOf(it, key);
  }

  void Locations(const bson_iter_t* it, const std::string& key, std::vector<WordLocation>& out) {
    std::vector<WordLocation> v;
    const bool ok = Array(it, key, [&](const bson_iter_t* e, const std::string& k) {
      if (auto loc = LocationOf(e, k)) v.push_back(std::move(*loc));
    });
    if (ok) out = std::move(v);
  }

  // A cell of the wrong type shows no letter, so that the board keeps its shape; a row that is no
  // array leaves the board unusable.
  void Board(const bson_iter_t* it, const std::string& key, std::optional<TextGrid>& out) {
    if (BSON_ITER_HOLDS_NULL(it)) {
      out.reset();
      return;
    }
    TextGrid grid;
    bool rowsOk = true;
    const bool ok = Array(it, key, [&](const bson_iter_t* row, const std::string& rk) {
      auto& cells = grid.emplace_back();
      bson_iter_t child;
      if (!BSON_ITER_HOLDS_ARRAY(row) || !bson_iter_recurse(row, &child)) {
        rowsOk = false;
        return;
      }
      for (int c = 0; bson_iter_next(&child); ++c) {
        std::string why;
        if (BSON_ITER_HOLDS_NULL(&child)) {
          cells.emplace_back();
        } else if (auto s = TextOf(&child, why)) {
          cells.emplace_back(std::move(*s));
        } else {
          warnings.push_back("Saved key " + rk + "." + std::to_string(c) + " " + why + "; showing no letter there");
          cells.emplace_back();
        }
      }
    });
    if (!ok) return;
    if (!rowsOk) {
      warnings.push_back("Saved key " + key + " has a row that is not an array; dropping the board");
      out.reset();
      return;
    }
    out = std::move(grid);
  }
};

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

// ---- JSON ----

std::string IsoUtc(std::int64_t ms) {
  std::int64_t secs = ms / 1000, rem = ms % 1000;
  if (rem < 0) {
    rem += 1000;
    secs -= 1;
  }
  std::time_t t = static_cast<std::time_t>(secs);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(rem));
  return buf;
}

bool IsContainer(const bson_iter_t* it) { return BSON_ITER_HOLDS_ARRAY(it) || BSON_ITER_HOLDS_DOCUMENT(it); }

bool JsonValue(std::string& out, const bson_iter_t* it, int depth, std::string& error);

bool JsonContainer(std::string& out, const bson_iter_t* it, int depth, std::string& error) {
  const bool array = BSON_ITER_HOLDS_ARRAY(it);
  bson_iter_t child, probe;
  if (!bson_iter_recurse(it, &child) || !bson_iter_recurse(it, &probe)) {
    error = "damaged nested document";
    return false;
  }
  // Arrays of plain values (word lists, grid rows) stay on one line.
  bool flat = array;
  bool empty = true;
  while (bson_iter_next(&probe)) {
    empty = false;
    if (IsContainer(&probe)) flat = false;
  }
  out += array ? '[' : '{';
  if (empty) {
    out += array ? ']' : '}';
    return true;
  }
  const std::string indent(static_cast<size_t>(2 * (depth + 1)), ' ');
  bool first = true;
  while (bson_iter_next(&child)) {
    if (!first) out += flat ? ", " : ",";
    first = false;
    if (!flat) out += "\n" + indent;
    if (!array) {
      utf8::AppendJsonString(out, bson_iter_key(&child));
      out += ": ";
    }
    if (!JsonValue(out, &child, depth + 1, error)) return false;
  }
  if (!flat) out += "\n" + std::string(static_cast<size_t>(2 * depth), ' ');
  out += array ? ']' : '}';
  return true;
}

bool JsonValue(std::string& out, const bson_iter_t* it, int depth, std::string& error) {
  switch (bson_iter_type(it)) {
    case BSON_TYPE_UTF8: {
      std::uint32_t len = 0;
      const char* s = bson_iter_utf8(it, &len);
      utf8::AppendJsonString(out, std::string_view(s, len));
      return true;
    }
    case BSON_TYPE_NULL: out += "null"; return true;
    case BSON_TYPE_BOOL: out += bson_iter_bool(it) ? "true" : "false"; return true;
    case BSON_TYPE_INT32: out += std::to_string(bson_iter_int32(it)); return true;
    case BSON_TYPE_INT64: out += std::to_string(bson_iter_int64(it)); return true;
    case BSON_TYPE_DOUBLE: {
      const double v = bson_iter_double(it);
      if (!std::isfinite(v)) {
        utf8::AppendJsonString(out, std::isnan(v) ? "NaN" : v > 0 ? "Infinity" : "-Infinity");
        return true;
      }
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.17g", v);
      out += buf;
      return true;
    }
    case BSON_TYPE_DATE_TIME: utf8::AppendJsonString(out, IsoUtc(bson_iter_date_time(it))); return true;
    case BSON_TYPE_ARRAY:
    case BSON_TYPE_DOCUMENT: return JsonContainer(out, it, depth, error);
    default: {
      char buf[32];
      std::snprintf(buf, sizeof buf, "<bson type 0x%02x>", static_cast<unsigned>(bson_iter_type(it)));
      utf8::AppendJsonString(out, buf);
      return true;
    }
  }
}

}  // namespace

std::string Encode(const GameData& d) {
  bson_t doc;
  bson_init(&doc);
  bson_append_bool(&doc, "_inited", -1, d._inited);
  AppendText(&doc, "_locale", d._locale);
  bson_append_int32(&doc, "_currentLevel", -1, d._currentLevel);
  bson_append_int32(&doc, "_coins", -1, d._coins);
  bson_append_date_time(&doc, "_nextBonusCollection", -1, ToMillis(d._nextBonusCollection));
  AppendStrings(&doc, "_levelWords", d._levelWords);
  AppendStrings(&doc, "_extraWords", d._extraWords);
  if (d._boardDump) {
    AppendArray(&doc, "_boardDump", *d._boardDump, [](bson_t* rows, const char* rk, const auto& row) {
      AppendArray(rows, rk, row, [](bson_t* cells, const char* ck, const std::optional<std::string>& cell) {
        AppendText(cells, ck, cell);
      });
    });
  } else {
    bson_append_null(&doc, "_boardDump", -1);
  }
  if (d._pendingWordLocation) AppendLocation(&doc, "_pendingWordLocation", *d._pendingWordLocation);
  else bson_append_null(&doc, "_pendingWordLocation", -1);
  AppendArray(&doc, "_hintedLocations", d._hintedLocations,
              [](bson_t* a, const char* k, const WordLocation& loc) { AppendLocation(a, k, loc); });
  bson_append_bool(&doc, "soundsEnabled", -1, d.soundsEnabled);
  bson_append_bool(&doc, "musicEnabled", -1, d.musicEnabled);
  bson_append_bool(&doc, "notificationsEnabled", -1, d.notificationsEnabled);
  bson_append_bool(&doc, "adsRelativeEnabled", -1, d.adsRelativeEnabled);
  AppendText(&doc, "pushNotificationsToken", d.pushNotificationsToken);
  bson_append_bool(&doc, "euPolicyPopupShown", -1, d.euPolicyPopupShown);
  bson_append_bool(&doc, "megaPowerupUsed", -1, d.megaPowerupUsed);
  bson_append_bool(&doc, "hintPowerupUsed", -1, d.hintPowerupUsed);
  AppendStrings(&doc, "levelLettersFoundWithMega", d.levelLettersFoundWithMega);
  AppendStrings(&doc, "powerupTooltipsShown", d.powerupTooltipsShown);
  std::string out(reinterpret_cast<const char*>(bson_get_data(&doc)), doc.len);
  bson_destroy(&doc);
  return out;
}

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

bool Decode(std::string_view bytes, GameData& d, std::string& error, std::vector<std::string>& warnings) {
  if (!CheckDocument(bytes, error)) return false;
  bson_t doc;
  bson_init_static(&doc, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  bson_iter_t it;
  if (!bson_iter_init(&it, &doc)) {
    error = "the file is not a valid BSON document";
    return false;
  }
  Reader r{warnings};
  while (bson_iter_next(&it)) {
    const std::string k = bson_iter_key(&it);
    if (k == "_inited") r.Bool(&it, k, d._inited);
    else if (k == "_locale") r.Text(&it, k, d._locale);
    else if (k == "_currentLevel") r.Int(&it, k, d._currentLevel);
    else if (k == "_coins") r.Int(&it, k, d._coins);
    else if (k == "_nextBonusCollection") r.Date(&it, k, d._nextBonusCollection);
    else if (k == "_levelWords") r.Strings(&it, k, d._levelWords);
    else if (k == "_extraWords") r.Strings(&it, k, d._extraWords);
    else if (k == "_boardDump") r.Board(&it, k, d._boardDump);
    else if (k == "_pendingWordLocation") r.Location(&it, k, d._pendingWordLocation);
    else if (k == "_hintedLocations") r.Locations(&it, k, d._hintedLocations);
    else if (k == "soundsEnabled") r.Bool(&it, k, d.soundsEnabled);
    else if (k == "musicEnabled") r.Bool(&it, k, d.musicEnabled);
    else if (k == "notificationsEnabled") r.Bool(&it, k, d.notificationsEnabled);
    else if (k == "adsRelativeEnabled") r.Bool(&it, k, d.adsRelativeEnabled);
    else if (k == "pushNotificationsToken") r.Text(&it, k, d.pushNotificationsToken);
    else if (k == "euPolicyPopupShown") r.Bool(&it, k, d.euPolicyPopupShown);
    else if (k == "megaPowerupUsed") r.Bool(&it, k, d.megaPowerupUsed);
    else if (k == "hintPowerupUsed") r.Bool(&it, k, d.hintPowerupUsed);
    else if (k == "levelLettersFoundWithMega") r.Strings(&it, k, d.levelLettersFoundWithMega);
    else if (k == "powerupTooltipsShown") r.Strings(&it, k, d.powerupTooltipsShown);
    // Keys of other versions or other writers are skipped.
  }
  return true;
}

bool Decode(std::string_view bytes, GameData& data, std::string& error) {
  std::vector<std::string> warnings;
  return Decode(bytes, data, error, warnings);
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

bool ToJson(std::string_view bytes, std::string& json, std::string& error) {
  if (!CheckDocument(bytes, error)) return false;
  bson_t doc;
  bson_init_static(&doc, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  bson_iter_t it;
  bson_iter_init(&it, &doc);
  std::string out = "{";
  bool first = true;
  while (bson_iter_next(&it)) {
    out += first ? "\n  " : ",\n  ";
    first = false;
    utf8::AppendJsonString(out, bson_iter_key(&it));
    out += ": ";
    if (!JsonValue(out, &it, 1, error)) return false;
  }
  out += first ? "}\n" : "\n}\n";
  json = std::move(out);
  return true;
}

Fault FaultOf(int err) {
  switch (err) {
    case 0: return Fault::None;
    case ENOENT: return Fault::Missing;
    case EACCES: case EPERM: return Fault::NoPermission;
    case ENOSPC: case EDQUOT: return Fault::NoSpace;
    case EROFS: return Fault::ReadOnly;
    case EISDIR: return Fault::NotAFile;
    case ENOTDIR: return Fault::NoFolder;
    default: return Fault::Other;
  }
}

namespace {

FileResult FromFiles(const eng::files::Result& r) {
  FileResult out;
  out.madeFolder = r.madeFolder;
  if (r.ok()) return out;
  out.fault = r.notRegular ? Fault::NotAFile : FaultOf(r.err);
  out.error = r.error;
  out.err = r.err;
  return out;
}

}  // namespace

FileResult ReadFile(const std::filesystem::path& file, std::string& bytes) {
  return FromFiles(eng::files::ReadRegular(file, bytes));
}

FileResult WriteAtomically(const std::filesystem::path& file, std::string_view bytes, bool& written) {
  return FromFiles(eng::files::WriteAtomically(file, bytes, written));
}

}  // namespace savefile
