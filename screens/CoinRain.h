#pragma once
// The shower of spinning coins after a collected bonus: a popup that closes itself once the last coin has fallen.
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

namespace eng {
class RectTransform;
class Image;
}  // namespace eng

// One falling coin, owned by the rain.
class FallingCoin {
 public:
  FallingCoin(eng::Transform& transform, eng::RectTransform& rect, eng::Vec2 anchoredPosition, eng::Vec3 euler,
              float eulerSpeed, eng::Vec2 moveAmount, float minimumY);
  // Advances one frame; true when the coin has left the rain and was destroyed.
  bool Update(float deltaTime);

  eng::Vec2 AnchoredPosition() const { return _anchoredPosition; }
  float EulerSpeed() const { return _eulerSpeed; }
  eng::Vec2 MoveAmount() const { return _moveAmount; }
  float MinimumY() const { return _minimumY; }
  eng::Object* Instance() const { return _object.Get(); }

 private:
  eng::Ref<eng::Object> _object;
  eng::Ref<eng::RectTransform> _rectTransform;
  eng::Vec2 _anchoredPosition;
  eng::Vec3 _euler;
  float _eulerSpeed;
  eng::Vec2 _moveAmount;
  float _minimumY;
};

class CoinRain : public eng::Component {
 public:
  static constexpr int MAX_SPAWNED = 20;
  // Seconds between bursts at the start; the gap grows as the rain goes on.
  static constexpr float SPAWN_INTERVAL = 0.2f;
  static constexpr float LIFETIME = 5.0f;
  static constexpr const char* COIN_TEMPLATE = "CoinRainCoin";

  eng::Event<> EffectDone;

  float SpawnInterval() const { return _spawnInterval; }
  float LifeTimer() const { return _lifeTimer; }
  bool Started() const { return _started; }
  const std::vector<FallingCoin>& Coins() const { return _coinsList; }
  // The rain's rectangle (canvas units).
  eng::Vec2 Size() const;

 private:
  void Start() override;
  void Update() override;
  void SpawnCoin();

  float _spawnInterval = SPAWN_INTERVAL;
  std::vector<FallingCoin> _coinsList;
  float _spawnTimer = 0;
  float _lifeTimer = 0;
  bool _started = false;
  bool _closing = false;
};

// A flip-book: cycles its image through the frames, at most one step per frame.
class RotatingCoin : public eng::Component {
 public:
  std::vector<eng::SpriteRef> frameArray;
  float framerate = 0.07f;
  int CurrentFrame() const { return _currentFrame; }

 private:
  void Awake() override;
  void Update() override;

  int _currentFrame = 0;
  float _timer = 0;
  eng::Ref<eng::Image> _image;
};
