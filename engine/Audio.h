#pragma once
// Sound: clips (decoded once, shared), sources (components that play one clip at a time) and the
// per-scene output. A window run plays through OpenAL Soft; a headless run, or a machine whose
// device cannot be opened, gets the silent output, which keeps the same playing / stopped timing
// without a device and records every play so tests can check what would have been heard.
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

  AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int sampleRate);

 private:
  std::string name_;
  std::vector<std::int16_t> samples_;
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
  bool fading_ = false;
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
  // Every play request so far, in order.
  const std::vector<PlayRecord>& Played() const { return played_; }
  void ClearPlayed() { played_.clear(); }

  // Holds every sound where it is (a game that lost the focus), and lets them go on.
  void SetPaused(bool on);
  bool Paused() const { return paused_; }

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

  Scene& scene_;
  std::unique_ptr<Device> device_;
  std::vector<AudioSource*> sources_;
  std::vector<PlayRecord> played_;
  bool paused_ = false;
  std::vector<int> pausedSources_;
};

}  // namespace eng
