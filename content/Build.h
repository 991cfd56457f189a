#pragma once
// Small helpers for building templates in code: what a scene editor would do by hand.
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "content/Palette.h"

namespace eng {
class SpriteRenderer;
class RectTransform;
class Image;
class Text;
class TextRenderer;
class UIButton;
}  // namespace eng

namespace build {

// A child object (named, at a local position) under parent.
eng::Object& Child(eng::Object& parent, std::string name, eng::Vec3 localPosition = {});

// A world sprite from "Art/...", optionally sliced to a size (world units), at a sorting layer and order.
eng::SpriteRenderer& Sprite(eng::Object& obj, std::string_view art, int layer, int order);
eng::SpriteRenderer& SlicedSprite(eng::Object& obj, std::string_view art, eng::Vec2 size, int layer, int order);

// A world text (font size in text units: 10 makes an em one world unit high).
eng::TextRenderer& WorldText(eng::Object& obj, std::string text, float fontSize, eng::Color color, int layer, int order,
                             bool bold = true);
// Palette colour as an engine colour: the one conversion every template uses.
inline eng::Color Col(palette::Rgba c) { return {c.R(), c.G(), c.B(), c.A()}; }

// Canvas elements. Positions and sizes in reference units (1080 x 1920 canvas).
struct RectDef {
  eng::Vec2 anchorMin{0.5f, 0.5f};
  eng::Vec2 anchorMax{0.5f, 0.5f};
  eng::Vec2 pivot{0.5f, 0.5f};
  eng::Vec2 position{};
  eng::Vec2 size{100, 100};
};
eng::Object& UiChild(eng::Object& parent, std::string name, const RectDef& rect);
eng::Image& UiImage(eng::Object& obj, std::string_view art, bool sliced = false, eng::Color color = eng::Color::White());
eng::Text& UiText(eng::Object& obj, std::string text, float fontSize, eng::Color color,
                  eng::TextAlign align = eng::TextAlign::Center, bool bold = true);
// A canvas button with a sliced background and a "Label" child carrying its text.
eng::UIButton& UiButton(eng::Object& obj, std::string_view art, const std::string& label, float fontSize,
                        eng::Color textColor);
// A screen-space canvas on the template's root.
void Canvas(eng::Object& root, int sortingOrder);

// A letter tile of the wheel's look (BoardLetter) at a sorting layer and order; size scales its parts
// (1: the wheel's own tile), hitRadius is its circle's in world units.
void LetterTile(eng::Object& root, int layer, int order, float size, float hitRadius);

}  // namespace build
