/*
 * Spawns bursts from a template and tracks them until they end. CreateParticle places, scales,
 * plays and records a burst; Update later drops the finished ones and destroys their objects.
 * Awake offers the manager as a scene service, through which LetterContainer reaches it, and
 * OnDestroy withdraws it and clears what is left.
 */
#include "grid/ParticleManager.h"

#include <vector>

#include "engine/Scene.h"
#include "engine/ScreenLayout.h"
#include "services/Accessibility.h"

void ParticleManager::CreateParticle(Particles particle, eng::Vec2 pos) {
  if (particle != Particles::LetterFound) return;
  if (accessibility::ReduceMotion(GetScene())) return;  // a burst is motion too
  eng::Object* burst = GetScene().Instantiate(letterFound, eng::Vec3{pos.x, pos.y, 0}, eng::Vec3{});
  if (!burst) return;  // the scene has logged the missing template
  auto scale = GetScene().GetCamera().GetReferenceScale();
  // Across the width as an item is, so a landscape view does not stretch the burst sideways.
  burst->GetTransform().SetLocalScale({eng::ScreenLayout(GetScene().GetCamera()).ItemScale(), scale.ScaleY(), 0});
  auto* system = burst->GetComponent<eng::ParticleSystem>();
  if (!system) {
    // Without a system there is nothing for Update to track, so the object goes at once.
    GetScene().Destroy(burst);
    return;
  }
  system->Play();
  _particleSystems.emplace_back(*system);
}

void ParticleManager::Update() {
  std::vector<eng::Object*> finished;
  std::erase_if(_particleSystems, [&](const eng::Ref<eng::ParticleSystem>& ref) {
    eng::ParticleSystem* system = ref.Get();
    if (system && system->IsAlive()) return false;
    // A null reference has no object left to destroy; its entry is just erased.
    if (system) finished.push_back(&system->GetObject());
    return true;
  });
  // Destroying waits until erase_if is done with the list.
  for (eng::Object* burst : finished) GetScene().Destroy(burst);
}

void ParticleManager::Awake() { GetScene().Provide<ParticleManager>(*this); }

void ParticleManager::OnDestroy() {
  GetScene().Withdraw<ParticleManager>(*this);
  for (auto& ref : _particleSystems)
    if (eng::ParticleSystem* system = ref.Get()) GetScene().Destroy(&system->GetObject());
  _particleSystems.clear();
}
