#include "level/LevelInfo.h"


#include <algorithm>
#include <charconv>
#include <utility>

#include "level/LevelJson.h"
#include "level/Utf8.h"

namespace od = simdjson::ondemand;

LevelInfo::LevelInfo(std::vector<std::string> allWords_, GridCells grid_, std::vector<WordLocation> wordsLocation_)
    : allWords(std::move(allWords_)), grid(std::move(grid_)), wordsLocation(std::move(wordsLocation_)) {
  const WordLocation* longest = nullptr;
  for (const auto& w : wordsLocation)
    if (!longest || w.Letters().size() > longest->Letters().size()) longest = &w;
  if (longest) allLetters = longest->Letters();
  for (const auto& word : allWords) {
    const bool placed = std::any_of(wordsLocation.begin(), wordsLocation.end(),
                                    [&](const WordLocation& w) { return w.Word() == word; });
    if (!placed) extraWords.push_back(word);
  }
}

std::string LevelInfo::Problem() const {
  const int rows = Rows(), columns = Columns();
  for (int r = 0; r < rows; ++r)
    if (static_cast<int>(grid[r].size()) != columns)
      return "grid row " + std::to_string(r) + " has " + std::to_string(grid[r].size()) + " cells, row 0 has " +
             std::to_string(columns);

  if (allLetters.size() < 3 || allLetters.size() > 7)
    return "the wheel has " + std::to_string(allLetters.size()) + " letters (3 to 7 are possible)";

  // Letter shown in each cell by the words so far, to find crossings that disagree.
  std::vector<const std::string*> shown(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), nullptr);
  for (std::size_t k = 0; k < wordsLocation.size(); ++k) {
    const WordLocation& w = wordsLocation[k];
    const std::string name = "word " + std::to_string(k) + " (" + w.Word() + ")";
    if (w.Direction() != "x" && w.Direction() != "y") return name + " has the direction \"" + w.Direction() + "\"";
    if (w.Letters().empty()) return name + " is empty";
    for (std::size_t j = 0; j < k; ++j)
      if (wordsLocation[j].Word() == w.Word()) return name + " is placed twice";
    const auto cells = w.ToPoints();
    for (const auto& cell : cells) {
      if (cell.X() < 0 || cell.X() >= rows || cell.Y() < 0 || cell.Y() >= columns)
        return name + " leaves the grid at row " + std::to_string(cell.X()) + ", column " + std::to_string(cell.Y());
      if (!grid[cell.X()][cell.Y()])
        return name + " crosses the empty place at row " + std::to_string(cell.X()) + ", column " +
               std::to_string(cell.Y());
      const std::string*& s = shown[static_cast<std::size_t>(cell.X()) * columns + cell.Y()];
      if (s && *s != cell.C())
        return name + " disagrees with a crossing word at row " + std::to_string(cell.X()) + ", column " +
               std::to_string(cell.Y());
      s = &w.Letters()[static_cast<std::size_t>(&cell - cells.data())];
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

bool ReadText(od::value& v, std::string& out, std::string& error, const char* what) {
  std::string_view s;
  if (v.get_string().get(s) != simdjson::SUCCESS) return Fail(error, std::string(what) + " is not a text");
  out.assign(s);
  return true;
}

// A start coordinate: a JSON number or a text of decimal digits, as a 32-bit integer.
bool ReadCoordinate(od::value& v, int& out, std::string& error, const char* what) {
  od::json_type type;
  if (v.type().get(type) != simdjson::SUCCESS) return Fail(error, std::string(what) + " is unreadable");
  std::string_view text;
  if (type == od::json_type::number) {
    text = v.raw_json_token();
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r' || text.back() == '\t'))
      text.remove_suffix(1);
  } else if (type == od::json_type::string) {
    if (v.get_string().get(text) != simdjson::SUCCESS) return Fail(error, std::string(what) + " is unreadable");
  } else {
    return Fail(error, std::string(what) + " is neither a number nor a text of digits");
  }
  std::string_view digits = text;
  if (digits.size() > 1 && digits[0] == '+' && digits[1] != '-') digits.remove_prefix(1);
  const char* end = digits.data() + digits.size();
  auto [p, ec] = std::from_chars(digits.data(), end, out);
  if (digits.empty() || ec != std::errc() || p != end)
    return Fail(error, std::string(what) + " \"" + std::string(text) + "\" is not a 32-bit integer");
  return true;
}

bool ReadWord(od::value& v, std::vector<WordLocation>& out, std::string& error) {
  od::object obj;
  if (v.get_object().get(obj) != simdjson::SUCCESS) return Fail(error, "a word entry is not an object");
  std::string dir, word;
  int x = 0, y = 0;
  bool hasDir = false, hasWord = false, hasX = false, hasY = false;
  for (auto field : obj) {
    std::string_view key;
    if (field.unescaped_key().get(key) != simdjson::SUCCESS) return Fail(error, "a word entry is unreadable");
    od::value fv;
    if (field.value().get(fv) != simdjson::SUCCESS) return Fail(error, "a word entry is unreadable");
    if (key == "dir") {
      if (!ReadText(fv, dir, error, "\"dir\"")) return false;
      hasDir = true;
    } else if (key == "word") {
      if (!ReadText(fv, word, error, "\"word\"")) return false;
      hasWord = true;
    } else if (key == "start") {
      od::object start;
      if (fv.get_object().get(start) != simdjson::SUCCESS) return Fail(error, "\"start\" is not an object");
      for (auto sf : start) {
        std::string_view sk;
        if (sf.unescaped_key().get(sk) != simdjson::SUCCESS) return Fail(error, "\"start\" is unreadable");
        od::value sv;
        if (sf.value().get(sv) != simdjson::SUCCESS) return Fail(error, "\"start\" is unreadable");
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
  const std::string name = hasWord ? "word \"" + word + "\"" : "a word entry";
  if (!hasDir) return Fail(error, name + " has no \"dir\"");
  if (!hasWord) return Fail(error, name + " has no \"word\"");
  if (!hasX || !hasY) return Fail(error, name + " has no complete \"start\"");
  out.emplace_back(std::move(dir), std::move(word), x, y);
  return true;
}

bool ReadLevel(od::value& level, std::vector<std::string>& allWords, LevelInfo::GridCells& grid,
               std::vector<WordLocation>& words, std::string& error) {
  od::object obj;
  if (level.get_object().get(obj) != simdjson::SUCCESS) return Fail(error, "not a JSON object");
  bool hasAll = false, hasGrid = false, hasWords = false;
  for (auto field : obj) {
    std::string_view key;
    if (field.unescaped_key().get(key) != simdjson::SUCCESS) return Fail(error, "unreadable key");
    od::value v;
    if (field.value().get(v) != simdjson::SUCCESS) return Fail(error, "unreadable value");
    if (key == "all_words") {
      od::array arr;
      if (v.get_array().get(arr) != simdjson::SUCCESS) return Fail(error, "\"all_words\" is not an array");
      for (auto item : arr) {
        od::value iv;
        if (item.get(iv) != simdjson::SUCCESS) return Fail(error, "\"all_words\" is unreadable");
        std::string w;
        if (!ReadText(iv, w, error, "an entry of \"all_words\"")) return false;
        allWords.push_back(std::move(w));
      }
      hasAll = true;
    } else if (key == "grid") {
      od::array rows;
      if (v.get_array().get(rows) != simdjson::SUCCESS) return Fail(error, "\"grid\" is not an array");
      for (auto rowItem : rows) {
        od::array row;
        if (rowItem.get_array().get(row) != simdjson::SUCCESS) return Fail(error, "a \"grid\" row is not an array");
        auto& cells = grid.emplace_back();
        for (auto cellItem : row) {
          od::value cv;
          if (cellItem.get(cv) != simdjson::SUCCESS) return Fail(error, "\"grid\" is unreadable");
          if (cv.is_null()) {
            cells.emplace_back();
          } else {
            std::string c;
            if (!ReadText(cv, c, error, "a \"grid\" entry")) return false;
            cells.emplace_back(std::move(c));
          }
        }
      }
      hasGrid = true;
    } else if (key == "words") {
      od::array arr;
      if (v.get_array().get(arr) != simdjson::SUCCESS) return Fail(error, "\"words\" is not an array");
      for (auto item : arr) {
        od::value iv;
        if (item.get(iv) != simdjson::SUCCESS) return Fail(error, "\"words\" is unreadable");
        if (!ReadWord(iv, words, error)) return false;
      }
      hasWords = true;
    }
  }
  if (!hasAll) return Fail(error, "no \"all_words\"");
  if (!hasGrid) return Fail(error, "no \"grid\"");
  if (!hasWords) return Fail(error, "no \"words\"");
  return true;
}

}  // namespace

std::optional<LevelInfo> LevelFromJson(od::value& level, std::string& error) {
  std::vector<std::string> allWords;
  LevelInfo::GridCells grid;
  std::vector<WordLocation> words;
  if (!ReadLevel(level, allWords, grid, words, error)) return std::nullopt;
  LevelInfo info(std::move(allWords), std::move(grid), std::move(words));
  error = info.Problem();
  if (!error.empty()) return std::nullopt;
  return info;
}

std::optional<LevelInfo> LevelInfo::FromJsonText(std::string_view json, std::string& error) {
  simdjson::padded_string padded(json);
  od::parser parser;
  od::document doc;
  if (auto err = parser.iterate(padded).get(doc)) {
    error = simdjson::error_message(err);
    return std::nullopt;
  }
  od::value v;
  if (auto err = doc.get_value().get(v)) {
    error = simdjson::error_message(err);
    return std::nullopt;
  }
  return LevelFromJson(v, error);
}
