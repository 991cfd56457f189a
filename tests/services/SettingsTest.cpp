/*
 * Plays the settings popup and the popups around it as a player would, in a whole game world with
 * real taps, and checks the screen, the save, the sounds and the consent record together. A test
 * reaches the home screen, opens the settings from there or from a level, taps parts by their path
 * and reads the result, often once more after a restart from the same save. Popups slide, so a
 * test waits until one is at rest before tapping it and until it is gone before going on. Elements
 * are looked up again by path at each use, because a reboot or restart replaces what was found
 * earlier. Click counts are measured from a mark taken just before the tap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/HomePaths.h"
#include "engine/Audio.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Screenshot.h"
#include "engine/TextRenderer.h"
#include "engine/UI.h"
#include "flow/Shared.h"
#include "platform/Browser.h"
#include "platform/ConsentBanner.h"
#include "platform/DeploymentSettings.h"
#include "platform/PushDouble.h"
#include "services/GDPR.h"
#include "services/Notification.h"
#include "services/NotificationsManager.h"
#include "services/OpenHyperlinks.h"
#include "services/Settings.h"
#include "services/SettingsPaths.h"
#include "services/SoundManager.h"
#include "services/StringIds.h"
#include "support/PopupLook.h"
#include "tests/board/LevelWorld.h"

namespace {

// A row of the language popup, or its check.
std::string LanguageRow(std::string_view code, bool check = false) {
  // For "el_GR" this gives the languages path, a slash and "el_GR"; with check set, a further
  // slash and the name of the check mark inside that row.
  std::string path = std::string(settingspaths::LANGUAGES_PATH) + "/" + std::string(code);
  return check ? path + "/" + settingspaths::CHECK : path;
}

using leveltest::LevelWorld;

// Records the addresses the game hands to the system browser instead of opening them.
struct BrowserDouble {
  // The opener is one for the whole process and captures this object, so the recorder has to stay
  // where it was built for as long as it is installed. Returning true reports to the game that a
  // browser took the address.
  BrowserDouble() {
    platform::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  // Takes the opener out again; left in place, it would write into a list that no longer exists
  // the next time a test opens an address.
  ~BrowserDouble() { platform::SetUrlOpener(nullptr); }
  std::vector<std::string> opened;
};

// Owns the running game and finds its parts for the tests. The world sits behind a pointer because
// a test may boot it again with another screen size.
class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest() { Boot({}); }
  void Boot(leveltest::ScreenDef screen) {
    // The old world goes before the new one is built. Assigning over it directly would construct
    // the second while the first still lives, with two games up at once.
    world.reset();
    world = std::make_unique<LevelWorld>(leveltest::AllLevels(), screen);
    ReachHome();
  }

  // The home screen (the test's level loader is not one of the start-up's loading steps) and its entrance.
  void ReachHome() {
    // A restart needs this step too, so tests call ReachHome again after world->Restart(). Waiting
    // out the entrance matters, since the helpers tap parts where they stand at that moment.
    world->GetManager().DisplayState(GameFlow::STATE_HOME);
    ASSERT_NE(world->GetManager().IntroObject(), nullptr);
    ASSERT_TRUE(world->RunUntilHomeAtRest());
  }

  // These three fetch their object at each call. A reference kept by a test would point into the
  // old world after Boot.
  eng::Scene& Scene() { return world->Scene(); }
  PopUpManager& Popups() { return Scene().Service<PopUpManager>(); }
  SoundManager& Sound() { return Scene().Service<SoundManager>(); }

  // Matches by the start of the name: rfind(x, 0) == 0 holds just when the name begins with x. The
  // square popup is named "SettingsPopupSquare", which begins with "SettingsPopup", so both shapes
  // are found. A popup that is sliding out is still found too, for as long as the manager lists
  // it.
  eng::Object* SettingsPopup() {
    for (eng::Object* p : Popups().Popups())
      if (p->Name().rfind(PopUpManager::WideTemplate(PopUpManager::SETTINGS), 0) == 0) return p;
    return nullptr;
  }
  // The home screen's gear, then the popup's arrival.
  eng::Object* OpenFromHome() {
    eng::Transform* gear = world->GetManager().IntroObject()->GetTransform().Find("settingsButton");
    EXPECT_NE(gear, nullptr);
    world->Tap(gear->Position());
    return AwaitPopup(PopUpManager::SETTINGS);
  }
  // The level screen's level holder, then the popup's arrival.
  eng::Object* OpenFromLevel() {
    // The level gets time to build and settle before the tap, because the holder's position is
    // read at the moment of tapping.
    Level& level = world->Show(0);
    world->Run(2);
    world->Tap(level.levelsHolder->GetTransform().Position());
    return AwaitPopup(PopUpManager::SETTINGS);
  }
  // The popup of that name once it has slid in; null (and a failure) when it does not come.
  eng::Object* AwaitPopup(std::string_view name) {
    // PopupNamed is tested first, so AtRest isn't reached with a null popup while the manager has
    // none of that name.
    EXPECT_TRUE(world->RunUntil([&] { return PopupNamed(name) && testsupport::AtRest(Scene(), *PopupNamed(name)); },
                                std::string(name) + " popup slid in", 2));
    return PopupNamed(name);
  }
  // Every popup of that name closed and gone.
  void AwaitGone(std::string_view name) {
    EXPECT_TRUE(world->RunUntil(
        [&] {
          // One local list serves both begin and end, so the two iterators are sure to belong to
          // the same container. A popup still on its slide is in it, which is why this waits for
          // the slide's end.
          const auto open = Popups().Popups();
          return std::none_of(open.begin(), open.end(), [&](eng::Object* p) {
            return p->Name().rfind(PopUpManager::WideTemplate(name), 0) == 0;
          });
        },
        std::string(name) + " popup closed", 2));
  }
  // Unlike SettingsPopup it passes over a popup that is being destroyed, so a waiting test isn't
  // given one on its last frame.
  eng::Object* PopupNamed(std::string_view name) {
    for (eng::Object* p : Popups().Popups())
      if (p->Name().rfind(PopUpManager::WideTemplate(name), 0) == 0 && !p->IsDestroying()) return p;
    return nullptr;
  }
  eng::Transform* AtIn(std::string_view popup, const char* path) {
    eng::Object* p = PopupNamed(popup);
    return p ? eng::SearchTransform(&p->GetTransform(), path) : nullptr;
  }
  // A hidden or absent element fails here with its name, instead of the tap landing on whatever
  // else lies at that point. The ASSERTs leave just this helper; the calling test goes on.
  void TapOn(eng::Transform* t) {
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->GetObject().ActiveInHierarchy()) << t->GetObject().Name();
    testsupport::TapCentre(Scene(), *t);
  }
  // Reads canvas text first, then world text. A null element or one without text gives a
  // placeholder string instead of a crash, so the failed comparison shows which of the two it was.
  std::string Label(eng::Transform* t) {
    if (!t) return "<missing>";
    if (auto* text = t->GetObject().GetComponent<eng::Text>()) return text->GetText();
    if (auto* text = t->GetObject().GetComponent<eng::TextRenderer>()) return text->Text();
    return "<no text>";
  }
  eng::Transform* At(const char* path) {
    eng::Object* popup = SettingsPopup();
    return popup ? eng::SearchTransform(&popup->GetTransform(), path) : nullptr;
  }
  // A press and a release on the middle of a canvas element, a frame each.
  void Tap(const char* path) {
    SCOPED_TRACE(path);
    TapOn(At(path));
  }
  // A canvas element's rectangle in screen pixels.
  eng::Rect OnScreen(const char* path) {
    // An element that can't be found gives an empty rectangle at 0, 0, not a crash.
    eng::Transform* t = At(path);
    return t ? testsupport::ScreenRect(*t) : eng::Rect{};
  }
  // Counts clicks from position from onwards in the list of played sounds. If 12 sounds were
  // played before a tap and the tap adds a click and a slide, from is 12, entries 12 and 13 are
  // looked at, and the result is 1. The mark has to come from the same world, since a new one has
  // a list of its own.
  int Clicks(std::size_t from) {
    const auto& played = Scene().Service<eng::Audio>().Played();
    return static_cast<int>(std::count_if(played.begin() + static_cast<long>(from), played.end(),
                                          [](const eng::PlayRecord& r) { return r.clip == "Audio/AbstractClick"; }));
  }
  std::size_t PlayedSoFar() { return Scene().Service<eng::Audio>().Played().size(); }
  // The music is the source whose id the sound manager holds at this moment. Once the music is
  // switched off no source matches and this is null, even while the old source still fades.
  eng::AudioSource* Music() {
    for (eng::AudioSource* s : Sound().AudioSourcesList())
      if (s->InstanceId() == Sound().MusicAudioSourceID()) return s;
    return nullptr;
  }
  // Follows the path without a null check, so the popup must be open and the path present. The
  // same holds for OffPicture.
  const eng::SpriteRef& Picture(const char* path) {
    return At(path)->GetObject().GetComponent<eng::Image>()->GetSprite();
  }
  // The sprite the button swaps in when it is off. Comparing Picture with it tells how a switch is
  // shown without naming an image.
  const eng::SpriteRef& OffPicture(const char* path) {
    return At(path)->GetObject().GetComponent<ButtonSpriteSwap>()->disabledSprite;
  }

  static constexpr const char* SOUND = settingspaths::SOUND_BUTTON_PATH;
  static constexpr const char* MUSIC = settingspaths::MUSIC_BUTTON_PATH;
  static constexpr const char* NOTIFICATIONS = settingspaths::NOTIFICATIONS_BUTTON_PATH;
  static constexpr const char* ADS = settingspaths::RELATIVE_ADS_PATH;
  static constexpr const char* POLICY = settingspaths::POLICY_PATH;
  static constexpr const char* GDPR = settingspaths::GDPR_PATH;
  static constexpr const char* HOME = settingspaths::HOME_BUTTON_PATH;
  static constexpr const char* LARGER = settingspaths::LARGER_LETTERS_PATH;
  static constexpr const char* CONTRAST = settingspaths::HIGH_CONTRAST_PATH;
  static constexpr const char* MOTION = settingspaths::REDUCE_MOTION_PATH;
  static constexpr const char* CLOSE = settingspaths::CLOSE_BUTTON_PATH;

  std::unique_ptr<LevelWorld> world;
};

TEST_F(SettingsTest, FromHomeTheHomeButtonIsHiddenAndTheClosePutsThePopupAway) {
  ASSERT_NE(OpenFromHome(), nullptr);
  EXPECT_FALSE(At(HOME)->GetObject().ActiveSelf());
  auto* main = At("MainContainer")->GetObject().GetComponent<eng::RectTransform>();
  // The band is what the hidden row would take up: its height plus one gap between rows. With a
  // row 120 high and a spacing of 20 it is 140, and the panel has to be 140 shorter than
  // PanelHeight(140).
  const float band = At(HOME)->GetObject().GetComponent<eng::RectTransform>()->SizeDelta().y +
                     At(settingspaths::ROWS_PATH)->GetObject().GetComponent<eng::VerticalLayoutGroup>()->Spacing();
  EXPECT_FLOAT_EQ(main->SizeDelta().y, Settings::PanelHeight(band) - band) << "no band is kept for the hidden row";

  // Both presses fall after this mark, so the single click counted below stands for the two
  // together.
  const std::size_t from = PlayedSoFar();
  Tap(CLOSE);
  Tap(CLOSE);  // a second press while it slides out does nothing more
  AwaitGone(PopUpManager::SETTINGS);
  EXPECT_EQ(Clicks(from), 1);
  EXPECT_EQ(world->GetManager().currentState, std::optional<std::string>(GameFlow::STATE_HOME));
}

TEST_F(SettingsTest, FromALevelTheHomeButtonGoesHomeWithOneClick) {
  ASSERT_NE(OpenFromLevel(), nullptr);
  ASSERT_TRUE(At(HOME)->GetObject().ActiveSelf());
  const std::size_t from = PlayedSoFar();
  Tap(HOME);
  AwaitGone(PopUpManager::SETTINGS);
  EXPECT_EQ(world->GetManager().currentState, std::optional<std::string>(GameFlow::STATE_HOME));
  EXPECT_EQ(SettingsPopup(), nullptr);
  EXPECT_EQ(Clicks(from), 1) << "going home and closing fall in one frame: they click once, not twice as loud";
}

// The home button pressed in the second between the last word's reveal and the level's clear: the
// level was won, so the way back finds it cleared at once, and its reward is paid once.
TEST_F(SettingsTest, HomeDuringTheClearKeepsTheLevelWonAndPaysItOnce) {
  Level& level = world->Show(0);
  world->Run(2);
  // Read before the word is spelled, so the later checks measure the reward alone, whatever the
  // player started with.
  const int coins = world->Store().Coins();
  world->Spell("ΑΒΓ");
  // The pending word location goes empty when the last reveal ends. That opens the short wait
  // before the clear, the moment this test is about.
  ASSERT_TRUE(world->RunUntil([&] { return !world->Store().PendingWordLocation(); }, "the last reveal ended", 3));
  world->Tap(level.levelsHolder->GetTransform().Position());
  ASSERT_NE(AwaitPopup(PopUpManager::SETTINGS), nullptr);
  // Guards the timing: if the level had been cleared while the popup slid in, the rest would pass
  // without trying the case.
  ASSERT_EQ(world->Store().CurrentLevel(), 0) << "still within the wait before the clear";
  Tap(HOME);
  AwaitGone(PopUpManager::SETTINGS);
  world->Run(2);
  EXPECT_EQ(world->Store().Coins(), coins) << "nothing paid at home";

  // The capture starts before the state changes, because the request for the level cleared popup
  // is looked for in what is logged on the way back.
  eng::LogCapture log;
  world->GetManager().DisplayState(GameFlow::STATE_GAME);
  Scene().RunFrames(2);
  EXPECT_EQ(world->Store().CurrentLevel(), 1) << "cleared at once on the way back";
  EXPECT_TRUE(leveltest::PopupAsked(log, Popups(), PopUpManager::LEVEL_CLEARED));
  EXPECT_EQ(world->Store().Coins(), coins + 15);
  // Gives a second clear or a second payment time to show itself before both are checked again.
  world->Run(3);
  EXPECT_EQ(world->Store().CurrentLevel(), 1) << "cleared once";
  EXPECT_EQ(world->Store().Coins(), coins + 15) << "paid once";
}

TEST_F(SettingsTest, SoundsOffStillClicksAndSoundsOnIsSilent) {
  ASSERT_NE(OpenFromHome(), nullptr);
  ASSERT_TRUE(Sound().SoundsEnabled());
  std::size_t from = PlayedSoFar();
  Tap(SOUND);
  // The click follows the setting as it was before the press: going off it is still heard, so 1;
  // going on it is not, so 0. Changing the setting before playing the click would turn both counts
  // round.
  EXPECT_EQ(Clicks(from), 1);
  EXPECT_FALSE(Sound().SoundsEnabled());
  EXPECT_FALSE(world->Store().SoundsEnabled());
  EXPECT_EQ(Picture(SOUND), OffPicture(SOUND));

  from = PlayedSoFar();
  Tap(SOUND);
  EXPECT_EQ(Clicks(from), 0);
  EXPECT_TRUE(Sound().SoundsEnabled());
  EXPECT_TRUE(world->Store().SoundsEnabled());
  EXPECT_NE(Picture(SOUND), OffPicture(SOUND));
}

TEST_F(SettingsTest, MusicOffFadesItOutAndOnRestartsItFromTheBeginningAtTheLevelsVolume) {
  ASSERT_NE(OpenFromLevel(), nullptr);
  // Music that is still fading has no settled volume to compare, so the test waits until it plays
  // without a fade.
  ASSERT_TRUE(world->RunUntil([&] { return Music() && Music()->IsPlaying() && !Music()->IsFading(); },
                              "the music settled at its level", 5));
  EXPECT_FLOAT_EQ(Music()->Volume(), SoundManager::MUSIC_MIN_VOLUME) << "lowered for the level";

  // Kept before the tap, because Music() is null from the moment the music is switched off, while
  // this source goes on fading.
  eng::AudioSource* old = Music();
  ASSERT_NE(old, nullptr);
  Tap(MUSIC);
  EXPECT_FALSE(world->Store().MusicEnabled());
  EXPECT_EQ(Music(), nullptr) << "a stopped music is the music no more";
  EXPECT_TRUE(old->IsFading()) << "a short fade, not a cut";
  // The fade's full length and a small margin, so the source is checked after its end and not on
  // its last frame.
  world->Run(SoundManager::MUSIC_STOP_SECONDS + 0.05);
  EXPECT_FALSE(old->IsPlaying());

  const std::size_t from = PlayedSoFar();
  Tap(MUSIC);
  const auto& played = Scene().Service<eng::Audio>().Played();
  // The search starts at the mark, so the start of the music before it was switched off can't be
  // taken for the new one.
  auto music = std::find_if(played.begin() + static_cast<long>(from), played.end(),
                            [](const eng::PlayRecord& r) { return r.clip == "Audio/AmbientMusic"; });
  ASSERT_NE(music, played.end()) << "started again";
  EXPECT_FLOAT_EQ(music->volume, SoundManager::MUSIC_MIN_VOLUME) << "still in the level";
  EXPECT_TRUE(music->loop);
  ASSERT_NE(Music(), nullptr);
  EXPECT_TRUE(Music()->IsPlaying());
  EXPECT_TRUE(world->Store().MusicEnabled());
}

TEST_F(SettingsTest, EverySwitchIsSavedAtOnceAndShownSoAfterARestart) {
  ASSERT_NE(OpenFromHome(), nullptr);
  // These two are remembered because the test doesn't assume how they start; one press has to turn
  // each to its opposite, whichever that is.
  const bool ads = world->Store().AdsRelativeEnabled();
  const bool notifications = world->Store().NotificationsEnabled();
  for (const char* path : {SOUND, MUSIC, NOTIFICATIONS, ADS, LARGER, CONTRAST, MOTION}) Tap(path);
  // These three show their state through an on part and an off part of the row, not through a
  // swapped picture, so both parts are checked: one shown, the other hidden.
  for (const char* path : {LARGER, CONTRAST, MOTION}) {
    EXPECT_TRUE(At(path)->Find(settingspaths::RELATIVE_ADS_ON)->GetObject().ActiveSelf()) << path;
    EXPECT_FALSE(At(path)->Find(settingspaths::RELATIVE_ADS_OFF)->GetObject().ActiveSelf()) << path;
  }
  EXPECT_TRUE(world->Store().LargerLetters());
  EXPECT_TRUE(world->Store().HighContrast());
  EXPECT_TRUE(world->Store().ReduceMotion());
  EXPECT_FALSE(world->Store().SoundsEnabled());
  EXPECT_FALSE(world->Store().MusicEnabled());
  EXPECT_EQ(world->Store().NotificationsEnabled(), !notifications);
  EXPECT_EQ(world->Store().AdsRelativeEnabled(), !ads);

  // Starts the game again on the same save, so what the store holds afterwards was written by the
  // taps above.
  world->Restart();
  ReachHome();
  EXPECT_FALSE(world->Store().SoundsEnabled()) << "read back from the save";
  EXPECT_FALSE(world->Store().MusicEnabled());
  EXPECT_EQ(world->Store().NotificationsEnabled(), !notifications);
  EXPECT_EQ(world->Store().AdsRelativeEnabled(), !ads);
  EXPECT_FALSE(Sound().SoundsEnabled());
  EXPECT_FALSE(Sound().MusicEnabled());

  ASSERT_NE(OpenFromHome(), nullptr);
  EXPECT_EQ(Picture(SOUND), OffPicture(SOUND));
  EXPECT_EQ(Picture(MUSIC), OffPicture(MUSIC));
  // Reads as "shown off exactly when it used to be on". If notifications began as true, the one
  // press made them false, the off picture shows, and both sides are true.
  EXPECT_EQ(Picture(NOTIFICATIONS) == OffPicture(NOTIFICATIONS), notifications);
  EXPECT_EQ(At(settingspaths::RELATIVE_ADS_ON_PATH)->GetObject().ActiveSelf(), !ads);
  EXPECT_EQ(At(settingspaths::RELATIVE_ADS_OFF_PATH)->GetObject().ActiveSelf(), ads);
  for (const char* path : {LARGER, CONTRAST, MOTION}) {
    EXPECT_TRUE(At(path)->Find(settingspaths::RELATIVE_ADS_ON)->GetObject().ActiveSelf()) << path;
    // A press after the restart has to work from the state that was read back, so it takes each of
    // the three from on to off.
    Tap(path);
    EXPECT_TRUE(At(path)->Find(settingspaths::RELATIVE_ADS_OFF)->GetObject().ActiveSelf()) << path;
  }
  EXPECT_FALSE(world->Store().LargerLetters() || world->Store().HighContrast() || world->Store().ReduceMotion());
}

TEST_F(SettingsTest, NotificationsFollowTheSwitchEvenWhenTheDeviceDeniedThem) {
  // A push service that sees the calls, on a device where the player refused notifications.
  Shared::ResetNotificationsManagerForTests();
  auto service = std::make_unique<platform::PushServiceDouble>();
  // The manager takes over the service below, so this reference is how the test goes on watching
  // it. It holds for as long as the manager keeps that service.
  platform::PushServiceDouble& push = *service;
  // Set before Initialize, so the manager meets the refusal from the start.
  push.permission = platform::PushService::Permission::Denied;
  Shared::NotificationsManager().SetService(std::move(service));
  Shared::NotificationsManager().Initialize();
  // Saved flag and push service both begin off, so the first tap is the one that turns
  // notifications on and the second turns them off.
  world->Store().SetNotificationsEnabled(false);
  push.pushEnabled = false;

  ASSERT_NE(OpenFromHome(), nullptr);
  ASSERT_EQ(Picture(NOTIFICATIONS), OffPicture(NOTIFICATIONS)) << "shown as saved: off";
  eng::LogCapture log;
  Tap(NOTIFICATIONS);
  EXPECT_TRUE(log.Contains(" Notifications Btn Clicked!"));
  EXPECT_TRUE(world->Store().NotificationsEnabled()) << "stored, whatever the device says";
  EXPECT_TRUE(push.pushEnabled) << "the push service is asked to deliver";
  EXPECT_NE(Picture(NOTIFICATIONS), OffPicture(NOTIFICATIONS));
  // Turning notifications on clears nothing; the one clear counted further down belongs to turning
  // them off.
  EXPECT_EQ(push.clearCalls, 0);

  Tap(NOTIFICATIONS);
  EXPECT_FALSE(world->Store().NotificationsEnabled());
  EXPECT_FALSE(push.pushEnabled);
  EXPECT_EQ(push.clearCalls, 1) << "the game's notifications are taken off the desktop";
  EXPECT_EQ(Picture(NOTIFICATIONS), OffPicture(NOTIFICATIONS));
}

// Personalised adverts are one answer, wherever it is given: the settings' switch rewrites the consent
// record, the banner (shown again from the consent row) sets the switch and the saved flag.
TEST_F(SettingsTest, TheBannersAnswerAndThePersonalisedAdvertsSwitchAreOneChoice) {
  using Consent = platform::DesktopConsentService;
  const std::filesystem::path file = world->Save().Dir() / Consent::CONSENT_FILE;
  // Opens the file anew at each call, so it reports what has been written by then and not what an
  // earlier read saw. Text that doesn't parse as a record gives a placeholder, which matches
  // neither answer.
  auto recorded = [&]() -> std::string {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    auto record = Consent::Parse(text.str());
    return record ? record->choice : "<no record>";
  };
  auto shown = [&] { return At(settingspaths::RELATIVE_ADS_ON_PATH)->GetObject().ActiveSelf(); };
  ASSERT_NE(OpenFromHome(), nullptr);
  ASSERT_TRUE(world->Store().AdsRelativeEnabled());
  ASSERT_EQ(recorded(), Consent::PERSONALISED);

  Tap(ADS);
  EXPECT_FALSE(world->Store().AdsRelativeEnabled());
  EXPECT_EQ(recorded(), Consent::NON_PERSONALISED) << "the switch rewrites the record";

  // From off, the answers run agree, deny, deny, so the flag goes true, false, false. The second
  // deny repeats an answer that already stands: a banner that flipped the switch instead of
  // setting it would end on true.
  struct Case {
    const char* button;
    bool personalised;
  } cases[] = {{platform::ConsentBanner::AGREE_PATH, true},
               {platform::ConsentBanner::DENY_PATH, false},
               {platform::ConsentBanner::DENY_PATH, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Tap(GDPR);
    ASSERT_TRUE(world->RunUntil(
        [&] {
          eng::Object* b = Scene().Find(Consent::BANNER_TEMPLATE);
          return b && testsupport::AtRest(Scene(), *b);
        },
        "the consent row shows the banner over the settings", 2));
    eng::Object* banner = Scene().Find(Consent::BANNER_TEMPLATE);
    // The banner is found by its own name in the scene, not through the popup list, so it is
    // tapped here directly and not through Tap, which searches the settings popup.
    TapOn(banner->GetTransform().Find(c.button));
    EXPECT_TRUE(world->RunUntil([&] { return !Scene().Find(Consent::BANNER_TEMPLATE); }, "the banner went", 2));
    // The settings stayed open under the banner, so the save, the open switch and the record can
    // all be compared after one answer.
    EXPECT_EQ(world->Store().AdsRelativeEnabled(), c.personalised) << "saved as answered";
    EXPECT_EQ(shown(), c.personalised) << "the open switch shows the answer";
    EXPECT_EQ(recorded(), c.personalised ? Consent::PERSONALISED : Consent::NON_PERSONALISED);
  }
  // The switch goes on from what the banner set: one press turns it back on.
  Tap(ADS);
  EXPECT_TRUE(world->Store().AdsRelativeEnabled());
  EXPECT_TRUE(shown());
  EXPECT_EQ(recorded(), Consent::PERSONALISED);
}

// A record and a save that disagree (left by an earlier version): the record is the answer the player
// gave, and the saved flag follows it once the consent service has read it.
TEST_F(SettingsTest, AtStartTheSavedFlagFollowsTheConsentRecord) {
  using Consent = platform::DesktopConsentService;
  for (bool personalised : {false, true}) {
    SCOPED_TRACE(personalised);
    // The flag is set against the record on purpose. If the two agreed, the test would pass
    // without the record being read at all.
    world->Store().SetAdsRelativeEnabled(!personalised);
    // The stream is a temporary that is closed at the end of this statement, so the record is
    // fully written before the restart. trunc drops the record of the round before.
    std::ofstream(world->Save().Dir() / Consent::CONSENT_FILE, std::ios::trunc)
        << Consent::Format({"2026-01-01T00:00:00Z", Consent::CONSENT_VERSION,
                            personalised ? Consent::PERSONALISED : Consent::NON_PERSONALISED});
    world->Restart();
    ReachHome();
    // Reaching home doesn't mean that the record has been read, so the flag is waited for and not
    // checked at once.
    EXPECT_TRUE(world->RunUntil([&] { return world->Store().AdsRelativeEnabled() == personalised; },
                                "the consent service read the record", 5));
    ASSERT_NE(OpenFromHome(), nullptr);
    EXPECT_EQ(At(settingspaths::RELATIVE_ADS_ON_PATH)->GetObject().ActiveSelf(), personalised);
    // Both rounds use the same fixture, so the popup is put away before the next save is prepared.
    Tap(CLOSE);
    AwaitGone(PopUpManager::SETTINGS);
  }
}

// How to play over the settings, from home and from a level; closing it leaves the settings as they were.
TEST_F(SettingsTest, TheHowToPlayRowOpensTheHowToPlayPageOverTheSettings) {
  for (const bool fromLevel : {false, true}) {
    SCOPED_TRACE(fromLevel ? "from a level" : "from home");
    ASSERT_NE(fromLevel ? OpenFromLevel() : OpenFromHome(), nullptr);
    EXPECT_EQ(Label(At(settingspaths::HOW_TO_PLAY_PATH)->Find("Label")), world->Text(StringIds::kSettingsHowToPlay));
    const std::size_t from = PlayedSoFar();
    Tap(settingspaths::HOW_TO_PLAY_PATH);
    world->Run(1);
    EXPECT_EQ(Clicks(from), 1);
    ASSERT_NE(PopupNamed(PopUpManager::TUTORIAL), nullptr);
    // The manager lists popups in the order they were opened, so the last one is the one on top.
    EXPECT_EQ(Popups().Popups().back(), PopupNamed(PopUpManager::TUTORIAL)) << "on top of the settings";
    TapOn(AtIn(PopUpManager::TUTORIAL, settingspaths::CLOSE_BUTTON_PATH));
    world->Run(1);
    EXPECT_EQ(PopupNamed(PopUpManager::TUTORIAL), nullptr);
    ASSERT_NE(SettingsPopup(), nullptr) << "the settings stay open";
    Tap(CLOSE);
    world->Run(1);
    EXPECT_EQ(SettingsPopup(), nullptr);
  }
}

TEST_F(SettingsTest, ThePolicyRowOpensTheConfiguredAddressAndNothingElse) {
  BrowserDouble browser;
  ASSERT_NE(OpenFromHome(), nullptr);
  const std::size_t from = PlayedSoFar();
  eng::LogCapture log;
  Tap(POLICY);
  // The expected address is read from the deployment's settings, so the test follows the
  // configuration and holds no address itself.
  const auto url = Shared::DeploymentSettings().String(Settings::PRIVACY_POLICY_SETTING);
  ASSERT_TRUE(url.has_value()) << "the deployment names a privacy policy";
  EXPECT_EQ(browser.opened, std::vector<std::string>{*url});
  EXPECT_TRUE(log.Contains("On policy clicked!"));
  // This row opens a page without the click that the how to play row makes.
  EXPECT_EQ(Clicks(from), 0);
  EXPECT_NE(SettingsPopup(), nullptr) << "the popup stays";

  Tap(GDPR);
  EXPECT_TRUE(log.Contains("On GDPR clicked!"));
  // The size stays 1 from the policy tap before, so the consent row has added nothing.
  EXPECT_EQ(browser.opened.size(), 1u) << "the consent row opens no address";
}

// When no browser takes the address, the player is told, with the address to open by hand; when one
// does, nothing more shows. The outcome comes on a later frame than the tap.
TEST_F(SettingsTest, ThePolicyRowSaysSoWhenNoBrowserOpensIt) {
  for (bool opens : {false, true}) {
    SCOPED_TRACE(opens ? "a browser opens it" : "no browser");
    // A new world for each round, so a message left open by the first can't be found in the
    // second.
    Boot({});
    platform::SetUrlOpener([opens](const std::string&) { return opens; });
    ASSERT_NE(OpenFromHome(), nullptr);
    Tap(POLICY);
    platform::SetUrlOpener(nullptr);
    Notification* note = nullptr;
    if (opens) {
      // There is no event to wait for when nothing should come, so this round lets time pass and
      // then looks.
      world->Run(1);  // longer than a message takes to come
    } else {
      EXPECT_TRUE(world->RunUntil([&] { return PopupNamed(PopUpManager::NOTIFICATION); }, "a message opened", 2));
    }
    // Searches by component and not by name, so a message counts here whatever its template is
    // called.
    for (eng::Object* p : Popups().Popups())
      if (auto* n = p->GetComponent<Notification>()) note = n;
    EXPECT_NE(SettingsPopup(), nullptr) << "the settings stay";
    if (opens) {
      EXPECT_EQ(note, nullptr);
      continue;
    }
    ASSERT_NE(note, nullptr) << "a message tells the player";
    // The expected text is built from the same string and the same address the game uses, so the
    // check is that the address was put into the message.
    EXPECT_EQ(note->Body()->GetText(),
              world->Text(StringIds::kSettingsPolicyFailed, {Settings::PrivacyPolicyUrl(Scene())}));
    EXPECT_FALSE(note->NoButton()->GetObject().ActiveSelf()) << "only OK";
  }
}

// At rest the panel lies on the screen, every switch and row inside it and clear of one another, and each
// row's words fit their row: in Greek, the longer texts.
TEST_F(SettingsTest, LooksRightOnTallSquareAndNotchedScreens) {
  // When this variable names a folder, pictures of the popups are saved there for a person to look
  // at. The checks are the same with or without it.
  const char* dir = std::getenv("QV_SETTINGS_SHOTS");
  struct Case {
    leveltest::ScreenDef screen;
    const char* name;
  };
  // The expected name shows which shape was selected: 1080 by 1440 is 1.33 times as high as wide
  // and gets the square popup, while 1.78 and 2.17 get the wide one. The third screen loses 0.045
  // of its height to a notch, and the last is the first at half its size.
  for (const Case& c : {Case{{1080, 1920}, "SettingsPopup"}, Case{{1080, 1440}, "SettingsPopupSquare"},
                        Case{{1080, 2340, 0.045f}, "SettingsPopup"}, Case{{540, 960}, "SettingsPopup"}}) {
    SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
    Boot(c.screen);
    auto graphics = eng::Graphics::CreateSoftware(c.screen.width, c.screen.height);
    ASSERT_TRUE(graphics);
    graphics->Attach(Scene());
    // Opened from a level because the home row is hidden when coming from home, and it is one of
    // the parts measured below.
    ASSERT_NE(OpenFromLevel(), nullptr);
    EXPECT_EQ(SettingsPopup()->Name(), c.name);
    if (dir) {
      ASSERT_NO_FATAL_FAILURE(testsupport::Shoot(
          Scene(), *graphics, dir,
          "settings_" + std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height) + ".png"));
    }
    // Screen y counts up from the bottom, so cutting the height takes the notch off the top. On
    // the 2340 screen the view ends at 2340 * 0.955 = 2234.7.
    const eng::Rect view{0, 0, static_cast<float>(c.screen.width),
                         static_cast<float>(c.screen.height) * (1 - c.screen.notch)};
    const eng::Rect panel = OnScreen("MainContainer");
    // Half a pixel is forgiven on each side, so rounding in the layout doesn't fail the test.
    auto inside = [](const eng::Rect& outer, const eng::Rect& r) {
      return r.x >= outer.x - 0.5f && r.y >= outer.y - 0.5f && r.x + r.width <= outer.x + outer.width + 0.5f &&
             r.y + r.height <= outer.y + outer.height + 0.5f;
    };
    EXPECT_TRUE(inside(view, panel));
    std::vector<std::pair<std::string, eng::Rect>> parts;
    // The close button is told apart in this loop by comparing pointers, which works because the
    // list holds the very constant it is compared with.
    for (const char* path :
         {CLOSE, SOUND, MUSIC, NOTIFICATIONS, ADS, settingspaths::LANGUAGE_PATH, LARGER, CONTRAST, MOTION,
          settingspaths::HOW_TO_PLAY_PATH, POLICY, GDPR, HOME, settingspaths::MEANINGS_CREDIT_PATH}) {
      parts.emplace_back(path, OnScreen(path));
      // The close button sits on the panel's corner.
      EXPECT_TRUE(inside(path == CLOSE ? view : panel, parts.back().second)) << path;
    }
    // Starting j at i + 1 takes each pair once and no part against itself: 14 parts make 14 * 13 /
    // 2 = 91 pairs.
    for (std::size_t i = 0; i < parts.size(); ++i)
      for (std::size_t j = i + 1; j < parts.size(); ++j) {
        const eng::Rect &a = parts[i].second, &b = parts[j].second;
        // Two rectangles are clear of each other when, on at least one axis, one ends where the
        // other begins or earlier. Half a pixel of overlap is allowed: a part ending at x 150 and
        // another starting at 149.6 still count as apart.
        const bool apart = a.x + a.width <= b.x + 0.5f || b.x + b.width <= a.x + 0.5f || a.y + a.height <= b.y + 0.5f ||
                           b.y + b.height <= a.y + 0.5f;
        EXPECT_TRUE(apart) << parts[i].first << " and " << parts[j].first;
      }
    for (const char* row : {ADS, settingspaths::LANGUAGE_PATH, LARGER, CONTRAST, MOTION, settingspaths::HOW_TO_PLAY_PATH,
                            POLICY, GDPR, HOME}) {
      eng::Transform* label = At(row)->Find("Label");
      ASSERT_NE(label, nullptr) << row;
      auto* text = label->GetObject().GetComponent<eng::Text>();
      auto* rt = label->GetObject().GetComponent<eng::RectTransform>();
      // Words and box are both measured in the label's own units, so the comparison holds at each
      // screen size.
      EXPECT_LE(text->TextBounds().width, rt->GetRect().width + 0.5f) << row << ": " << text->GetText();
      EXPECT_LE(text->TextBounds().height, rt->GetRect().height + 0.5f) << row << ": " << text->GetText();
    }

    // The language popup over it and, on its own, the consent popup: on the screen, their parts in the panel.
    auto shoot = [&](const std::string& what) {
      if (!dir) return;
      testsupport::Shoot(Scene(), *graphics, dir,
                         what + "_" + std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height) + ".png");
    };
    // Turns two opposite corners into screen pixels and sorts them with min and fabs, so width and
    // height come out positive whichever corner lands lower.
    auto rectOf = [](eng::Transform* t) {
      auto* rt = t->GetObject().GetComponent<eng::RectTransform>();
      const eng::Rect r = rt->GetRect();
      const eng::Vec2 a = rt->LocalToScreen({r.x, r.y}), b = rt->LocalToScreen({r.x + r.width, r.y + r.height});
      return eng::Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    };
    Tap(settingspaths::LANGUAGE_PATH);
    ASSERT_NE(AwaitPopup(PopUpManager::LANGUAGE_SELECTION), nullptr);
    shoot("language");
    const eng::Rect languagePanel = rectOf(AtIn(PopUpManager::LANGUAGE_SELECTION, "MainContainer"));
    EXPECT_TRUE(inside(view, languagePanel));
    for (const std::string& path : {LanguageRow("el_GR"), LanguageRow("en_US")})
      EXPECT_TRUE(inside(languagePanel, rectOf(AtIn(PopUpManager::LANGUAGE_SELECTION, path.c_str())))) << path;
    // The language popup lies over the settings, so it is closed first; the consent popup is then
    // opened with neither of them in the way.
    TapOn(AtIn(PopUpManager::LANGUAGE_SELECTION, settingspaths::CLOSE_BUTTON_PATH));
    Tap(CLOSE);
    AwaitGone(PopUpManager::SETTINGS);
    // Asked for directly from the manager, because the settings' consent row shows the banner and
    // not this popup.
    ASSERT_NE(Popups().CreatePopup(PopUpManager::GDPR, true), nullptr);
    ASSERT_NE(AwaitPopup(PopUpManager::GDPR), nullptr);
    shoot("gdpr");
    const eng::Rect gdprPanel = rectOf(AtIn(PopUpManager::GDPR, "MainContainer"));
    EXPECT_TRUE(inside(view, gdprPanel));
    for (const char* path :
         {settingspaths::AGREE_BUTTON_PATH, settingspaths::DENY_BUTTON_PATH, settingspaths::BODY_TEXT_PATH})
      EXPECT_TRUE(inside(gdprPanel, rectOf(AtIn(PopUpManager::GDPR, path)))) << path;
    auto* body = AtIn(PopUpManager::GDPR, settingspaths::BODY_TEXT_PATH)->GetObject().GetComponent<eng::Text>();
    EXPECT_LE(body->TextBounds().height, body->GetRectTransform()->GetRect().height + 0.5f) << "the words fit";
  }
}

// The meanings' credit lies in the panel under its last row, clear of what the shadow dims (over a level,
// the wheel), and the panel ends as close under it from home, where the home row is hidden, as from a level.
TEST_F(SettingsTest, TheCreditSitsInThePanelUnderTheLastRowFromALevelAndFromHome) {
  for (leveltest::ScreenDef screen :
       {leveltest::ScreenDef{540, 960}, leveltest::ScreenDef{1080, 1920}, leveltest::ScreenDef{1080, 1440}}) {
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
    for (const char* locale : {"el_GR", "en_US"}) {
      SCOPED_TRACE(locale);
      // Indexed by fromHome: 0 holds the gap measured from a level, 1 the gap from home. They are
      // compared after both rounds.
      float gapBelow[2] = {0, 0}, gapAbove[2] = {0, 0};
      for (int fromHome : {0, 1}) {
        SCOPED_TRACE(fromHome ? "from home" : "from a level");
        Boot(screen);
        // The language is written to the save and the game started again, so the popup is laid out
        // in it from the beginning and not relabelled while open.
        world->Store().SetLocale(locale);
        world->Restart();
        ReachHome();
        ASSERT_EQ(world->GetManager().Locale()->Locale(), locale);
        auto graphics = eng::Graphics::CreateSoftware(screen.width, screen.height);
        ASSERT_TRUE(graphics);
        graphics->Attach(Scene());
        ASSERT_NE(fromHome ? OpenFromHome() : OpenFromLevel(), nullptr);
        if (const char* dir = std::getenv("QV_SETTINGS_SHOTS"))
          testsupport::Shoot(Scene(), *graphics, dir,
                             std::string(fromHome ? "settings_home_" : "settings_level_") + locale + "_" +
                                 std::to_string(screen.width) + "x" + std::to_string(screen.height) + ".png");
        const eng::Rect panel = OnScreen("MainContainer");
        const eng::Rect credit = OnScreen(settingspaths::MEANINGS_CREDIT_PATH);
        // From home the home row is hidden, so the consent row is the last one visible; from a
        // level it is the home row itself.
        const eng::Rect last = OnScreen(fromHome ? GDPR : HOME);
        // Screen y counts up: the credit's top is under the last row's bottom, and inside the panel.
        EXPECT_GE(credit.y, panel.y - 0.5f);
        EXPECT_LE(credit.x + credit.width, panel.x + panel.width + 0.5f);
        EXPECT_GE(credit.x, panel.x - 0.5f);
        EXPECT_LE(credit.y + credit.height, last.y + 0.5f) << "clear of the last row";
        // With the last row's bottom at 300 and a credit from 240 to 290, the gap above is 10;
        // with the panel's bottom at 200, the gap below is 40.
        gapAbove[fromHome] = last.y - (credit.y + credit.height);
        gapBelow[fromHome] = credit.y - panel.y;
        auto* text = At(settingspaths::MEANINGS_CREDIT_PATH)->GetObject().GetComponent<eng::Text>();
        EXPECT_LE(text->TextBounds().height, text->GetRectTransform()->GetRect().height + 0.5f) << text->GetText();
      }
      // A layout that left the hidden row's space open would make this gap larger from home by
      // that row's height and spacing, far over the one pixel allowed.
      EXPECT_NEAR(gapAbove[1], gapAbove[0], 1) << "no empty band where the home row would be";
      EXPECT_NEAR(gapBelow[1], gapBelow[0], 1);
    }
  }
}

// Beyond the switches, the language: chosen in its popup, every open label follows at once, and the
// next start keeps it. The puzzle's letters stay Greek.
TEST_F(SettingsTest, EnglishChangesTheVisibleLabelsAtOnceAndSurvivesARestart) {
  ASSERT_NE(OpenFromLevel(), nullptr);
  Level& level = *world->Shown();
  // Taken while the game is still in Greek, to show later that the language changes the labels and
  // not the puzzle.
  const std::vector<std::string> letters = world->WheelLetters();
  // Both lambdas read the label when called, so the same two serve before and after the change.
  auto levelLabel = [&] { return Label(level.levelsHolder->GetTransform().Find("Label")); };
  auto bookLabel = [&] { return Label(level.bookIcon->GetTransform().Find("Label")); };
  ASSERT_EQ(Label(At(settingspaths::TITLE_LABEL_PATH)), "Ρυθμίσεις");
  // The credit is compared by its first words only, since the text goes on after them.
  EXPECT_EQ(Label(At(settingspaths::MEANINGS_CREDIT_PATH)).rfind("Σημασίες λέξεων", 0), 0u)
      << "the credit is in Greek too";

  Tap(settingspaths::LANGUAGE_PATH);
  ASSERT_NE(AwaitPopup(PopUpManager::LANGUAGE_SELECTION), nullptr) << "opened from its row";
  EXPECT_TRUE(AtIn(PopUpManager::LANGUAGE_SELECTION, LanguageRow("el_GR", true).c_str())->GetObject().ActiveSelf());
  EXPECT_FALSE(AtIn(PopUpManager::LANGUAGE_SELECTION, LanguageRow("en_US", true).c_str())->GetObject().ActiveSelf());

  TapOn(AtIn(PopUpManager::LANGUAGE_SELECTION, LanguageRow("en_US").c_str()));
  Scene().Frame();  // the file arrives on the next frame
  EXPECT_EQ(world->GetManager().Locale()->Locale(), "en_US");
  EXPECT_EQ(world->Store().Locale(), std::optional<std::string>("en_US")) << "saved at once";
  EXPECT_EQ(Label(At(settingspaths::TITLE_LABEL_PATH)), "Settings");
  EXPECT_EQ(Label(At(settingspaths::POLICY_LABEL_PATH)), "Privacy policy");
  EXPECT_EQ(Label(At(settingspaths::MEANINGS_CREDIT_PATH)).rfind("Word meanings", 0), 0u);
  EXPECT_EQ(Label(AtIn(PopUpManager::LANGUAGE_SELECTION, settingspaths::TITLE_LABEL_PATH)), "Language");
  // The level screen lies beneath both popups and is not rebuilt here, so its labels have to
  // follow the change where they stand.
  EXPECT_EQ(bookLabel(), world->Text(StringIds::kExtraWords));
  EXPECT_NE(levelLabel().find("Level"), std::string::npos) << levelLabel();
  EXPECT_TRUE(AtIn(PopUpManager::LANGUAGE_SELECTION, LanguageRow("en_US", true).c_str())->GetObject().ActiveSelf());
  EXPECT_FALSE(AtIn(PopUpManager::LANGUAGE_SELECTION, LanguageRow("el_GR", true).c_str())->GetObject().ActiveSelf());
  EXPECT_EQ(world->WheelLetters(), letters) << "the puzzle stays Greek";

  // Its close button puts it away without a click, leaving the settings open.
  const std::size_t from = PlayedSoFar();
  TapOn(AtIn(PopUpManager::LANGUAGE_SELECTION, settingspaths::CLOSE_BUTTON_PATH));
  AwaitGone(PopUpManager::LANGUAGE_SELECTION);
  EXPECT_NE(SettingsPopup(), nullptr);
  EXPECT_EQ(Clicks(from), 0);

  world->Restart();
  ReachHome();
  EXPECT_EQ(world->GetManager().Locale()->Locale(), "en_US") << "the next start reads it";
  // Found anew after the restart. Nothing taken from the level screen above is used past that
  // point.
  EXPECT_EQ(Label(world->GetManager().IntroObject()->GetTransform().Find(homepaths::START_LABEL_PATH)), "Play");
  ASSERT_NE(OpenFromHome(), nullptr);
  EXPECT_EQ(Label(At(settingspaths::TITLE_LABEL_PATH)), "Settings");
}

TEST_F(SettingsTest, TheHomeScreenFollowsTheLanguageAtOnce) {
  ASSERT_NE(OpenFromHome(), nullptr);
  eng::Transform& intro = world->GetManager().IntroObject()->GetTransform();
  ASSERT_EQ(Label(intro.Find(homepaths::START_LABEL_PATH)), "Παίξε");
  // Changes the locale directly, without the language popup, so the labels have to follow the
  // locale itself and not a tap on a row.
  world->GetManager().Locale()->ChangeLocale("en_US");
  Scene().Frame();
  EXPECT_EQ(Label(intro.Find(homepaths::START_LABEL_PATH)), "Play");
  EXPECT_EQ(Label(intro.Find(homepaths::BONUS_LABEL_PATH)), world->Text("bonusCoins"));
  // Compared by its beginning. The first argument carries its own colour markup, so the label has
  // to hold the number with that markup and not the bare digit.
  EXPECT_EQ(Label(intro.Find(homepaths::PROGRESS_PATH))
                .rfind(world->Text("progress", {"<color=#1E8436>1</color>", 2924}), 0),
            0u);
}

TEST_F(SettingsTest, AStrangeSavedLocaleStartsInGreek) {
  // A code the game has no language for. The start has to fall back to Greek and say so in the
  // log, not stop or show empty labels.
  world->Store().SetLocale("fr_FR");
  eng::LogCapture log;
  world->Restart();
  EXPECT_EQ(world->GetManager().Locale()->Locale(), "el_GR");
  EXPECT_TRUE(log.ContainsSubstring("\"fr_FR\" is not one of the game's"));
}

// Inside this fixture the inherited constant GDPR, a path, hides the popup class of the same name,
// so the class is written with a leading ::.
class GdprTest : public SettingsTest {
 protected:
  ::GDPR* Open() {
    // Null both when the manager can't create the popup and when it doesn't arrive, so a test
    // asserts once on the result.
    if (!Popups().CreatePopup(PopUpManager::GDPR, true)) return nullptr;
    eng::Object* popup = AwaitPopup(PopUpManager::GDPR);
    return popup ? popup->GetComponent<::GDPR>() : nullptr;
  }
};

TEST_F(GdprTest, AgreeAndDenyStoreTheAnswerClickAndClose) {
  struct Case {
    const char* button;
    bool stored;
    const char* line;
  };
  for (const Case& c : {Case{settingspaths::AGREE_BUTTON_PATH, true, "agree personal ads!"},
                        Case{settingspaths::DENY_BUTTON_PATH, false, "deny personal ads!"}}) {
    SCOPED_TRACE(c.button);
    // The flag begins opposite to the answer, so finding it as expected means that the button
    // stored it.
    world->Store().SetAdsRelativeEnabled(!c.stored);
    ::GDPR* gdpr = Open();
    ASSERT_NE(gdpr, nullptr);
    int closed = 0;
    // The connection is declared after the counter it writes to, so it is cut off first when the
    // round ends.
    eng::ScopedConnection sub = gdpr->OnClose.Add([&] { ++closed; });
    eng::LogCapture log;
    const std::size_t from = PlayedSoFar();
    TapOn(AtIn(PopUpManager::GDPR, c.button));
    EXPECT_TRUE(log.Contains(c.line));
    EXPECT_EQ(world->Store().AdsRelativeEnabled(), c.stored);
    using Consent = platform::DesktopConsentService;
    // Read straight from the file after the tap, so the record must have been written by then and
    // not at some later close.
    std::ifstream in(world->Save().Dir() / Consent::CONSENT_FILE);
    std::stringstream text;
    text << in.rdbuf();
    const auto record = Consent::Parse(text.str());
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->choice, c.stored ? Consent::PERSONALISED : Consent::NON_PERSONALISED) << "one answer";
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Clicks(from), 1);
    // The next round opens a popup of the same name; waiting here keeps it from finding this one
    // on its way out.
    AwaitGone(PopUpManager::GDPR);
  }
}

// The consent popup's policy link: lit under the pointer, its own colours back when the pointer leaves,
// a tap opens its address through the browser layer.
TEST_F(GdprTest, TheLinkLightsUpUnderThePointerAndOpensWhenTapped) {
  BrowserDouble browser;
  ASSERT_NE(Open(), nullptr);
  eng::Transform* body = AtIn(PopUpManager::GDPR, settingspaths::BODY_TEXT_PATH);
  ASSERT_NE(body, nullptr);
  auto* text = body->GetObject().GetComponent<eng::Text>();
  auto* links = body->GetObject().GetComponent<OpenHyperlinks>();
  ASSERT_EQ(text->Links().size(), 1u) << text->GetText();
  // A copy, so id, text and character range stay the same while hovering recolours the characters.
  const eng::richtext::Link link = text->Links()[0];
  EXPECT_EQ(link.id, Settings::PrivacyPolicyUrl(world->Scene()));
  // One colour for each character of the link, because they need not share one. Character i is
  // kept at i - firstCharacter: for a link starting at 40, character 42 is entry 2.
  std::vector<eng::Color> before;
  for (int i = link.firstCharacter; i < link.firstCharacter + link.length; ++i)
    before.push_back(text->CharacterColor(i));
  // Moves on to the first character that is drawn, as an undrawn one gives no dependable point to
  // aim at.
  int visible = link.firstCharacter;
  while (!text->Block().Character(visible).visible) ++visible;

  // A point on the link: the middle of its first visible character, in screen pixels.
  auto* rt = text->GetRectTransform();
  const eng::Vec2 onLink = rt->LocalToScreen(text->Block().Character(visible).rect.Center());
  // Moves 0.45 of the text's height from its centre, which is still inside the box, whose edge
  // lies at 0.5. In a box 400 high that is 180 from the centre and 20 from the edge.
  const eng::Vec2 offLink = rt->LocalToScreen(rt->GetRect().Center() + eng::Vec2{0, rt->GetRect().height * 0.45f});
  // Checks both points before use. With a wrong one, the hover and tap checks below would prove
  // nothing.
  ASSERT_EQ(text->FindIntersectingLink(onLink), 0);
  ASSERT_EQ(text->FindIntersectingLink(offLink), -1);

  Scene().GetInput().MovePointer(onLink);
  Scene().Frame();
  EXPECT_TRUE(links->IsLinkHighlighted());
  EXPECT_EQ(text->CharacterColor(visible), links->hoverColor);
  Scene().GetInput().MovePointer(offLink);
  Scene().Frame();
  EXPECT_FALSE(links->IsLinkHighlighted());
  // Goes through the whole link, so a single character left in the hover colour fails with its
  // index.
  for (int i = link.firstCharacter; i < link.firstCharacter + link.length; ++i)
    EXPECT_EQ(text->CharacterColor(i), before[static_cast<std::size_t>(i - link.firstCharacter)]) << i;
  EXPECT_TRUE(browser.opened.empty()) << "hovering opens nothing";

  eng::LogCapture log;
  // The tap beside comes first, while the list of opened addresses is still empty, so the one
  // address found at the end belongs to the tap on the link.
  Scene().GetInput().PressPointer(offLink);
  Scene().Frame();
  Scene().GetInput().ReleasePointer(offLink);
  Scene().Frame();
  EXPECT_TRUE(browser.opened.empty()) << "a tap beside the link opens nothing";
  Scene().GetInput().PressPointer(onLink);
  Scene().Frame();
  Scene().GetInput().ReleasePointer(onLink);
  Scene().Frame();
  EXPECT_EQ(browser.opened, std::vector<std::string>{link.id});
  EXPECT_TRUE(log.Contains("id: " + link.id + ", text: " + link.text));
}

}  // namespace
