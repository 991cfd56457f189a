/*
 * Parses a tab-separated word list into senses grouped by word, and looks them up. Parse accepts
 * the text as a whole or not at all: a bad header, a malformed line or a total differing from the
 * header's count gives an empty result with the reason in error.
 */
#include "level/Meanings.h"

#include "engine/Utf8.h"

namespace {

// Accepts the unaccented Greek capitals Alpha to Omega; 0x3A2 is an unassigned gap in that range.
// Accented capitals lie outside it and are refused.
bool IsCapitalWord(std::string_view word) {
  if (word.empty()) return false;
  for (std::size_t i = 0; i < word.size();) {
    char32_t cp = 0;
    const std::size_t len = utf8::Next(word, i, cp);
    if (!len || cp < 0x391 || cp > 0x3A9 || cp == 0x3A2) return false;
    i += len;
  }
  return true;
}

// Empty fields are kept, so positions stay fixed: two tabs in a row give an empty field between
// them. The views point into the line.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t from = 0;
  for (std::size_t tab; (tab = line.find('\t', from)) != std::string_view::npos; from = tab + 1)
    out.push_back(line.substr(from, tab - from));
  out.push_back(line.substr(from));
  return out;
}

}  // namespace

std::optional<Meanings> Meanings::Parse(std::string_view text, std::string& error) {
  if (text.substr(0, HEADER.size()) != HEADER) {
    error = "no meanings header";
    return std::nullopt;
  }
  if (!utf8::IsValid(text)) {
    error = "not UTF-8 text";
    return std::nullopt;
  }
  std::size_t at = text.find('\n');
  const std::string_view countText =
      text.substr(HEADER.size(), at == std::string_view::npos ? text.npos : at - HEADER.size());
  std::size_t expected = 0;
  // Nine digits at most keep the sum below from overflowing, even with a 32-bit size_t.
  if (countText.empty() || countText.size() > 9) {
    error = "bad line count in the header";
    return std::nullopt;
  }
  for (char c : countText) {
    if (c < '0' || c > '9') {
      error = "bad line count in the header";
      return std::nullopt;
    }
    expected = expected * 10 + static_cast<std::size_t>(c - '0');
  }
  Meanings m;
  std::size_t lines = 0;
  int lineNo = 1;
  // at is the newline before the next line, so a newline ending the text does not open another,
  // empty line.
  while (at != std::string_view::npos && at + 1 < text.size()) {
    const std::size_t from = at + 1;
    at = text.find('\n', from);
    const std::string_view line = text.substr(from, at == std::string_view::npos ? text.npos : at - from);
    ++lineNo;
    // Skipped lines still advance lineNo for the messages, but the header's count must leave them
    // out.
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string_view> f = Fields(line);
    if (f.size() < 3 || f.size() > 5 || !IsCapitalWord(f[0]) || f[1].empty()) {
      error = "line " + std::to_string(lineNo) + " is not WORD, accented form, headword, glosses";
      return std::nullopt;
    }
    WordSense sense{std::string(f[1]), std::string(f[2]), {}};
    for (std::size_t i = 3; i < f.size(); ++i)
      if (!f[i].empty()) sense.glosses.emplace_back(f[i]);
    // A repeated word adds another sense in file order, and each such line counts towards the
    // total.
    m._words[std::string(f[0])].push_back(std::move(sense));
    ++lines;
  }
  if (lines != expected) {
    error = "holds " + std::to_string(lines) + " of its " + std::to_string(expected) + " lines";
    return std::nullopt;
  }
  return m;
}

// The match is exact, so the word must be in the capital form used as key. The result points into
// this object and must not outlive it.
const std::vector<WordSense>* Meanings::Find(std::string_view word) const {
  auto it = _words.find(std::string(word));
  return it == _words.end() ? nullptr : &it->second;
}
