#pragma once
// Makes the links of a canvas text (<link="address">words</link>) light up under the pointer and open
// in the system's browser when tapped.
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace eng {
class Camera;
class Canvas;
class Text;
}  // namespace eng

class OpenHyperlinks : public eng::Component {
 public:
  // Set by the template.
  bool doesColorChangeOnHover = true;
  eng::Color hoverColor{0.2f, 0.45f, 0.95f, 1};

  bool IsLinkHighlighted() const { return _pCurrentLink != -1; }
  int CurrentLink() const { return _pCurrentLink; }

 private:
  void Awake() override;
  void LateUpdate() override;

  int LinkAt(eng::Vec2 screenPoint) const;
  void OpenLinkAt(eng::Vec2 screenPoint);
  // Colours the link's characters, keeping their colours first; Restore puts the kept ones back.
  void Highlight(int link);
  void Restore();

  eng::Ref<eng::Text> _text;
  eng::Ref<eng::Canvas> _pCanvas;
  eng::Camera* _pCamera = nullptr;  // none: every canvas of this engine draws over the screen
  int _pCurrentLink = -1;
  std::vector<eng::Color> _pOriginalVertexColors;
  bool _pressedOnText = false;
};
