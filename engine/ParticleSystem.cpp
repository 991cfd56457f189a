/*
 * Emits a burst of particles, moves and ages them, and answers how large, what colour and where
 * they are at a given moment. Play only arms a countdown; Update first advances the living
 * particles and drops the expired ones, then counts down and calls Emit, so a new burst keeps age
 * 0 until the next Update. SizeAt and ColorAt work from a particle's age, so neither value is
 * stored.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Scene.h"

namespace eng {

namespace {
// Each emitter gets its own stream, so particles never change the game's random sequence.
std::uint64_t NextEmitterSeed() {
  // Seeds follow the order in which emitters wake: the first gets 0x5eee, the next 0x5eef.
  static std::uint64_t counter = 0x5eed;
  return ++counter;
}
}  // namespace

void ParticleSystem::Awake() {
  rng_.Seed(NextEmitterSeed());
  if (settings_.playOnAwake) Play();
}

void ParticleSystem::Play() {
  // A second call before the burst restarts the delay rather than adding a burst.
  pending_ = true;
  delayLeft_ = settings_.startDelay;
}

void ParticleSystem::Stop(bool clear) {
  pending_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Emit() {
  const Transform& t = GetTransform();
  const Vec2 origin = t.Position().XY();
  const Vec3 ls = t.LossyScale();
  // The larger axis gives one uniform scale, and the absolute value lets a mirrored object at -2
  // emit at 2.
  const float scale = std::max(std::fabs(ls.x), std::fabs(ls.y));
  const float baseAngle = settings_.direction + t.RotationZ();
  for (int i = 0; i < settings_.burstCount; ++i) {
    Particle p;
    const float ang = (baseAngle + rng_.Range(-0.5f, 0.5f) * settings_.spread) * kDeg2Rad;
    const float speed = rng_.Range(settings_.speed.x, settings_.speed.y) * scale;
    p.velocity = {std::cos(ang) * speed, std::sin(ang) * speed};
    p.position = origin;
    if (settings_.emitRadius > 0) {
      const float ea = rng_.Range(0.0f, 2 * kPi);
      // The square root spreads the points evenly over the disc: a draw of 0.25 lands at half the
      // radius, inside which a quarter of the area lies.
      const float er = std::sqrt(rng_.Value()) * settings_.emitRadius * scale;
      p.position += Vec2{std::cos(ea) * er, std::sin(ea) * er};
    }
    // The floor keeps age / lifetime from dividing by zero in SizeAt and ColorAt.
    p.lifetime = std::max(1e-3f, rng_.Range(settings_.lifetime.x, settings_.lifetime.y));
    p.spin = rng_.Range(settings_.rotationSpeed.x, settings_.rotationSpeed.y);
    p.rotation = rng_.Range(0.0f, 360.0f);
    p.scale = scale;
    particles_.push_back(p);
  }
}

void ParticleSystem::Update() {
  const float dt = GetTime().deltaTime;
  const Vec3 ls = GetTransform().LossyScale();
  const float scale = std::max(std::fabs(ls.x), std::fabs(ls.y));
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity += settings_.gravity * (scale * dt);
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (pending_) {
    delayLeft_ -= dt;
    if (delayLeft_ <= 0) {
      pending_ = false;
      Emit();
    }
  }
}

float ParticleSystem::SizeAt(const Particle& p) const {
  const float t = Clamp01(p.age / p.lifetime);
  return Lerp(settings_.startSize, settings_.endSize, t) * p.scale;
}

Color ParticleSystem::ColorAt(const Particle& p) const {
  const float t = Clamp01(p.age / p.lifetime);
  return Lerp(settings_.startColor, settings_.endColor, t) * color_;
}

Bounds ParticleSystem::GetBounds() const {
  if (particles_.empty()) return {GetTransform().Position(), {}};
  Vec2 mn = particles_[0].position, mx = mn;
  for (auto& p : particles_) {
    const float h = SizeAt(p) / 2;
    mn = {std::min(mn.x, p.position.x - h), std::min(mn.y, p.position.y - h)};
    mx = {std::max(mx.x, p.position.x + h), std::max(mx.y, p.position.y + h)};
  }
  return Bounds::FromMinMax(mn, mx);
}

}  // namespace eng
