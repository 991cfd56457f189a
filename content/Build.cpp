/*
 * Creates child objects and adds configured components to them, for world sprites and texts as
 * well as canvas elements. Most helpers return a reference to what they made, so a template can go
 * on adjusting it. Pictures are looked up by name in the scene's Sprites service, and the larger
 * helpers are built from the smaller: SlicedSprite from Sprite, UiButton from UiImage, UiChild and
 * UiText.
 */
#include "content/Build.h"

#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/UI.h"
#include "services/PopupPaths.h"

namespace build {

// The position is relative to parent; rotation and scale are left as the scene creates them.
eng::Object& Child(eng::Object& parent, std::string name, eng::Vec3 localPosition) {
  eng::Object& o = parent.GetScene().CreateObject(std::move(name), &parent.GetTransform());
  o.GetTransform().SetLocalPosition(localPosition);
  return o;
}

// Adds a new renderer on each call, so use it once per object and adjust the returned one
// afterwards.
eng::SpriteRenderer& Sprite(eng::Object& obj, std::string_view art, int layer, int order) {
  auto& r = obj.AddComponent<eng::SpriteRenderer>(obj.GetScene().Service<eng::Sprites>().Get(art));
  r.SetSortingLayer(layer);
  r.SetSortingOrder(order);
  return r;
}

eng::SpriteRenderer& SlicedSprite(eng::Object& obj, std::string_view art, eng::Vec2 size, int layer, int order) {
  auto& r = Sprite(obj, art, layer, order);
  r.SetDrawMode(eng::SpriteDrawMode::Sliced);
  r.SetSize(size);
  return r;
}

eng::TextRenderer& WorldText(eng::Object& obj, std::string text, float fontSize, eng::Color color, int layer, int order,
                             bool bold) {
  auto& t = obj.AddComponent<eng::TextRenderer>(std::move(text), fontSize);
  t.SetColor(color);
  t.SetBold(bold);
  t.SetSortingLayer(layer);
  t.SetSortingOrder(order);
  return t;
}

// The size is added to the area the anchors span. With both anchors at the centre, {100, 100} is
// the size itself; with anchors {0, 0} and {1, 1}, a zero size under an 820 x 150 parent gives 820
// x 150.
eng::Object& UiChild(eng::Object& parent, std::string name, const RectDef& rect) {
  eng::Object& o = parent.GetScene().CreateObject(std::move(name), &parent.GetTransform());
  auto& rt = o.AddComponent<eng::RectTransform>();
  rt.SetAnchors(rect.anchorMin, rect.anchorMax);
  rt.SetPivot(rect.pivot);
  rt.SetSizeDelta(rect.size);
  rt.SetAnchoredPosition(rect.position);
  return o;
}

eng::Image& UiImage(eng::Object& obj, std::string_view art, bool sliced, eng::Color color) {
  auto& img = obj.AddComponent<eng::Image>();
  img.SetSprite(obj.GetScene().Service<eng::Sprites>().Get(art));
  // Sliced keeps the picture's borders unstretched, which suits panels and buttons of varying
  // size; Simple scales the whole picture.
  img.SetType(sliced ? eng::Image::Type::Sliced : eng::Image::Type::Simple);
  img.SetColor(color);
  return img;
}

eng::Text& UiText(eng::Object& obj, std::string text, float fontSize, eng::Color color, eng::TextAlign align,
                  bool bold) {
  auto& t = obj.AddComponent<eng::Text>();
  t.SetText(std::move(text));
  t.SetFontSize(fontSize);
  t.SetColor(color);
  t.SetAlignment(align);
  t.SetBold(bold);
  return t;
}

// Expects obj to have its rectangle already, normally from UiChild, since nothing here sets the
// button's size.
eng::UIButton& UiButton(eng::Object& obj, std::string_view art, const std::string& label, float fontSize,
                        eng::Color textColor) {
  UiImage(obj, art, true);
  auto& button = obj.AddComponent<eng::UIButton>();
  auto* rt = obj.GetComponent<eng::RectTransform>();
  const eng::Vec2 size = rt ? rt->SizeDelta() : eng::Vec2{360, 136};
  // The label stretches over the whole button, so it follows a later change of the button's size.
  // Its name is the shared constant, so paths made from popuppaths::LABEL find it.
  eng::Object& labelObj = UiChild(obj, popuppaths::LABEL, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  (void)size;
  UiText(labelObj, label, fontSize, textColor);
  return button;
}

void Canvas(eng::Object& root, int sortingOrder) {
  auto& c = root.AddComponent<eng::Canvas>();
  c.SetSortingOrder(sortingOrder);
}

}  // namespace build
