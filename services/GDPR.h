#pragma once
// The in-game consent popup: may adverts be personalised? Agree or deny stores the answer and closes.
// Nothing in the game's flow opens it (the settings' consent row shows the consent banner); it is
// kept to be opened by name, as the popups are.
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "services/PopUp.h"

namespace eng {
class RectTransform;
class Text;
class UIButton;
}  // namespace eng

class GDPR : public PopUp {
 public:
  eng::Ref<eng::RectTransform> mainContainer;
  // Set by the template.
  eng::Ref<eng::UIButton> agreeRelativeAds, denyRelativeAds;
  // The question, followed by a link to the privacy policy (when the deployment names one).
  eng::Ref<eng::Text> body;

  // Raised once the popup has begun to close.
  eng::Event<> OnClose;

  void Agree();
  void Deny();
  void Close();

 private:
  void Start() override;
  void ShowBody();
  void Answer(bool personalised);
};
