/*
 * Turns the parsed JSON of one level into a LevelInfo, or into a reason for refusing it. Reading
 * goes from the outside in: the level object fills a word list, a GridBuilder and a list of placed
 * words, and the first malformed piece stops it with a reason in the shared error string. The
 * LevelInfo constructor then derives the wheel letters and the extra words. Problem() runs last,
 * on the finished object, because it compares the words with both the wheel and the grid.
 */
#include "level/LevelInfo.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <utility>

#include "engine/Assert.h"
#include "engine/Utf8.h"
#include "level/LevelJson.h"

namespace dom = simdjson::dom;

// Keeps the block and its dimensions in agreement, since operator[] computes row * columns without
// a check of its own. 3 rows of 4 columns need 12 cells; with 11 the grid becomes an empty 0 x 0
// one.
LevelGrid::LevelGrid(std::vector<Cell> cells, std::size_t rows, std::size_t columns)
    : _cells(std::move(cells)), _rows(rows), _columns(columns) {
  if (!QV_ASSERT(_cells.size() == rows * columns, "LevelGrid: " + std::to_string(_cells.size()) + " cells for " +
                                                      std::to_string(rows) + " x " + std::to_string(columns))) {
    _cells.clear();
    _rows = _columns = 0;
  }
}

LevelInfo::LevelInfo(std::vector<std::string> allWords, GridCells grid, std::vector<WordLocation> wordsLocation)
    : _allWords(std::move(allWords)), _grid(std::move(grid)), _wordsLocation(std::move(wordsLocation)) {
  // Points into _wordsLocation, so the letters are copied before anything could change that
  // vector. With lengths 4, 5, 5 the strict comparison keeps the second word. Without placed words
  // the wheel stays empty, which Problem() reports as 0 letters.
  const WordLocation* longest = nullptr;
  for (const auto& w : _wordsLocation)
    if (!longest || w.LetterCount() > longest->LetterCount()) longest = &w;
  if (longest) _allLetters = longest->Letters();
  auto placed = [&](const std::string& word) {
    return std::any_of(_wordsLocation.begin(), _wordsLocation.end(),
                       [&](const WordLocation& w) { return SameText(w.Word(), word); });
  };
  // All words list each placed word once as a rule, which makes this the exact size.
  if (_allWords.size() > _wordsLocation.size()) _extraWords.reserve(_allWords.size() - _wordsLocation.size());
  // The reserve above is merely a hint: when words repeat or a placed word is absent from the
  // list, push_back still grows the vector as needed.
  for (const auto& word : _allWords)
    if (!placed(word)) _extraWords.push_back(word);
}

// Returns the first problem found. The order matters: later steps index arrays and cells on the
// strength of the earlier checks.
std::string LevelInfo::Problem() const {
  const int rows = Rows(), columns = Columns();
  // Bigger grids do not fit the screen and take too long to build.
  auto size = [&] {
    return "the grid is " + std::to_string(rows) + " x " + std::to_string(columns) + " (at most " +
           std::to_string(MAX_GRID_SIDE) + " x " + std::to_string(MAX_GRID_SIDE) + ")";
  };
  if (rows > MAX_GRID_SIDE || columns > MAX_GRID_SIDE) return size();

  // The upper limit also bounds the tiles array below, which has room for 7 pointers.
  if (_allLetters.size() < 3 || _allLetters.size() > 7)
    return "the wheel has " + std::to_string(_allLetters.size()) + " letters (3 to 7 are possible)";

  auto at = [](long long row, long long column) {
    return " at row " + std::to_string(row) + ", column " + std::to_string(column);
  };
  for (std::size_t k = 0; k < _wordsLocation.size(); ++k) {
    const WordLocation& w = _wordsLocation[k];
    // A lambda, so that the text is put together just for a word that fails.
    auto name = [&] { return "word " + std::to_string(k) + " (" + w.Word() + ")"; };
    if (!SameText(w.Direction(), "x") && !SameText(w.Direction(), "y"))
      return name() + " has the direction \"" + w.Direction() + "\"";
    if (w.LetterCount() == 0) return name() + " is empty";
    for (std::size_t j = 0; j < k; ++j)
      if (SameText(_wordsLocation[j].Word(), w.Word())) return name() + " is placed twice";
    // Each wheel tile serves once per word, so a word needs its letters on as many tiles.
    // Left uninitialised: clearing it took longer than the rest of the check.
    const std::string* tiles[7];
    std::size_t left = _allLetters.size();
    // Fills the first left slots, the part of the array that is read afterwards.
    for (std::size_t t = 0; t < left; ++t) tiles[t] = &_allLetters[t];
    for (std::size_t i = 0; i < w.LetterCount(); ++i) {
      const std::string_view letter = w.LetterAt(i);
      // A used tile is replaced by the last free one and the pool shrinks. With tiles A, B, A the
      // word ABA takes slot 0 (the last A moves there), then B, then the remaining A. A fourth
      // letter would search an empty range and fail.
      const std::string** tile =
          std::find_if(tiles, tiles + left, [&](const std::string* t) { return SameText(*t, letter); });
      if (tile == tiles + left)
        return name() + " cannot be spelled from the wheel (no tile left for " + std::string(w.LetterAt(i)) + ")";
      *tile = tiles[--left];
    }
    // The direction is known to be "x" or "y" here, so exactly one step is 1. A "y" word starting
    // at x 5, y 2 has its letter 3 at row 5, column 5.
    const long long dr = SameText(w.Direction(), "y") ? 1 : 0, dc = 1 - dr;
    // Computed in 64 bits: a start near the 32-bit limit plus a letter index would overflow an int
    // before the bounds check could refuse it.
    auto cellOf = [&](std::size_t i) {
      const long long n = static_cast<long long>(i);
      return std::pair<long long, long long>{w.Y() + dr * n, w.X() + dc * n};
    };
    for (std::size_t i = 0; i < w.LetterCount(); ++i) {
      const auto [row, column] = cellOf(i);
      if (row < 0 || row >= rows || column < 0 || column >= columns) return name() + " leaves the grid" + at(row, column);
      if (!_grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)])
        return name() + " crosses the empty place" + at(row, column);
    }
    // Crossing words share the grid's letter, so words that agree with the grid agree with each other.
    for (std::size_t i = 0; i < w.LetterCount(); ++i) {
      const auto [row, column] = cellOf(i);
      // Dereferencing is valid because the loop before has found each of this word's places inside
      // the grid and filled.
      const std::string& cell = *_grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
      if (!SameText(cell, w.LetterAt(i)))
        return name() + " has " + std::string(w.LetterAt(i)) + " where the grid has " + cell + at(row, column);
    }
  }
  return {};
}

namespace {

// Reading steps return false with the reason in error.
bool Fail(std::string& error, std::string why) {
  error = std::move(why);
  return false;
}

// On success out views text held by the parser, so callers copy what must outlive the document.
bool ReadText(dom::element v, std::string_view& out, std::string& error, const char* what) {
  if (v.get_string().get(out) != simdjson::SUCCESS) return Fail(error, std::string(what) + " is not a text");
  return true;
}

// A start coordinate: a JSON number or a text of decimal digits, read as a 32-bit integer.
bool ReadCoordinate(dom::element v, int& out, std::string& error, const char* what) {
  const auto type = v.type();
  if (type == dom::element_type::INT64 || type == dom::element_type::UINT64) {
    std::int64_t n = 0;
    // Goes through 64 bits to catch values such as 3000000000, which an int cannot hold. Unsigned
    // values too big for int64 fail in get_int64 and get the same message.
    if (v.get_int64().get(n) == simdjson::SUCCESS && n >= INT32_MIN && n <= INT32_MAX) {
      out = static_cast<int>(n);
      return true;
    }
    return Fail(error, std::string(what) + " " + simdjson::minify(v) + " is not a 32-bit integer");
  }
  // A number written as 2.0 is a DOUBLE and is refused, though its value is whole.
  if (type != dom::element_type::STRING) {
    return Fail(error, std::string(what) + " " + (type == dom::element_type::DOUBLE ? simdjson::minify(v) + " " : "") +
                           "is neither a whole number nor a text of digits");
  }
  std::string_view text;
  if (v.get_string().get(text) != simdjson::SUCCESS) return Fail(error, std::string(what) + " is unreadable");
  std::string_view digits = text;
  // from_chars takes a minus but no plus, so one leading plus is removed. "+5" reads as 5, while
  // "+-5" keeps its plus and is refused.
  if (digits.size() > 1 && digits[0] == '+' && digits[1] != '-') digits.remove_prefix(1);
  const char* end = digits.data() + digits.size();
  auto [p, ec] = std::from_chars(digits.data(), end, out);
  // Comparing p with end refuses trailing characters: "12a" would otherwise pass as 12.
  if (digits.empty() || ec != std::errc() || p != end)
    return Fail(error, std::string(what) + " \"" + std::string(text) + "\" is not a 32-bit integer");
  return true;
}

bool ReadWord(dom::element v, std::vector<WordLocation>& out, std::string& error) {
  dom::object obj;
  if (v.get_object().get(obj) != simdjson::SUCCESS) return Fail(error, "a word entry is not an object");
  std::string_view dir, word;
  int x = 0, y = 0;
  // Flags tell a missing key from a legitimate value: a start of 0, 0 is valid. They also let the
  // keys come in any order.
  bool hasDir = false, hasWord = false, hasX = false, hasY = false;
  for (auto [key, fv] : obj) {
    if (key == "dir") {
      if (!ReadText(fv, dir, error, "\"dir\"")) return false;
      hasDir = true;
    } else if (key == "word") {
      if (!ReadText(fv, word, error, "\"word\"")) return false;
      hasWord = true;
    } else if (key == "start") {
      dom::object start;
      if (fv.get_object().get(start) != simdjson::SUCCESS) return Fail(error, "\"start\" is not an object");
      for (auto [sk, sv] : start) {
        if (sk == "x") {
          if (!ReadCoordinate(sv, x, error, "\"start\".\"x\"")) return false;
          hasX = true;
        } else if (sk == "y") {
          if (!ReadCoordinate(sv, y, error, "\"start\".\"y\"")) return false;
          hasY = true;
        }
      }
    }
  }
  const std::string name = hasWord ? "word \"" + std::string(word) + "\"" : "a word entry";
  if (!hasDir) return Fail(error, name + " has no \"dir\"");
  if (!hasWord) return Fail(error, name + " has no \"word\"");
  if (!hasX || !hasY) return Fail(error, name + " has no complete \"start\"");
  // Reached once the entry is complete, so a refused entry adds nothing to out. The views are
  // copied into strings here.
  out.emplace_back(std::string(dir), std::string(word), x, y);
  return true;
}

// On failure the output arguments may be partly filled; LevelFromJson discards them then.
bool ReadLevel(dom::element level, std::vector<std::string>& allWords, GridBuilder& grid,
               std::vector<WordLocation>& words, std::string& error) {
  dom::object obj;
  if (level.get_object().get(obj) != simdjson::SUCCESS) return Fail(error, "not a JSON object");
  bool hasAll = false, hasGrid = false, hasWords = false;
  for (auto [key, v] : obj) {
    if (key == "all_words") {
      dom::array arr;
      if (v.get_array().get(arr) != simdjson::SUCCESS) return Fail(error, "\"all_words\" is not an array");
      allWords.reserve(arr.size());
      for (dom::element item : arr) {
        std::string_view w;
        if (!ReadText(item, w, error, "an entry of \"all_words\"")) return false;
        allWords.emplace_back(w);
      }
      hasAll = true;
    } else if (key == "grid") {
      dom::array rows;
      if (v.get_array().get(rows) != simdjson::SUCCESS) return Fail(error, "\"grid\" is not an array");
      for (dom::element rowItem : rows) {
        dom::array row;
        if (rowItem.get_array().get(row) != simdjson::SUCCESS) return Fail(error, "a \"grid\" row is not an array");
        // Cells of all rows share one vector, so a row's length is the growth since this point:
        // from 10 to 15 cells means a row of 5.
        const std::size_t before = grid.cells.size();
        for (dom::element cell : row) {
          if (cell.is_null()) {
            // A null still takes up a place, which keeps later cells in their columns and counts
            // towards the row's length.
            grid.cells.emplace_back();
          } else {
            std::string_view c;
            if (!ReadText(cell, c, error, "a \"grid\" entry")) return false;
            grid.cells.emplace_back(std::in_place, c);
          }
        }
        if (!grid.AddRow(grid.cells.size() - before, error)) return false;
      }
      hasGrid = true;
    } else if (key == "words") {
      dom::array arr;
      if (v.get_array().get(arr) != simdjson::SUCCESS) return Fail(error, "\"words\" is not an array");
      words.reserve(arr.size());
      for (dom::element item : arr)
        if (!ReadWord(item, words, error)) return false;
      hasWords = true;
    }
  }
  // An empty array counts as present; whether such a level is playable is left to Problem().
  if (!hasAll) return Fail(error, "no \"all_words\"");
  if (!hasGrid) return Fail(error, "no \"grid\"");
  if (!hasWords) return Fail(error, "no \"words\"");
  return true;
}

}  // namespace

std::optional<LevelInfo> LevelFromJson(dom::element level, std::string& error) {
  std::vector<std::string> allWords;
  GridBuilder grid;
  std::vector<WordLocation> words;
  if (!ReadLevel(level, allWords, grid, words, error)) return std::nullopt;
  LevelInfo info(std::move(allWords), grid.Build(), std::move(words));
  // Overwrites whatever error held before, so it is empty after a success.
  error = info.Problem();
  if (!error.empty()) return std::nullopt;
  return info;
}

std::optional<LevelInfo> LevelInfo::FromJsonText(std::string_view json, std::string& error) {
  // The parser owns the document and dies on return; the LevelInfo holds its own copies of the
  // texts.
  dom::parser parser;
  dom::element doc;
  // The true lets simdjson copy the text into a padded buffer where needed, so callers need no
  // spare bytes behind the view.
  if (auto err = parser.parse(json.data(), json.size(), true).get(doc)) {
    error = simdjson::error_message(err);
    return std::nullopt;
  }
  return LevelFromJson(doc, error);
}
