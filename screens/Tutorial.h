#pragma once
// The how-to-play popup: its pages live wholly in its template; the component only closes it, silently.
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace eng {
class UIButton;
}

class Tutorial : public eng::Component {
 public:
  // The close button's handler.
  void ClosePopUp();
  eng::UIButton* CloseButton() const { return _closeButton.Get(); }

 private:
  void Start() override;
  void OnDestroy() override;

  eng::Ref<eng::UIButton> _closeButton;
  eng::Connection _closeConn;
  bool _closing = false;
};
