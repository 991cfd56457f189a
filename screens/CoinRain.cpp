/*
 * Drops bursts of coins down a rectangle and closes the popup once none is left. Each frame
 * CoinRain::Update first moves the live FallingCoins and lets go of those past the bottom, then
 * tests for the end, and only after that may start a new burst. _started records that a coin has
 * been tried, and _closing, once set, stays set and bars further bursts. RotatingCoin works apart
 * from this, stepping an image through its sprites on a timer.
 */
#include "screens/CoinRain.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "services/Accessibility.h"
#include "services/PopUpManager.h"
#include "services/SoundManager.h"

FallingCoin::FallingCoin(eng::Transform& transform, eng::RectTransform& rect, eng::Vec2 anchoredPosition,
                         eng::Vec3 euler, float eulerSpeed, eng::Vec2 moveAmount, float minimumY)
    : _object(&transform.GetObject()),
      _rectTransform(&rect),
      _anchoredPosition(anchoredPosition),
      _euler(euler),
      _eulerSpeed(eulerSpeed),
      _moveAmount(moveAmount),
      _minimumY(minimumY) {}

// Position and angle are advanced in the coin's own fields and written out, so a change made to
// the object elsewhere is overwritten on the next frame.
bool FallingCoin::Update(float deltaTime) {
  eng::Object* obj = _object.Get();
  eng::RectTransform* rt = _rectTransform.Get();
  if (!obj || !rt) return true;  // gone with its popup
  _anchoredPosition += _moveAmount * deltaTime;
  rt->SetAnchoredPosition(_anchoredPosition);
  _euler.z += _eulerSpeed * deltaTime;
  obj->GetTransform().SetLocalEulerAngles(_euler);
  if (_anchoredPosition.y < _minimumY) {
    obj->GetScene().Destroy(obj);
    return true;
  }
  return false;
}

eng::Vec2 CoinRain::Size() const {
  if (auto* rt = GetObject().GetComponent<eng::RectTransform>()) return rt->Size();
  if (auto* canvas = GetObject().GetComponent<eng::Canvas>()) return canvas->Size();
  return eng::Canvas::kReferenceResolution;
}

void CoinRain::Start() {
  eng::log::Info("Coin Rain Start");
  _coinsList.clear();
  if (SoundManager* sound = GetScene().FindService<SoundManager>())
    sound->PlaySound(SoundManager::SoundEvents::CoinsRain);
}

void CoinRain::Update() {
  // With reduced motion no coin falls: the rain ends as the last coin of one would.
  if (!_closing && accessibility::ReduceMotion(GetScene())) {
    for (auto& coin : _coinsList)
      if (eng::Object* obj = coin.Instance()) GetScene().Destroy(obj);
    _coinsList.clear();
    _started = false;
    // With _started cleared as well, neither ending can run again, so EffectDone fires at most
    // once.
    _closing = true;
    if (PopUpManager* popups = GetScene().FindService<PopUpManager>()) popups->ClosePopup(&GetObject());
    if (EffectDone.HasSubscribers()) EffectDone.Invoke();
    return;
  }
  const float dt = GetTime().deltaTime;
  auto copy = _coinsList;
  std::vector<FallingCoin> still;
  // Update changes the copy, so a coin is kept only after its step, with the new position and
  // angle in it.
  for (auto& coin : copy)
    if (!coin.Update(dt)) still.push_back(coin);
  _coinsList = std::move(still);

  // Before the first burst the list is empty too, and _started keeps the popup open then. After
  // it, an empty list ends the rain even if LIFETIME has not run out.
  if (_coinsList.empty() && _started) {
    _started = false;
    _closing = true;
    if (PopUpManager* popups = GetScene().FindService<PopUpManager>()) popups->ClosePopup(&GetObject());
    if (EffectDone.HasSubscribers()) EffectDone.Invoke();
    return;
  }
  // Once closing, no new burst starts: they would be cut off by the closing popup.
  if (_closing || _lifeTimer > LIFETIME) return;
  _lifeTimer += dt;
  _spawnTimer += dt;
  if (_spawnTimer <= _spawnInterval) return;
  _spawnTimer = 0;
  eng::Random& rnd = GetScene().GetRandom();
  int n;
  if (_lifeTimer < 0.33f * LIFETIME) {
    n = rnd.Range(13, MAX_SPAWNED);
  } else if (_lifeTimer > 0.33f * LIFETIME && _lifeTimer < 0.66f * LIFETIME) {
    n = rnd.Range(6, 13);
    // Each burst in this middle phase, from 1.65 to 3.3 seconds, stretches the gap: 0.2 becomes
    // 0.3, then 0.45, then 0.675.
    _spawnInterval *= 1.5f;
  } else {
    n = rnd.Range(1, 6);
    _spawnInterval *= 2.5f;
  }
  for (int i = 0; i < n; ++i) SpawnCoin();
}

void CoinRain::SpawnCoin() {
  // Set before the coin is made: if the template yields nothing, the next Update still finds an
  // empty list and closes the popup.
  _started = true;
  const eng::Vec2 size = Size();
  const float w = size.x, h = size.y;
  eng::Object* coin = GetScene().Instantiate(COIN_TEMPLATE, {}, {}, &GetTransform(), false);
  if (!coin) return;
  auto* rt = coin->GetComponent<eng::RectTransform>();
  if (!rt) rt = &coin->AddComponent<eng::RectTransform>();
  eng::Random& rnd = GetScene().GetRandom();
  const eng::Vec2 pos{rnd.Range(-w / 2, w / 2), h / 2};
  rt->SetAnchoredPosition(pos);
  const eng::Vec3 euler{0, 0, rnd.Range(0.0f, 360.0f)};
  coin->GetTransform().SetLocalEulerAngles(euler);
  float speed = rnd.Range(200.0f, 300.0f);
  if (rnd.Range(0, 2) == 1) speed = -speed;
  const eng::Vec2 move{0, rnd.Range(-1500.0f, -800.0f)};
  // The coin falls from h / 2 to below -h / 2: a height of 1200 takes about 0.8 seconds at 1500 a
  // second and 1.5 at 800.
  _coinsList.emplace_back(coin->GetTransform(), *rt, pos, euler, speed, move, -h / 2);
}

void RotatingCoin::Awake() { _image = GetObject().GetComponent<eng::Image>(); }

void RotatingCoin::Update() {
  if (frameArray.empty() || accessibility::ReduceMotion(GetScene())) return;
  _timer += GetTime().deltaTime;
  if (_timer >= framerate) {
    // framerate is in seconds per sprite. Subtracting it keeps the remainder: 0.08 against 0.07
    // leaves 0.01 towards the next step.
    _timer -= framerate;
    _currentFrame = (_currentFrame + 1) % static_cast<int>(frameArray.size());
    if (auto* img = _image.Get()) img->SetSprite(frameArray[static_cast<size_t>(_currentFrame)]);
  }
}
