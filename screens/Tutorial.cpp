/*
 * Wires the close button at start to a close that runs once: the flag is set and the click cut
 * before the popup's object goes to PopUpManager, so a repeated call returns at once.
 */
#include "screens/Tutorial.h"

#include "engine/Scene.h"
#include "engine/UI.h"
#include "services/PopUpManager.h"

void Tutorial::Start() {
  eng::Transform* close = eng::SearchTransform(&GetTransform(), "MainContainer/CloseButton");
  _closeButton = close ? close->GetObject().GetComponent<eng::UIButton>() : nullptr;
  if (eng::UIButton* b = _closeButton.Get()) _closeConn = b->OnClick().Add([this] { ClosePopUp(); });
}

void Tutorial::ClosePopUp() {
  if (_closing) return;
  _closing = true;
  _closeConn.Disconnect();
  if (PopUpManager* popups = GetScene().FindService<PopUpManager>()) popups->ClosePopup(&GetObject());
}

void Tutorial::OnDestroy() { _closeConn.Disconnect(); }
