/*
 * Builds a row for each locale that has a button in the template's list, ticks the current one,
 * and asks LocaleManager to load the one tapped. The tick moves only when OnLocaleChanged comes
 * back, so a failed load leaves it where it was. Start makes the connections, Close cuts the close
 * button's, and OnDestroy drops them all.
 */
#include "services/LanguageSelection.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "services/LocaleManager.h"
#include "services/PopUpManager.h"
#include "services/SoundManager.h"

void LanguageSelection::Start() {
  eng::Transform& root = GetTransform();
  if (eng::Transform* t = eng::SearchTransform(&root, "MainContainer/CloseButton"))
    closeButton = t->GetObject().GetComponent<eng::UIButton>();
  if (eng::UIButton* close = closeButton.Get()) _closeConn = close->OnClick().Add([this] { Close(); });

  LocaleManager* locale = GetScene().FindService<LocaleManager>();
  if (eng::Transform* list = eng::SearchTransform(&root, LANGUAGES); list && locale) {
    for (const auto& [code, name] : locale->Locales()) {
      // A locale whose code names no child button is passed over, so adding a language also needs
      // a row in the template.
      eng::Transform* t = list->Find(code);
      auto* button = t ? t->GetObject().GetComponent<eng::UIButton>() : nullptr;
      if (!button) continue;
      Row& row = _rows.emplace_back();
      row.locale = code;
      row.button = button;
      // The handler keeps its own copy of the code, as it runs long after this loop has ended.
      row.click = button->OnClick().Add([this, code = code] { Choose(code); });
    }
    _localeChanged = locale->OnLocaleChanged.Add([this](const std::string&) { ShowCurrent(); });
  }
  ShowCurrent();
}

void LanguageSelection::OnDestroy() {
  _closeConn.Disconnect();
  _localeChanged.Disconnect();
  for (Row& row : _rows) row.click.Disconnect();
}

void LanguageSelection::ShowCurrent() {
  LocaleManager* locale = GetScene().FindService<LocaleManager>();
  for (Row& row : _rows)
    if (eng::UIButton* b = row.button.Get())
      if (eng::Transform* check = b->GetTransform().Find("Check"))
        check->GetObject().SetActive(locale && locale->Locale() == row.locale);
}

void LanguageSelection::Choose(const std::string& code) {
  if (_closing) return;
  if (SoundManager* sound = GetScene().FindService<SoundManager>())
    sound->PlaySound(SoundManager::SoundEvents::AbstractClick);
  LocaleManager* locale = GetScene().FindService<LocaleManager>();
  // The current language needs no load; the click has already sounded, so the tap is still
  // answered.
  if (!locale || locale->Locale() == code) return;
  eng::log::Info("Language chosen: " + code);
  locale->ChangeLocale(code);
}

void LanguageSelection::Close() {
  // No click sound here: only the slide's woosh.
  if (_closing) return;
  _closing = true;
  _closeConn.Disconnect();
  if (PopUpManager* popups = GetScene().FindService<PopUpManager>()) popups->ClosePopup(&GetObject());
}
