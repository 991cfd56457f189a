#pragma once
// The home screen up and its entrance over: its buttons are where a tap finds them.
#include "board/HomePaths.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "screens/Intro.h"

namespace testsupport {

inline bool HomeAtRest(eng::Scene& scene, eng::Object* home) {
  Intro* intro = home ? home->GetComponent<Intro>() : nullptr;
  if (!intro || !intro->Started()) return false;
  const auto& tweens = scene.Service<eng::TweenRunner>();
  if (tweens.IsTweening(*intro)) return false;
  for (const char* button : {homepaths::START_BUTTON, homepaths::BONUS_BUTTON, homepaths::SETTINGS_BUTTON})
    if (eng::Transform* t = eng::SearchTransform(&home->GetTransform(), button); t && tweens.IsTweening(t->GetObject()))
      return false;
  return true;
}

}  // namespace testsupport
