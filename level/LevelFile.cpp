#include "level/LevelFile.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/Utf8.h"
#include "level/LevelJson.h"
#include "level/RC4.h"

namespace {

// The quick way through a level file: one pass over the text, straight into the levels, for level
// files as they are made (texts without escapes, no other keys, whole numbers, "-" nowhere). It reads
// a strict subset of JSON, so whatever it takes is JSON and means the same; on anything else it gives
// up and the file goes the careful way through the tree, which gives every reason and whole-file
// failure exactly. Rejections for unsound levels (LevelInfo::Problem) come the same way from both.
// Bytes a text holds as they are: all but the quote, the backslash and the control characters.
constexpr std::array<bool, 256> MakePlain() {
  std::array<bool, 256> t{};
  for (int c = 0x20; c < 256; ++c) t[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
  return t;
}
constexpr auto kPlain = MakePlain();

class QuickReader {
 public:
  // False: read the file the careful way. The text must be valid UTF-8. Its closing NUL stops
  // every scan, so no loop needs to look for the end as well.
  bool Read(const std::string& json, LevelFileContent& out) {
    _p = json.data();
    _end = _p + json.size();
    out.levels.reserve(128);
    const bool read = Array([&] {
      _level.Clear();
      if (!Level()) return false;
      LevelInfo info = _level.Build();
      std::string why = info.Problem();
      if (why.empty()) {
        out.levels.emplace_back(std::move(info));
      } else {
        out.levels.emplace_back();
        out.rejected.emplace_back(static_cast<int>(out.levels.size() - 1), std::move(why));
      }
      return true;
    });
    if (!read) return false;
    Space();
    if (_p != _end) return false;
    out.ok = true;
    return true;
  }

 private:
  struct Placed {
    std::string_view dir, word;
    int x, y;
  };
  // One level as read: views into the text. The level is then built from them at its exact sizes,
  // and these lists are kept for the next one.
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

  void Space() {
    while (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t') ++_p;
  }
  bool Eat(char c) {
    if (*_p != c) return false;
    ++_p;
    return true;
  }

  // "[" items "]", each item read by item() after the whitespace before it.
  template <class Item>
  bool Array(Item&& item) {
    Space();
    if (!Eat('[')) return false;
    Space();
    if (Eat(']')) return true;
    for (;;) {
      Space();
      if (!item()) return false;
      Space();
      if (Eat(']')) return true;
      if (!Eat(',')) return false;
    }
  }

  // "{" key ":" value ... "}", each value read by member(key) after the whitespace before it.
  template <class Member>
  bool Object(Member&& member) {
    Space();
    if (!Eat('{')) return false;
    Space();
    if (Eat('}')) return true;
    for (;;) {
      Space();
      std::string_view key;
      if (!Text(key)) return false;
      Space();
      if (!Eat(':')) return false;
      Space();
      if (!member(key)) return false;
      Space();
      if (Eat('}')) return true;
      if (!Eat(',')) return false;
    }
  }

  // A text as written, a view into the file; an escape or a control character is left to the careful way.
  bool Text(std::string_view& out) {
    if (!Eat('"')) return false;
    const char* begin = _p;
    while (kPlain[static_cast<unsigned char>(*_p)]) ++_p;
    if (*_p != '"') return false;
    out = std::string_view(begin, static_cast<std::size_t>(_p - begin));
    ++_p;
    return true;
  }

  static bool Digit(char c) { return c >= '0' && c <= '9'; }

  // A start coordinate as the careful way reads the values it accepts: a whole number of at most 10
  // digits, or a text of decimal digits.
  bool Coordinate(int& out) {
    if (*_p == '"') {
      std::string_view digits;
      if (!Text(digits)) return false;
      if (digits.size() > 1 && digits[0] == '+' && digits[1] != '-') digits.remove_prefix(1);
      const char* end = digits.data() + digits.size();
      auto [p, ec] = std::from_chars(digits.data(), end, out);
      return !digits.empty() && ec == std::errc() && p == end;
    }
    if (!Digit(*_p)) return false;
    const char* begin = _p;
    std::int64_t v = 0;
    for (; Digit(*_p); ++_p) {
      if (_p - begin == 10) return false;
      v = v * 10 + (*_p - '0');
    }
    // A leading zero, a fraction or an exponent: not a plain whole number.
    if ((*begin == '0' && _p - begin > 1) || *_p == '.' || *_p == 'e' || *_p == 'E') return false;
    if (v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
  }

  bool Word() {
    std::string_view dir, word;
    int x = 0, y = 0;
    bool hasDir = false, hasWord = false, hasX = false, hasY = false;
    const bool read = Object([&](std::string_view key) {
      if (SameText(key, "dir")) return hasDir = Text(dir);
      if (SameText(key, "word")) return hasWord = Text(word);
      if (!SameText(key, "start")) return false;
      return Object([&](std::string_view k) {
        if (SameText(k, "x")) return hasX = Coordinate(x);
        if (SameText(k, "y")) return hasY = Coordinate(y);
        return false;
      });
    });
    if (!read || !hasDir || !hasWord || !hasX || !hasY) return false;
    _level.words.push_back({dir, word, x, y});
    return true;
  }

  bool Cell() {
    if (_end - _p >= 4 && std::memcmp(_p, "null", 4) == 0) {
      _p += 4;
      _level.cells.emplace_back();
      return true;
    }
    std::string_view text;
    if (!Text(text)) return false;
    _level.cells.emplace_back(text);
    return true;
  }

  bool Row() {
    const std::size_t before = _level.cells.size();
    if (!Array([&] { return Cell(); })) return false;
    // A ragged grid is refused with its reason the careful way.
    const std::size_t n = _level.cells.size() - before;
    if (_level.rows == 0) _level.columns = n;
    if (n != _level.columns) return false;
    ++_level.rows;
    return true;
  }

  // Keys given twice add to the lists, as the careful way reads them.
  bool Level() {
    bool hasAll = false, hasGrid = false, hasWords = false;
    const bool read = Object([&](std::string_view key) {
      if (SameText(key, "all_words")) {
        return hasAll = Array([&] {
                 std::string_view w;
                 if (!Text(w)) return false;
                 _level.allWords.push_back(w);
                 return true;
               });
      }
      if (SameText(key, "grid")) return hasGrid = Array([&] { return Row(); });
      if (SameText(key, "words")) return hasWords = Array([&] { return Word(); });
      return false;
    });
    return read && hasAll && hasGrid && hasWords;
  }

  const char* _p = nullptr;
  const char* _end = nullptr;
  Scratch _level;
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

namespace {

LevelFileContent Parse(std::string& json, bool utf8Checked) {
  if (json.capacity() < json.size() + simdjson::SIMDJSON_PADDING) json.reserve(json.size() + simdjson::SIMDJSON_PADDING);
  LevelFileContent out;
  // Main thread only, like the tree's parser: its lists are kept from file to file.
  static QuickReader quick;
  if ((utf8Checked || utf8::IsValid(json)) && quick.Read(json, out)) return out;
  return ParseWithTree(json);
}

}  // namespace

LevelFileContent ParseLevelFile(std::string& json) { return Parse(json, false); }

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
  // Deciphering checked the UTF-8.
  return Parse(json, true);
}
