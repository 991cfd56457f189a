#include "state/SaveFile.h"

#include <bson/bson.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>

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
    case BSON_TYPE_DOUBLE: return "double";
    case BSON_TYPE_UTF8: return "string";
    case BSON_TYPE_DOCUMENT: return "document";
    case BSON_TYPE_ARRAY: return "array";
    case BSON_TYPE_BOOL: return "boolean";
    case BSON_TYPE_DATE_TIME: return "datetime";
    case BSON_TYPE_NULL: return "null";
    case BSON_TYPE_INT32: return "int32";
    case BSON_TYPE_INT64: return "int64";
    default: return "other";
  }
}

struct Reader {
  std::string error;

  bool Fail(const std::string& key, const char* expected, bson_type_t got) {
    error = "key " + key + " holds " + TypeName(got) + ", expected " + expected;
    return false;
  }

  bool Text(const bson_iter_t* it, const std::string& key, std::string& out) {
    if (!BSON_ITER_HOLDS_UTF8(it)) return Fail(key, "string", bson_iter_type(it));
    std::uint32_t len = 0;
    const char* s = bson_iter_utf8(it, &len);
    // The document check does not look inside string values.
    if (!bson_utf8_validate(s, len, false)) {
      error = "key " + key + " holds text that is not UTF-8";
      return false;
    }
    out.assign(s, len);
    return true;
  }

  bool OptText(const bson_iter_t* it, const std::string& key, std::optional<std::string>& out) {
    if (BSON_ITER_HOLDS_NULL(it)) {
      out.reset();
      return true;
    }
    std::string s;
    if (!Text(it, key, s)) return false;
    out = std::move(s);
    return true;
  }

  bool Bool(const bson_iter_t* it, const std::string& key, bool& out) {
    if (!BSON_ITER_HOLDS_BOOL(it)) return Fail(key, "boolean", bson_iter_type(it));
    out = bson_iter_bool(it);
    return true;
  }

  bool Int(const bson_iter_t* it, const std::string& key, std::int32_t& out) {
    if (!BSON_ITER_HOLDS_INT32(it)) return Fail(key, "int32", bson_iter_type(it));
    out = bson_iter_int32(it);
    return true;
  }

  bool Date(const bson_iter_t* it, const std::string& key, SaveClock::time_point& out) {
    if (!BSON_ITER_HOLDS_DATE_TIME(it)) return Fail(key, "datetime", bson_iter_type(it));
    std::int64_t ms = bson_iter_date_time(it);
    if (ms > kMaxAbsMillis || ms < -kMaxAbsMillis) {
      error = "key " + key + " holds a date out of range";
      return false;
    }
    out = SaveClock::time_point(std::chrono::duration_cast<SaveClock::duration>(std::chrono::milliseconds(ms)));
    return true;
  }

  // Calls each(element iterator, index key) for every element of an array.
  bool Array(const bson_iter_t* it, const std::string& key, const std::function<bool(bson_iter_t*, const std::string&)>& each) {
    if (!BSON_ITER_HOLDS_ARRAY(it)) return Fail(key, "array", bson_iter_type(it));
    bson_iter_t child;
    if (!bson_iter_recurse(it, &child)) {
      error = "key " + key + " holds a damaged array";
      return false;
    }
    int i = 0;
    while (bson_iter_next(&child)) {
      if (!each(&child, key + "." + std::to_string(i++))) return false;
    }
    return true;
  }

  bool Strings(const bson_iter_t* it, const std::string& key, std::vector<std::string>& out) {
    std::vector<std::string> v;
    bool ok = Array(it, key, [&](bson_iter_t* e, const std::string& k) {
      std::string s;
      if (!Text(e, k, s)) return false;
      v.push_back(std::move(s));
      return true;
    });
    if (ok) out = std::move(v);
    return ok;
  }

  bool Location(const bson_iter_t* it, const std::string& key, std::optional<WordLocation>& out) {
    if (BSON_ITER_HOLDS_NULL(it)) {
      out.reset();
      return true;
    }
    if (!BSON_ITER_HOLDS_DOCUMENT(it)) return Fail(key, "document", bson_iter_type(it));
    bson_iter_t child;
    if (!bson_iter_recurse(it, &child)) {
      error = "key " + key + " holds a damaged document";
      return false;
    }
    std::string direction, word;
    std::int32_t x = 0, y = 0;
    bool hasDir = false, hasWord = false, hasX = false, hasY = false;
    while (bson_iter_next(&child)) {
      const std::string k = bson_iter_key(&child);
      const std::string path = key + "." + k;
      if (k == "Direction") hasDir = Text(&child, path, direction);
      else if (k == "Word") hasWord = Text(&child, path, word);
      else if (k == "X") hasX = Int(&child, path, x);
      else if (k == "Y") hasY = Int(&child, path, y);
      else continue;
      if (!error.empty()) return false;
    }
    // A word location without its four values cannot be rebuilt.
    if (!hasDir || !hasWord || !hasX || !hasY) {
      error = "key " + key + " lacks one of Direction, Word, X, Y";
      return false;
    }
    out.emplace(direction, word, x, y);
    return true;
  }

  bool Board(const bson_iter_t* it, const std::string& key, std::optional<TextGrid>& out) {
    if (BSON_ITER_HOLDS_NULL(it)) {
      out.reset();
      return true;
    }
    TextGrid grid;
    bool ok = Array(it, key, [&](bson_iter_t* row, const std::string& rk) {
      auto& cells = grid.emplace_back();
      return Array(row, rk, [&](bson_iter_t* cell, const std::string& ck) {
        std::optional<std::string> s;
        if (!OptText(cell, ck, s)) return false;
        cells.push_back(std::move(s));
        return true;
      });
    });
    if (ok) out = std::move(grid);
    return ok;
  }
};

// ---- JSON ----

void JsonString(std::string& out, std::string_view s) {
  out += '"';
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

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
      JsonString(out, bson_iter_key(&child));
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
      if (!bson_utf8_validate(s, len, false)) {
        error = std::string("key ") + bson_iter_key(it) + " holds text that is not UTF-8";
        return false;
      }
      JsonString(out, std::string_view(s, len));
      return true;
    }
    case BSON_TYPE_NULL: out += "null"; return true;
    case BSON_TYPE_BOOL: out += bson_iter_bool(it) ? "true" : "false"; return true;
    case BSON_TYPE_INT32: out += std::to_string(bson_iter_int32(it)); return true;
    case BSON_TYPE_INT64: out += std::to_string(bson_iter_int64(it)); return true;
    case BSON_TYPE_DOUBLE: {
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.17g", bson_iter_double(it));
      out += buf;
      return true;
    }
    case BSON_TYPE_DATE_TIME: JsonString(out, IsoUtc(bson_iter_date_time(it))); return true;
    case BSON_TYPE_ARRAY:
    case BSON_TYPE_DOCUMENT: return JsonContainer(out, it, depth, error);
    default: {
      char buf[32];
      std::snprintf(buf, sizeof buf, "<bson type 0x%02x>", static_cast<unsigned>(bson_iter_type(it)));
      JsonString(out, buf);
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
  std::string out(reinterpret_cast<const char*>(bson_get_data(&doc)), doc.len);
  bson_destroy(&doc);
  return out;
}

bool CheckDocument(std::string_view bytes, std::string& error) {
  if (bytes.empty()) {
    error = "the file is empty";
    return false;
  }
  bson_t doc;
  // Rejects a length field that does not match the bytes: cut short or with trailing bytes.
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

bool Decode(std::string_view bytes, GameData& d, std::string& error) {
  if (!CheckDocument(bytes, error)) return false;
  bson_t doc;
  bson_init_static(&doc, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  bson_iter_t it;
  if (!bson_iter_init(&it, &doc)) {
    error = "the file is not a valid BSON document";
    return false;
  }
  Reader r;
  bool ok = true;
  while (ok && bson_iter_next(&it)) {
    const std::string k = bson_iter_key(&it);
    if (k == "_inited") ok = r.Bool(&it, k, d._inited);
    else if (k == "_locale") ok = r.OptText(&it, k, d._locale);
    else if (k == "_currentLevel") ok = r.Int(&it, k, d._currentLevel);
    else if (k == "_coins") ok = r.Int(&it, k, d._coins);
    else if (k == "_nextBonusCollection") ok = r.Date(&it, k, d._nextBonusCollection);
    else if (k == "_levelWords") ok = r.Strings(&it, k, d._levelWords);
    else if (k == "_extraWords") ok = r.Strings(&it, k, d._extraWords);
    else if (k == "_boardDump") ok = r.Board(&it, k, d._boardDump);
    else if (k == "_pendingWordLocation") ok = r.Location(&it, k, d._pendingWordLocation);
    else if (k == "_hintedLocations") {
      std::vector<WordLocation> v;
      ok = r.Array(&it, k, [&](bson_iter_t* e, const std::string& ek) {
        std::optional<WordLocation> loc;
        if (!BSON_ITER_HOLDS_DOCUMENT(e)) return r.Fail(ek, "document", bson_iter_type(e));
        if (!r.Location(e, ek, loc)) return false;
        v.push_back(std::move(*loc));
        return true;
      });
      if (ok) d._hintedLocations = std::move(v);
    } else if (k == "soundsEnabled") ok = r.Bool(&it, k, d.soundsEnabled);
    else if (k == "musicEnabled") ok = r.Bool(&it, k, d.musicEnabled);
    else if (k == "notificationsEnabled") ok = r.Bool(&it, k, d.notificationsEnabled);
    else if (k == "adsRelativeEnabled") ok = r.Bool(&it, k, d.adsRelativeEnabled);
    else if (k == "pushNotificationsToken") ok = r.OptText(&it, k, d.pushNotificationsToken);
    else if (k == "euPolicyPopupShown") ok = r.Bool(&it, k, d.euPolicyPopupShown);
    else if (k == "megaPowerupUsed") ok = r.Bool(&it, k, d.megaPowerupUsed);
    else if (k == "hintPowerupUsed") ok = r.Bool(&it, k, d.hintPowerupUsed);
    else if (k == "levelLettersFoundWithMega") ok = r.Strings(&it, k, d.levelLettersFoundWithMega);
    // Keys of other versions or other writers are skipped.
  }
  if (!ok) error = r.error;
  return ok;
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
    JsonString(out, bson_iter_key(&it));
    out += ": ";
    if (!JsonValue(out, &it, 1, error)) return false;
  }
  out += first ? "}\n" : "\n}\n";
  json = std::move(out);
  return true;
}

bool ReadFile(const std::filesystem::path& file, std::string& bytes, std::string& error, bool& missing) {
  missing = false;
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    missing = errno == ENOENT;
    error = "cannot open " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = file.string() + " is not a regular file";
    ::close(fd);
    return false;
  }
  std::string out;
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot read " + file.string() + ": " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  bytes = std::move(out);
  return true;
}

bool WriteAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
  std::filesystem::path tmp = file;
  tmp += ".tmp";
  std::filesystem::path dir = file.parent_path();
  if (dir.empty()) dir = ".";
  auto failWith = [&](const std::string& what, int err, int fd) {
    error = what + ": " + std::strerror(err);
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  };

  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot create " + tmp.string() + ": " + std::strerror(errno);
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failWith("cannot write " + tmp.string(), errno, fd);
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) return failWith("cannot sync " + tmp.string(), errno, fd);
  if (::close(fd) != 0) return failWith("cannot close " + tmp.string(), errno, -1);
  if (::rename(tmp.c_str(), file.c_str()) != 0) return failWith("cannot replace " + file.string(), errno, -1);

  // The rename itself is durable only once the folder is synced.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0 || ::fsync(dfd) != 0) {
    // The new file is in place; only its durability across a power cut is in doubt.
    error = "cannot sync folder " + dir.string() + ": " + std::strerror(errno);
    if (dfd >= 0) ::close(dfd);
    return true;
  }
  ::close(dfd);
  error.clear();
  return true;
}

}  // namespace savefile
