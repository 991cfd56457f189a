#include "level/LevelFile.h"

#include <charconv>
#include <cstdint>
#include <utility>

#include "level/LevelJson.h"
#include "level/RC4.h"

namespace {

namespace od = simdjson::ondemand;

// The quick way through a level file: simdjson On-Demand straight into the level objects, with no
// tree in between. It only ever answers for a file it read without a single doubt; on anything odd
// (a syntax error, a reading error in a level object, an escaped key, deep nesting) it gives up and
// the file goes the careful way through the tree, which gives every reason and whole-file failure
// exactly. Rejections for unsound levels (LevelInfo::Problem) come the same way from both.
class FastReader {
 public:
  // False: read the file the careful way.
  bool Read(std::string& json, LevelFileContent& out) {
    static od::parser parser;  // main thread only, buffers kept for every file
    od::document doc;
    od::array arr;
    if (parser.iterate(json.data(), json.size(), json.capacity()).get(doc)) return false;
    if (doc.get_array().get(arr)) return false;
    out.levels.reserve(128);
    for (auto item : arr) {
      od::object level;
      if (item.get_object().get(level)) return false;
      _level.Clear();
      if (!ReadLevel(level, _level)) return false;
      LevelInfo info = _level.Build();
      std::string why = info.Problem();
      if (why.empty()) {
        out.levels.emplace_back(std::move(info));
      } else {
        out.levels.emplace_back();
        out.rejected.emplace_back(static_cast<int>(out.levels.size() - 1), std::move(why));
      }
    }
    // Nothing but whitespace may follow the array (3.0.1 has no document::at_end()).
    if (doc.current_location().error() != simdjson::OUT_OF_BOUNDS) return false;
    out.ok = true;
    return true;
  }

 private:
  struct Placed {
    std::string_view dir, word;
    int x, y;
  };
  // One level as read: views into the text, which holds for the whole document. The
  // level is then built from them at its exact sizes, and these lists are kept for the next one.
  struct Scratch {
    std::vector<std::string_view> allWords;
    std::vector<std::optional<std::string_view>> cells;
    std::size_t rows = 0, columns = 0;
    std::vector<Placed> words;

    void Clear() {
      allWords.clear();
      cells.clear();
      words.clear();
      rows = columns = 0;
    }
    LevelInfo Build() const {
      std::vector<LevelGrid::Cell> grid;
      grid.reserve(cells.size());
      for (const auto& c : cells) {
        if (c) {
          grid.emplace_back(std::in_place, *c);
        } else {
          grid.emplace_back();
        }
      }
      std::vector<WordLocation> placed;
      placed.reserve(words.size());
      for (const Placed& w : words) placed.emplace_back(std::string(w.dir), std::string(w.word), w.x, w.y);
      return LevelInfo(std::vector<std::string>(allWords.begin(), allWords.end()),
                       LevelGrid(std::move(grid), rows, columns), std::move(placed));
    }
  };
  Scratch _level;

  // The key as written; false when it holds an escape, which only the careful way compares right.
  static bool Key(od::field& f, std::string_view& key) {
    const char* begin = f.key().raw();
    const char* p = begin;
    while (*p != '"') {
      if (*p == '\\') return false;
      ++p;
    }
    key = std::string_view(begin, static_cast<std::size_t>(p - begin));
    return true;
  }

  // A text as written, a view into the file's own buffer with no copy; false when it holds an escape
  // or a control character, which the careful way judges.
  static bool Text(od::value v, std::string_view& out) {
    od::raw_json_string raw;
    if (v.get_raw_json_string().get(raw)) return false;
    const char* begin = raw.raw();
    const char* p = begin;
    for (; *p != '"'; ++p)
      if (*p == '\\' || static_cast<unsigned char>(*p) < 0x20) return false;
    out = std::string_view(begin, static_cast<std::size_t>(p - begin));
    return true;
  }

  // As the careful way reads a start coordinate, for the values it accepts.
  static bool Coordinate(od::value v, int& out) {
    od::json_type type;
    if (v.type().get(type)) return false;
    if (type == od::json_type::number) {
      std::int64_t n = 0;
      if (v.get_int64().get(n) || n < INT32_MIN || n > INT32_MAX) return false;
      out = static_cast<int>(n);
      return true;
    }
    std::string_view digits;
    if (type != od::json_type::string || v.get_string().get(digits)) return false;
    if (digits.size() > 1 && digits[0] == '+' && digits[1] != '-') digits.remove_prefix(1);
    const char* end = digits.data() + digits.size();
    auto [p, ec] = std::from_chars(digits.data(), end, out);
    return !digits.empty() && ec == std::errc() && p == end;
  }

  // Reads and checks a value nobody uses, as the tree would have.
  static bool Skip(od::value v, int depth) {
    od::json_type type;
    if (v.type().get(type)) return false;
    switch (type) {
      case od::json_type::array: {
        od::array a;
        if (depth >= 32 || v.get_array().get(a)) return false;
        for (auto item : a) {
          od::value x;
          if (item.get(x) || !Skip(x, depth + 1)) return false;
        }
        return true;
      }
      case od::json_type::object: {
        od::object o;
        if (depth >= 32 || v.get_object().get(o)) return false;
        for (auto item : o) {
          od::field f;
          std::string_view key;
          if (std::move(item).get(f) || !Key(f, key) || !Skip(f.value(), depth + 1)) return false;
        }
        return true;
      }
      case od::json_type::number: {
        od::number n;
        return !v.get_number().get(n);
      }
      case od::json_type::string: {
        std::string_view s;
        return !v.get_string().get(s);
      }
      case od::json_type::boolean: {
        bool b;
        return !v.get_bool().get(b);
      }
      case od::json_type::null: {
        bool isNull = false;
        return !v.is_null().get(isNull) && isNull;
      }
    }
    return false;
  }

  static bool ReadWord(od::value v, std::vector<Placed>& out) {
    od::object obj;
    if (v.get_object().get(obj)) return false;
    std::string_view dir, word;
    int x = 0, y = 0;
    bool hasDir = false, hasWord = false, hasX = false, hasY = false;
    for (auto item : obj) {
      od::field f;
      std::string_view key;
      if (std::move(item).get(f) || !Key(f, key)) return false;
      if (SameText(key, "dir")) {
        if (!Text(f.value(), dir)) return false;
        hasDir = true;
      } else if (SameText(key, "word")) {
        if (!Text(f.value(), word)) return false;
        hasWord = true;
      } else if (SameText(key, "start")) {
        od::object start;
        if (f.value().get_object().get(start)) return false;
        for (auto sitem : start) {
          od::field sf;
          std::string_view skey;
          if (std::move(sitem).get(sf) || !Key(sf, skey)) return false;
          if (SameText(skey, "x")) {
            if (!Coordinate(sf.value(), x)) return false;
            hasX = true;
          } else if (SameText(skey, "y")) {
            if (!Coordinate(sf.value(), y)) return false;
            hasY = true;
          } else if (!Skip(sf.value(), 0)) {
            return false;
          }
        }
      } else if (!Skip(f.value(), 0)) {
        return false;
      }
    }
    if (!hasDir || !hasWord || !hasX || !hasY) return false;
    out.push_back({dir, word, x, y});
    return true;
  }

  static bool ReadLevel(od::object& obj, Scratch& level) {
    bool hasAll = false, hasGrid = false, hasWords = false;
    for (auto item : obj) {
      od::field f;
      std::string_view key;
      if (std::move(item).get(f) || !Key(f, key)) return false;
      if (SameText(key, "all_words")) {
        od::array arr;
        if (f.value().get_array().get(arr)) return false;
        for (auto w : arr) {
          od::value v;
          std::string_view text;
          if (w.get(v) || !Text(v, text)) return false;
          level.allWords.push_back(text);
        }
        hasAll = true;
      } else if (SameText(key, "grid")) {
        od::array rows;
        if (f.value().get_array().get(rows)) return false;
        for (auto rowItem : rows) {
          od::array row;
          if (rowItem.get_array().get(row)) return false;
          const std::size_t before = level.cells.size();
          for (auto cell : row) {
            od::value c;
            if (cell.get(c)) return false;
            bool isNull = false;
            if (c.is_null().get(isNull)) return false;
            if (isNull) {
              level.cells.emplace_back();
            } else {
              std::string_view text;
              if (!Text(c, text)) return false;
              level.cells.emplace_back(text);
            }
          }
          // A ragged grid is refused with its reason the careful way.
          const std::size_t n = level.cells.size() - before;
          if (level.rows == 0) level.columns = n;
          if (n != level.columns) return false;
          ++level.rows;
        }
        hasGrid = true;
      } else if (SameText(key, "words")) {
        od::array arr;
        if (f.value().get_array().get(arr)) return false;
        for (auto w : arr) {
          od::value v;
          if (w.get(v) || !ReadWord(v, level.words)) return false;
        }
        hasWords = true;
      } else if (!Skip(f.value(), 0)) {
        return false;
      }
    }
    return hasAll && hasGrid && hasWords;
  }
};

// The careful way: the whole text as a tree first, so any syntax error fails the file as a whole,
// then each level object with its reason when it is rejected.
LevelFileContent ParseWithTree(std::string& json) {
  LevelFileContent out;
  // Main thread only: one parser (and its buffers) kept for every file.
  static simdjson::dom::parser parser;
  simdjson::dom::element doc;
  simdjson::dom::array arr;
  simdjson::error_code err = parser.parse(json.data(), json.size(), false).get(doc);
  if (!err) err = doc.get_array().get(arr);
  if (err) {
    out.error = std::string("does not parse as a JSON array: ") + simdjson::error_message(err);
    return out;
  }
  out.levels.reserve(arr.size());
  int index = 0;
  for (simdjson::dom::element item : arr) {
    std::string why;
    out.levels.push_back(LevelFromJson(item, why));
    if (!out.levels.back()) out.rejected.emplace_back(index, std::move(why));
    ++index;
  }
  out.ok = true;
  return out;
}

}  // namespace

LevelFileContent ParseLevelFile(std::string& json) {
  if (json.capacity() < json.size() + simdjson::SIMDJSON_PADDING) json.reserve(json.size() + simdjson::SIMDJSON_PADDING);
  LevelFileContent out;
  // Main thread only, like its parser: its lists are kept from file to file.
  static FastReader fast;
  if (fast.Read(json, out)) return out;
  return ParseWithTree(json);
}

LevelFileContent ReadLevelFile(std::string_view enciphered) {
  // Main thread only, like the parser: the text buffer is kept from file to file, sparing an allocation
  // of the file's size (and its page faults) on every read.
  static std::string json;
  std::string error;
  json.clear();
  // Room for the decoded bytes plus the parser's padding, so the text is never copied again.
  json.reserve(enciphered.size() / 4 * 3 + 3 + simdjson::SIMDJSON_PADDING);
  if (!RC4::TryDecrypt(enciphered, json, error)) {
    LevelFileContent out;
    out.error = error;
    return out;
  }
  return ParseLevelFile(json);
}
