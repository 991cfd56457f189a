/*
 * Drives the message box: Awake looks up the texts and buttons by path, writes the fixed labels
 * and connects the three buttons, each of which ends in Respond with its own answer. SetMessage
 * and ShowCancelButton work on what Awake found, so they have an effect only after it has run.
 * Parts the template lacks are passed over, which is why each reference is tested before use.
 */
#include "services/Notification.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/UI.h"
#include "services/LocaleManager.h"
#include "services/NotificationPaths.h"
#include "services/SceneLookups.h"

namespace {
using lookup::ButtonAt;
using lookup::Str;
using lookup::TextAt;
}  // namespace

void Notification::Awake() {
  eng::Transform& root = GetTransform();
  _title = TextAt(root, notificationpaths::TITLE_PATH);
  _body = TextAt(root, notificationpaths::BODY_TEXT_PATH);
  _yesTxt = TextAt(root, notificationpaths::BUTTON_GREEN_PATH);
  _noTxt = TextAt(root, notificationpaths::BUTTON_RED_PATH);
  _closeButton = ButtonAt(root, notificationpaths::CLOSE_BUTTON_PATH);
  _yesButton = ButtonAt(root, notificationpaths::BUTTON_GREEN_PATH);
  _noButton = ButtonAt(root, notificationpaths::BUTTON_RED_PATH);

  ShowLabels();
  // The caller's message is its own; the fixed labels follow a change of language while it is open.
  if (LocaleManager* locale = GetScene().FindService<LocaleManager>())
    Subscribe(locale->OnLocaleChanged.Add([this](const std::string&) { ShowLabels(); }));

  OnClick(_closeButton.Get(), [this] { CloseClicked(); });
  OnClick(_noButton.Get(), [this] { NoClicked(); });
  OnClick(_yesButton.Get(), [this] { OkClicked(); });
}

void Notification::ShowLabels() {
  if (auto* t = _title.Get()) t->SetText(Str(GetScene(), "popup_Notification_title"));
  if (auto* t = _yesTxt.Get()) t->SetText(Str(GetScene(), "popup_Notification_yesButton"));
  if (auto* t = _noTxt.Get()) t->SetText(Str(GetScene(), "popup_Notification_noButton"));
}

void Notification::SetMessage(const std::string& message) {
  eng::Text* body = _body.Get();
  if (!body) return;
  // The template's size is remembered at the first message and put back for every later one.
  // Without that, a short message after a long path would keep the shrunken font, and shrinking
  // would add up.
  if (_bodySize <= 0) _bodySize = body->FontSize();
  body->SetFontSize(_bodySize);
  body->SetText(message);
  // Wrapping goes between words; one wider than the box (a file's path) would be cut in two, so the
  // font shrinks until the widest word fits.
  auto* rt = body->GetRectTransform();
  const float room = rt ? rt->GetRect().width : 0;
  if (!(room > 0)) return;
  float widest = 0;
  // Measures one word at a time at the unshrunk size, as bold as the body. Wrapping is off so that
  // a long word is measured on a single line.
  eng::TextBlock probe;
  probe.SetWordWrapping(false);
  probe.SetBold(body->Bold());
  probe.SetFontSize(_bodySize);
  // Markup is removed first: the characters of a tag are not drawn and must not count towards a
  // word's width.
  const std::string plain = eng::richtext::Parse(message).plain;
  std::size_t start = 0;
  while (start < plain.size()) {
    // Behind the last separator find_first_of returns npos, which min turns into the end of the
    // text, so the last word is measured too. Two separators in a row give an empty word, skipped
    // below.
    const std::size_t end = std::min(plain.find_first_of(" \n", start), plain.size());
    if (end > start) {
      probe.SetText(plain.substr(start, end - start));
      widest = std::max(widest, probe.Bounds().width);
    }
    start = end + 1;
  }
  // Text width grows with font size, so the size is scaled by room over widest, less 2 percent as
  // a margin. At size 40, with 300 units of room and a word 400 wide, it becomes 40 * 300 / 400 *
  // 0.98 = 29.4, and the word takes about 294.
  if (widest > room) body->SetFontSize(_bodySize * room / widest * 0.98f);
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
  // The offset that centres a button whose anchor and pivot are at the right edge: 200 wide in a
  // parent of 600 gives (200 - 600) / 2 = -200, leaving 200 free on either side. The height is
  // kept.
  rt->SetAnchoredPosition({(rt->SizeDelta().x - parent->SizeDelta().x) / 2, pos.y});
}

void Notification::Respond(NotificationResponse r) {
  // One answer per message: presses while it slides out are ignored, so a caller never acts twice.
  AnswerAndClose([this, r] {
    if (OnResponse.HasSubscribers()) OnResponse.Invoke(r);
  });
}

void Notification::OkClicked() { Respond(NotificationResponse::Ok); }
void Notification::NoClicked() { Respond(NotificationResponse::Cancel); }
void Notification::CloseClicked() { Respond(NotificationResponse::Close); }
