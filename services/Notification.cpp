#include "services/Notification.h"

#include "engine/Scene.h"
#include "engine/UI.h"
#include "services/LocaleManager.h"
#include "services/PopUpManager.h"
#include "services/SceneLookups.h"
#include "services/SoundManager.h"

namespace {
using lookup::ButtonAt;
using lookup::Str;
using lookup::TextAt;
}  // namespace

void Notification::Awake() {
  eng::Transform& root = GetTransform();
  _title = TextAt(root, "MainContainer/TitleContainer/Text_Container");
  _body = TextAt(root, "MainContainer/BodyText");
  _yesTxt = TextAt(root, "MainContainer/ButtonGreen");
  _noTxt = TextAt(root, "MainContainer/ButtonRed");
  _closeButton = ButtonAt(root, "MainContainer/CloseButton");
  _yesButton = ButtonAt(root, "MainContainer/ButtonGreen");
  _noButton = ButtonAt(root, "MainContainer/ButtonRed");

  ShowLabels();
  // The caller's message is its own; the fixed labels follow a change of language while it is open.
  if (LocaleManager* locale = GetScene().FindService<LocaleManager>())
    _localeChanged = locale->OnLocaleChanged.Add([this](const std::string&) { ShowLabels(); });

  if (auto* b = _closeButton.Get()) _closeConn = b->OnClick().Add([this] { CloseClicked(); });
  if (auto* b = _noButton.Get()) _noConn = b->OnClick().Add([this] { NoClicked(); });
  if (auto* b = _yesButton.Get()) _yesConn = b->OnClick().Add([this] { OkClicked(); });
}

void Notification::ShowLabels() {
  if (auto* t = _title.Get()) t->SetText(Str(GetScene(), "popup_Notification_title"));
  if (auto* t = _yesTxt.Get()) t->SetText(Str(GetScene(), "popup_Notification_yesButton"));
  if (auto* t = _noTxt.Get()) t->SetText(Str(GetScene(), "popup_Notification_noButton"));
}

void Notification::OnDestroy() {
  _localeChanged.Disconnect();
  _closeConn.Disconnect();
  _noConn.Disconnect();
  _yesConn.Disconnect();
}

void Notification::SetMessage(const std::string& message) {
  if (auto* t = _body.Get()) t->SetText(message);
}

void Notification::ShowCancelButton(bool show) {
  if (show) return;
  if (auto* no = _noButton.Get()) no->GetObject().SetActive(false);
  auto* yes = _yesButton.Get();
  if (!yes) return;
  auto* rt = yes->GetObject().GetComponent<eng::RectTransform>();
  eng::Object* parentObj = yes->GetObject().Parent();
  auto* parent = parentObj ? parentObj->GetComponent<eng::RectTransform>() : nullptr;
  if (!rt || !parent) return;
  const eng::Vec2 pos = rt->AnchoredPosition();
  rt->SetAnchoredPosition({(rt->SizeDelta().x - parent->SizeDelta().x) / 2, pos.y});
}

void Notification::Respond(NotificationResponse r) {
  // One answer per message: presses while it slides out are ignored, so a caller never acts twice.
  if (_closing) return;
  _closing = true;
  if (OnResponse.HasSubscribers()) OnResponse.Invoke(r);
  ClosePopUp();
}

void Notification::OkClicked() { Respond(NotificationResponse::Ok); }
void Notification::NoClicked() { Respond(NotificationResponse::Cancel); }
void Notification::CloseClicked() { Respond(NotificationResponse::Close); }

void Notification::ClosePopUp() {
  if (SoundManager* sound = GetScene().FindService<SoundManager>())
    sound->PlaySound(SoundManager::SoundEvents::AbstractClick);
  if (PopUpManager* popups = GetScene().FindService<PopUpManager>()) popups->ClosePopup(&GetObject());
}
