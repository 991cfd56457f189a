#pragma once
// Inside the engine only: the process-wide font cache shared by layout and drawing, and the steps
// of a text's layout.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/Text.h"

struct _TTF_Font;

namespace eng::textinternal {

// The game's font at a pixel size (one object per size: changing sizes flushes SDL_ttf's glyph cache).
// Null when no font file can be opened (logged once).
_TTF_Font* Font(bool bold, int pixelSize);
// Closes every cached font and the text system, at teardown; a later Font call opens them again.
void CloseFonts();
// How many fonts the cache holds open.
int OpenFonts();

// Widths in text units at the given font size. A string is as wide as its characters alone plus
// the kerning of each neighbouring pair: Width("ab") = CharacterWidth(a) + CharacterWidth(b) + Kerning(a, b).
float Width(const std::string& utf8, bool bold, float size);  // shaped as a whole, measured every call
float CharacterWidth(char32_t cp, bool bold, float size);
float Kerning(char32_t a, char32_t b, bool bold, float size);

// Vertical metrics in text units for a font size.
struct Metrics {
  float ascent, descent, lineSkip;  // descent is negative
};
Metrics VerticalMetrics(float size);

// ---- Layout steps, each linear in the length of the text ----

// A character of the text with the style it is drawn in.
struct StyledChar {
  char32_t cp;
  int span;
  float size;
  bool bold;
};
std::vector<StyledChar> StyledCharacters(const richtext::Parsed& parsed, float baseSize, bool bold);

// Each character's advance: its own width, plus its kerning with the character before when both
// are in one word of one style (words and spaces are shaped apart).
std::vector<float> Advances(const std::vector<StyledChar>& chars);

// Greedy breaking by words; a word wider than the line alone is split between characters.
// maxWidth 0: lines end only at line breaks.
struct Lines {
  std::vector<std::pair<std::size_t, std::size_t>> ranges;  // [start, end) characters of each line
  std::vector<float> widths;                                // trailing spaces excluded when wrapping
  std::vector<float> x;                                     // each character's pen position on its line
};
Lines BreakLines(const std::vector<StyledChar>& chars, const std::vector<float>& advances, float maxWidth);

// Vertical metrics of each line from its largest character (the base size for an empty line).
struct LineMetrics {
  std::vector<float> ascent, descent, skip;
  float height = 0;  // of the whole text, first ascent to last descent
};
LineMetrics MeasureLines(const std::vector<StyledChar>& chars, const Lines& lines, float baseSize, float lineSpacing);

}  // namespace eng::textinternal
