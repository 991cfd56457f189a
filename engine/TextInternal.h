#pragma once
// Inside the engine only: the process-wide font cache shared by layout and drawing.
#include <string>

struct _TTF_Font;

namespace eng::textinternal {

// The game's font at a pixel size (one object per size: changing sizes flushes SDL_ttf's glyph cache).
// Null when no font file can be opened (logged once).
_TTF_Font* Font(bool bold, int pixelSize);
// Width of a string in text units at the given font size.
float Advance(const std::string& utf8, bool bold, float size);
// Vertical metrics in text units for a font size.
struct Metrics {
  float ascent, descent, lineSkip;  // descent is negative
};
Metrics VerticalMetrics(float size);

}  // namespace eng::textinternal
