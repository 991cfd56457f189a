#pragma once
// Text layout shared by world texts and canvas texts: rich-text tags, wrapping, alignment, bounds, links and
// per-character colours. Shaped with HarfBuzz (through SDL_ttf) in the game's font, Comfortaa Bold.
//
// Units: a "text unit" is the unit the font size is given in; a line is about 1.2 font sizes high.
// World texts map 1 text unit to 0.1 world units, canvas texts to one canvas unit.
// Rich text: <color=green> <color="green"> <color=#RRGGBB> <color=#RRGGBBAA> <b> <size=N> <size=N%>
// <link="id"> (also <link=id>) and their closings </color> </b> </size> </link>; any other tag is shown as text.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace eng {

namespace textinternal {
struct StyledChar;
struct Lines;
struct LineMetrics;
}  // namespace textinternal

namespace richtext {

struct Span {
  std::string text;  // UTF-8, tags removed
  bool hasColor = false;
  Color color{};
  bool bold = false;
  float sizeScale = 1;  // relative to the base size when sizeAbsolute is 0
  float sizeAbsolute = 0;
  int link = -1;  // index into Parsed::links
};

struct Link {
  std::string id;
  std::string text;        // the plain text inside the link
  int firstCharacter = 0;  // index of its first character in the plain text
  int length = 0;          // in characters
};

struct Parsed {
  std::vector<Span> spans;
  std::vector<Link> links;
  std::string plain;  // the text as shown, without tags
};

// Never fails: anything that is not a known, well-formed tag is kept as text; unclosed tags run to the end;
// a stray closing tag is dropped.
Parsed Parse(std::string_view markup);
// Named colours of the tags: black, blue, green, orange, purple, red, white, yellow (as rich-text readers know them).
bool ParseColor(std::string_view value, Color& out);

}  // namespace richtext

// Whether the game's font has a glyph for the character (false without a font): a character it lacks
// shows as a box.
bool FontHasGlyph(char32_t character);

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

struct CharacterInfo {
  char32_t character = 0;
  Rect rect{};  // its box in text units, relative to the layout origin (the rect's pivot)
  int line = 0;
  bool visible = false;  // false for spaces and line breaks
  int link = -1;
};

class TextBlock {
 public:
  TextBlock();
  ~TextBlock();
  TextBlock(const TextBlock&) = delete;
  TextBlock& operator=(const TextBlock&) = delete;

  const std::string& Text() const { return text_; }
  void SetText(std::string t);
  float FontSize() const { return fontSize_; }
  void SetFontSize(float s);
  TextAlign Alignment() const { return align_; }
  void SetAlignment(TextAlign a);
  bool WordWrapping() const { return wrap_; }
  void SetWordWrapping(bool w);
  bool Bold() const { return bold_; }
  void SetBold(bool b);
  // Drawn on a tile of its own (a grid cell, a wheel tile): with the camera's text plates it takes black or
  // white ink but no plate.
  bool OnTile() const { return onTile_; }
  void SetOnTile(bool onTile) {
    onTile_ = onTile;
    ++version_;
  }
  float LineSpacing() const { return lineSpacing_; }  // extra space between lines, in font sizes
  void SetLineSpacing(float s);
  // The box the text is laid out in, in text units; 0 on an axis: no box (aligned about the origin).
  // Wrapping needs a width.
  Vec2 RectSize() const { return rectSize_; }
  void SetRectSize(Vec2 s);
  // Where the origin sits in the box (fractions from bottom-left).
  Vec2 Pivot() const { return pivot_; }
  void SetPivot(Vec2 p);

  // Results, computed when first asked after a change.
  Rect Bounds() const;  // extent of the laid-out text, text units, relative to the origin
  int CharacterCount() const;
  const CharacterInfo& Character(int i) const;
  int LineCount() const;
  const std::vector<richtext::Link>& Links() const;
  // Index of the link whose characters contain the point (text units), or -1.
  int FindLinkAt(Vec2 point) const;

  // Per-character colours override the span colours (an entry with alpha < 0 means "not set").
  void SetCharacterColor(int i, Color c);
  Color CharacterColor(int i, Color base) const;  // the drawn colour, given the renderer's colour
  void ClearCharacterColors();

  // For the renderer: laid-out runs of equal style and colour.
  struct Run {
    std::string text;  // UTF-8
    Vec2 origin;       // left end of the baseline, text units
    float size = 0;    // font size in text units
    bool bold = false;
    bool hasColor = false;
    Color color{};
    int firstCharacter = 0, length = 0;
  };
  // Valid until the next change of the block or a call with another base colour.
  const std::vector<Run>& Runs(Color base) const;
  // Changes with every edit; lets drawers keep their caches.
  std::uint64_t Version() const { return version_; }

 private:
  struct Layout;
  void Invalidate();
  const Layout& GetLayout() const;
  // The last step of the layout: lines into the box, with every character's box and the bounds.
  void Place(Layout& layout, const std::vector<textinternal::StyledChar>& chars, const std::vector<float>& advances,
             const textinternal::Lines& lines, const textinternal::LineMetrics& metrics) const;

  std::string text_;
  float fontSize_ = 36;
  TextAlign align_ = TextAlign::Center;
  bool wrap_ = true;
  bool bold_ = false;
  bool onTile_ = false;
  float lineSpacing_ = 0;
  Vec2 rectSize_{};
  Vec2 pivot_{0.5f, 0.5f};
  std::vector<Color> charColors_;
  std::uint64_t version_ = 1;
  mutable std::unique_ptr<Layout> layout_;
};

}  // namespace eng
