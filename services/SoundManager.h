#pragma once
// Every sound of the game: one looping music track and short effects, played through a pool of
// audio sources that grows when all are busy and never shrinks. Clips load on first use and stay
// cached for the run. Sits on the main object beside Manager.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "platform/ClickSound.h"

class SoundManager : public eng::Component, public platform::ClickSound {
 public:
  enum class SoundEvents : int {
    AbstractClick = 0,
    AbstractWoosh = 1,
    AmbientMusic = 2,
    LetterDisplay = 3,
    LetterBoardSnap1 = 4,
    WrongWord = 5,
    ExtraWord = 6,
    CorrectWord = 7,
    IncrementValue = 8,
    ValueReached = 9,
    LevelCleared = 10,
    CoinsRain = 11,
  };

  static constexpr float MUSIC_MIN_VOLUME = 0.15f;
  static constexpr float MUSIC_MAX_VOLUME = 0.7f;
  static constexpr float BUTTON_MAX_VOLUME = 0.8f;
  static constexpr int AUDIOSOURCES_MAX_NUM = 10;
  static constexpr double MUSIC_FADE_SECONDS = 2.0;
  // Stopping the music takes this long, so it ends without a click.
  static constexpr double MUSIC_STOP_SECONDS = 0.25;
  // A count plays IncrementValue at most this often, however many frames it runs.
  static constexpr double TICK_SPACING_SECONDS = 0.125;
  // The wrong-word buzz sits below the success sounds rather than over them.
  static constexpr float WRONG_WORD_VOLUME = 0.5f;

  // Sound event -> resource path.
  static const std::map<SoundEvents, std::string> AudioClip;

  // Some sounds replace the caller's volume, delay or pitch with their own. Does nothing before the
  // first frame, or when the sound's switch is off. An effect asked for twice in one frame (same
  // delay and pitch) plays once: the two would only sound as one, twice as loud.
  void PlaySound(SoundEvents soundEvent, bool loop = false, float delay = 0, float volume = 1, float pitch = 1);
  // The snap for the letterIndex-th letter of a drag (1 for the first), pitched LetterPitch(letterIndex).
  void PlayLetterSelectionSound(int letterIndex);
  // A rising major scale from 1.0 (the first letter) to 2.0 (the eighth and after).
  static float LetterPitch(int letterIndex);
  // Fades the music to MUSIC_MIN_VOLUME (lower) or MUSIC_MAX_VOLUME over 2 s. Remembered before
  // the music has started too: music started later begins at that volume.
  void LowerMusicVolume(bool lower);
  bool MusicLowered() const { return _musicLowered; }
  // Fades out and stops the music, whatever the argument; from then on no source counts as the music
  // until it starts again.
  void StopAudioClip(SoundEvents soundEvent);

  bool SoundsEnabled() const { return _soundsEnabled; }
  // Only stores the switch; effects already playing go on.
  void SetSoundsEnabled(bool on) { _soundsEnabled = on; }
  bool MusicEnabled() const { return _musicEnabled; }
  // Starts the music from the beginning (at the volume of the screen showing), or stops it.
  void SetMusicEnabled(bool on);

  // The pool in creation order.
  std::vector<eng::AudioSource*> AudioSourcesList() const;
  // The source playing the music; -1 before it starts, once it is stopped, or once an effect took it.
  int MusicAudioSourceID() const { return _musicAudioSourceId; }
  int LetterSelectionIndex() const { return _letterSelectionIndex; }

  // AbstractClick, for the screens of the platform layer.
  void PlayClick() override { PlaySound(SoundEvents::AbstractClick); }

  // The clip cache lives for the process; tests that switch resource folders empty it first.
  static void ClearClipCache();

 private:
  // Handed to the scene as its sound service while it lives.
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  eng::AudioSource& AddAudioSource();
  eng::AudioSource* FindAvailableAudioSource() const;
  std::shared_ptr<const eng::AudioClip> GetAudioClip(SoundEvents soundEvent) const;
  std::shared_ptr<const eng::AudioClip> GetCachedLoadedAudioClip(const std::string& path) const;

  static std::unique_ptr<std::map<std::string, std::shared_ptr<const eng::AudioClip>>> _cachedAudioClipsReferences;

  eng::Ref<eng::Object> _audioSourcesContainer;
  std::vector<eng::Ref<eng::AudioSource>> _audioSourcesList;
  int _musicAudioSourceId = -1;
  int _letterSelectionIndex = 0;
  bool _soundsEnabled = false;
  bool _musicEnabled = false;
  bool _started = false;
  bool _musicLowered = false;
  double _lastTickAt = -1;
  // The effects asked for in the frame _requestsFrame.
  struct Request {
    SoundEvents soundEvent;
    float delay, pitch;
  };
  std::vector<Request> _requests;
  int _requestsFrame = -1;
};
