#include "screens/Store.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "services/AdsManager.h"
#include "services/PopUpManager.h"
#include "services/SoundManager.h"

namespace {
eng::UIButton* ButtonAt(eng::Transform* root, const char* path) {
  eng::Transform* t = root ? eng::SearchTransform(root, path) : nullptr;
  return t ? t->GetObject().GetComponent<eng::UIButton>() : nullptr;
}

// Click, then hand the popup back; the caller has unwired its buttons.
void ClosePopUp(eng::Component& popup) {
  if (SoundManager* sound = popup.GetScene().FindService<SoundManager>())
    sound->PlaySound(SoundManager::SoundEvents::AbstractClick);
  if (PopUpManager* popups = popup.GetScene().FindService<PopUpManager>()) popups->ClosePopup(&popup.GetObject());
}
}  // namespace

void Store::Start() {
  eng::Transform* main = eng::SearchTransform(&GetTransform(), "MainContainer");
  _closeButton = ButtonAt(main, "CloseButton");
  _freeCoinsButton = ButtonAt(main, "VerticalGroup/FreeCoins");
  if (auto* b = _closeButton.Get()) _closeConn = b->OnClick().Add([this] { Close(); });
  if (auto* b = _freeCoinsButton.Get()) _freeCoinsConn = b->OnClick().Add([this] { FreeCoinsClicked(); });
}

void Store::OnDestroy() {
  _closeConn.Disconnect();
  _freeCoinsConn.Disconnect();
}

void Store::FreeCoinsClicked() {
  if (_closing) return;
  if (SoundManager* sound = GetScene().FindService<SoundManager>())
    sound->PlaySound(SoundManager::SoundEvents::AbstractClick);
  eng::log::Info("Show ad to earn free coins!");
  if (AdsManager* ads = GetScene().FindService<AdsManager>()) ads->PlayRewardAd(true);
}

void Store::Close() {
  if (_closing) return;
  _closing = true;
  _closeConn.Disconnect();
  _freeCoinsConn.Disconnect();
  ClosePopUp(*this);
}

void FreeCoins::Start() {
  _closeButton = ButtonAt(eng::SearchTransform(&GetTransform(), "MainContainer"), "CloseButton");
  if (auto* b = _closeButton.Get()) _closeConn = b->OnClick().Add([this] { Close(); });
}

void FreeCoins::OnDestroy() { _closeConn.Disconnect(); }

void FreeCoins::Close() {
  if (_closing) return;
  _closing = true;
  _closeConn.Disconnect();
  ClosePopUp(*this);
}
