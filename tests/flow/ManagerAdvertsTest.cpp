// Rewarded adverts as the game manager meets them: started on its first frame, the reward paid
// through its handler, the store's free-coins button with and without an advert.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "board/StorePaths.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "flow/Manager.h"
#include "flow/Shared.h"
#include "platform/AdsNetwork.h"
#include "platform/ConsentService.h"
#include "screens/Store.h"
#include "services/AdsManager.h"
#include "services/LocaleManager.h"
#include "services/Notification.h"
#include "services/PopUpManager.h"
#include "services/SoundManager.h"
#include "state/Persistency.h"
#include "support/TempSave.h"
#include "tests/support/RunUntil.h"

namespace {

using platform::FakeAdsNetwork;
using platform::FakeConsentService;

// Runs a real Manager with its pop-ups, sound and adverts against fake consent and advert
// services, whose answers the tests give by hand. The constructor brings the scene to the home
// screen; a test that needs an advert then calls Loaded(). Rewards are followed from the fake
// advert's callback to the shared coins and the message box. The save is declared before the
// scene, so the scene is destroyed first.
class ManagerAdvertsTest : public ::testing::Test {
 protected:
  ManagerAdvertsTest() {
    eng::log::SetConsole(false);
    eng::Object& main = scene.CreateObject("Main");
    manager = &main.AddComponent<Manager>();
    popups = &main.AddComponent<PopUpManager>();
    main.AddComponent<SoundManager>();
    ads = &main.AddComponent<AdsManager>();
    auto c = std::make_unique<FakeConsentService>();
    auto n = std::make_unique<FakeAdsNetwork>();
    // Plain pointers are taken before the move hands both fakes over; they serve to drive the
    // fakes, not to own them.
    consent = c.get();
    network = n.get();
    ads->SetServices(std::move(c), std::move(n));
    EXPECT_TRUE(testsupport::RunUntil(
        scene, [&] { return manager->currentState == std::string("home"); }, "start-up reached the home screen"));
  }
  // Answers in the order start-up goes: consent, the network's set-up, a frame, then the load and
  // one more frame. Call it once per test, since it expects exactly one consent start.
  std::shared_ptr<FakeAdsNetwork::Ad> Loaded() {
    scene.RunSeconds(2.1);
    EXPECT_EQ(consent->initializations, 1) << "the manager's first frame started the adverts";
    consent->ready(false);
    network->initComplete();
    scene.Frame();
    auto ad = network->CompleteLoad();
    scene.Frame();
    return ad;
  }
  // Pop-ups without a Notification are passed over and the last match in the list wins; with none,
  // the result is an empty string.
  std::string LastMessage() {
    std::string last;
    for (eng::Object* p : popups->Popups())
      if (auto* note = p->GetComponent<Notification>()) last = note->Body()->GetText();
    return last;
  }
  Store* OpenStore() {
    eng::Object* popup = popups->CreatePopup(PopUpManager::STORE, true);
    scene.Frame();
    return popup ? popup->GetComponent<Store>() : nullptr;
  }
  // Calls the click handlers directly, with no frame run. A missing path ends only this helper;
  // the test itself runs on with the failure recorded.
  void Press(Store& store, const char* path) {
    eng::Transform* t = store.GetTransform().Find(path);
    ASSERT_NE(t, nullptr) << path;
    t->GetObject().GetComponent<eng::UIButton>()->OnClick().Invoke();
  }

  testsupport::TempSave save;
  eng::Scene scene;
  Manager* manager = nullptr;
  PopUpManager* popups = nullptr;
  AdsManager* ads = nullptr;
  FakeConsentService* consent = nullptr;
  FakeAdsNetwork* network = nullptr;
};

// The two amounts pin the rounding together: half up would give 3 and 4, cutting off 2 and 3, half
// to even 2 and 4.
TEST_F(ManagerAdvertsTest, HalfRewardsPayToEvenAfterAFifthOfARealSecond) {
  struct Case {
    double amount;
    int pays;
  } cases[] = {{2.5, 2}, {3.5, 4}};
  auto ad = Loaded();
  scene.SetTimeScale(0);  // the advert pauses nothing, but real time is what counts
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    const int coins = Shared::Persistency().Coins();
    ads->PlayRewardAd(true);
    ad->reward({"coins", c.amount});
    // 0.15 s falls short of the fifth of a second; the further 0.1 s makes 0.25 s, past it.
    scene.RunSeconds(0.15);
    EXPECT_EQ(Shared::Persistency().Coins(), coins);
    scene.RunSeconds(0.1);
    EXPECT_EQ(Shared::Persistency().Coins(), coins + c.pays);
    EXPECT_EQ(LastMessage(), manager->Locale()->GetString("coinsFreeReward", {c.pays}));
  }
}

TEST_F(ManagerAdvertsTest, FreeCoinsWithoutAnAdvertSaysSoAndTheStoreStaysOpen) {
  Store* store = OpenStore();
  ASSERT_NE(store, nullptr);
  eng::LogCapture log;
  const auto& played = scene.Service<eng::Audio>().Played();
  // The reference follows the live list, so the length before the press marks where new sounds
  // begin.
  const size_t before = played.size();
  Press(*store, storepaths::FREE_COINS_PATH);
  EXPECT_TRUE(std::any_of(played.begin() + static_cast<long>(before), played.end(), [](const eng::PlayRecord& r) {
    return r.clip == "Audio/AbstractClick";
  })) << "the button clicks";
  EXPECT_TRUE(log.Contains("Show ad to earn free coins!"));
  EXPECT_TRUE(log.Contains("PlayRewardAd."));
  scene.Frame();
  EXPECT_EQ(LastMessage(), manager->Locale()->GetString("noAds"));
  EXPECT_FALSE(store->Closing());
}

TEST_F(ManagerAdvertsTest, StoreFreeCoinsShowsTheAdvertAndStaysOpenThenCloses) {
  auto ad = Loaded();
  Store* store = OpenStore();
  ASSERT_NE(store, nullptr);
  // Turns false once the store's object is destroyed, which the wait at the end relies on; the
  // plain store pointer cannot tell.
  eng::Ref<eng::Object> popup(&store->GetObject());
  Press(*store, storepaths::FREE_COINS_PATH);
  EXPECT_EQ(ad->shows, 1);
  EXPECT_TRUE(ads->giveReward);
  scene.RunSeconds(1);
  EXPECT_TRUE(popup) << "the store stays open while the advert runs";
  Press(*store, storepaths::CLOSE_BUTTON_PATH);
  Press(*store, storepaths::CLOSE_BUTTON_PATH);  // a second press while it slides out does nothing
  EXPECT_TRUE(testsupport::RunUntil(
      scene, [&] { return !popup; }, "the store closed and went", 2));
  EXPECT_EQ(ad->shows, 1);
}

}  // namespace
