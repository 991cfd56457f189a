/*
 * Builds the popup's rows from the locales LocaleManager lists and turns a tap on one into a
 * ChangeLocale call. That load is asynchronous, so the tick does not move on the tap: it moves
 * when OnLocaleChanged comes back and ShowCurrent compares each row with the running locale. If
 * the load fails, the old tick stays.
 */
#include "services/LanguageSelection.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "services/LocaleManager.h"
#include "services/SettingsPaths.h"
#include "services/SoundManager.h"

void LanguageSelection::Start() {
  eng::Transform& root = GetTransform();
  if (eng::Transform* t = eng::SearchTransform(&root, settingspaths::CLOSE_BUTTON_PATH))
    closeButton = t->GetObject().GetComponent<eng::UIButton>();
  OnClick(closeButton.Get(), [this] { Close(); });

  LocaleManager* locale = GetScene().FindService<LocaleManager>();
  if (eng::Transform* list = eng::SearchTransform(&root, LANGUAGES); list && locale) {
    // A locale gets a row only if the list has a child named by its code that carries a button;
    // otherwise it is skipped and cannot be chosen here.
    for (const auto& [code, name] : locale->Locales()) {
      eng::Transform* t = list->Find(code);
      auto* button = t ? t->GetObject().GetComponent<eng::UIButton>() : nullptr;
      if (!button) continue;
      Row& row = _rows.emplace_back();
      row.locale = code;
      row.button = button;
      OnClick(button, [this, code = code] { Choose(code); });
    }
    Subscribe(locale->OnLocaleChanged.Add([this](const std::string&) { ShowCurrent(); }));
  }
  ShowCurrent();
}

void LanguageSelection::ShowCurrent() {
  LocaleManager* locale = GetScene().FindService<LocaleManager>();
  for (Row& row : _rows)
    if (eng::UIButton* b = row.button.Get())
      if (eng::Transform* check = b->GetTransform().Find(settingspaths::CHECK))
        check->GetObject().SetActive(locale && locale->Locale() == row.locale);
}

void LanguageSelection::Choose(const std::string& code) {
  if (Closing()) return;
  if (SoundManager* sound = GetScene().FindService<SoundManager>())
    sound->PlaySound(SoundManager::SoundEvents::AbstractClick);
  LocaleManager* locale = GetScene().FindService<LocaleManager>();
  // A tap on the running language still clicks, but starts no load.
  if (!locale || locale->Locale() == code) return;
  eng::log::Info("Language chosen: " + code);
  locale->ChangeLocale(code);
}
