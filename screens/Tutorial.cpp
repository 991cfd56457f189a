/*
 * Wires the close button found by path to the popup's own closing; a missing button leaves the
 * reference null.
 */
#include "screens/Tutorial.h"

#include "engine/Scene.h"
#include "engine/UI.h"
#include "screens/TutorialPaths.h"

void Tutorial::Start() {
  eng::Transform* close = eng::SearchTransform(&GetTransform(), tutorialpaths::CLOSE_BUTTON_PATH);
  _closeButton = close ? close->GetObject().GetComponent<eng::UIButton>() : nullptr;
  OnClick(_closeButton.Get(), [this] { ClosePopUp(); });
}
