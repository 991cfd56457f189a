#include "services/DefaultButton.h"

#include "engine/UI.h"
#include "services/Button.h"

bool DefaultButton::Press(eng::Object& button) {
  if (!button.ActiveInHierarchy() || button.IsDestroying()) return false;
  if (auto* ui = button.GetComponent<eng::UIButton>()) {
    if (!ui->Interactable()) return false;
    ui->ShowPressed();
    ui->Press();
    return true;
  }
  if (auto* b = button.GetComponent<Button>()) {
    // A tap is a press, then a release over it: a picker's tile takes the press.
    b->SetMouseState(Button::ON_MOUSE_DOWN);
    if (button.IsDestroying()) return true;
    b->SetMouseState(Button::ON_MOUSE_UP);
    return true;
  }
  return false;
}
