#include "screens/CoinRain.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "engine/Scene.h"
#include "services/PopUpManager.h"
#include "services/SoundManager.h"

FallingCoin::FallingCoin(eng::Transform& transform, eng::RectTransform& rect, eng::Vec2 anchoredPosition_,
                         eng::Vec3 euler_, float eulerSpeed_, eng::Vec2 moveAmount_, float minimumY_)
    : object(&transform.GetObject()),
      rectTransform(&rect),
      anchoredPosition(anchoredPosition_),
      euler(euler_),
      eulerSpeed(eulerSpeed_),
      moveAmount(moveAmount_),
      minimumY(minimumY_) {}

bool FallingCoin::Update(float deltaTime) {
  eng::Object* obj = object.Get();
  eng::RectTransform* rt = rectTransform.Get();
  if (!obj || !rt) return true;  // gone with its popup
  anchoredPosition += moveAmount * deltaTime;
  rt->SetAnchoredPosition(anchoredPosition);
  euler.z += eulerSpeed * deltaTime;
  obj->GetTransform().SetLocalEulerAngles(euler);
  if (anchoredPosition.y < minimumY) {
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
  coinsList.clear();
  if (SoundManager* sound = GetScene().FindService<SoundManager>())
    sound->PlaySound(SoundManager::SoundEvents::CoinsRain);
}

void CoinRain::Update() {
  const float dt = GetTime().deltaTime;
  auto copy = coinsList;
  std::vector<FallingCoin> still;
  for (auto& coin : copy)
    if (!coin.Update(dt)) still.push_back(coin);
  coinsList = std::move(still);

  if (coinsList.empty() && started) {
    started = false;
    closing = true;
    if (PopUpManager* popups = GetScene().FindService<PopUpManager>()) popups->ClosePopup(&GetObject());
    if (EffectDone.HasSubscribers()) EffectDone.Invoke();
    return;
  }
  // Once closing, no new burst starts: they would be cut off by the closing popup.
  if (closing || lifeTimer > LIFETIME) return;
  lifeTimer += dt;
  spawnTimer += dt;
  if (spawnTimer <= _spawnInterval) return;
  spawnTimer = 0;
  eng::Random& rnd = GetScene().GetRandom();
  int n;
  if (lifeTimer < 0.33f * LIFETIME) {
    n = rnd.Range(13, MAX_SPAWNED);
  } else if (lifeTimer > 0.33f * LIFETIME && lifeTimer < 0.66f * LIFETIME) {
    n = rnd.Range(6, 13);
    _spawnInterval *= 1.5f;
  } else {
    n = rnd.Range(1, 6);
    _spawnInterval *= 2.5f;
  }
  for (int i = 0; i < n; ++i) SpawnCoin();
}

void CoinRain::SpawnCoin() {
  started = true;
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
  coinsList.emplace_back(coin->GetTransform(), *rt, pos, euler, speed, move, -h / 2);
}

void RotatingCoin::Awake() { image = GetObject().GetComponent<eng::Image>(); }

void RotatingCoin::Update() {
  if (frameArray.empty()) return;
  timer += GetTime().deltaTime;
  if (timer >= framerate) {
    timer -= framerate;
    currentFrame = (currentFrame + 1) % static_cast<int>(frameArray.size());
    if (auto* img = image.Get()) img->SetSprite(frameArray[static_cast<size_t>(currentFrame)]);
  }
}
