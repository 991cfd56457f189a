#include "content/MainScene.h"

#include <exception>
#include <memory>
#include <string>

#include "board/KeyboardFocus.h"
#include "board/KeyboardInput.h"
#include "board/RayCast.h"
#include "content/Build.h"
#include "content/Palette.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "flow/Manager.h"
#include "flow/Shared.h"
#include "grid/ParticleManager.h"
#include "level/RC4.h"
#include "platform/ConsentBanner.h"
#include "platform/DeploymentSettings.h"
#include "platform/HouseAdsNetwork.h"
#include "services/AdsManager.h"
#include "services/LocaleManager.h"
#include "services/PauseWhenAway.h"
#include "services/PopUpManager.h"
#include "services/SoundManager.h"
#include "state/Persistency.h"

void BuildMainScene(eng::Scene& scene) {
  // Deployment settings (the level cipher key among them) come from the resources folder in use.
  Shared::LoadDeploymentSettings(scene.GetResources().Root());
  RC4::LoadKeyFromSettings(Shared::DeploymentSettings());
  // The saved state is created on first use, by whoever reads it first; it must know its folder by then.
  Persistency::SetDataPath(scene.GetPaths().PersistentDataPath());
  eng::Object& main = scene.CreateObject("Main");
  // The game manager with its three siblings: popups, particles, sound.
  main.AddComponent<Manager>();
  main.AddComponent<PopUpManager>();
  main.AddComponent<ParticleManager>();
  main.AddComponent<SoundManager>();
  // Rewarded adverts: our own consent banner, then the house network with the reward the deployment sets.
  auto& ads = main.AddComponent<AdsManager>();
  const DeploymentSettings& settings = Shared::DeploymentSettings();
  platform::AdReward reward{settings.String(AdsManager::SETTING_REWARD_TYPE).value_or("coins"),
                            settings.Number(AdsManager::SETTING_REWARD_AMOUNT, AdsManager::DEFAULT_REWARD_AMOUNT, 0,
                                            AdsManager::MAX_REWARD_AMOUNT)};
  auto network = std::make_unique<platform::HouseAdsNetwork>(scene, scene.GetResources().Root(), reward,
                                                             settings.Number(AdsManager::SETTING_AD_SECONDS,
                                                                             AdsManager::DEFAULT_AD_SECONDS, 0,
                                                                             AdsManager::MAX_AD_SECONDS));
  // Its cards speak the player's language.
  network->SetLanguage([&scene] {
    const LocaleManager* locale = scene.FindService<LocaleManager>();
    return locale ? locale->Locale() : std::string(LocaleManager::el_GR);
  });
  ads.SetServices(std::make_unique<platform::DesktopConsentService>(scene, scene.GetPaths().PersistentDataPath()),
                  std::move(network));
  // The one pointer dispatch for every pressable world object, on every screen.
  main.AddComponent<RayCast>();
  // The keyboard, routed to whatever is on top.
  main.AddComponent<KeyboardInput>();
  main.AddComponent<KeyboardFocus>().SetColors(build::Col(palette::kFocusRingDark),
                                               build::Col(palette::kFocusRingLight));
  main.AddComponent<PauseWhenAway>();
}
