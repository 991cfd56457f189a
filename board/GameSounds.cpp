/*
 * The scene search runs both without a Manager and when its SoundManager is null.
 */
#include "board/GameSounds.h"

#include "engine/Scene.h"
#include "flow/Manager.h"
#include "services/SoundManager.h"

SoundManager* FindSoundManager(eng::Scene& scene) {
  if (Manager* m = Manager::GetInstance())
    if (::SoundManager* s = m->SoundManager()) return s;
  return scene.FindComponent<::SoundManager>();
}
