/*
 * Finds the buttons of two popups by path at start-up and wires their clicks; the reward itself is
 * left to the advertising service, whose outcome is not read here.
 */
#include "screens/Store.h"

#include "board/StorePaths.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "services/AdsManager.h"
#include "services/SoundManager.h"

namespace {
// Null when the root, the path or the button component is absent, so lookups chain without checks
// between them.
eng::UIButton* ButtonAt(eng::Transform* root, const char* path) {
  eng::Transform* t = root ? eng::SearchTransform(root, path) : nullptr;
  return t ? t->GetObject().GetComponent<eng::UIButton>() : nullptr;
}
}  // namespace

void Store::Start() {
  eng::Transform* main = eng::SearchTransform(&GetTransform(), storepaths::MAIN_CONTAINER);
  _closeButton = ButtonAt(main, storepaths::CLOSE_BUTTON);
  _freeCoinsButton = ButtonAt(main, storepaths::FREE_COINS_IN_MAIN);
  OnClick(_closeButton.Get(), [this] { Close(); });
  OnClick(_freeCoinsButton.Get(), [this] { FreeCoinsClicked(); });
}

void Store::FreeCoinsClicked() {
  // A click that lands while the popup is closing starts no advert.
  if (Closing()) return;
  if (SoundManager* sound = GetScene().FindService<SoundManager>())
    sound->PlaySound(SoundManager::SoundEvents::AbstractClick);
  eng::log::Info("Show ad to earn free coins!");
  if (AdsManager* ads = GetScene().FindService<AdsManager>()) ads->PlayRewardAd(true);
}

void FreeCoins::Start() {
  _closeButton = ButtonAt(eng::SearchTransform(&GetTransform(), storepaths::MAIN_CONTAINER), storepaths::CLOSE_BUTTON);
  OnClick(_closeButton.Get(), [this] { Close(); });
}
