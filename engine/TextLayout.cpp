// The steps of a text's layout, from styled characters to lines with their metrics.
#include <algorithm>

#include "engine/TextInternal.h"
#include "engine/Utf8.h"

namespace eng::textinternal {

namespace {

constexpr float kFit = 1e-3f;  // slack of a line's width, against rounding

bool BreaksWords(char32_t cp) { return cp == ' ' || cp == '\n'; }

}  // namespace

std::vector<StyledChar> StyledCharacters(const richtext::Parsed& parsed, float baseSize, bool bold) {
  std::vector<StyledChar> chars;
  chars.reserve(parsed.plain.size());
  const auto& spans = parsed.spans;
  for (std::size_t si = 0; si < spans.size(); ++si) {
    const auto& sp = spans[si];
    const float size = sp.sizeAbsolute > 0 ? sp.sizeAbsolute : baseSize * sp.sizeScale;
    for (char32_t cp : utf8::Decode(sp.text)) chars.push_back({cp, static_cast<int>(si), size, sp.bold || bold});
  }
  return chars;
}

std::vector<float> Advances(const std::vector<StyledChar>& chars) {
  // Each character is measured once, against the one before it: no prefix is ever shaped again.
  std::vector<float> adv(chars.size(), 0);
  for (std::size_t k = 0; k < chars.size(); ++k) {
    const StyledChar& c = chars[k];
    if (c.cp == '\n') continue;
    adv[k] = CharacterWidth(c.cp, c.bold, c.size);
    if (k == 0 || BreaksWords(c.cp)) continue;
    const StyledChar& p = chars[k - 1];
    if (!BreaksWords(p.cp) && p.size == c.size && p.bold == c.bold) adv[k] += Kerning(p.cp, c.cp, c.bold, c.size);
  }
  return adv;
}

Lines BreakLines(const std::vector<StyledChar>& chars, const std::vector<float>& adv, float maxW) {
  const std::size_t n = chars.size();
  Lines out;
  out.x.assign(n, 0);
  // Pen position before each character, and where the word or space starting at each ends, so a
  // word's width is one subtraction however often it is looked at.
  std::vector<double> before(n, 0);
  double total = 0;
  for (std::size_t k = 0; k < n; ++k) {
    before[k] = total;
    total += adv[k];
  }
  auto penBefore = [&](std::size_t k) { return k < n ? before[k] : total; };
  std::vector<std::size_t> tokenEnd(n, 0);
  for (std::size_t k = n; k-- > 0;) {
    if (BreaksWords(chars[k].cp)) tokenEnd[k] = k + 1;
    else tokenEnd[k] = k + 1 < n && !BreaksWords(chars[k + 1].cp) ? tokenEnd[k + 1] : k + 1;
  }

  std::size_t lineStart = 0;
  double penX = 0;  // summed in double: a line may hold many thousand characters
  auto endLine = [&](std::size_t end, double width) {
    out.ranges.push_back({lineStart, end});
    out.widths.push_back(static_cast<float>(width));
    penX = 0;
  };
  // The line's width without the spaces it ends with.
  auto trimmed = [&](std::size_t end) {
    double w = penX;
    while (end > lineStart && chars[end - 1].cp == ' ') w -= adv[--end];
    return w;
  };

  std::size_t i = 0;
  while (i < n) {
    if (chars[i].cp == '\n') {
      out.x[i] = static_cast<float>(penX);
      endLine(i, penX);
      lineStart = ++i;
      continue;
    }
    const std::size_t j = tokenEnd[i];
    const double w = penBefore(j) - before[i];
    const bool isSpace = chars[i].cp == ' ';
    if (maxW > 0 && !isSpace && penX > 0 && penX + w > maxW + kFit) {
      // Wrap before this word; it is placed again at the start of the next line.
      endLine(i, trimmed(i));
      lineStart = i;
      continue;
    }
    if (maxW > 0 && !isSpace && penX == 0 && w > maxW + kFit && j - i > 1) {
      // A word that alone is too wide: as many characters as fit, at least one.
      std::size_t k = i + 1;
      double lineW = adv[i];
      out.x[i] = 0;
      while (k < j && lineW + adv[k] <= maxW + kFit) {
        out.x[k] = static_cast<float>(lineW);
        lineW += adv[k++];
      }
      endLine(k, lineW);
      lineStart = i = k;
      continue;
    }
    for (std::size_t q = i; q < j; ++q) {
      out.x[q] = static_cast<float>(penX);
      penX += adv[q];
    }
    i = j;
  }
  endLine(n, maxW > 0 ? trimmed(n) : penX);
  return out;
}

LineMetrics MeasureLines(const std::vector<StyledChar>& chars, const Lines& lines, float baseSize, float lineSpacing) {
  const std::size_t count = lines.ranges.size();
  LineMetrics m;
  m.ascent.resize(count);
  m.descent.resize(count);
  m.skip.resize(count);
  for (std::size_t l = 0; l < count; ++l) {
    float size = 0;
    for (std::size_t k = lines.ranges[l].first; k < lines.ranges[l].second; ++k) size = std::max(size, chars[k].size);
    if (size == 0) size = baseSize;
    const Metrics v = VerticalMetrics(size);
    m.ascent[l] = v.ascent;
    m.descent[l] = v.descent;
    m.skip[l] = v.lineSkip + lineSpacing * size;
  }
  for (std::size_t l = 0; l < count; ++l) m.height += l + 1 < count ? m.skip[l] : m.ascent[l] - m.descent[l];
  return m;
}

}  // namespace eng::textinternal
