/*
 * Shows the consent question in the current language, stores the player's choice and closes. Both
 * buttons take the same path: Answer writes the choice, then Close starts the closing and raises
 * OnClose, so a listener finds the answer already saved. Agree, Deny and Close do nothing once
 * closing has begun, so a second click changes nothing.
 */
#include "services/GDPR.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "platform/Browser.h"
#include "services/AdsManager.h"
#include "services/LocaleManager.h"
#include "services/Settings.h"
#include "services/SettingsPaths.h"
#include "services/StringIds.h"
#include "state/Persistency.h"

void GDPR::Start() {
  if (eng::Transform* t = GetTransform().Find(settingspaths::MAIN_CONTAINER))
    mainContainer = t->GetObject().GetComponent<eng::RectTransform>();
  OnClick(agreeRelativeAds.Get(), [this] { Agree(); });
  OnClick(denyRelativeAds.Get(), [this] { Deny(); });
  ShowBody();
  if (LocaleManager* locale = GetScene().FindService<LocaleManager>())
    Subscribe(locale->OnLocaleChanged.Add([this](const std::string&) { ShowBody(); }));
}

void GDPR::ShowBody() {
  eng::Text* text = body.Get();
  if (!text) return;
  LocaleManager* locale = GetScene().FindService<LocaleManager>();
  // Without a locale service the ids stand in for the words.
  auto str = [locale](std::string_view id) { return locale ? locale->GetString(id) : std::string(id); };
  std::string words = str(StringIds::kGdprBody);
  const std::string url = Settings::PrivacyPolicyUrl(GetScene());
  // Only an address the browser would open becomes a link; a quote would end the tag early.
  if (platform::IsWebAddress(url) && url.find('"') == std::string::npos)
    words += "\n<color=#1A5FB4><link=\"" + url + "\">" + str(StringIds::kGdprPolicyLink) + "</link></color>";
  text->SetText(words);
}

void GDPR::Agree() {
  if (Closing()) return;
  eng::log::Info("agree personal ads!");
  Answer(true);
  Close();
}

void GDPR::Deny() {
  if (Closing()) return;
  eng::log::Info("deny personal ads!");
  Answer(false);
  Close();
}

void GDPR::Answer(bool personalised) {
  // The banner's question: its record follows this answer too.
  GetScene().Service<Persistency>().SetAdsRelativeEnabled(personalised);
  // The saved flag already matches by now, so the manager leaves it alone and updates the consent
  // record and its listeners.
  if (AdsManager* ads = GetScene().FindService<AdsManager>()) ads->SetPersonalised(personalised);
}

void GDPR::Close() {
  if (Closing()) return;
  // Closing begins before the event, so a listener that calls Close again returns at once.
  ClosePopUp();
  if (OnClose.HasSubscribers()) OnClose.Invoke();
}
