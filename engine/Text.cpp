// A block of text: its settings, its layout (the steps are in TextLayout.cpp) and what it answers.
#include "engine/Text.h"

#include <algorithm>

#include "engine/TextInternal.h"
#include "engine/Utf8.h"

namespace eng {

// The character vectors run in parallel: one index means the same character in each, and
// CharacterCount is their shared length. Invalidate throws the whole object away, runs included,
// rather than patching it.
struct TextBlock::Layout {
  richtext::Parsed parsed;
  std::vector<CharacterInfo> chars;
  std::vector<int> charSpan;     // span of each character
  std::vector<float> charSize;   // font size of each character
  std::vector<Vec2> charOrigin;  // baseline-left of each character
  int lines = 0;
  Rect bounds{};
  // The last runs handed out, for this version of the block and this base colour.
  mutable std::vector<Run> runs;
  // Zero matches no block version, as version_ starts at 1 and only grows, so the first Runs call
  // on a new layout builds its list.
  mutable std::uint64_t runsVersion = 0;
  mutable Color runsBase{};
};

TextBlock::TextBlock() = default;
TextBlock::~TextBlock() = default;

// Dropping the layout ends every reference taken from it (Character, Links, Runs), and the new
// version tells drawers that their caches are stale.
void TextBlock::Invalidate() {
  layout_.reset();
  ++version_;
}
void TextBlock::SetText(std::string t) {
  if (t == text_) return;
  text_ = std::move(t);
  // Colours are stored by character index, which means nothing in a different text. The setters
  // below keep them, since they do not change which characters there are.
  charColors_.clear();
  Invalidate();
}
void TextBlock::SetFontSize(float s) { if (s != fontSize_) { fontSize_ = s; Invalidate(); } }
void TextBlock::SetAlignment(TextAlign a) { if (a != align_) { align_ = a; Invalidate(); } }
void TextBlock::SetWordWrapping(bool w) { if (w != wrap_) { wrap_ = w; Invalidate(); } }
void TextBlock::SetBold(bool b) { if (b != bold_) { bold_ = b; Invalidate(); } }
void TextBlock::SetLineSpacing(float s) { if (s != lineSpacing_) { lineSpacing_ = s; Invalidate(); } }
void TextBlock::SetRectSize(Vec2 s) { if (s != rectSize_) { rectSize_ = s; Invalidate(); } }
void TextBlock::SetPivot(Vec2 p) { if (p != pivot_) { pivot_ = p; Invalidate(); } }

const TextBlock::Layout& TextBlock::GetLayout() const {
  if (layout_) return *layout_;
  auto layout = std::make_unique<Layout>();
  layout->parsed = richtext::Parse(text_);
  const auto chars = textinternal::StyledCharacters(layout->parsed, fontSize_, bold_);
  const auto adv = textinternal::Advances(chars);
  const auto lines = textinternal::BreakLines(chars, adv, (wrap_ && rectSize_.x > 0) ? rectSize_.x : 0);
  const auto metrics = textinternal::MeasureLines(chars, lines, fontSize_, lineSpacing_);
  layout->lines = static_cast<int>(lines.ranges.size());
  Place(*layout, chars, adv, lines, metrics);
  layout_ = std::move(layout);
  return *layout_;
}

void TextBlock::Place(Layout& layout, const std::vector<textinternal::StyledChar>& chars, const std::vector<float>& adv,
                      const textinternal::Lines& lines, const textinternal::LineMetrics& metrics) const {
  const std::size_t n = chars.size();
  const auto& spans = layout.parsed.spans;
  const int lineCount = static_cast<int>(lines.ranges.size());

  // Box and alignment.
  const int a = static_cast<int>(align_);
  // The enum runs row by row, three to a row, so the remainder is the column and the quotient the
  // row: Right is 5, giving 5 % 3 = 2 and ax 1, 5 / 3 = 1 and ay 0.5.
  const float ax = static_cast<float>(a % 3) / 2.0f;         // 0 left, 0.5 centre, 1 right
  const float ay = 1.0f - static_cast<float>(a / 3) / 2.0f;  // 1 top, 0.5 middle, 0 bottom
  const float boxX = -pivot_.x * rectSize_.x, boxY = -pivot_.y * rectSize_.y;
  // y grows upwards. A 100 high box with pivot 0.5 spans -50 to 50; text 40 high and centred
  // leaves 60 spare, half of it above, so its top is at 50 - 30 = 20.
  const float totalH = metrics.height;
  // With no box height the text hangs from, centres on, or stands on the origin.
  const float textTop =
      rectSize_.y > 0 ? boxY + rectSize_.y - (rectSize_.y - totalH) * (1 - ay) : totalH * (1 - ay);
  float baseline = lineCount > 0 ? textTop - metrics.ascent[0] : textTop;

  layout.chars.resize(n);
  layout.charSpan.resize(n);
  layout.charSize.resize(n);
  layout.charOrigin.resize(n);
  // The extremes start inverted so the first counted line sets them. If no line counts, as in a
  // text of nothing but line breaks, they stay inverted and the bounds become empty.
  Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
  for (int l = 0; l < lineCount; ++l) {
    const std::size_t li = static_cast<std::size_t>(l);
    const auto [s, e] = lines.ranges[li];
    const float w = lines.widths[li];
    const float lineLeft = rectSize_.x > 0 ? boxX + (rectSize_.x - w) * ax : -w * ax;
    for (std::size_t k = s; k < e; ++k) {
      CharacterInfo& ci = layout.chars[k];
      const auto m = textinternal::VerticalMetrics(chars[k].size);
      const float cx = lineLeft + lines.x[k];
      ci.character = chars[k].cp;
      ci.rect = {cx, baseline + m.descent, adv[k], m.ascent - m.descent};
      ci.line = l;
      ci.visible = chars[k].cp != ' ' && chars[k].cp != '\n' && chars[k].cp != '\t';
      ci.link = spans[static_cast<std::size_t>(chars[k].span)].link;
      layout.charSpan[k] = chars[k].span;
      layout.charSize[k] = chars[k].size;
      layout.charOrigin[k] = {cx, baseline};
    }
    // The line's extent counts for the bounds (trailing spaces excluded by the width).
    if (e > s || lineCount == 1) {
      // An empty line among others adds nothing, but a text with no characters has a single line
      // and gets bounds of zero width and one line's height.
      mn = {std::min(mn.x, lineLeft), std::min(mn.y, baseline + metrics.descent[li])};
      mx = {std::max(mx.x, lineLeft + w), std::max(mx.y, baseline + metrics.ascent[li])};
    }
    if (l + 1 < lineCount) baseline -= metrics.skip[li];
  }
  // Characters on no line (a line break at the very end) keep a zero box.
  for (std::size_t k = 0; k < n; ++k)
    if (chars[k].cp == '\n') layout.chars[k].character = '\n';
  if (mn.x > mx.x) layout.bounds = {};
  else layout.bounds = {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
}

Rect TextBlock::Bounds() const { return GetLayout().bounds; }
int TextBlock::CharacterCount() const { return static_cast<int>(GetLayout().chars.size()); }
const CharacterInfo& TextBlock::Character(int i) const { return GetLayout().chars.at(static_cast<size_t>(i)); }
int TextBlock::LineCount() const { return GetLayout().lines; }
const std::vector<richtext::Link>& TextBlock::Links() const { return GetLayout().parsed.links; }

int TextBlock::FindLinkAt(Vec2 p) const {
  const Layout& layout = GetLayout();
  for (const auto& c : layout.chars)
    if (c.link >= 0 && c.rect.Contains(p)) return c.link;
  return -1;
}

// Colours do not move characters, so the layout stays and only the version changes, which makes
// Runs rebuild its list.
void TextBlock::SetCharacterColor(int i, Color c) {
  const int n = CharacterCount();
  if (i < 0 || i >= n) return;
  // The first colour set fills the whole list with alpha -1, the mark CharacterColor reads as not
  // set.
  if (charColors_.size() != static_cast<size_t>(n)) charColors_.assign(static_cast<size_t>(n), Color(0, 0, 0, -1));
  charColors_[static_cast<size_t>(i)] = c;
  ++version_;
}

// The character's own colour wins and is used as it is. A span colour has its alpha scaled by the
// base's, so 0.5 under a base of 0.5 gives 0.25. Failing both, the base is returned.
Color TextBlock::CharacterColor(int i, Color base) const {
  if (i >= 0 && static_cast<size_t>(i) < charColors_.size() && charColors_[static_cast<size_t>(i)].a >= 0)
    return charColors_[static_cast<size_t>(i)];
  const Layout& layout = GetLayout();
  if (i < 0 || static_cast<size_t>(i) >= layout.chars.size()) return base;
  const auto& sp = layout.parsed.spans[static_cast<size_t>(layout.charSpan[static_cast<size_t>(i)])];
  return sp.hasColor ? Color(sp.color.r, sp.color.g, sp.color.b, sp.color.a * base.a) : base;
}

void TextBlock::ClearCharacterColors() {
  if (charColors_.empty()) return;
  charColors_.clear();
  ++version_;
}

const std::vector<TextBlock::Run>& TextBlock::Runs(Color base) const {
  // Drawn every frame: built again only when the text, its colours or the base colour change.
  const Layout& layout = GetLayout();
  if (layout.runsVersion == version_ && layout.runsBase == base) return layout.runs;
  std::vector<Run>& out = layout.runs;
  out.clear();
  layout.runsVersion = version_;
  layout.runsBase = base;
  const size_t n = layout.chars.size();
  for (size_t k = 0; k < n;) {
    if (!layout.chars[k].visible) { ++k; continue; }
    const Color c = CharacterColor(static_cast<int>(k), base);
    const auto& sp = layout.parsed.spans[static_cast<size_t>(layout.charSpan[k])];
    Run r;
    r.origin = layout.charOrigin[k];
    r.size = layout.charSize[k];
    r.bold = sp.bold || bold_;
    r.hasColor = true;
    r.color = c;
    r.firstCharacter = static_cast<int>(k);
    size_t j = k;
    // The first character matches itself, so each run holds at least one and the outer loop moves
    // on. Spaces are kept here to hold the gaps between words; a change of link does not split a
    // run.
    while (j < n && layout.chars[j].line == layout.chars[k].line && layout.charSize[j] == r.size &&
           (layout.parsed.spans[static_cast<size_t>(layout.charSpan[j])].bold || bold_) == r.bold &&
           layout.chars[j].character != '\n' && CharacterColor(static_cast<int>(j), base) == c) {
      utf8::Append(r.text, layout.chars[j].character);
      ++j;
    }
    // Trailing spaces draw nothing.
    while (!r.text.empty() && r.text.back() == ' ') r.text.pop_back();
    // Counts the characters consumed, including trailing spaces cut from the text: "ab " gives the
    // text "ab" and length 3.
    r.length = static_cast<int>(j - k);
    out.push_back(std::move(r));
    k = j;
  }
  return out;
}

}  // namespace eng
