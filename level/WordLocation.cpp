#include "level/WordLocation.h"

#include <algorithm>

#include "engine/Assert.h"
#include "engine/Utf8.h"

WordLocation::WordLocation(std::string direction_, std::string word_, int x_, int y_)
    : direction(std::move(direction_)), word(std::move(word_)), x(x_), y(y_) {
  // Longer texts than 64 KB are no words; past that every letter starts at the last offset.
  for (std::size_t i = 0; i < word.size(); ++i)
    if (!utf8::IsContinuation(word[i])) starts.push_back(static_cast<char16_t>(std::min<std::size_t>(i, 0xFFFF)));
}

std::vector<std::string> WordLocation::Letters() const {
  std::vector<std::string> out;
  out.reserve(starts.size());
  for (std::size_t i = 0; i < starts.size(); ++i) out.emplace_back(LetterAt(i));
  return out;
}

void WordLocation::Reveal(std::size_t i) {
  if (hinted.empty()) hinted.resize(starts.size());
  hinted[i].emplace(LetterAt(i));
}

std::vector<std::optional<std::string>> WordLocation::Hinted() const {
  return hinted.empty() ? std::vector<std::optional<std::string>>(starts.size()) : hinted;
}

HintPos WordLocation::Cell(std::size_t i) const {
  const int step = static_cast<int>(i);
  const int row = y + (direction == "y" ? step : 0);
  const int column = x + (direction == "x" ? step : 0);
  return HintPos(row, column, std::string(LetterAt(i)));
}

std::vector<HintPos> WordLocation::ToPoints() const {
  std::vector<HintPos> out;
  out.reserve(starts.size());
  for (std::size_t i = 0; i < starts.size(); ++i) out.push_back(Cell(i));
  return out;
}

std::optional<HintPos> WordLocation::HintNext() {
  for (std::size_t i = 0; i < starts.size(); ++i) {
    if (!Revealed(i)) {
      Reveal(i);
      return Cell(i);
    }
  }
  return std::nullopt;
}

std::vector<HintPos> WordLocation::TempHintNext() const {
  std::vector<HintPos> out;
  for (std::size_t i = 0; i < starts.size(); ++i)
    if (!Revealed(i)) out.push_back(Cell(i));
  return out;
}

std::vector<HintPos> WordLocation::HintLetter(const std::string& letter) {
  std::vector<HintPos> out;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    if (LetterAt(i) == letter && !Revealed(i)) {
      Reveal(i);
      out.push_back(Cell(i));
    }
  }
  return out;
}

void WordLocation::AddHint(const HintPos& point) {
  for (std::size_t i = 0; i < starts.size(); ++i) {
    if (Revealed(i) || LetterAt(i) != point.C()) continue;
    const HintPos cell = Cell(i);
    if (cell.X() == point.X() && cell.Y() == point.Y()) {
      Reveal(i);
      return;
    }
  }
}

bool WordLocation::IsCompletedWithHints() const {
  std::string joined;
  joined.reserve(word.size());
  for (const auto& h : hinted)
    if (h) joined += *h;
  return joined == word;
}

void WordLocation::UpdateMap(std::vector<std::optional<std::string>> map) {
  if (!QV_ASSERT(map.size() == starts.size(), "WordLocation::UpdateMap: one entry per letter of " + word)) return;
  hinted = std::move(map);
}

std::string WordLocation::ToString() const {
  return "direction: " + direction + " ,word: " + word + ", x: " + std::to_string(x) + ", y: " + std::to_string(y);
}
