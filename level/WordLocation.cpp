/*
 * Keeps a placed word's letters and which of them are revealed, counting by letter and not by
 * byte. The constructor notes where each UTF-8 character begins, and the other methods cut letters
 * out at those offsets. The hint methods walk the letters in order, pass over revealed ones and
 * hand out grid cells. The reveal list stays empty until the first reveal, so code reading it must
 * take empty as nothing revealed.
 */
#include "level/WordLocation.h"

#include <algorithm>

#include "engine/Assert.h"
#include "engine/Utf8.h"

// Only bytes that begin a character are noted: "aéb" is the bytes 61 C3 A9 62 and gives the
// offsets 0, 1 and 3.
WordLocation::WordLocation(std::string direction, std::string word, int x, int y)
    : _direction(std::move(direction)), _word(std::move(word)), _x(x), _y(y) {
  // Longer texts than 64 KB are no words; past that every letter starts at the last offset.
  for (std::size_t i = 0; i < _word.size(); ++i)
    if (!utf8::IsContinuation(_word[i])) _starts.push_back(static_cast<char16_t>(std::min<std::size_t>(i, 0xFFFF)));
}

std::vector<std::string> WordLocation::Letters() const {
  std::vector<std::string> out;
  out.reserve(_starts.size());
  for (std::size_t i = 0; i < _starts.size(); ++i) out.emplace_back(LetterAt(i));
  return out;
}

// The first reveal sizes the list to one entry per letter; i is not checked and must be below
// LetterCount().
void WordLocation::Reveal(std::size_t i) {
  if (_hinted.empty()) _hinted.resize(_starts.size());
  _hinted[i].emplace(LetterAt(i));
}

std::vector<std::optional<std::string>> WordLocation::Hinted() const {
  return _hinted.empty() ? std::vector<std::optional<std::string>>(_starts.size()) : _hinted;
}

HintPos WordLocation::Cell(std::size_t i) const {
  const int step = static_cast<int>(i);
  // From x 3, y 5 in direction "x", letter 2 lies at row 5, column 5; in direction "y" it lies at
  // row 7, column 3.
  const int row = _y + (_direction == "y" ? step : 0);
  const int column = _x + (_direction == "x" ? step : 0);
  return HintPos(row, column, std::string(LetterAt(i)));
}

std::vector<HintPos> WordLocation::ToPoints() const {
  std::vector<HintPos> out;
  out.reserve(_starts.size());
  for (std::size_t i = 0; i < _starts.size(); ++i) out.push_back(Cell(i));
  return out;
}

std::optional<HintPos> WordLocation::HintNext() {
  for (std::size_t i = 0; i < _starts.size(); ++i) {
    if (!Revealed(i)) {
      Reveal(i);
      return Cell(i);
    }
  }
  return std::nullopt;
}

std::vector<HintPos> WordLocation::TempHintNext() const {
  std::vector<HintPos> out;
  for (std::size_t i = 0; i < _starts.size(); ++i)
    if (!Revealed(i)) out.push_back(Cell(i));
  return out;
}

std::vector<HintPos> WordLocation::HintLetter(const std::string& letter) {
  std::vector<HintPos> out;
  for (std::size_t i = 0; i < _starts.size(); ++i) {
    if (LetterAt(i) == letter && !Revealed(i)) {
      Reveal(i);
      out.push_back(Cell(i));
    }
  }
  return out;
}

void WordLocation::AddHint(const HintPos& point) {
  for (std::size_t i = 0; i < _starts.size(); ++i) {
    if (Revealed(i) || LetterAt(i) != point.C()) continue;
    const HintPos cell = Cell(i);
    if (cell.X() == point.X() && cell.Y() == point.Y()) {
      Reveal(i);
      return;
    }
  }
}

bool WordLocation::IsCompletedWithHints() const {
  // Compares the text and not a count, so an entry that UpdateMap filled with some other letter
  // does not complete the word.
  std::string joined;
  joined.reserve(_word.size());
  for (const auto& h : _hinted)
    if (h) joined += *h;
  return joined == _word;
}

void WordLocation::UpdateMap(std::vector<std::optional<std::string>> map) {
  if (!QV_ASSERT(map.size() == _starts.size(), "WordLocation::UpdateMap: one entry per letter of " + _word)) return;
  _hinted = std::move(map);
}

std::string WordLocation::ToString() const {
  return "direction: " + _direction + " ,word: " + _word + ", x: " + std::to_string(_x) + ", y: " + std::to_string(_y);
}
