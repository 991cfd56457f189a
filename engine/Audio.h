#pragma once
// Sound: clips (decoded once, shared), sources (components that play one clip at a time) and the
// per-scene output. A window run plays through OpenAL Soft; a headless run, or a machine whose
// device cannot be opened, gets the silent output, which keeps the same playing / stopped timing
// without a device; either can record every play so tests can check what would have been heard.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Scene.h"

namespace eng {

class Resources;

class AudioClip {
 public:
  // Decodes a sound resource (WAV, OGG, FLAC). Null, with a log line naming it and the reason,
  // when it is missing or cannot be decoded.
  static std::shared_ptr<const AudioClip> Load(const Resources& resources, std::string_view path);
  // Interleaved 16-bit samples; channels 1 or 2.
  static std::shared_ptr<const AudioClip> FromSamples(std::string name, std::vector<std::int16_t> samples,
                                                      int channels, int sampleRate);

  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  long Frames() const { return static_cast<long>(samples_.size()) / channels_; }
  double Length() const { return static_cast<double>(Frames()) / sampleRate_; }
  const std::vector<std::int16_t>& Samples() const { return samples_; }
  std::uint64_t Id() const { return id_; }

  // The loudest sample of each block of kEnvelopeFrames frames (any channel), 0..1: enough to know
  // how loud the clip will be a few milliseconds ahead without reading its samples.
  static constexpr int kEnvelopeFrames = 256;
  const std::vector<float>& Envelope() const { return envelope_; }
  // The loudest of the clip's positions from..to seconds (wrapping round when looped).
  float PeakBetween(double from, double to, bool loop) const;

  AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int sampleRate);

 private:
  std::string name_;
  std::vector<std::int16_t> samples_;
  std::vector<float> envelope_;
  int channels_ = 1;
  int sampleRate_ = 44100;
  std::uint64_t id_ = 0;
};

// One play request as the output received it.
struct PlayRecord {
  std::string clip;  // the clip's name; empty when the source had no clip (nothing sounds)
  int source = 0;    // AudioSource::InstanceId()
  float volume = 1;
  float pitch = 1;  // after clamping
  double delay = 0;
  bool loop = false;
  double requestedAt = 0;  // unscaled scene time of the request
};

class AudioSource : public Component {
 public:
  // OpenAL Soft 1.19 mixes at most 255 times faster than a clip's own rate; we clamp there so the
  // silent output keeps the same timing as a device would.
  static constexpr float kMaxPitch = 255.0f;
  static constexpr float kMinPitch = 1.0f / 256.0f;

  AudioSource();

  // Unique among the sources of the process, never reused.
  int InstanceId() const { return id_; }

  const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
  // Changing the clip stops the source.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  float Volume() const { return volume_; }
  // 0..1; ends any fade in progress.
  void SetVolume(float v);
  float Pitch() const { return pitch_; }
  // Clamped to kMinPitch..kMaxPitch.
  void SetPitch(float p);
  bool Loop() const { return loop_; }
  void SetLoop(bool loop);
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool on) { playOnAwake_ = on; }

  // Starts the clip from its beginning (restarting it if it was playing).
  void Play() { PlayDelayed(0); }
  // Starts after the delay in seconds of unscaled time; counts as playing while it waits.
  void PlayDelayed(double seconds);
  void Stop();
  // True from the request until the clip ends (never, when looping) or the source is stopped.
  // False when there is no clip.
  bool IsPlaying() const;
  // True once the delay is over and the clip is sounding.
  bool IsSounding() const;
  // Linear volume change to target over the seconds of unscaled time, from the current volume.
  void FadeVolume(float target, double seconds);
  bool IsFading() const { return fading_; }
  // Fades to silence over the seconds, then stops: a stop without a click. Still playing meanwhile.
  void FadeOut(double seconds);

 private:
  friend class Audio;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  enum class State { Stopped, Waiting, Sounding };
  class Audio* output_ = nullptr;
  int id_;
  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1, pitch_ = 1;
  bool loop_ = false, playOnAwake_ = true;
  mutable State state_ = State::Stopped;
  double dueAt_ = 0;
  // Silent timing: clip position (seconds) at posTime_.
  double pos_ = 0, posTime_ = 0;
  bool fading_ = false, fadeStops_ = false;
  float fadeFrom_ = 0, fadeTo_ = 0;
  double fadeStart_ = 0, fadeLength_ = 0;
};

// The scene's sound output. Created on first use: scene.Service<eng::Audio>().
class Audio : public SceneService {
 public:
  explicit Audio(Scene& scene);
  ~Audio() override;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // No device: sources keep their timing, nothing is heard.
  bool Silent() const;
  // Every play request so far, in order; always empty in a scene that keeps no record.
  const std::vector<PlayRecord>& Played() const { return played_; }
  void ClearPlayed() { played_.clear(); }

  // Holds every sound where it is (a game that lost the focus), and lets them go on.
  void SetPaused(bool on);
  bool Paused() const { return paused_; }

  // Headroom of the mix. Sounds that overlap are turned down together, at once and just enough that
  // the sum of their peaks over the next kLookAhead seconds stays under kCeiling on each output
  // channel; the gain then comes back at kReleaseDbPerSecond. Alone, a sound plays kMakeUp louder:
  // the headroom it leaves pays for the overlaps, so the game as a whole sounds as loud as before.
  static constexpr float kCeiling = 0.668f;  // -3.5 dBFS: half a decibel spare for the resampler
  static constexpr float kMakeUp = 1.189f;   // +1.5 dB
  // What a centred mono source at gain 1 gives each channel of OpenAL Soft's stereo mix.
  static constexpr float kMonoToChannel = 0.6f;
  static constexpr double kLookAhead = 0.1;
  static constexpr double kReleaseDbPerSecond = 30;
  float MasterGain() const { return gain_; }
  // The summed peak, per output channel, of what sounds over the next kLookAhead seconds, before the
  // master gain.
  float PeakAhead() const;

  // Starts waiting sources that are due, ends fades, notices clips that ended.
  void Update() override;
  int Order() const override { return 100; }

 private:
  friend class AudioSource;
  struct Device;
  void Register(AudioSource& s);
  void Unregister(AudioSource& s);
  void Request(AudioSource& s, double delay);
  void Begin(AudioSource& s);
  void Halt(AudioSource& s);
  void Apply(AudioSource& s);
  bool DeviceSounding(const AudioSource& s) const;
  double Now() const;
  // Lowers the master gain at once when what sounds ahead needs it, or lets it come back by dt's share.
  void UpdateGain(double dt);

  Scene& scene_;
  std::unique_ptr<Device> device_;
  std::vector<AudioSource*> sources_;
  std::vector<PlayRecord> played_;
  bool paused_ = false;
  std::vector<int> pausedSources_;
  float gain_ = kMakeUp;
  double gainUpdatedAt_ = 0;
};

}  // namespace eng
