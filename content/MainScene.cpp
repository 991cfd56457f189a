#include "content/MainScene.h"

#include "engine/Scene.h"
#include "state/Persistency.h"

void BuildMainScene(eng::Scene& scene) {
  // The saved state is created on first use, by whoever reads it first; it must know its folder by then.
  Persistency::SetDataPath(scene.GetPaths().PersistentDataPath());
  scene.CreateObject("Main");
}
