#pragma once
// One level: the crossword grid, the placed words, every accepted word, the wheel letters (those of
// the longest placed word) and the extra words. Built once when its file is read; afterwards only
// the reveal state inside its word locations changes.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "level/WordLocation.h"

// The crossword grid, [row][column]; an empty entry is a place without a cell. Rectangular, and
// kept in one block: levels are loaded by hundreds, and a block per row was most of their allocations.
class LevelGrid {
 public:
  using Cell = std::optional<std::string>;

  LevelGrid() = default;
  // cells holds rows x columns entries, row after row.
  LevelGrid(std::vector<Cell> cells, std::size_t rows, std::size_t columns);

  std::size_t size() const { return _rows; }
  bool empty() const { return _rows == 0; }
  std::span<const Cell> operator[](std::size_t row) const {
    return std::span<const Cell>(_cells).subspan(row * _columns, _columns);
  }
  bool operator==(const LevelGrid& o) const = default;

 private:
  std::vector<Cell> _cells;
  std::size_t _rows = 0;
  std::size_t _columns = 0;
};

class LevelInfo {
 public:
  using GridCells = LevelGrid;

  // Longest word: the first of the longest placed words wins. Extra words: the entries of
  // allWords that are no placed word, in order, repeats kept.
  LevelInfo(std::vector<std::string> allWords, GridCells grid, std::vector<WordLocation> wordsLocation);

  // Reads one level object's JSON text ("all_words", "grid", "words"; other keys are ignored) and
  // checks it (Problem). Empty, with the reason in error, when it is malformed or unsound.
  // Level files use the parsed form in level/LevelJson.h.
  static std::optional<LevelInfo> FromJsonText(std::string_view json, std::string& error);

  const std::vector<std::string>& AllWords() const { return _allWords; }
  const GridCells& Grid() const { return _grid; }
  std::vector<WordLocation>& WordsLocation() { return _wordsLocation; }
  const std::vector<WordLocation>& WordsLocation() const { return _wordsLocation; }
  const std::vector<std::string>& AllLetters() const { return _allLetters; }
  const std::vector<std::string>& ExtraWords() const { return _extraWords; }

  int Rows() const { return static_cast<int>(_grid.size()); }
  int Columns() const { return _grid.empty() ? 0 : static_cast<int>(_grid[0].size()); }

  static constexpr int MAX_GRID_SIDE = 20;

  // Why the level cannot be played, or empty when it is sound: a grid over 20 x 20, a
  // wheel of fewer than 3 or more than 7 letters, a direction other than "x"/"y", an empty word, a
  // word placed twice, a word the wheel's tiles cannot spell, a letter outside the grid, off a letter
  // cell or other than the grid's letter there.
  std::string Problem() const;

 private:
  std::vector<std::string> _allWords;
  GridCells _grid;
  std::vector<WordLocation> _wordsLocation;
  std::vector<std::string> _allLetters;
  std::vector<std::string> _extraWords;
};
