#pragma once
// What a popup or screen looks up in its scene and under its root; each lookup is null (or the
// string id itself) when the scene or the prefab lacks it, so tests run without every service.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Scene.h"
#include "engine/UI.h"
#include "services/LocaleManager.h"
#include "services/SoundManager.h"

namespace lookup {

// The text of a string id in the current language, or the id where no locale is loaded.
inline std::string Str(eng::Scene& scene, std::string_view id, const std::vector<LocaleValue>& params = {}) {
  LocaleManager* locale = scene.FindService<LocaleManager>();
  if (!locale) return std::string(id);
  return params.empty() ? locale->GetString(id) : locale->GetString(id, params);
}

inline void Play(eng::Scene& scene, SoundManager::SoundEvents e) {
  if (SoundManager* sound = scene.FindService<SoundManager>()) sound->PlaySound(e);
}

inline eng::Transform* Path(eng::Transform& root, std::string_view path) { return eng::SearchTransform(&root, path); }

// The text at a path: on the node itself or the first one below it.
inline eng::Text* TextAt(eng::Transform& root, std::string_view path) {
  eng::Transform* t = Path(root, path);
  return t ? t->GetObject().GetComponentInChildren<eng::Text>(true) : nullptr;
}

inline eng::UIButton* ButtonAt(eng::Transform& root, std::string_view path) {
  eng::Transform* t = Path(root, path);
  return t ? t->GetObject().GetComponent<eng::UIButton>() : nullptr;
}

}  // namespace lookup
