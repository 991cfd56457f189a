#include "grid/SavedLevel.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "engine/Log.h"
#include "level/LevelInfo.h"
#include "state/Persistency.h"

namespace savedlevel {
namespace {

using Grid = LevelInfo::GridCells;
// The letter each cell shows once revealed: that of the first word through it (the letters shown
// always come from the words); empty where no word runs.
using CellLetters = std::vector<std::vector<std::optional<std::string_view>>>;

// A saved text in a log line; a damaged save can hold texts of any length.
std::string Quoted(std::string_view s) {
  constexpr std::size_t kMax = 40;
  // Appended, not literal + temporary: GCC 12 at -O3 warns falsely on those.
  std::string out = "\"";
  if (s.size() <= kMax) return out.append(s).append("\"");
  std::size_t cut = kMax;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
  return out.append(s.substr(0, cut)).append("...\" (").append(std::to_string(s.size())).append(" bytes)");
}

std::string Place(const WordLocation& w) {
  return Quoted(w.Word()) + " (" + Quoted(w.Direction()) + ", column " + std::to_string(w.X()) + ", row " +
         std::to_string(w.Y()) + ")";
}

// Every letter on a cell of the grid; worked out in 64 bits, so no start can overflow.
bool OnGrid(const WordLocation& w, const Grid& grid) {
  if ((w.Direction() != "x" && w.Direction() != "y") || w.LetterCount() == 0) return false;
  const bool across = w.Direction() == "x";
  for (std::size_t i = 0; i < w.LetterCount(); ++i) {
    const std::int64_t row = std::int64_t{w.Y()} + (across ? 0 : static_cast<std::int64_t>(i));
    const std::int64_t column = std::int64_t{w.X()} + (across ? static_cast<std::int64_t>(i) : 0);
    if (row < 0 || column < 0 || row >= static_cast<std::int64_t>(grid.size())) return false;
    const auto& cells = grid[static_cast<std::size_t>(row)];
    if (column >= static_cast<std::int64_t>(cells.size()) || !cells[static_cast<std::size_t>(column)]) return false;
  }
  return true;
}

CellLetters LettersOf(const LevelInfo& level) {
  const Grid& grid = level.Grid();
  CellLetters letters(grid.size());
  for (std::size_t r = 0; r < grid.size(); ++r) letters[r].resize(grid[r].size());
  for (const WordLocation& w : level.WordsLocation()) {
    if (!OnGrid(w, grid)) continue;
    const bool across = w.Direction() == "x";
    for (std::size_t i = 0; i < w.LetterCount(); ++i) {
      auto& cell = letters[static_cast<std::size_t>(w.Y()) + (across ? 0 : i)]
                          [static_cast<std::size_t>(w.X()) + (across ? i : 0)];
      if (!cell) cell = w.LetterAt(i);
    }
  }
  return letters;
}

// The level's own word at that place, when it lies on the grid.
bool IsLevelWord(const WordLocation& saved, const LevelInfo& level) {
  for (const WordLocation& w : level.WordsLocation())
    if (w.SamePlace(saved)) return OnGrid(w, level.Grid());
  return false;
}

struct Filtered {
  std::vector<std::string> kept;
  std::size_t dropped = 0;
  const std::string* first = nullptr;  // the first one dropped, in `saved`
};

// The saved texts that `allowed` lists, each once, in their saved order.
Filtered KeepListedOnce(const std::vector<std::string>& saved, const std::unordered_set<std::string_view>& allowed) {
  Filtered out;
  std::unordered_set<std::string_view> seen;
  for (const std::string& s : saved) {
    if (allowed.count(s) && seen.insert(s).second) {
      out.kept.push_back(s);
    } else {
      if (!out.first) out.first = &s;
      ++out.dropped;
    }
  }
  return out;
}

// Each of these drops from one kind of saved data what does not belong to the level and saves the
// rest; it tells what it dropped, or nothing when all of it fits.
using Note = std::optional<std::string>;

// Found words: grid words only, each once, in the order found.
Note FitFoundWords(Persistency& store, const LevelInfo& level) {
  std::unordered_set<std::string_view> gridWords;
  for (const WordLocation& w : level.WordsLocation()) gridWords.insert(w.Word());
  Filtered words = KeepListedOnce(store.GetLevelWords(), gridWords);
  if (!words.dropped) return std::nullopt;
  Note note = std::to_string(words.dropped) +
              " saved found words that are not words of its grid or are repeated (first " + Quoted(*words.first) + ")";
  store.SetLevelWords(std::move(words.kept));
  return note;
}

// Pending word: a found word of the grid, where the level has it.
Note FitPendingWord(Persistency& store, const LevelInfo& level) {
  const std::optional<WordLocation>& pending = store.PendingWordLocation();
  if (!pending) return std::nullopt;
  const char* why = nullptr;
  if (!IsLevelWord(*pending, level)) {
    why = "not a word of its grid";
  } else {
    const auto& found = store.GetLevelWords();
    if (std::find(found.begin(), found.end(), pending->Word()) == found.end()) why = "never found";
  }
  if (!why) return std::nullopt;
  Note note = "the saved pending word " + Place(*pending) + ": " + why;
  store.SetPendingWordLocation(std::nullopt);
  return note;
}

// Hinted locations: words of the grid, each once.
Note FitHintedLocations(Persistency& store, const LevelInfo& level) {
  const std::vector<WordLocation>& saved = store.HintedLocations();
  std::vector<WordLocation> kept;
  std::size_t dropped = 0;
  const WordLocation* first = nullptr;
  for (const WordLocation& w : saved) {
    bool repeated = false;
    for (const WordLocation& k : kept) repeated = repeated || k.SamePlace(w);
    if (!repeated && IsLevelWord(w, level)) {
      kept.push_back(w);
    } else {
      if (!first) first = &w;
      ++dropped;
    }
  }
  if (!dropped) return std::nullopt;
  Note note = std::to_string(dropped) +
              " saved hinted locations that are not words of its grid or are repeated (first " + Place(*first) + ")";
  store.SetHintedLocations(std::move(kept));
  return note;
}

// Mega letters: letters of the grid's cells, each once.
Note FitMegaLetters(Persistency& store, const CellLetters& letters) {
  std::unordered_set<std::string_view> levelLetters;
  for (const auto& row : letters)
    for (const auto& l : row)
      if (l) levelLetters.insert(*l);
  Filtered mega = KeepListedOnce(store.LevelLettersFoundWithMega(), levelLetters);
  if (!mega.dropped) return std::nullopt;
  Note note = std::to_string(mega.dropped) +
              " saved mega letters that are not letters of its grid or are repeated (first " + Quoted(*mega.first) +
              ")";
  store.SetLevelLettersFoundWithMega(std::move(mega.kept));
  return note;
}

// Board: the grid's dimensions, and in each cell nothing or that cell's one letter.
Note FitBoard(Persistency& store, const LevelInfo& level, const CellLetters& letters) {
  const std::optional<TextGrid>& board = store.BoardDump();
  if (!board) return std::nullopt;
  const Grid& grid = level.Grid();
  bool fits = board->size() == grid.size();
  for (std::size_t r = 0; fits && r < grid.size(); ++r) fits = (*board)[r].size() == grid[r].size();
  if (!fits) {
    const std::size_t columns = board->empty() ? 0 : board->front().size();
    Note note = "the saved board, " + std::to_string(board->size()) + " x " + std::to_string(columns) +
                ", that does not fit its grid of " + std::to_string(level.Rows()) + " x " +
                std::to_string(level.Columns());
    store.SetBoardDump(std::nullopt);
    return note;
  }
  TextGrid kept = *board;
  std::size_t dropped = 0;
  std::string first;
  for (std::size_t r = 0; r < kept.size(); ++r)
    for (std::size_t c = 0; c < kept[r].size(); ++c) {
      std::optional<std::string>& cell = kept[r][c];
      if (!cell || (letters[r][c] && *cell == *letters[r][c])) continue;
      if (!dropped) first = "row " + std::to_string(r) + ", column " + std::to_string(c) + ": " + Quoted(*cell);
      ++dropped;
      cell.reset();
    }
  if (!dropped) return std::nullopt;
  Note note =
      std::to_string(dropped) + " saved board cells that do not hold their cell's letter (first at " + first + ")";
  store.SetBoardDump(std::move(kept));
  return note;
}

}  // namespace

std::vector<std::string> Fit(Persistency& store, const LevelInfo& level, int levelIndex) {
  const std::string prefix = "Level " + std::to_string(levelIndex) + ": dropped ";
  const CellLetters letters = LettersOf(level);
  std::vector<std::string> notes;
  auto add = [&](Note note) {
    if (note) notes.push_back(prefix + *note);
  };
  add(FitFoundWords(store, level));
  add(FitPendingWord(store, level));  // against the found words just kept
  add(FitHintedLocations(store, level));
  add(FitMegaLetters(store, letters));
  add(FitBoard(store, level, letters));
  for (const std::string& note : notes) eng::log::Warning(note);
  return notes;
}

}  // namespace savedlevel
