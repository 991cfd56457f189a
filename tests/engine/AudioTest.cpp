/*
 * Checks the engine's sound from clip decoding to the mixer's gain, mostly with no audio device
 * open. The fixture writes small WAV files into a folder of its own, and a test loads them as
 * clips, or builds clips from samples, and gives them to sources in a scene. Time moves when a
 * test runs frames of 1/60 s, so durations, delays and fades are checked as frame counts. What a
 * source asked for is read back from the scene's audio service, and messages from a log capture.
 * The death tests run in child processes because the driver choice is read from the environment.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace {

namespace fs = std::filesystem;

// A 16-bit PCM WAV file written by hand, so these tests need no game asset.
std::string Wav(int frames, int channels, int rate) {
  // Low byte first, as RIFF wants, whatever the byte order of the machine: 44100 is 0xAC44 and
  // becomes 44 AC 00 00.
  auto u32 = [](std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [](std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
  };
  // Two bytes per sample and one sample per channel in each frame, so 22050 mono frames make 44100
  // bytes.
  const std::uint32_t bytes = static_cast<std::uint32_t>(frames * channels * 2);
  std::string s = "RIFF";
  // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the fmt chunk with its header
  // and 8 for the data header make 36, then come the samples.
  u32(s, 36 + bytes);
  s += "WAVEfmt ";
  u32(s, 16);
  // Format tag 1 is plain PCM. The fields from here on follow the fixed order of the fmt chunk, so
  // they cannot be swapped.
  u16(s, 1);
  u16(s, static_cast<std::uint16_t>(channels));
  u32(s, static_cast<std::uint32_t>(rate));
  // Bytes per second, followed by bytes per frame. Both depend on the channel count and must agree
  // with the rate and sample width around them.
  u32(s, static_cast<std::uint32_t>(rate * channels * 2));
  u16(s, static_cast<std::uint16_t>(channels * 2));
  u16(s, 16);
  s += "data";
  u32(s, bytes);
  // A quiet sawtooth that climbs from 0 to 4900 in steps of 100 and starts again every 50 samples.
  // The counter runs over interleaved samples, so in stereo the two channels get alternate steps.
  for (int i = 0; i < frames * channels; ++i) u16(s, static_cast<std::uint16_t>((i % 50) * 100));
  return s;
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::log::SetConsole(false);
    // The process id keeps test processes that run side by side out of each other's files, which
    // matters because TearDown removes the whole folder.
    dir = fs::temp_directory_path() / ("qv_audio_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Audio");
    // Each stream is a temporary that closes at the end of its statement, so the file is complete
    // before a test reads it.
    std::ofstream(dir / "Audio" / "Half.wav", std::ios::binary) << Wav(22050, 1, 44100);  // 0.5 s
    std::ofstream(dir / "Audio" / "Stereo.wav", std::ios::binary) << Wav(4800, 2, 48000);
    // The RIFF and WAVE marks are right but no fmt or data chunk follows, so it is the decoding
    // that fails and not the search for the file.
    std::ofstream(dir / "Audio" / "Broken.wav", std::ios::binary) << "RIFF0000WAVEjunk";
  }
  void TearDown() override { fs::remove_all(dir); }

  // Adds a source on an object of its own, with play-on-awake off so that a sound starts when the
  // test asks for it. The scene owns the source: the reference is good until the object is
  // destroyed or the scene ends.
  eng::AudioSource& NewSource(eng::Scene& scene) {
    auto& src = scene.CreateObject("S").AddComponent<eng::AudioSource>();
    src.SetPlayOnAwake(false);
    return src;
  }

  fs::path dir;
};

TEST_F(AudioTest, ClipsDecodeOrReportWhyNot) {
  eng::Resources res(dir);
  auto half = eng::AudioClip::Load(res, "Audio/Half");
  ASSERT_TRUE(half);
  EXPECT_EQ(half->Name(), "Audio/Half");
  EXPECT_EQ(half->Channels(), 1);
  EXPECT_DOUBLE_EQ(half->Length(), 0.5);
  auto stereo = eng::AudioClip::Load(res, "Audio/Stereo");
  ASSERT_TRUE(stereo);
  EXPECT_EQ(stereo->Channels(), 2);
  EXPECT_EQ(stereo->SampleRate(), 48000);
  // Length counts frames and not samples: 4800 / 48000 = 0.1 s, where counting both channels would
  // give 0.2 s.
  EXPECT_DOUBLE_EQ(stereo->Length(), 0.1);

  eng::LogCapture cap;
  EXPECT_FALSE(eng::AudioClip::Load(res, "Audio/Nothing"));
  EXPECT_FALSE(eng::AudioClip::Load(res, "Audio/Broken"));
  // The message for a missing file is compared whole. For the damaged file the start is enough,
  // since the reason after the colon comes from decoding.
  EXPECT_TRUE(cap.Contains("Audio clip \"Audio/Nothing\" not loaded: no such resource"));
  EXPECT_TRUE(cap.ContainsSubstring("Audio clip \"Audio/Broken\" not loaded: ")) << "a damaged file names itself";
}

TEST_F(AudioTest, HeadlessIsSilentAndSaysSoOnce) {
  // The capture is set up before the scene so that it sees the message whether it comes with the
  // scene, the service or the first source.
  eng::LogCapture cap;
  eng::Scene scene;
  NewSource(scene);
  NewSource(scene);
  EXPECT_TRUE(scene.Service<eng::Audio>().Silent());
  EXPECT_EQ(cap.Count("Sound is off: headless run, no audio device opened"), 1);
}

TEST_F(AudioTest, SilentOutputKeepsTheClipsTiming) {
  eng::Scene scene({.resources = dir});
  auto clip = eng::AudioClip::Load(scene.GetResources(), "Audio/Half");
  struct Case {
    const char* name;
    float pitch;
    bool loop;
    int framesPlaying;  // frames of 1/60 s after which it is still playing; -1: never stops
  };
  // The clip lasts 0.5 s, which is 30 frames: it still plays after 29 and has ended after 30. At
  // pitch 2 it lasts 15 frames, hence 14.
  const Case cases[] = {
      {"normal pitch lasts the clip", 1.0f, false, 29},
      {"pitch 2 plays twice as fast", 2.0f, false, 14},
      {"a loop never ends", 1.0f, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& src = NewSource(scene);
    src.SetClip(clip);
    src.SetPitch(c.pitch);
    src.SetLoop(c.loop);
    src.Play();
    EXPECT_TRUE(src.IsPlaying());
    EXPECT_TRUE(src.IsSounding());
    if (c.framesPlaying < 0) {
      // 600 frames are 10 s, twenty times the clip's length.
      scene.RunFrames(600);
      EXPECT_TRUE(src.IsPlaying());
      src.Stop();
      EXPECT_FALSE(src.IsPlaying());
    } else {
      scene.RunFrames(c.framesPlaying);
      EXPECT_TRUE(src.IsPlaying());
      // One frame more is the exact end, so a clip that ends a frame early or late fails one of
      // the two checks.
      scene.RunFrames(1);
      EXPECT_FALSE(src.IsPlaying());
    }
  }
}

TEST_F(AudioTest, DelayedPlayWaitsInUnscaledTimeAndIsRecorded) {
  eng::Scene scene({.resources = dir});
  auto& audio = scene.Service<eng::Audio>();
  auto& src = NewSource(scene);
  src.SetClip(eng::AudioClip::Load(scene.GetResources(), "Audio/Half"));
  src.SetVolume(0.8f);
  scene.SetTimeScale(0.5f);  // audio delays follow the real clock, not game speed
  // Moves the clock off zero, so that the recorded request time of 3/60 s can be told from a field
  // that was never set.
  scene.RunFrames(3);
  src.PlayDelayed(0.15);
  EXPECT_TRUE(src.IsPlaying()) << "waiting counts as playing, so the pool will not hand it out";
  EXPECT_FALSE(src.IsSounding());
  // 8 frames are 0.133 s, just short of the delay. At half game speed even 9 frames would come to
  // 0.075 s, so a delay in scaled time would still be waiting at the next check.
  scene.RunFrames(8);
  EXPECT_FALSE(src.IsSounding());
  scene.RunFrames(1);
  EXPECT_TRUE(src.IsSounding()) << "9 frames of 1/60 s = 0.15 s";

  ASSERT_EQ(audio.Played().size(), 1u);
  const eng::PlayRecord& r = audio.Played()[0];
  EXPECT_EQ(r.clip, "Audio/Half");
  EXPECT_EQ(r.source, src.InstanceId());
  EXPECT_FLOAT_EQ(r.volume, 0.8f);
  EXPECT_FLOAT_EQ(r.pitch, 1.0f);
  EXPECT_DOUBLE_EQ(r.delay, 0.15);
  EXPECT_FALSE(r.loop);
  // The record holds when the play was asked for, not when the sound began 0.15 s later.
  EXPECT_NEAR(r.requestedAt, 3.0 / 60.0, 1e-6);
}

// A game run keeps no record: thousands of levels of plays would pile up. The sound itself is the same.
TEST_F(AudioTest, ASceneWithoutARecordPlaysTheSameAndKeepsNothing) {
  eng::Scene scene({.resources = dir, .recordSounds = false});
  auto& audio = scene.Service<eng::Audio>();
  auto& src = NewSource(scene);
  src.SetClip(eng::AudioClip::Load(scene.GetResources(), "Audio/Half"));
  // Each Play comes while the one before still has most of its 0.5 s left, so this also covers
  // starting a source again while it sounds.
  for (int i = 0; i < 50; ++i) {
    src.Play();
    scene.RunFrames(1);
    EXPECT_TRUE(src.IsSounding());
  }
  EXPECT_TRUE(audio.Played().empty());
}

TEST_F(AudioTest, SettingsAreClampedToWhatTheMixerTakes) {
  eng::Scene scene;
  auto& src = NewSource(scene);
  src.SetPitch(1000);
  EXPECT_FLOAT_EQ(src.Pitch(), eng::AudioSource::kMaxPitch);
  // Checked against the number as well as the constant, so that a change of kMaxPitch is noticed
  // here.
  EXPECT_FLOAT_EQ(src.Pitch(), 255.0f);
  src.SetPitch(3.5f);
  EXPECT_FLOAT_EQ(src.Pitch(), 3.5f) << "the letter pitches of a drag are well inside the range";
  src.SetPitch(-1);
  // A pitch below the range ends up at some small positive value. The exact lower limit is left to
  // the source; zero or less is what must not come out.
  EXPECT_GT(src.Pitch(), 0.0f);
  src.SetVolume(1.5f);
  EXPECT_FLOAT_EQ(src.Volume(), 1.0f);
  src.SetVolume(-0.5f);
  EXPECT_FLOAT_EQ(src.Volume(), 0.0f);
}

TEST_F(AudioTest, NoClipMeansNothingPlaysButTheRequestIsSeen) {
  eng::Scene scene;
  auto& audio = scene.Service<eng::Audio>();
  auto& src = NewSource(scene);
  src.Play();
  EXPECT_FALSE(src.IsPlaying());
  ASSERT_EQ(audio.Played().size(), 1u);
  // With no clip the record is still made, with an empty name, while the source itself does not
  // count as playing.
  EXPECT_EQ(audio.Played()[0].clip, "");
}

TEST_F(AudioTest, FadeIsLinearAndEndsExactlyOnTime) {
  eng::Scene scene;
  auto& src = NewSource(scene);
  src.SetVolume(0.7f);
  scene.RunFrames(5);
  src.FadeVolume(0.15f, 2.0);
  scene.RunFrames(60);
  // 60 of 120 frames is halfway between 0.7 and 0.15: 0.7 - 0.55 / 2 = 0.425.
  EXPECT_NEAR(src.Volume(), 0.425f, 1e-4);
  EXPECT_TRUE(src.IsFading());
  scene.RunFrames(60);
  EXPECT_FLOAT_EQ(src.Volume(), 0.15f);
  EXPECT_FALSE(src.IsFading());

  src.FadeVolume(0.7f, 2.0);
  scene.RunFrames(30);
  src.SetVolume(1.0f);
  // The fade had 90 frames left when the volume was set. Running 120 goes past its end, so a fade
  // still at work would have pulled the volume to 0.7.
  scene.RunFrames(120);
  EXPECT_FLOAT_EQ(src.Volume(), 1.0f) << "a volume set directly ends the fade";
}

TEST_F(AudioTest, FadeOutEndsInAStopAndANewPlayIsNotCutShort) {
  eng::Scene scene;
  // Four seconds of sound, far more than the frames run below, so a source that stops here was
  // stopped by its fade and not by the end of the clip.
  auto clip = eng::AudioClip::FromSamples("Tone", std::vector<std::int16_t>(44100 * 4, 8000), 1, 44100);
  auto& src = NewSource(scene);
  src.SetClip(clip);
  src.SetVolume(0.6f);
  src.Play();
  src.FadeOut(0.25);
  scene.RunFrames(8);
  EXPECT_TRUE(src.IsPlaying()) << "still sounding while it fades";
  // 0.25 s are 15 frames. After 8 of them 7/15 of the volume is left, about 0.28.
  EXPECT_NEAR(src.Volume(), 0.6f * (1 - 8.0f / 15), 1e-3);
  scene.RunFrames(7);
  EXPECT_FALSE(src.IsPlaying()) << "stopped once silent";
  EXPECT_FLOAT_EQ(src.Volume(), 0.0f);

  // Played again in the middle of a fade-out: the new playback keeps going.
  src.SetVolume(0.6f);
  src.Play();
  src.FadeOut(0.25);
  scene.RunFrames(5);
  // Five frames of fading have brought the volume down to 0.4, so it has to be set again; a play
  // alone is not expected to restore it.
  src.SetVolume(0.6f);
  src.Play();
  // The old fade-out had 10 frames to go. Its stop would fall well inside these 30 frames if it
  // were still pending.
  scene.RunFrames(30);
  EXPECT_TRUE(src.IsPlaying());
  EXPECT_FLOAT_EQ(src.Volume(), 0.6f);

  // Nothing playing, or no time to fade: a plain stop.
  src.FadeOut(0);
  EXPECT_FALSE(src.IsPlaying());
  // The source has already stopped, so there is nothing to fade and no fade may be left running
  // that could stop a later play.
  src.FadeOut(0.25);
  EXPECT_FALSE(src.IsFading());
}

// Square waves of a known height: the mix's peak is exactly the sum of the heights of what sounds.
TEST_F(AudioTest, OverlappingSoundsShareTheHeadroomAndTheGainComesBack) {
  // The sign flips every 50 samples. The waves of one case start together with the same period, so
  // they are in phase and their heights add up in full.
  auto square = [](float height, double seconds) {
    std::vector<std::int16_t> s(static_cast<size_t>(seconds * 44100));
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::int16_t>((i / 50 % 2 ? 1 : -1) * height * 32767);
    return eng::AudioClip::FromSamples("Square", std::move(s), 1, 44100);
  };
  struct Case {
    const char* name;
    std::vector<float> heights;  // sounds started together, at gain 1
    bool turnedDown;
  };
  const Case cases[] = {
      {"a sound alone keeps its level and more", {0.9f}, false},
      {"two quiet ones fit together", {0.3f, 0.3f}, false},
      {"two loud ones", {0.9f, 0.9f}, true},
      {"a found word's pile-up", {0.7f, 0.6f, 0.6f, 0.5f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each case, so that the gain starts at rest and no source of the case before
    // is counted.
    eng::Scene scene;
    auto& out = scene.Service<eng::Audio>();
    float sum = 0;
    for (float h : c.heights) {
      auto& src = NewSource(scene);
      src.SetClip(square(h, 0.3));
      src.Play();
      // The level a mono clip adds to one output channel is its height times kMonoToChannel, so
      // the sum is the peak before the master gain.
      sum += h * eng::Audio::kMonoToChannel;
    }
    // Read before a single frame has run: Play itself has to lower the gain, or the first moment
    // of the sound would be too loud.
    EXPECT_LE(out.MasterGain() * sum, eng::Audio::kCeiling + 1e-4) << "turned down before it is heard";
    // 3 dB down is a factor of 10^(-3/20), about 0.708. This holds the ceiling to a fixed number,
    // whatever kCeiling is set to.
    EXPECT_LE(out.MasterGain() * sum, 0.708f) << "3 dB of headroom";
    if (c.turnedDown) {
      EXPECT_NEAR(out.MasterGain() * sum, eng::Audio::kCeiling, 1e-3) << "and no further than needed";
    } else {
      EXPECT_FLOAT_EQ(out.MasterGain(), eng::Audio::kMakeUp);
    }
    // 0.3 s for the sounds to end and 0.5 s more for the gain to climb back.
    scene.RunSeconds(0.3 + 0.5);
    EXPECT_FLOAT_EQ(out.MasterGain(), eng::Audio::kMakeUp) << "back once they have ended";
  }
}

TEST_F(AudioTest, ADelayedSoundIsMadeRoomForWhenItStarts) {
  eng::Scene scene;
  auto& out = scene.Service<eng::Audio>();
  auto clip = eng::AudioClip::FromSamples("Loud", std::vector<std::int16_t>(44100, 29000), 1, 44100);
  auto& first = NewSource(scene);
  first.SetClip(clip);
  first.Play();
  const float alone = out.MasterGain();
  auto& later = NewSource(scene);
  later.SetClip(clip);
  later.PlayDelayed(0.2);
  const float both = out.MasterGain();
  EXPECT_FLOAT_EQ(both, alone) << "nothing to make room for yet";
  float worst = 0;
  // The delay is 12 frames and the clip lasts 60, so these 30 frames cover the first sound alone,
  // the start of the second and the two together.
  for (int i = 0; i < 30; ++i) {
    scene.Frame();
    const float sounding = (first.IsSounding() ? 1 : 0) + (later.IsSounding() ? 1 : 0);
    // Each sample of the clip is 29000, so two copies add up exactly at any offset and the peak is
    // simply the number of sounding sources times that level.
    worst = std::max(worst, out.MasterGain() * sounding * 29000 / 32768 * eng::Audio::kMonoToChannel);
  }
  // Without this the ceiling check below could pass although the second sound never started.
  EXPECT_TRUE(later.IsSounding());
  EXPECT_LE(worst, eng::Audio::kCeiling + 1e-4);
}

TEST_F(AudioTest, ChangingTheClipStopsAndDestroyedSourcesLeaveTheOutput) {
  eng::Scene scene({.resources = dir});
  auto clip = eng::AudioClip::Load(scene.GetResources(), "Audio/Half");
  auto& src = NewSource(scene);
  src.SetClip(clip);
  src.SetLoop(true);
  src.Play();
  // Setting the same clip again stops the source too; it is not skipped as no change.
  src.SetClip(clip);
  EXPECT_FALSE(src.IsPlaying());
  src.Play();
  // The source is looping, so it is still playing when it goes. The object is freed at the end of
  // a frame, which is why two frames follow.
  scene.Destroy(&src.GetObject());
  scene.RunFrames(2);  // the output must not touch the destroyed source
  auto& other = NewSource(scene);
  other.SetClip(clip);
  other.Play();
  scene.RunFrames(2);
  EXPECT_TRUE(other.IsPlaying());
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenEnabledWithAClip) {
  eng::Scene scene({.resources = dir});
  auto& obj = scene.CreateObject("S");
  // Adding the component to an inactive object holds back its enabling until the clip is set.
  // NewSource is not used because it turns play-on-awake off.
  obj.SetActive(false);
  auto& src = obj.AddComponent<eng::AudioSource>();
  src.SetClip(eng::AudioClip::Load(scene.GetResources(), "Audio/Half"));
  obj.SetActive(true);
  EXPECT_TRUE(src.IsPlaying());
  obj.SetActive(false);
  EXPECT_FALSE(src.IsPlaying()) << "a disabled source stops";
}

// A window run opens the real device; OpenAL Soft's null driver stands in for a sound card here.
TEST_F(AudioTest, ADeviceRunPlaysThroughOpenAL) {
  ::setenv("ALSOFT_DRIVERS", "null", 0);
  eng::LogCapture cap;
  eng::Scene scene({.resources = dir, .headless = false});
  auto& audio = scene.Service<eng::Audio>();
  if (audio.Silent()) GTEST_SKIP() << "OpenAL could not open even its null device here";
  EXPECT_TRUE(cap.ContainsSubstring("Sound device: "));
  auto& src = NewSource(scene);
  src.SetClip(eng::AudioClip::Load(scene.GetResources(), "Audio/Stereo"));
  src.SetPitch(300);
  EXPECT_FLOAT_EQ(src.Pitch(), 255.0f);
  src.SetPitch(1.5f);
  // At pitch 1.5 the 0.1 s clip lasts about 0.067 s. Looping keeps it playing however long the
  // three frames take on the device.
  src.SetLoop(true);
  src.Play();
  scene.RunFrames(3);
  EXPECT_TRUE(src.IsPlaying());
  src.Stop();
  EXPECT_FALSE(src.IsPlaying());
  src.PlayDelayed(0.1);
  EXPECT_FALSE(src.IsSounding());
  scene.RunFrames(6);
  EXPECT_TRUE(src.IsSounding());
}

}  // namespace

namespace {

// With no usable device the run goes on silent. Runs in a fresh process so that OpenAL reads the
// driver list given here, whatever other tests of this process opened before.
TEST(AudioDeathTest, NoDeviceFallsBackToSilence) {
  // This style starts the test program again for the child instead of just forking, which is what
  // makes the process a fresh one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A failed EXPECT in the child would not count in the parent, so the results are folded into the
  // exit code. The beep lasts 0.1 s, or 6 frames, so after 3 it must still be playing on the
  // silent clock.
  EXPECT_EXIT(
      {
        ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
        eng::log::SetConsole(false);
        eng::LogCapture cap;
        eng::Scene scene({.headless = false});
        auto& src = scene.CreateObject("S").AddComponent<eng::AudioSource>();
        src.SetClip(eng::AudioClip::FromSamples("beep", std::vector<std::int16_t>(4410, 1000), 1, 44100));
        src.Play();
        scene.RunFrames(3);
        const bool ok = scene.Service<eng::Audio>().Silent() && src.IsPlaying() &&
                        cap.Count("Sound is off: no audio device could be opened") == 1;
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace

namespace {

// Without a sound card OpenAL and ALSA have plenty to say; none of it reaches the terminal, all of
// it reaches the log as debug lines. A fresh process, so OpenAL starts with the default drivers.
TEST(AudioDeathTest, TheSoundLibrarysOwnWordsGoToTheLogNotTheTerminal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The inner block ends the scene before the log file is read, so words said while the device
  // closes are covered too. If the library says nothing the loop has nothing to check and passes.
  // The last matcher looks at the child's stderr, where the libraries' own lines would show up.
  EXPECT_EXIT(
      {
        ::unsetenv("ALSOFT_DRIVERS");
        const std::string file =
            (fs::temp_directory_path() / ("qv_audio_log." + std::to_string(::getpid()))).string();
        eng::log::SetFile(file);
        eng::LogCapture cap;
        {
          eng::Scene scene({.headless = false});
          scene.Service<eng::Audio>();
          scene.RunFrames(2);
        }
        eng::log::SetFile("");
        std::ifstream in(file);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::filesystem::remove(file);
        // Whatever the library said is in the file, marked as debug.
        bool ok = true;
        for (const std::string& l : cap.Lines())
          if (l.rfind("Sound library: ", 0) == 0) ok = ok && all.find("[debug] " + l) != std::string::npos;
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0),
      ::testing::Not(::testing::AnyOf(::testing::HasSubstr("ALSA lib"), ::testing::HasSubstr("AL lib"))));
}

}  // namespace
