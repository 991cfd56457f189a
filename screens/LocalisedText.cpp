#include "screens/LocalisedText.h"

#include "engine/Scene.h"
#include "engine/UI.h"
#include "services/LocaleManager.h"

void LocalisedText::Start() {
  auto* text = GetComponent<eng::Text>();
  if (!text) return;
  LocaleManager* locale = GetScene().FindService<LocaleManager>();
  text->SetText(locale ? locale->GetString(_id) : _id);
}
