/*
 * Swaps pictures between their own and darkened colours, keeping each own colour beside a
 * reference to its component so that switching back is exact.
 */
#include "services/ContrastShade.h"

#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "services/Accessibility.h"

void ContrastShade::Apply() {
  const bool dark = accessibility::HighContrast(GetScene());
  // Shading twice would multiply by 0.22 again and record the dark colour as the own one.
  if (dark == _dark) return;
  _dark = dark;
  if (!dark) {
    for (Kept& k : _kept) {
      // Each entry fills one of the two references, and its component may be gone by now.
      if (eng::Renderer* r = k.renderer.Get()) r->SetColor(k.colour);
      if (eng::Graphic* g = k.graphic.Get()) g->SetColor(k.colour);
    }
    _kept.clear();
    return;
  }
  auto shade = [](eng::Color c) { return eng::Color(c.r * DARKEN, c.g * DARKEN, c.b * DARKEN, c.a); };
  std::vector<eng::Renderer*> renderers;
  std::vector<eng::Graphic*> graphics;
  if (wholeTree) {
    renderers = GetObject().GetComponentsInChildren<eng::Renderer>(true);
    graphics = GetObject().GetComponentsInChildren<eng::Graphic>(true);
  } else {
    if (auto* r = GetObject().GetComponent<eng::Renderer>()) renderers.push_back(r);
    if (auto* g = GetObject().GetComponent<eng::Graphic>()) graphics.push_back(g);
  }
  for (eng::Renderer* r : renderers) {
    // Recorded before it is overwritten.
    _kept.push_back({eng::Ref<eng::Renderer>(r), {}, r->GetColor()});
    r->SetColor(shade(r->GetColor()));
  }
  for (eng::Graphic* g : graphics) {
    _kept.push_back({{}, eng::Ref<eng::Graphic>(g), g->GetColor()});
    g->SetColor(shade(g->GetColor()));
  }
}
