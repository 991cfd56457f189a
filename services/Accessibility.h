#pragma once
// The player's ways to see and feel the game more easily, as every screen reads them: one text factor for
// larger letters (the layouts multiply their font sizes by it), high contrast and reduce motion. A scene
// without the saved state (a test's) has them all off.
#include "engine/Scene.h"
#include "state/Persistency.h"

namespace accessibility {

// How much larger the letters are with larger letters on.
inline constexpr float kLargerLettersScale = 1.25f;

inline float TextScale(const eng::Scene& scene) {
  const Persistency* saved = scene.FindService<Persistency>();
  return saved && saved->LargerLetters() ? kLargerLettersScale : 1.0f;
}

inline bool HighContrast(const eng::Scene& scene) {
  const Persistency* saved = scene.FindService<Persistency>();
  return saved && saved->HighContrast();
}

inline bool ReduceMotion(const eng::Scene& scene) {
  const Persistency* saved = scene.FindService<Persistency>();
  return saved && saved->ReduceMotion();
}

}  // namespace accessibility
