#pragma once
// The how-to-play popup: its pages live wholly in its template; the component only closes it, silently.
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "services/PopUp.h"

namespace eng {
class UIButton;
}

class Tutorial : public PopUp {
 public:
  Tutorial() : PopUp(CloseSound::Silent) {}
  eng::UIButton* CloseButton() const { return _closeButton.Get(); }

 private:
  void Start() override;

  eng::Ref<eng::UIButton> _closeButton;
};
