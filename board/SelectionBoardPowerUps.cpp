// The wheel's power-up bar (shuffle, ask a friend, hint, mega), the tooltip of a newly unlocked
// power-up and the tutorial hand of the first levels.
#include <algorithm>
#include <utility>

#include "board/BoardLetter.h"
#include "board/PowerUp.h"
#include "board/SelectionBoard.h"
#include "board/ToolTip.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "engine/Utf8.h"
#include "services/ShareManager.h"
#include "services/SoundManager.h"
#include "state/Persistency.h"

namespace {

eng::Vec3 Extents(const eng::Object* o) {
  auto* r = o ? o->GetComponent<eng::SpriteRenderer>() : nullptr;
  return r ? r->GetBounds().extents : eng::Vec3{};
}

}  // namespace

int SelectionBoard::LevelIndex() {
  return _levelIndex ? *_levelIndex : GetScene().Service<Persistency>().CurrentLevel();
}

PowerUp* SelectionBoard::PowerUpButton(PowerUp::PowerType type) const {
  switch (type) {
    case PowerUp::PowerType::AskFriend: return _btnAskFriend.Get();
    case PowerUp::PowerType::Hint: return _btnHint.Get();
    case PowerUp::PowerType::Mega: return _btnMega.Get();
    case PowerUp::PowerType::Shuffle: return _btnShuffle.Get();
  }
  return nullptr;
}

void SelectionBoard::CreatePowerUps() {
  eng::log::Info("CreatePowerUps");
  eng::Scene& scene = GetScene();
  const eng::Camera& camera = scene.GetCamera();
  const eng::Camera::ReferenceScale ref = camera.GetReferenceScale();
  const float k =
      LocalPartScale(camera.GetCameraOrientation() == eng::Camera::CameraPortraitType::Square ? ref.ScaleY() : ref.ScaleX());
  _powerDict.clear();

  for (const PowerUp::Kind& kind : PowerUp::Kinds()) {
    eng::Object* obj = scene.Instantiate(_powerUp, {0, 0, 0});
    if (!obj) continue;
    obj->SetName(std::string(kind.name));
    obj->GetTransform().SetParent(&GetTransform(), true);
    obj->GetTransform().SetLocalScale({k, k, 0});
    auto* button = obj->GetComponent<PowerUp>();
    if (button) {
      button->Init(kind.type);
      void (SelectionBoard::*handler)() = nullptr;
      switch (kind.type) {
        case PowerUp::PowerType::Shuffle:
          _btnShuffle = button;
          handler = &SelectionBoard::HandleShufflePowerUp;
          break;
        case PowerUp::PowerType::AskFriend:
          _btnAskFriend = button;
          handler = &SelectionBoard::HandleAskFriendPowerUp;
          break;
        case PowerUp::PowerType::Hint:
          _btnHint = button;
          handler = &SelectionBoard::HandleHintPowerUp;
          break;
        case PowerUp::PowerType::Mega:
          _btnMega = button;
          handler = &SelectionBoard::HandleMegaPowerUp;
          break;
      }
      _powerUpConnections.push_back(button->OnClick.Add([this, handler] { (this->*handler)(); }));
    }
    obj->SetActive(false);
    _powerDict[kind.unlockedAt] = obj;
  }

  // Once per level screen: the buttons of this level and the tooltip of the one it unlocks.
  Persistency* store = &scene.Service<Persistency>();
  const int i = LevelIndex();
  for (const PowerUp::Kind& kind : PowerUp::Kinds()) {
    eng::Object* obj = _powerDict.count(kind.unlockedAt) ? _powerDict[kind.unlockedAt].Get() : nullptr;
    if (!obj) continue;
    const int u = kind.unlockedAt;
    // Once per unlock, not once per level screen: the screen is built again after a restart or a
    // visit home. A power-up already used needs no introduction (saves from before the list).
    const bool used = (kind.type == PowerUp::PowerType::Mega && store->MegaPowerupUsed()) ||
                      (kind.type == PowerUp::PowerType::Hint && store->HintPowerupUsed());
    const std::string name(kind.name);
    if (i == u && !used && !store->PowerupTooltipShown(name)) {
      if (eng::Object* tip = scene.Instantiate(_toolTipPrefab, obj->GetTransform().Position(), {}, &GetTransform())) {
        _toolTip = tip->GetComponent<ToolTip>();
        if (ToolTip* t = _toolTip.Get()) t->Init(obj->Name(), obj, kind.toolTip);
        store->SetPowerupTooltipShown(name);
      }
    }
    if (i >= u) {
      obj->SetActive(true);
      if (kind.type == PowerUp::PowerType::Mega && !store->MegaPowerupUsed() && _btnMega) _btnMega->Refresh();
      if (kind.type == PowerUp::PowerType::Hint && !store->HintPowerupUsed() && _btnHint) _btnHint->Refresh();
    }
  }
}

void SelectionBoard::SubscribePowerUpUsed() {
  Persistency* store = &GetScene().Service<Persistency>();
  _powerUpConnections.push_back(store->OnHintPowerUpUsed.Add([this] { OnPowerUpUsed(); }));
  _powerUpConnections.push_back(store->OnMegaPowerUpUsed.Add([this] { OnPowerUpUsed(); }));
}

void SelectionBoard::ReleasePowerUps() {
  for (eng::Connection& c : _powerUpConnections) c.Disconnect();
  _powerUpConnections.clear();
  _sequence.Kill();
}

void SelectionBoard::OnPowerUpUsed() {
  if (PowerUp* mega = _btnMega.Get()) mega->Refresh();
  if (PowerUp* hint = _btnHint.Get()) hint->Refresh();
}

void SelectionBoard::DisplayPowerUps() {
  const eng::Vec3 b = GetTransform().Position();
  const eng::Vec3 extents = Extents(&GetObject());
  auto place = [](const eng::Ref<PowerUp>& button, float x, float y) {
    if (PowerUp* p = button.Get()) p->GetTransform().SetPosition({x, y, 0});
  };
  // The top buttons sit in the board's top corners pushed outwards, the bottom ones just inside. The
  // top ones go sideways only: the grid's band begins at the board's top edge, and a tall grid reaches
  // down to it, so a push upwards would lay them over its bottom row.
  if (PowerUp* p = _btnMega.Get()) {
    const eng::Vec3 e = Extents(&p->GetObject());
    place(_btnMega, b.x - extents.x + e.x - TOP_PUSH, b.y + extents.y - e.y);
  }
  if (PowerUp* p = _btnHint.Get()) {
    const eng::Vec3 e = Extents(&p->GetObject());
    place(_btnHint, b.x + extents.x - e.x + TOP_PUSH, b.y + extents.y - e.y);
  }
  if (PowerUp* p = _btnShuffle.Get()) {
    const eng::Vec3 e = Extents(&p->GetObject());
    place(_btnShuffle, b.x - extents.x + e.x, b.y - extents.y + e.y);
  }
  if (PowerUp* p = _btnAskFriend.Get()) {
    const eng::Vec3 e = Extents(&p->GetObject());
    place(_btnAskFriend, b.x + extents.x - e.x, b.y - extents.y + e.y);
  }
  if (ToolTip* tip = _toolTip.Get())
    if (eng::Object* target = tip->Target()) tip->GetTransform().SetPosition(target->GetTransform().Position());
}

void SelectionBoard::HandleShufflePowerUp() {
  if (_shuffleTween.IsActive() && !_shuffleTween.IsComplete()) return;  // the last shuffle still moves the tiles
  std::vector<eng::Vec3> places;
  std::vector<BoardLetter*> tiles;
  for (const auto& ref : _letterInstances)
    if (BoardLetter* t = ref.Get()) {
      tiles.push_back(t);
      places.push_back(t->GetTransform().LocalPosition());
    }
  if (SoundManager* s = GetScene().FindService<SoundManager>()) s->PlaySound(SoundManager::SoundEvents::LetterDisplay, false, 0.25f, 1, 1);

  // Each place gets a random key; ties keep their order.
  eng::Random order(static_cast<std::uint64_t>(GetScene().GetRandom().Next()));
  std::vector<std::pair<int, eng::Vec3>> keyed;
  keyed.reserve(places.size());
  for (const eng::Vec3& p : places) keyed.emplace_back(order.Next(), p);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& c) { return a.first < c.first; });

  // On the disc's own axes: a resize while they move takes their places along with the disc.
  for (std::size_t i = 0; i < tiles.size(); ++i)
    _shuffleTween =
        eng::tween::LocalMove(tiles[i]->GetTransform(), keyed[i].second, static_cast<float>(i) * 0.05f + 0.1f)
            .SetEase(eng::Ease::OutSine);
}

void SelectionBoard::HandleAskFriendPowerUp() {
  eng::log::Info("AskFriend");
  GetScene().Service<ShareManager>().ShareHelp();
}

void SelectionBoard::HandleHintPowerUp() { OnPowerUpSelected.Invoke(std::string(PowerUp::HINT)); }

void SelectionBoard::HandleMegaPowerUp() { OnPowerUpSelected.Invoke(std::string(PowerUp::MEGA)); }

void SelectionBoard::CreateTutorialHand() {
  eng::Object* hand = GetScene().Instantiate(_prefabTutorialHand, {0, 0, 0}, {}, &GetTransform());
  if (!hand) return;
  const float sy = LocalPartScale(GetScene().GetCamera().GetReferenceScale().ScaleY());
  hand->GetTransform().SetLocalScale({sy, sy, 0});
  _tutorialHand = hand;
  if (LevelIndex() < 2)
    ShowTutorialHelp();
  else
    HideTutorialHelp();
}

void SelectionBoard::ShowTutorialHelp() {
  _sequence.Kill();
  eng::Object* hand = _tutorialHand.Get();
  if (!hand) return;

  // The first word of the level still to find. Only grid words: an extra word is never "found", so
  // showing one would keep the hand on it for good.
  const std::vector<std::string>& found = GetScene().Service<Persistency>().GetLevelWords();
  const std::string* next = nullptr;
  for (const std::string& w : _allWords) {
    if (std::find(_gridWords.begin(), _gridWords.end(), w) == _gridWords.end()) continue;
    if (std::find(found.begin(), found.end(), w) != found.end()) continue;
    next = &w;
    break;
  }
  if (!next) return;  // every word found: the hand stays where it was

  hand->SetActive(true);
  eng::Transform& ht = hand->GetTransform();
  _sequence = eng::tween::NewSequence(*hand);
  eng::log::Info("ShowTutorialHelp - nextWordToFind:" + *next);

  const std::vector<std::string> letters = utf8::Letters(*next);
  const std::size_t length = letters.size();
  std::size_t stops = 0;
  for (const std::string& c : letters) {
    eng::log::Info("letter :" + c);
    // Every tile of that letter, not only the first, but never more stops than the word has letters.
    for (const auto& ref : _letterInstances) {
      BoardLetter* tile = ref.Get();
      if (!tile || tile->Value() != c || stops >= length) continue;
      // Kept on the disc's axes, so that the hand follows the disc through a resize.
      const eng::Vec2 world = (tile->GetTransform().Position() + eng::Vec3{0.5f, -1.5f, 0}).XY();
      const eng::Vec2 local = ht.Parent() ? ht.Parent()->InverseTransformPoint(world) : world;
      const eng::Vec3 at{local.x, local.y, 0};
      if (stops == 0) {
        ht.SetLocalPosition(at);
        // A zero-length step, so that every loop starts from here again.
        _sequence.Append(eng::tween::LocalMove(ht, at, 0));
      } else {
        _sequence.Append(eng::tween::LocalMove(ht, at, 0.3f));
      }
      ++stops;
    }
  }
  _sequence.AppendInterval(1)
      .SetUpdate(true)
      .SetEase(eng::Ease::Linear)
      .SetLoops(-1)
      .SetDelay(1)
      .SetId("handTutorialTween");
}

void SelectionBoard::HideTutorialHelp() {
  _sequence.Kill();
  eng::Object* hand = _tutorialHand.Get();
  if (!hand) return;
  eng::tween::Kill(hand->GetTransform(), true);
  hand->SetActive(false);
}
