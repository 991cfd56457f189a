#pragma once
// A word placed in the grid, with the reveal state of its letters. X/Y are column/row of the first
// letter, as in the level file; the cells it hands out are HintPos (row, column).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level/HintPos.h"

class WordLocation {
 public:
  // Nothing revealed yet. The save file rebuilds word locations through this too.
  WordLocation(std::string direction, std::string word, int x, int y);

  const std::string& Direction() const { return _direction; }
  const std::string& Word() const { return _word; }
  int X() const { return _x; }
  int Y() const { return _y; }
  // The word's letters, one character each.
  std::vector<std::string> Letters() const;
  std::size_t LetterCount() const { return _starts.size(); }
  // Letter i as a view into the word.
  std::string_view LetterAt(std::size_t i) const {
    const std::size_t begin = _starts[i], end = i + 1 < _starts.size() ? _starts[i + 1] : _word.size();
    return std::string_view(_word).substr(begin, end - begin);
  }

  // Cells of every letter, in letter order.
  std::vector<HintPos> ToPoints() const;
  // Reveals the first hidden letter and returns its cell; empty when all are revealed.
  std::optional<HintPos> HintNext();
  // Cells of the hidden letters, in order; changes nothing.
  std::vector<HintPos> TempHintNext() const;
  // Reveals every hidden letter equal to letter; returns their cells in order.
  std::vector<HintPos> HintLetter(const std::string& letter);
  // Reveals the first hidden letter at the point's cell with the point's letter, if any.
  void AddHint(const HintPos& point);
  bool IsCompletedWithHints() const;
  // Replaces the reveal state; one entry per letter (QV_ASSERT: another count leaves it as it was).
  void UpdateMap(std::vector<std::optional<std::string>> map);
  // The reveal state: entry i is letter i when revealed, empty otherwise.
  std::vector<std::optional<std::string>> Hinted() const;

  std::string ToString() const;

  // Same placement (direction, word, start); the reveal state is not compared.
  bool SamePlace(const WordLocation& o) const {
    return _direction == o._direction && _word == o._word && _x == o._x && _y == o._y;
  }

 private:
  bool Revealed(std::size_t i) const { return !_hinted.empty() && _hinted[i] && *_hinted[i] == LetterAt(i); }
  void Reveal(std::size_t i);
  HintPos Cell(std::size_t i) const;

  std::string _direction;
  std::string _word;
  int _x;
  int _y;
  std::vector<std::optional<std::string>> _hinted;  // allocated on the first reveal: levels are loaded by hundreds
  // Byte offset of each letter in word. Kept in a u16string: words of up to 7 letters (every word
  // the wheel can make) need no allocation, which matters when levels are read by hundreds.
  std::u16string _starts;
};
