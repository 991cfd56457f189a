#include "screens/Tutorial.h"

#include "engine/Scene.h"
#include "engine/UI.h"

void Tutorial::Start() {
  eng::Transform* close = eng::SearchTransform(&GetTransform(), "MainContainer/CloseButton");
  _closeButton = close ? close->GetObject().GetComponent<eng::UIButton>() : nullptr;
  OnClick(_closeButton.Get(), [this] { ClosePopUp(); });
}
