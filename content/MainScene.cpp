#include "content/MainScene.h"

#include "engine/Scene.h"
#include "flow/Manager.h"
#include "grid/ParticleManager.h"
#include "services/PopUpManager.h"
#include "services/SoundManager.h"
#include "state/Persistency.h"

void BuildMainScene(eng::Scene& scene) {
  // The saved state is created on first use, by whoever reads it first; it must know its folder by then.
  Persistency::SetDataPath(scene.GetPaths().PersistentDataPath());
  eng::Object& main = scene.CreateObject("Main");
  // The game manager with its three siblings: popups, particles, sound.
  main.AddComponent<Manager>();
  main.AddComponent<PopUpManager>();
  main.AddComponent<ParticleManager>();
  main.AddComponent<SoundManager>();
}
