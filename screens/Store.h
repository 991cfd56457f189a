#pragma once
// The store: a free-coins button that plays a rewarded advert, and a close button. The store stays
// open while the advert runs and afterwards. FreeCoins is the plain popup with only a close button.
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "services/PopUp.h"

namespace eng {
class UIButton;
}

class Store : public PopUp {
 public:
  void FreeCoinsClicked();
  void Close() { ClosePopUp(); }

 private:
  void Start() override;

  eng::Ref<eng::UIButton> _closeButton, _freeCoinsButton;
};

class FreeCoins : public PopUp {
 public:
  void Close() { ClosePopUp(); }

 private:
  void Start() override;

  eng::Ref<eng::UIButton> _closeButton;
};
