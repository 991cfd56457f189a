#pragma once
// The screen-space UI canvas, laid out in reference units of 1080 x 1920 and scaled to the screen.
//
// A Canvas object is the root of a UI tree; every element carries a RectTransform. An element's Transform
// local position is its pivot's position relative to its parent's pivot (so tweens of local position move
// canvas elements as they move sprites); the anchored position is the same point measured from the anchors.
// Canvases are drawn over the world, by sorting order, each in hierarchy order (later children on top).
// Canvas graphics take the pointer before world objects: the game's world dispatch asks
// UI::IsPointerOverUI first.
#include <vector>

#include "engine/Camera.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/Text.h"

namespace eng {

class Scene;
class Canvas;

class RectTransform : public Component {
 public:
  Vec2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vec2 a) { anchorMin_ = a; }
  Vec2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vec2 a) { anchorMax_ = a; }
  void SetAnchors(Vec2 mn, Vec2 mx) {
    anchorMin_ = mn;
    anchorMax_ = mx;
  }
  Vec2 Pivot() const { return pivot_; }
  void SetPivot(Vec2 p) { pivot_ = p; }
  Vec2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 s) { sizeDelta_ = s; }
  // The pivot's position relative to the anchors' reference point (reads and writes the local position).
  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);

  // The rectangle in local units, relative to the pivot.
  Rect GetRect() const;
  Vec2 Size() const { return {GetRect().width, GetRect().height}; }
  // Sets sizeDelta so the rect gets this size along the anchors.
  void SetSize(Vec2 size);
  // The parent's rect (the canvas's for a top element; empty when the parent has no RectTransform).
  Rect ParentRect() const;

  // Screen-space (pixels, y up) corners and tests; null canvas: not under a canvas.
  Canvas* GetCanvas() const;
  bool ContainsScreenPoint(Vec2 screen) const;
  // Element-local point (units, relative to the pivot) of a screen point.
  Vec2 ScreenToLocal(Vec2 screen) const;
  Vec2 LocalToScreen(Vec2 local) const;

  // The math alone, for layout and tests: the rect (relative to the pivot) and the anchor reference point
  // (in the parent's units, relative to the parent's pivot) of an element in a parent rect.
  struct Placement {
    Rect rect;
    Vec2 anchorReference;
  };
  static Placement Place(Rect parentRect, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 sizeDelta);

 private:
  Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
};

enum class CanvasScaleMode { Expand, MatchWidth, MatchHeight };

class Canvas : public Component {
 public:
  // Canvases are authored against the same resolution as the world screens.
  static constexpr Vec2 kReferenceResolution = Camera::kReferenceResolution;

  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int o) { sortingOrder_ = o; }
  // Expand (the default): the whole reference area fits on the screen; the longer side gets extra room.
  CanvasScaleMode ScaleMode() const { return scaleMode_; }
  void SetScaleMode(CanvasScaleMode m) { scaleMode_ = m; }
  // Screen pixels per canvas unit.
  float ScaleFactor() const;
  // The canvas size in canvas units (the screen divided by the scale factor).
  Vec2 Size() const;
  Rect GetRect() const;  // relative to the canvas centre
  // Maps the canvas's own units (origin at its centre) to screen pixels.
  Affine CanvasToScreen() const;

 private:
  void Awake() override;
  int sortingOrder_ = 0;
  CanvasScaleMode scaleMode_ = CanvasScaleMode::Expand;
};

// Something drawn on a canvas, in the rect of the RectTransform on its object (add that first; without one
// nothing is drawn or hit).
class Graphic : public Component {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  // Whether the pointer finds it (and so stops it reaching the world).
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool r) { raycastTarget_ = r; }
  RectTransform* GetRectTransform() const;
  // Tint applied on top of the colour by a button's transition.
  Color Tint() const { return tint_; }
  void SetTint(Color c) { tint_ = c; }

 protected:
  Color color_ = Color::White();

 private:
  bool raycastTarget_ = true;
  Color tint_ = Color::White();
};

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical };
  // Horizontal: 0 from the left, 1 from the right; vertical: 0 from the bottom, 1 from the top.
  enum class FillOrigin { LeftOrBottom = 0, RightOrTop = 1 };

  const SpriteRef& GetSprite() const { return sprite_; }
  void SetSprite(SpriteRef s) { sprite_ = std::move(s); }
  Type GetType() const { return type_; }
  void SetType(Type t) { type_ = t; }
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float f) { fillAmount_ = Clamp01(f); }
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  FillOrigin GetFillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(FillOrigin o) { fillOrigin_ = o; }
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool p) { preserveAspect_ = p; }
  // Sets the rect's size to the sprite's pixel size (canvas units match the art's reference pixels).
  void SetNativeSize();

 private:
  SpriteRef sprite_;
  Type type_ = Type::Simple;
  float fillAmount_ = 1;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  FillOrigin fillOrigin_ = FillOrigin::LeftOrBottom;
  bool preserveAspect_ = false;
};

// A canvas text; laid out in its RectTransform's rect (font size in canvas units).
class Text : public Graphic {
 public:
  Text() { SetRaycastTarget(false); }
  const std::string& GetText() const { return block_.Text(); }
  void SetText(std::string t) { block_.SetText(std::move(t)); }
  float FontSize() const { return block_.FontSize(); }
  void SetFontSize(float s) { block_.SetFontSize(s); }
  TextAlign Alignment() const { return block_.Alignment(); }
  void SetAlignment(TextAlign a) { block_.SetAlignment(a); }
  bool EnableWordWrapping() const { return block_.WordWrapping(); }
  void SetEnableWordWrapping(bool w) { block_.SetWordWrapping(w); }
  bool Bold() const { return block_.Bold(); }
  void SetBold(bool b) { block_.SetBold(b); }

  // Extent of the text in local canvas units, relative to the pivot.
  Rect TextBounds() const;
  // Link under a screen point, or -1.
  int FindIntersectingLink(Vec2 screenPoint) const;
  const std::vector<richtext::Link>& Links() const { return Block().Links(); }
  int CharacterCount() const { return Block().CharacterCount(); }
  void SetCharacterColor(int i, Color c) { block_.SetCharacterColor(i, c); }
  Color CharacterColor(int i) const { return Block().CharacterColor(i, color_); }
  void ClearCharacterColors() { block_.ClearCharacterColors(); }

  // The block laid out in the current rect.
  const TextBlock& Block() const;
  TextBlock& Block();

 private:
  void Sync() const;
  mutable TextBlock block_;
};

// A canvas button: clicked when the pointer is pressed and released on it. Tints its target graphic.
class UIButton : public Component {
 public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool i) { interactable_ = i; }
  // The graphic tinted by the transition (default: the Image or Text on the same object).
  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* g) { target_ = g; }
  struct Colors {
    Color normal = Color::White();
    Color highlighted = Color(0.96f, 0.96f, 0.96f, 1);
    Color pressed = Color(0.78f, 0.78f, 0.78f, 1);
    Color disabled = Color(0.78f, 0.78f, 0.78f, 0.5f);
  };
  const Colors& GetColors() const { return colors_; }
  void SetColors(const Colors& c) { colors_ = c; }

  Event<>& OnClick() { return onClick_; }
  // Fires OnClick as a tap would (if interactable).
  void Press();
  // Shows the pressed colour for a moment, as a tap's press would: a press by key is seen too.
  void ShowPressed(float seconds = 0.12f) { pressedFor_ = seconds; }

 private:
  friend class UIInput;
  void LateUpdate() override;
  void OnDestroy() override;
  bool interactable_ = true;
  Ref<Graphic> target_;
  Colors colors_;
  Event<> onClick_;
  bool hovered_ = false, held_ = false;
  float pressedFor_ = 0;
};

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// Places the active children with RectTransforms one after another.
class LayoutGroup : public Component {
 public:
  float Spacing() const { return spacing_; }
  void SetSpacing(float s) { spacing_ = s; }
  const Padding& GetPadding() const { return padding_; }
  void SetPadding(Padding p) { padding_ = p; }
  TextAlign ChildAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAlign a) { childAlignment_ = a; }
  // Stretch children across the group (the other axis).
  bool ChildControlCross() const { return controlCross_; }
  void SetChildControlCross(bool c) { controlCross_ = c; }
  // Lay the children out now (done for every group before each frame is drawn).
  virtual void Apply() = 0;

 protected:
  void Arrange(bool vertical);

 private:
  float spacing_ = 0;
  Padding padding_{};
  TextAlign childAlignment_ = TextAlign::TopLeft;
  bool controlCross_ = false;
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  void Apply() override { Arrange(true); }
};
class HorizontalLayoutGroup : public LayoutGroup {
 public:
  void Apply() override { Arrange(false); }
};

// Delivers the pointer to canvas buttons every frame (after Update, before LateUpdate), and applies the
// layout groups after LateUpdate (so the frame is drawn, and the next one reads, laid-out positions).
class UIInput : public SceneService {
 public:
  explicit UIInput(Scene& scene) : scene_(scene) {}
  int Order() const override { return -50; }
  void Update() override;
  void LateUpdate() override;

 private:
  Scene& scene_;
  Ref<UIButton> pressed_;
};

struct UI {
  // The topmost raycast-target graphic at a screen point (pixels, y up), or null.
  static Graphic* ElementAt(Scene& scene, Vec2 screenPoint);
  static bool IsOverUI(Scene& scene, Vec2 screenPoint) { return ElementAt(scene, screenPoint) != nullptr; }
  static bool IsPointerOverUI(Scene& scene);
  // Applies every layout group (children first); the renderer does this before drawing.
  static void ApplyLayout(Scene& scene);
  // Makes sure canvas buttons get the pointer (creates the UIInput service); canvases call it on Awake.
  static void EnsureInput(Scene& scene);
};

}  // namespace eng
