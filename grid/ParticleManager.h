#pragma once
// Creates the short bursts shown when a grid letter is revealed, and removes each one once it has
// finished. Lives on the main scene object next to Manager.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ParticleSystem.h"
#include "engine/Ref.h"

class ParticleManager : public eng::Component {
 public:
  enum class Particles : std::int32_t {
    LetterFound = 0,
  };

  // Template of the letter-found burst.
  std::string letterFound = "LetterFoundParticle";

  // Starts a burst of that kind at pos, scaled to the screen against the reference resolution.
  void CreateParticle(Particles particle, eng::Vec2 pos);

  // Bursts created and not yet removed.
  int LiveCount() const { return static_cast<int>(_particleSystems.size()); }
  const std::vector<eng::Ref<eng::ParticleSystem>>& Bursts() const { return _particleSystems; }

 private:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  std::vector<eng::Ref<eng::ParticleSystem>> _particleSystems;
};
