/*
 * Fetches the locale service and the placeholder values anew on every refresh and keeps neither,
 * so a language change needs only Refresh to run again.
 */
#include "screens/LocalisedText.h"

#include "engine/Scene.h"
#include "engine/UI.h"
#include "services/LocaleManager.h"

void LocalisedText::Start() {
  Refresh();
  if (LocaleManager* locale = GetScene().FindService<LocaleManager>())
    _localeChanged = locale->OnLocaleChanged.Add([this](const std::string&) { Refresh(); });
}

void LocalisedText::OnDestroy() { _localeChanged.Disconnect(); }

void LocalisedText::Refresh() {
  auto* text = GetComponent<eng::Text>();
  if (!text) return;
  // Without a locale service the bare string id is shown.
  LocaleManager* locale = GetScene().FindService<LocaleManager>();
  text->SetText(locale ? locale->GetString(_id, _parameters ? _parameters(GetScene()) : std::vector<LocaleValue>{})
                       : _id);
}
