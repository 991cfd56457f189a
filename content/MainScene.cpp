#include "content/MainScene.h"

#include "board/RayCast.h"
#include "engine/Scene.h"
#include "flow/Manager.h"
#include "grid/ParticleManager.h"
#include "level/RC4.h"
#include "platform/DeploymentSettings.h"
#include "services/PopUpManager.h"
#include "services/SoundManager.h"
#include "state/Persistency.h"

void BuildMainScene(eng::Scene& scene) {
  // Deployment settings (the level cipher key among them) come from the resources folder in use.
  DeploymentSettings::LoadShared(scene.GetResources().Root());
  RC4::LoadKeyFromSettings();
  // The saved state is created on first use, by whoever reads it first; it must know its folder by then.
  Persistency::SetDataPath(scene.GetPaths().PersistentDataPath());
  eng::Object& main = scene.CreateObject("Main");
  // The game manager with its three siblings: popups, particles, sound.
  main.AddComponent<Manager>();
  main.AddComponent<PopUpManager>();
  main.AddComponent<ParticleManager>();
  main.AddComponent<SoundManager>();
  // The one pointer dispatch for every pressable world object, on every screen.
  main.AddComponent<RayCast>();
}
