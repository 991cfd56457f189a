#pragma once
// How the screens share out the view: the one place that decides between the portrait layouts (the
// authored shape) and the landscape ones (a window wider than tall), and the sizes both use. Read it
// fresh from the camera whenever laying out: nothing is cached, so a resize is seen at once.
#include "engine/Camera.h"

namespace eng {

class ScreenLayout {
 public:
  explicit ScreenLayout(const Camera& camera);

  // Wider than tall: the landscape layouts.
  bool Landscape() const { return landscape_; }
  // The view in world units.
  Vec2 View() const { return view_; }
  // World units hidden by a cut-out along the top (portrait) or the left (landscape).
  float TopInset() const { return topInset_; }
  float LeftInset() const { return leftInset_; }

  // The local scale of an item authored against the reference width (bars, buttons, labels). In
  // portrait it follows the view's width; in landscape it is what a portrait screen of the reference
  // shape and the same height gives, so nothing grows with the width, nor shrinks below portrait.
  float ItemScale() const { return itemScale_; }

 private:
  bool landscape_ = false;
  Vec2 view_{};
  float topInset_ = 0, leftInset_ = 0;
  float itemScale_ = 1;
};

}  // namespace eng
