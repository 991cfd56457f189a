#pragma once
// A burst emitter drawn in the world. Particles live in world space from where they were emitted;
// their speed, size and gravity scale with the object's scale.
#include <vector>

#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"

namespace eng {

struct ParticleSettings {
  int burstCount = 20;
  float startDelay = 0;
  Vec2 lifetime{0.6f, 1.0f};  // min, max seconds
  Vec2 speed{1.0f, 3.0f};     // min, max world units per second
  float direction = 90;       // degrees, 0 = +x, 90 = up
  float spread = 360;         // full angle of the cone in degrees
  Vec2 gravity{0, -4};        // world units per second squared
  float startSize = 0.3f, endSize = 0.0f;  // world units
  Color startColor = Color::White(), endColor = Color::White().WithAlpha(0);
  Vec2 rotationSpeed{0, 0};  // min, max degrees per second
  float emitRadius = 0;      // particles start within this radius
  SpriteRef sprite;          // null: a soft white dot
  bool playOnAwake = true;
};

class ParticleSystem : public Renderer {
 public:
  ParticleSystem() = default;
  explicit ParticleSystem(ParticleSettings s) : settings_(std::move(s)) {}

  ParticleSettings& Settings() { return settings_; }
  const ParticleSettings& Settings() const { return settings_; }
  void SetSettings(ParticleSettings s) { settings_ = std::move(s); }

  // Emits the burst (after the start delay).
  void Play();
  // Stops emitting; clear also removes the living particles.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  bool IsPlaying() const { return pending_; }
  // True until the burst has been emitted and every particle has expired.
  bool IsAlive() const { return pending_ || !particles_.empty(); }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }

  struct Particle {
    Vec2 position, velocity;
    float age = 0, lifetime = 1, rotation = 0, spin = 0, scale = 1;
  };
  const std::vector<Particle>& Particles() const { return particles_; }
  float SizeAt(const Particle& p) const;
  Color ColorAt(const Particle& p) const;

  Bounds GetBounds() const override;

 private:
  void Awake() override;
  void Update() override;
  void Emit();

  ParticleSettings settings_;
  std::vector<Particle> particles_;
  bool pending_ = false;
  float delayLeft_ = 0;
  Random rng_;
};

}  // namespace eng
