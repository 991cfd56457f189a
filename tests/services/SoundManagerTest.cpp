/*
 * Runs the real sound manager inside a small engine scene and checks what it asked of the audio
 * output. Make stores the two switches, builds a scene with the manager on its main object and
 * runs one frame; a test then plays sounds, advances frames and reads the output's play records or
 * the source pool. Records show what was requested (clip, delay, volume, pitch, source), while the
 * sources show what is still playing or fading. The clip cache is static and outlives a scene, so
 * it is cleared around each fixture test. The last tests also measure the clips' samples, for
 * loudness, headroom and clean ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "flow/Shared.h"
#include "services/SoundManager.h"
#include "state/Persistency.h"
#include "support/TempSave.h"
#include "tests/support/RunUntil.h"

namespace {

namespace fs = std::filesystem;
using SE = SoundManager::SoundEvents;

// Holds one scene at a time. The save folder is declared before the scene, so it is destroyed
// after it and still exists while the scene is torn down.
class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { SoundManager::ClearClipCache(); }
  void TearDown() override { SoundManager::ClearClipCache(); }

  // The main object with its sound manager, after its first frame.
  SoundManager& Make(bool sounds = true, bool music = true, eng::SceneConfig config = {}) {
    // The switches are stored before the scene exists because the manager picks them up when it
    // starts; setting them after the frame below would not test the start.
    Shared::Persistency().SetSoundsEnabled(sounds);
    Shared::Persistency().SetMusicEnabled(music);
    // Replaces any scene from an earlier call, so a manager or source reference obtained before
    // this line must not be used again. The play records start empty as well.
    scene = std::make_unique<eng::Scene>(config);
    testsupport::TempSave::ProvideTo(*scene);
    auto& sm = scene->CreateObject("Main").AddComponent<SoundManager>();
    // The pool of sources is only made in the first frame; without it every PlaySound in the tests
    // would be silent.
    scene->Frame();
    return sm;
  }
  eng::Audio& Output() { return scene->Service<eng::Audio>(); }
  // Needs at least one play record in the current scene: back() on an empty list is undefined.
  // Tests that expect silence check Played() itself instead.
  const eng::PlayRecord& Last() { return Output().Played().back(); }
  // Finds a pool source by the id in a play record or by MusicAudioSourceID(). Returns null when
  // no source has that id, as for -1, the value meaning that no music plays.
  eng::AudioSource* Source(SoundManager& sm, int id) {
    for (auto* s : sm.AudioSourcesList())
      if (s->InstanceId() == id) return s;
    return nullptr;
  }
  // Position in the pool rather than the id, so tests can state which source was picked; -1 when
  // the id is not in the pool.
  int Index(SoundManager& sm, int id) {
    auto list = sm.AudioSourcesList();
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i]->InstanceId() == id) return static_cast<int>(i);
    return -1;
  }

  testsupport::TempSave save;
  std::unique_ptr<eng::Scene> scene;
};

TEST_F(SoundManagerTest, StartMakesTenQuietSourcesAndReadsTheSwitches) {
  const std::pair<bool, bool> switches[] = {{true, true}, {false, true}, {true, false}, {false, false}};
  for (auto [sounds, music] : switches) {
    SCOPED_TRACE(std::string("sounds ") + (sounds ? "on" : "off") + ", music " + (music ? "on" : "off"));
    SoundManager& sm = Make(sounds, music);
    EXPECT_EQ(sm.SoundsEnabled(), sounds);
    EXPECT_EQ(sm.MusicEnabled(), music);
    // Counted twice, as components in the scene and as entries in the manager's list, so the two
    // cannot drift apart unnoticed.
    eng::Object* container = scene->Find("Main/AudioSources");
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->GetComponentsInChildren<eng::AudioSource>().size(), 10u);
    EXPECT_EQ(sm.AudioSourcesList().size(), 10u);
    for (auto* s : sm.AudioSourcesList()) {
      EXPECT_FALSE(s->PlayOnAwake());
      EXPECT_FALSE(s->IsPlaying());
    }
    EXPECT_EQ(sm.MusicAudioSourceID(), -1);
  }
}

TEST_F(SoundManagerTest, EachSwitchGovernsItsOwnSounds) {
  SoundManager& sm = Make(/*sounds*/ false, /*music*/ true);
  sm.PlaySound(SE::AbstractClick);
  EXPECT_TRUE(Output().Played().empty()) << "sounds off: the click plays nothing";
  sm.PlaySound(SE::AmbientMusic, true);
  ASSERT_EQ(Output().Played().size(), 1u) << "music on: the music plays";
  EXPECT_EQ(Last().clip, "Audio/AmbientMusic");
  EXPECT_TRUE(Last().loop);

  // The second Make replaces the scene, so sm is dead from here on and the records start again
  // from none.
  SoundManager& quiet = Make(true, false);
  quiet.PlaySound(SE::AmbientMusic, true);
  EXPECT_TRUE(Output().Played().empty());
  EXPECT_EQ(quiet.MusicAudioSourceID(), -1);
  quiet.PlaySound(SE::WrongWord);
  EXPECT_EQ(Output().Played().size(), 1u);
}

TEST_F(SoundManagerTest, PerSoundOverridesReplaceTheCallersValues) {
  struct Case {
    SE event;
    float delay, volume, pitch;     // what the caller passes
    float wantDelay, wantVolume, wantPitch;
  };
  // Each row pairs the caller's values with what must reach the output. A click asked for at
  // volume 0.3 is still played at 0.8, and a correct word asked for with a delay of 0.5 gets 0.25,
  // while a wrong word keeps its delay of 0.1 and pitch of 1.2 and has only its volume replaced.
  const Case cases[] = {
      {SE::AbstractClick, 0, 1, 1, 0, 0.8f, 1},
      {SE::AbstractClick, 0, 0.3f, 1, 0, 0.8f, 1},
      {SE::AbstractWoosh, 0, 1, 1, 0.15f, 1, 1},
      {SE::AmbientMusic, 0, 1, 1, 0, 0.7f, 1},
      {SE::ExtraWord, 0, 1, 1, 0.25f, 1, 1},
      {SE::CorrectWord, 0.5f, 1, 1, 0.25f, 1, 1},
      {SE::CoinsRain, 0, 1, 1, 0, 0.75f, 1},
      {SE::LetterDisplay, 0.25f, 1, 1, 0.25f, 1, 1},  // the shuffle's delay is its own
      {SE::WrongWord, 0.1f, 1, 1.2f, 0.1f, SoundManager::WRONG_WORD_VOLUME, 1.2f},
      {SE::IncrementValue, 0, 1, 1, 0, 1, 1},
      {SE::ValueReached, 0, 1, 1, 0, 1, 1},
      {SE::LevelCleared, 0, 1, 1, 0, 1, 1},
  };
  SoundManager& sm = Make();
  for (const Case& c : cases) {
    const std::string path = SoundManager::AudioClip.at(c.event);
    SCOPED_TRACE(path);
    // A new frame for each row: the first two rows are the same click at the same delay, and the
    // second would be dropped as a repeat within one frame.
    scene->Frame();
    sm.PlaySound(c.event, false, c.delay, c.volume, c.pitch);
    EXPECT_EQ(Last().clip, path);
    EXPECT_NEAR(Last().delay, c.wantDelay, 1e-6);
    EXPECT_FLOAT_EQ(Last().volume, c.wantVolume);
    EXPECT_FLOAT_EQ(Last().pitch, c.wantPitch);
  }
}

TEST_F(SoundManagerTest, TheWooshStartsAFewFramesLate) {
  SoundManager& sm = Make();
  sm.PlaySound(SE::AbstractWoosh, false, 0, 1, 1);
  eng::AudioSource* src = Source(sm, Last().source);
  ASSERT_NE(src, nullptr);
  EXPECT_TRUE(src->IsPlaying());
  // Eight frames are 8/60 = 0.133 s, still short of the 0.15 s delay. The source already counts as
  // playing during the wait, so it is not free for another sound.
  scene->RunFrames(8);
  EXPECT_FALSE(src->IsSounding());
  scene->RunFrames(1);
  EXPECT_TRUE(src->IsSounding()) << "0.15 s = 9 frames";
}

TEST_F(SoundManagerTest, TheLatestFreeSourceIsTakenAndTheEleventhIsAdded) {
  SoundManager& sm = Make();
  std::vector<int> used;
  for (int i = 0; i < 10; ++i) {
    // Separate frames keep the repeated fanfare from being dropped. Eleven plays take about 0.18
    // s, so the clip must last longer than that for the first source to be still busy at the
    // eleventh.
    scene->Frame();
    sm.PlaySound(SE::LevelCleared);
    used.push_back(Index(sm, Last().source));
  }
  const std::vector<int> expected = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
  EXPECT_EQ(used, expected) << "each time the last free one in the pool";
  scene->Frame();
  sm.PlaySound(SE::LevelCleared);
  ASSERT_EQ(sm.AudioSourcesList().size(), 11u) << "all ten busy: an eleventh source";
  EXPECT_EQ(Index(sm, Last().source), 10);
  EXPECT_EQ(scene->Find("Main/AudioSources")->GetComponentsInChildren<eng::AudioSource>().size(), 11u);

  // With every source free again, the next sound must go to the last one, index 10, which shows
  // that the added source is a full member of the pool.
  EXPECT_TRUE(testsupport::RunUntil(
      *scene,
      [&] {
        const auto& sources = sm.AudioSourcesList();
        return std::none_of(sources.begin(), sources.end(), [](eng::AudioSource* s) { return s->IsPlaying(); });
      },
      "every fanfare ended", 4));
  EXPECT_EQ(sm.AudioSourcesList().size(), 11u) << "the pool never shrinks";
  sm.PlaySound(SE::AbstractClick);
  EXPECT_EQ(Index(sm, Last().source), 10);
}

TEST_F(SoundManagerTest, AMissingClipIsLookedForOnceAndPlaysNothing) {
  const fs::path empty = save.Dir() / "no_resources";
  fs::create_directories(empty);
  // Capturing starts before Make, so a failed load during start-up would be counted too.
  eng::LogCapture cap;
  SoundManager& sm = Make(true, true, {.resources = empty});
  sm.PlaySound(SE::AbstractClick);
  eng::AudioSource* first = Source(sm, Last().source);
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->IsPlaying());
  // A play request without a clip still leaves a record, with an empty clip name; that is why
  // Last() can be used here.
  EXPECT_EQ(Last().clip, "");
  sm.PlaySound(SE::AbstractClick);
  sm.PlaySound(SE::AbstractClick);
  EXPECT_EQ(cap.Count("Audio clip \"Audio/AbstractClick\" not loaded: no such resource"), 1);
  EXPECT_EQ(Last().source, first->InstanceId()) << "a source with nothing to play stays free";
  EXPECT_EQ(sm.AudioSourcesList().size(), 10u);
}

TEST_F(SoundManagerTest, AnUnknownSoundIsLoggedAndSilent) {
  SoundManager& sm = Make();
  eng::LogCapture cap;
  // The cast makes a value outside the clip table. Nothing may be thrown: the failure shows up as
  // a log line and a record with an empty clip name.
  sm.PlaySound(static_cast<SE>(12));
  EXPECT_TRUE(cap.ContainsSubstring("Error trying to get the audio clip from Resources folder: "));
  EXPECT_EQ(Last().clip, "");
}

TEST_F(SoundManagerTest, LetterSnapsClimbAMajorScaleFromTheClipsOwnPitch) {
  SoundManager& sm = Make();
  // Semitones above the clip for the first to the seventh letter: do, re, mi, fa, sol, la, ti.
  const int semitones[] = {0, 2, 4, 5, 7, 9, 11};
  float last = 0;
  for (int letter = 1; letter <= 7; ++letter) {
    scene->Frame();
    sm.PlayLetterSelectionSound(letter);
    EXPECT_EQ(sm.LetterSelectionIndex(), letter);
    EXPECT_EQ(Last().clip, "Audio/LetterBoardSnap1");
    // A semitone multiplies the frequency by 2^(1/12). The fifth letter is 7 semitones up,
    // 2^(7/12) = about 1.498, and the seventh is 11 up, about 1.888, which is why the scale stays
    // below 2.
    EXPECT_NEAR(Last().pitch, std::exp2(semitones[letter - 1] / 12.0f), 1e-5) << "letter " << letter;
    EXPECT_GT(Last().pitch, last) << "each letter sounds higher than the one before";
    last = Last().pitch;
  }
  EXPECT_LT(last, 2.0f) << "seven letters stay within one octave";
  // Out of the wheel's range: never below the clip's pitch, never past the octave.
  for (auto [letter, pitch] : {std::pair{0, 1.0f}, {-3, 1.0f}, {8, 2.0f}, {400, 2.0f}}) {
    scene->Frame();
    sm.PlayLetterSelectionSound(letter);
    EXPECT_FLOAT_EQ(Last().pitch, pitch) << "letter " << letter;
  }
}

TEST_F(SoundManagerTest, MusicFadesDownAndUpOverTwoSeconds) {
  SoundManager& sm = Make();
  sm.PlaySound(SE::AmbientMusic, true);
  eng::AudioSource* music = Source(sm, sm.MusicAudioSourceID());
  ASSERT_NE(music, nullptr);
  EXPECT_FLOAT_EQ(music->Volume(), 0.7f);
  sm.LowerMusicVolume(true);
  scene->RunFrames(60);
  // Halfway through a linear fade: (0.7 + 0.15) / 2 = 0.425, with 0.15 as the lower music volume.
  EXPECT_NEAR(music->Volume(), 0.425f, 1e-4);
  scene->RunFrames(60);
  EXPECT_FLOAT_EQ(music->Volume(), SoundManager::MUSIC_MIN_VOLUME);
  sm.LowerMusicVolume(false);
  // One frame short of the full 120. Each frame moves the volume by 0.55 / 120, about 0.0046, so
  // the top is reached on the last frame and not before.
  scene->RunFrames(119);
  EXPECT_LT(music->Volume(), 0.7f);
  scene->RunFrames(1);
  EXPECT_FLOAT_EQ(music->Volume(), SoundManager::MUSIC_MAX_VOLUME);
  EXPECT_TRUE(music->IsPlaying());
}

TEST_F(SoundManagerTest, MusicStartsAtTheVolumeOfTheScreenShowing) {
  struct Case {
    const char* name;
    std::vector<bool> lowered;  // LowerMusicVolume calls before the start, in order
    float want;
  };
  const Case cases[] = {
      {"never lowered", {}, SoundManager::MUSIC_MAX_VOLUME},
      {"lowered before any music", {true}, SoundManager::MUSIC_MIN_VOLUME},
      {"lowered, then raised", {true, false}, SoundManager::MUSIC_MAX_VOLUME},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoundManager& sm = Make();
    // With no music source there is nothing to fade, so the manager has to remember the last
    // request and apply it when the music starts.
    for (bool lower : c.lowered) sm.LowerMusicVolume(lower);
    for (auto* s : sm.AudioSourcesList()) EXPECT_FALSE(s->IsFading()) << "no music yet: nothing to fade";
    sm.PlaySound(SE::AmbientMusic, true);
    EXPECT_FLOAT_EQ(Last().volume, c.want);
    // The emptiness check comes first because back() on an empty list is undefined; no calls at
    // all means not lowered.
    EXPECT_EQ(sm.MusicLowered(), !c.lowered.empty() && c.lowered.back());
  }
}

TEST_F(SoundManagerTest, MusicSwitchedOffFadesOutAndOnAgainComesBackAtTheLevelsVolume) {
  SoundManager& sm = Make();
  sm.PlaySound(SE::AmbientMusic, true);  // at home
  eng::AudioSource* music = Source(sm, sm.MusicAudioSourceID());
  sm.LowerMusicVolume(true);  // a level starts
  // Longer than the two-second fade, so the music has settled at the level's volume before it is
  // switched off.
  scene->RunSeconds(2.5);
  sm.SetMusicEnabled(false);
  EXPECT_FALSE(sm.MusicEnabled());
  EXPECT_TRUE(music->IsPlaying()) << "no cut: the music fades out";
  // Seven frames, about 0.12 s, fall inside the stopping fade: the volume has left the level's
  // value but not reached zero.
  scene->RunFrames(7);
  EXPECT_GT(music->Volume(), 0.0f);
  EXPECT_LT(music->Volume(), SoundManager::MUSIC_MIN_VOLUME);
  scene->RunSeconds(SoundManager::MUSIC_STOP_SECONDS);
  EXPECT_FALSE(music->IsPlaying()) << "and then stops";

  // Switching the music on must add exactly one record; the manager starts the music itself, with
  // no PlaySound from the caller.
  const size_t before = Output().Played().size();
  sm.SetMusicEnabled(true);
  ASSERT_EQ(Output().Played().size(), before + 1);
  EXPECT_EQ(Last().clip, "Audio/AmbientMusic");
  EXPECT_TRUE(Last().loop);
  EXPECT_FLOAT_EQ(Last().volume, SoundManager::MUSIC_MIN_VOLUME) << "still in the level: the level's music volume";
  EXPECT_EQ(sm.MusicAudioSourceID(), Last().source);
  eng::AudioSource* again = Source(sm, Last().source);
  sm.LowerMusicVolume(false);  // home again
  scene->RunSeconds(SoundManager::MUSIC_FADE_SECONDS);
  EXPECT_FLOAT_EQ(again->Volume(), SoundManager::MUSIC_MAX_VOLUME);

  // Off and on within the fade: the old playback goes on fading out, the new one starts.
  sm.SetMusicEnabled(false);
  sm.SetMusicEnabled(true);
  // The old source is still busy fading out, so the restart has to take another one. From then on
  // the music id follows the new source, and the old one must still stop by itself.
  EXPECT_NE(Last().source, again->InstanceId());
  scene->RunSeconds(SoundManager::MUSIC_STOP_SECONDS + 0.05);
  EXPECT_FALSE(again->IsPlaying());
  EXPECT_TRUE(Source(sm, sm.MusicAudioSourceID())->IsPlaying());

  sm.SetSoundsEnabled(false);
  EXPECT_TRUE(Source(sm, sm.MusicAudioSourceID())->IsPlaying()) << "the sounds switch leaves the music alone";
}

// Once the music is stopped, or its source has come free and an effect took it, lowering, raising
// and stopping the music leave that effect alone.
TEST_F(SoundManagerTest, TheMusicControlsActOnlyOnTheMusic) {
  // The music clip missing: its source is free at once.
  const fs::path partial = save.Dir() / "effects_only";
  fs::create_directories(partial / "Audio");
  // A resources folder holding a single effect makes the music fail to load while the effect still
  // plays.
  fs::copy_file(eng::Resources().Resolve("Audio/ValueReached"), partial / "Audio/ValueReached.wav");
  struct Case {
    const char* name;
    eng::SceneConfig config;
    bool stopFirst;
  };
  const Case cases[] = {
      {"music stopped, its source reused", {}, true},
      {"music clip missing, its source reused", {.resources = partial}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoundManager::ClearClipCache();  // the clips of the other resources folder
    SoundManager& sm = Make(true, true, c.config);
    sm.PlaySound(SE::AmbientMusic, true);
    // Taken from the play record, since with the clip missing no source plays the music and
    // MusicAudioSourceID() cannot name the one that was tried.
    const int musicId = Last().source;
    if (c.stopFirst) {
      sm.StopAudioClip(SE::AmbientMusic);
      // The source is free only once the stopping fade has ended; the extra 0.05 s is three frames
      // of margin.
      scene->RunSeconds(SoundManager::MUSIC_STOP_SECONDS + 0.05);
    }
    sm.PlaySound(SE::ValueReached);
    // The rest of the case relies on this: unless the effect sits on the source the music used,
    // the checks below would pass without proving anything.
    ASSERT_EQ(Last().source, musicId) << "the free music source is the latest free one";
    eng::AudioSource* effect = Source(sm, musicId);
    ASSERT_TRUE(effect->IsPlaying());
    EXPECT_EQ(sm.MusicAudioSourceID(), -1) << "no source plays the music";
    const float volume = effect->Volume();
    sm.LowerMusicVolume(true);
    EXPECT_FALSE(effect->IsFading());
    sm.StopAudioClip(SE::AmbientMusic);
    // Gives a wrongly started fade or stop a frame to take effect. One is enough, and the effect
    // is too short to wait much longer.
    scene->Frame();
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_FLOAT_EQ(effect->Volume(), volume);
  }
}

TEST_F(SoundManagerTest, AScreenChangeWhileTheMusicFadesOutDoesNotKeepItPlaying) {
  SoundManager& sm = Make();
  sm.PlaySound(SE::AmbientMusic, true);
  eng::AudioSource* music = Source(sm, sm.MusicAudioSourceID());
  sm.SetMusicEnabled(false);
  scene->Frame();
  // Raising the volume normally starts a fade up. If that replaced the fade-out now running, the
  // music would play on with its switch off.
  sm.LowerMusicVolume(false);  // home, within the fade
  scene->RunSeconds(SoundManager::MUSIC_STOP_SECONDS + 0.05);
  EXPECT_FALSE(music->IsPlaying());
}

TEST_F(SoundManagerTest, CountTicksComeAFewTimesASecondHoweverManyCountsAskForThem) {
  SoundManager& sm = Make();
  std::vector<double> ticks;
  auto count = [&] {
    for (const auto& r : Output().Played())
      if (r.clip == "Audio/IncrementValue") ticks.push_back(r.requestedAt);
  };
  // Sixty frames are one second, so the number of ticks should be close to 1 divided by the
  // spacing, give or take one for the tick at the very start.
  for (int frame = 0; frame < 60; ++frame) {
    sm.PlaySound(SE::IncrementValue);  // one count...
    sm.PlaySound(SE::IncrementValue);  // ...and another at the same time
    // Frames 0, 20 and 40, hence the three clicks expected below.
    if (frame % 20 == 0) sm.PlaySound(SE::AbstractClick);
    scene->Frame();
  }
  count();
  EXPECT_NEAR(static_cast<double>(ticks.size()), 1 / SoundManager::TICK_SPACING_SECONDS, 1);
  for (size_t i = 1; i < ticks.size(); ++i)
    EXPECT_GE(ticks[i] - ticks[i - 1], SoundManager::TICK_SPACING_SECONDS - 1e-6);
  EXPECT_EQ(std::count_if(Output().Played().begin(), Output().Played().end(),
                          [](const eng::PlayRecord& r) { return r.clip == "Audio/AbstractClick"; }),
            3)
      << "other sounds are not spaced";
}

// A repeat is dropped only if it is the same sound, with the same delay, in the same frame. Each
// row changes one of these, and the two letters at the end differ only in pitch, which also counts
// as a different sound.
TEST_F(SoundManagerTest, TheSameSoundTwiceInOneFramePlaysOnce) {
  struct Case {
    const char* name;
    std::function<void(SoundManager&)> second;
    bool sameFrame;
    size_t plays;
  };
  const Case cases[] = {
      {"the same click", [](SoundManager& sm) { sm.PlaySound(SE::AbstractClick); }, true, 1},
      {"another sound", [](SoundManager& sm) { sm.PlaySound(SE::WrongWord); }, true, 2},
      {"the click at another delay", [](SoundManager& sm) { sm.PlaySound(SE::AbstractClick, false, 0.1f); }, true, 2},
      {"the click in the next frame", [](SoundManager& sm) { sm.PlaySound(SE::AbstractClick); }, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoundManager& sm = Make();
    // Make has just given this case a fresh scene, so this click is its first record and the total
    // can be compared directly.
    sm.PlaySound(SE::AbstractClick);
    if (!c.sameFrame) scene->Frame();
    c.second(sm);
    EXPECT_EQ(Output().Played().size(), c.plays);
  }
  // Two letters typed in one frame climb the scale: both heard.
  SoundManager& sm = Make();
  sm.PlayLetterSelectionSound(1);
  sm.PlayLetterSelectionSound(2);
  EXPECT_EQ(Output().Played().size(), 2u);
}

TEST_F(SoundManagerTest, NothingPlaysBeforeTheFirstFrame) {
  Shared::Persistency();
  // Built by hand because Make would already run the first frame. The three calls below must cope
  // with an empty pool, and the frame after them must still create the usual ten sources.
  scene = std::make_unique<eng::Scene>();
  testsupport::TempSave::ProvideTo(*scene);
    auto& sm = scene->CreateObject("Main").AddComponent<SoundManager>();
  sm.PlaySound(SE::AbstractClick);
  sm.LowerMusicVolume(true);
  sm.StopAudioClip(SE::AmbientMusic);
  EXPECT_TRUE(sm.AudioSourcesList().empty());
  scene->Frame();
  EXPECT_EQ(sm.AudioSourcesList().size(), 10u);
}

// Loudness as heard: the loudest 400 ms of the clip (RMS, dB) at the volume it is played at. Unweighted,
// it undersells the brighter success sounds, so "softer" here is softer to the ear too.
double Loudness(const eng::AudioClip& clip, float volume) {
  const auto& s = clip.Samples();
  // At 44100 samples a second the window is 17640 samples and moves on by an eighth, 2205. A
  // window under 8 samples would make that step zero and the loop endless.
  const size_t window = static_cast<size_t>(0.4 * clip.SampleRate());
  double best = 0;
  for (size_t start = 0; start < s.size(); start += window / 8) {
    double sum = 0;
    for (size_t i = start; i < std::min(s.size(), start + window); ++i) sum += double(s[i]) * s[i];
    // The sum is divided by the full window even where the clip ends inside it, so a short sound
    // counts as padded with silence: a steady 100 ms tone comes out 6 dB lower than the same tone
    // held for 400 ms.
    best = std::max(best, sum / window);
  }
  // Samples are 16-bit, so 32768 is full scale and 0 dB; halving the volume takes off about 6 dB.
  // A silent clip gives minus infinity.
  return 20 * std::log10(volume * std::sqrt(best) / 32768);
}

TEST_F(SoundManagerTest, AWrongWordSoundsSofterThanAFoundOne) {
  SoundManager& sm = Make();
  // Uses the clip and volume from the play record, not the arguments, so the manager's own volume
  // overrides are part of what is compared.
  auto heard = [&](SE event) {
    scene->Frame();
    sm.PlaySound(event);
    return Loudness(*eng::AudioClip::Load(scene->GetResources(), Last().clip), Last().volume);
  };
  const double wrong = heard(SE::WrongWord);
  for (SE success : {SE::CorrectWord, SE::ExtraWord}) {
    SCOPED_TRACE(SoundManager::AudioClip.at(success));
    // At least 1 dB softer, so a difference too small to notice does not pass.
    EXPECT_LT(wrong, heard(success) - 1.0);
  }
}

// The mix's peak over the next frame, from the clips' own samples and what was asked of the output:
// what each playing clip can reach in that span, summed, at the master gain of the moment.
float MixPeakNextFrame(eng::Audio& out, const eng::Resources& res, double now) {
  constexpr double kFrame = 1.0 / 60;
  // Kept across calls, since this runs once per frame and would otherwise decode each clip every
  // time. The key is the path alone, so the first resources folder used for a path decides its
  // samples.
  static std::map<std::string, std::shared_ptr<const eng::AudioClip>> clips;
  float sum = 0;
  // Goes through every record of the scene, finished sounds included; for those, from lies at or
  // past to, the loop does not run and they add nothing.
  for (const eng::PlayRecord& r : out.Played()) {
    if (r.clip.empty()) continue;
    auto& clip = clips[r.clip];
    if (!clip) clip = eng::AudioClip::Load(res, r.clip);
    const double start = r.requestedAt + r.delay;
    const auto& s = clip->Samples();
    // Elapsed time becomes a sample position, scaled by pitch because a higher pitch runs through
    // the clip faster. At 44100 Hz and pitch 1, 0.1 s after the start, the span runs from about
    // 4410 to 5146. A looped clip is followed only through its first pass.
    const long from = std::max(0L, static_cast<long>((now - start) * r.pitch * clip->SampleRate()));
    const long to = std::min(static_cast<long>(s.size()),
                             static_cast<long>((now + kFrame - start) * r.pitch * clip->SampleRate()) + 1);
    int peak = 0;
    for (long i = from; i < to; ++i) peak = std::max(peak, std::abs(int{s[static_cast<size_t>(i)]}));
    // Adds the clips' peaks as if they all fell on the same instant, so the result is an upper
    // limit. The volume is the one requested at the start; later fades are not seen here.
    sum += r.volume * eng::Audio::kMonoToChannel * static_cast<float>(peak) / 32768;
  }
  return sum * out.MasterGain();
}

// A quick five-letter word found: a snap per letter, the correct-word chime, a pop per revealed cell
// and the first snap of the next word, over the level's music.
TEST_F(SoundManagerTest, AFoundWordKeepsThreeDecibelsOfHeadroom) {
  SoundManager& sm = Make();
  // Lowered before the music starts, so it begins at the level's volume with no fade, and the
  // volume in its record stays the true one for the peak calculation.
  sm.LowerMusicVolume(true);
  sm.PlaySound(SE::AmbientMusic, true);
  eng::Audio& out = Output();
  const eng::Resources& res = scene->GetResources();
  float worst = 0;
  // Advances first and then measures the frame to come, so sounds requested since the last call
  // are included. The whole run is 110 frames, under two seconds and well within the music's first
  // pass.
  auto frame = [&] {
    scene->Frame();
    worst = std::max(worst, MixPeakNextFrame(out, res, scene->GetTime().unscaledTime));
  };
  for (int letter = 1; letter <= 5; ++letter) {
    sm.PlayLetterSelectionSound(letter);
    for (int i = 0; i < 4; ++i) frame();
  }
  sm.PlaySound(SE::CorrectWord);
  for (int cell = 0; cell < 5; ++cell) {
    sm.PlaySound(SE::LetterDisplay);
    for (int i = 0; i < 6; ++i) frame();
    if (cell == 2) sm.PlayLetterSelectionSound(1);
  }
  for (int i = 0; i < 60; ++i) frame();
  // A ratio of 0.708 is 10^(-3/20), or 3 dB below full scale; the lower limit of 0.5 is about 6 dB
  // below.
  EXPECT_LT(worst, 0.708f) << "peak " << 20 * std::log10(worst) << " dBFS";
  EXPECT_GT(worst, 0.5f) << "and not made quiet to get there";
}

// The game's own clips: all there, short, soft at both ends and never clipped.
TEST(GameSounds, EveryClipLoadsAndIsShortAndClean) {
  eng::log::SetConsole(false);
  eng::Resources res;
  for (const auto& [event, path] : SoundManager::AudioClip) {
    SCOPED_TRACE(path);
    auto clip = eng::AudioClip::Load(res, path);
    ASSERT_TRUE(clip);
    const bool music = event == SE::AmbientMusic;
    if (music) {
      EXPECT_GE(clip->Length(), 8.0);
      EXPECT_LE(clip->Length(), 40.0);
    } else {
      EXPECT_LE(clip->Length(), 2.0);
    }
    if (event == SE::IncrementValue) {
      EXPECT_LE(clip->Length(), 0.05) << "a short tick";
    }
    const auto& s = clip->Samples();
    ASSERT_FALSE(s.empty());
    int peak = 0;
    // Widened to int before abs, because the lowest 16-bit sample, -32768, has no positive
    // counterpart in 16 bits.
    for (auto v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_LT(peak, 32000) << "no clipping";
    EXPECT_GT(peak, 3000) << "not silent";
    if (!music) {
      // 400 of 32768 is about 1.2 % of full scale; a larger jump from or to silence could be heard
      // as a click.
      EXPECT_LT(std::abs(s.front()), 400) << "starts softly";
      EXPECT_LT(std::abs(s.back()), 400) << "ends softly";
    } else {
      // A loop has no seam: its last sample runs on into its first like any two neighbours.
      int step = 0;
      // The largest step between neighbouring samples is the clip's own measure of a normal jump,
      // so the wrap from last to first is judged against the music itself and not a fixed number.
      for (size_t i = 1; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
      EXPECT_LE(std::abs(s.back() - s.front()), step);
    }
  }
}

}  // namespace
