#pragma once
// The keyboard's focus: Tab and Shift+Tab move a ring over the pressable buttons of what lies on top
// (the advert card, the consent banner, the top popup, else the level or the home screen), in
// reading order as they are laid out now; Enter or Space press the one under the ring as a tap would.
// The ring is hidden until the first Tab and again once the pointer is pressed. A popup that opens
// takes the focus (its default button, else its first); once it has gone, the focus is back on the
// button that had it underneath, if that is still there.
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace eng {
class Image;
}

class KeyboardFocus : public eng::Component {
 public:
  // What the keys act on now; null while nothing is (a popup sliding away, a coin rain).
  eng::Object* Scope() const;
  // The buttons of the scope a tap could press now (shown, on the screen, taking clicks), in reading
  // order: top to bottom, and left to right along a row.
  std::vector<eng::Object*> Order() const;
  // Tab (+1) or Shift+Tab (-1), wrapping at either end. The first one only shows the ring.
  void Move(int step);
  bool Shown() const { return _shown; }
  // The button under the ring while it is in the order; null otherwise.
  eng::Object* Focused();
  // Presses the focused button as a tap would, while the ring is shown; false when there is none.
  bool PressFocused();

  // The ring's two colours: the dark edges and the light band between them, so it stands out on
  // light and dark backgrounds alike.
  void SetColors(eng::Color dark, eng::Color light);
  // Where the ring is drawn, in screen pixels (y up); empty while it is not drawn.
  eng::Rect RingRect() const { return _ringRect; }
  // A button's pressable area on the screen, in pixels (y up).
  eng::Rect ScreenRect(const eng::Object& button) const;

 private:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;

  // Keeps one entry per scope that has been on top, the newest last: a scope seen again drops the
  // ones above it (they have closed) and takes back its own focus.
  void Follow();
  eng::Object* Initial(eng::Object& scope, const std::vector<eng::Object*>& order) const;
  // Shown and taking a tap; inView: on the screen too.
  bool Pressable(const eng::Object& o, bool inView) const;
  void PlaceRing();
  void HideRing();

  struct Entry {
    eng::Ref<eng::Object> scope;
    eng::Ref<eng::Object> focus;
    // Chosen for the player, not by Tab: chosen again while the scope's buttons come in.
    bool chosen = false;
  };
  std::vector<Entry> _stack;
  bool _shown = false;
  eng::Ref<eng::Object> _ring;
  std::vector<eng::Ref<eng::Image>> _bands;  // outer dark, light, inner dark: four sides each
  eng::Color _dark{0.08f, 0.08f, 0.12f, 1};
  eng::Color _light{1.0f, 0.84f, 0.2f, 1};
  eng::Rect _ringRect{};
};
