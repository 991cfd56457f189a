#pragma once
// The store: a free-coins button that plays a rewarded advert, and a close button. The store stays
// open while the advert runs and afterwards. FreeCoins is the plain popup with only a close button.
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace eng {
class UIButton;
}

class Store : public eng::Component {
 public:
  void FreeCoinsClicked();
  void Close();
  bool Closing() const { return _closing; }

 private:
  void Start() override;
  void OnDestroy() override;

  eng::Ref<eng::UIButton> _closeButton, _freeCoinsButton;
  eng::Connection _closeConn, _freeCoinsConn;
  bool _closing = false;
};

class FreeCoins : public eng::Component {
 public:
  void Close();

 private:
  void Start() override;
  void OnDestroy() override;

  eng::Ref<eng::UIButton> _closeButton;
  eng::Connection _closeConn;
  bool _closing = false;
};
