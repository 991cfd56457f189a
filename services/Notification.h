#pragma once
// The game's only message box: title, body, a green "yes", a red "no" and a close button.
// It tells its caller which one was pressed, then closes itself.
#include <string>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "services/PopUp.h"

namespace eng {
class Text;
class UIButton;
}  // namespace eng

class Notification : public PopUp {
 public:
  enum class NotificationResponse { Ok = 0, Cancel = 1, Close = 2 };

  // Raised before the closing slide starts.
  eng::Event<NotificationResponse> OnResponse;

  // The body's text; a word too wide for the box (a path) makes the font smaller rather than break.
  void SetMessage(const std::string& message);
  // false: hides the "no" button and centres the "yes" button in its parent.
  void ShowCancelButton(bool show);

  void OkClicked();
  void NoClicked();
  void CloseClicked();

  eng::Text* Title() const { return _title.Get(); }
  eng::Text* Body() const { return _body.Get(); }
  eng::Text* YesText() const { return _yesTxt.Get(); }
  eng::Text* NoText() const { return _noTxt.Get(); }
  eng::UIButton* YesButton() const { return _yesButton.Get(); }
  eng::UIButton* NoButton() const { return _noButton.Get(); }
  eng::UIButton* CloseButton() const { return _closeButton.Get(); }

 private:
  void Awake() override;
  void ShowLabels();
  void Respond(NotificationResponse r);

  eng::Ref<eng::Text> _title, _body, _yesTxt, _noTxt;
  eng::Ref<eng::UIButton> _closeButton, _yesButton, _noButton;
  float _bodySize = 0;  // the body's font size as the template made it
};
