#include "screens/Tutorial.h"

#include "engine/Scene.h"
#include "engine/UI.h"
#include "services/PopupPaths.h"

void Tutorial::Start() {
  eng::Transform* close = eng::SearchTransform(&GetTransform(), popuppaths::CLOSE_BUTTON_PATH);
  _closeButton = close ? close->GetObject().GetComponent<eng::UIButton>() : nullptr;
  OnClick(_closeButton.Get(), [this] { ClosePopUp(); });
}
