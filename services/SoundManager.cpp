/*
 * Plays the game's sounds by picking a free audio source from a pool, setting it up for the
 * requested event and starting it. Start builds the pool and reads the saved switches; until it
 * has run, requests are dropped. PlaySound is the one way in for effects and music alike: it
 * applies the switches, the event's own values and the limits on repeats before it takes a source.
 * The music is known only by the instance id of its source, which the fade and stop methods look
 * up in the pool. Clips come from a cache shared by all instances.
 */
#include "services/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "state/Persistency.h"

// A new SoundEvents value needs an entry here, or GetAudioClip logs an error when it is played.
const std::map<SoundManager::SoundEvents, std::string> SoundManager::AudioClip = {
    {SoundEvents::AbstractClick, "Audio/AbstractClick"},
    {SoundEvents::AbstractWoosh, "Audio/AbstractWoosh"},
    {SoundEvents::AmbientMusic, "Audio/AmbientMusic"},
    {SoundEvents::LetterDisplay, "Audio/LetterDisplay"},
    {SoundEvents::LetterBoardSnap1, "Audio/LetterBoardSnap1"},
    {SoundEvents::WrongWord, "Audio/WrongWord"},
    {SoundEvents::ExtraWord, "Audio/ExtraWord"},
    {SoundEvents::CorrectWord, "Audio/CorrectWord"},
    {SoundEvents::IncrementValue, "Audio/IncrementValue"},
    {SoundEvents::ValueReached, "Audio/ValueReached"},
    {SoundEvents::LevelCleared, "Audio/LevelCleared"},
    {SoundEvents::CoinsRain, "Audio/CoinsRain"},
};

// Null until the first clip is asked for, and again after ClearClipCache; GetCachedLoadedAudioClip
// creates the map when needed.
std::unique_ptr<std::map<std::string, std::shared_ptr<const eng::AudioClip>>> SoundManager::_cachedAudioClipsReferences;

void SoundManager::ClearClipCache() { _cachedAudioClipsReferences.reset(); }

// Registered under both types, so platform screens can ask for a ClickSound without knowing this
// class; OnDestroy has to withdraw the same two.
void SoundManager::Awake() {
  GetScene().Provide<SoundManager>(*this);
  GetScene().Provide<platform::ClickSound>(*this);
}

void SoundManager::OnDestroy() {
  GetScene().Withdraw<SoundManager>(*this);
  GetScene().Withdraw<platform::ClickSound>(*this);
}

void SoundManager::Start() {
  _audioSourcesList.clear();
  eng::Object& container = GetScene().CreateObject("AudioSources", &GetTransform());
  _audioSourcesContainer = eng::Ref<eng::Object>(&container);
  for (int i = 0; i < AUDIOSOURCES_MAX_NUM; ++i) AddAudioSource();
  Persistency* saved = &GetScene().Service<Persistency>();
  _soundsEnabled = saved->SoundsEnabled();
  _musicEnabled = saved->MusicEnabled();
  // Set last, once the sources and switches are ready. Starting the manager does not start the
  // music; that takes a PlaySound or SetMusicEnabled call.
  _started = true;
}

eng::AudioSource& SoundManager::AddAudioSource() {
  eng::Object* container = _audioSourcesContainer.Get();
  if (!container) {
    // Someone destroyed the container: start a new one rather than lose the sound.
    container = &GetScene().CreateObject("AudioSources", &GetTransform());
    // The references to sources lost with the old container stay in the list, and the loops over
    // the pool skip them as null.
    _audioSourcesContainer = eng::Ref<eng::Object>(container);
  }
  auto& source = container->AddComponent<eng::AudioSource>();
  source.SetPlayOnAwake(false);
  _audioSourcesList.emplace_back(&source);
  return source;
}

std::vector<eng::AudioSource*> SoundManager::AudioSourcesList() const {
  std::vector<eng::AudioSource*> out;
  for (auto& ref : _audioSourcesList)
    if (auto* s = ref.Get()) out.push_back(s);
  return out;
}

// The loop runs on after a match, so the last free source wins: of ten fresh sources the tenth is
// used first. Null means that all are busy, and PlaySound then adds one.
eng::AudioSource* SoundManager::FindAvailableAudioSource() const {
  eng::AudioSource* found = nullptr;
  for (auto& ref : _audioSourcesList) {
    eng::AudioSource* s = ref.Get();
    if (s && (!s->Clip() || !s->IsPlaying())) found = s;
  }
  return found;
}

void SoundManager::PlaySound(SoundEvents soundEvent, bool loop, float delay, float volume, float pitch) {
  if (!_started) return;
  if (soundEvent == SoundEvents::AmbientMusic ? !_musicEnabled : !_soundsEnabled) return;

  // Done before the repeat check below, which therefore compares the values really used: two
  // CorrectWord calls in one frame with delays 0 and 0.1 both become 0.25, and the second is
  // dropped.
  switch (soundEvent) {
    case SoundEvents::AbstractClick: volume = BUTTON_MAX_VOLUME; break;
    case SoundEvents::AbstractWoosh: delay = 0.15f; break;
    case SoundEvents::AmbientMusic: volume = _musicLowered ? MUSIC_MIN_VOLUME : MUSIC_MAX_VOLUME; break;
    // Ignores the caller's pitch and uses the index last stored by PlayLetterSelectionSound.
    case SoundEvents::LetterBoardSnap1: pitch = LetterPitch(_letterSelectionIndex); break;
    case SoundEvents::WrongWord: volume = WRONG_WORD_VOLUME; break;
    case SoundEvents::ExtraWord:
    case SoundEvents::CorrectWord: delay = 0.25f; break;
    case SoundEvents::CoinsRain: volume = 0.75f; break;
    default: break;
  }

  const eng::Time& time = GetScene().GetTime();
  // Uses unscaled time, so the spacing holds whatever the game's time scale. At 60 frames a second
  // a tick at frame 0 is followed by one at frame 8 (0.133 s), as frame 7 (0.117 s) is too early.
  // The small tolerance keeps rounding from rejecting a tick that is due exactly.
  if (soundEvent == SoundEvents::IncrementValue) {
    // A count calls for a tick every frame; a few a second say the same without the din.
    if (_lastTickAt >= 0 && time.unscaledTime < _lastTickAt + TICK_SPACING_SECONDS - 1e-6) return;
    _lastTickAt = time.unscaledTime;
  }
  // Looped sounds skip this check. The list is emptied by the first request of a new frame, so it
  // needs no per-frame update. Volume is not compared: a repeat that differs only in volume is
  // still dropped.
  if (!loop) {
    if (_requestsFrame != time.frameCount) {
      _requests.clear();
      _requestsFrame = time.frameCount;
    }
    for (const Request& r : _requests)
      if (r.soundEvent == soundEvent && r.delay == delay && r.pitch == pitch) return;
    _requests.push_back({soundEvent, delay, pitch});
  }

  eng::AudioSource* source = FindAvailableAudioSource();
  if (!source) source = &AddAudioSource();
  if (soundEvent == SoundEvents::AmbientMusic) _musicAudioSourceId = source->InstanceId();
  // A music source that came free (its clip missing) is no longer the music once an effect takes it.
  else if (source->InstanceId() == _musicAudioSourceId) _musicAudioSourceId = -1;

  // The clip may be null when nothing loaded; a source without a clip counts as free, so it goes
  // back to the pool. Every setting is written each time because the source may still hold those
  // of its last sound.
  source->SetClip(GetAudioClip(soundEvent));
  source->SetVolume(volume);
  source->SetPitch(pitch);  // the audio layer clamps it to what the mixer takes
  source->SetLoop(loop);
  source->PlayDelayed(delay);
}

float SoundManager::LetterPitch(int letterIndex) {
  // Steps of a major scale from the clip's own pitch: do, re, mi... up to the octave.
  static constexpr int kSemitones[] = {0, 2, 4, 5, 7, 9, 11, 12};
  constexpr int kSteps = static_cast<int>(std::size(kSemitones));
  // Indexes below 1 count as the first letter and those above 8 as the eighth, so the table is
  // never read out of range.
  const int step = std::clamp(letterIndex, 1, kSteps) - 1;
  // A semitone is a twelfth of an octave, and an octave doubles the pitch: letter 5 gives 7
  // semitones, 2^(7/12), about 1.5.
  return std::exp2(static_cast<float>(kSemitones[step]) / 12.0f);
}

void SoundManager::PlayLetterSelectionSound(int letterIndex) {
  // Has to be stored before the call, as PlaySound works out the pitch from it; the 1 passed as
  // pitch is replaced.
  _letterSelectionIndex = letterIndex;
  PlaySound(SoundEvents::LetterBoardSnap1, false, 0, 1, 1);
}

void SoundManager::LowerMusicVolume(bool lower) {
  // Stored before the early return, so that PlaySound can pick the right volume when the music
  // starts later.
  _musicLowered = lower;
  if (_musicAudioSourceId == -1) return;
  for (auto* s : AudioSourcesList())
    if (s->InstanceId() == _musicAudioSourceId)
      s->FadeVolume(lower ? MUSIC_MIN_VOLUME : MUSIC_MAX_VOLUME, MUSIC_FADE_SECONDS);
}

void SoundManager::StopAudioClip(SoundEvents) {
  for (auto* s : AudioSourcesList())
    if (s->InstanceId() == _musicAudioSourceId) s->FadeOut(MUSIC_STOP_SECONDS);
  // The fading source is music no more: a volume change must not undo its stop, and once free it
  // may carry an effect.
  _musicAudioSourceId = -1;
}

void SoundManager::SetMusicEnabled(bool on) {
  // Set before PlaySound, which would otherwise refuse the music. The choice is not saved here,
  // and Start overwrites a value set before it with the saved one.
  _musicEnabled = on;
  if (on) PlaySound(SoundEvents::AmbientMusic, true, 0, 1, 1);
  else StopAudioClip(SoundEvents::AmbientMusic);
}

std::shared_ptr<const eng::AudioClip> SoundManager::GetAudioClip(SoundEvents soundEvent) const {
  std::string path;
  if (auto it = AudioClip.find(soundEvent); it != AudioClip.end()) {
    path = it->second;
  } else {
    eng::log::Error("Error trying to get the audio clip from Resources folder: no clip for sound event " +
                    std::to_string(static_cast<int>(soundEvent)));
  }
  return GetCachedLoadedAudioClip(path);
}

std::shared_ptr<const eng::AudioClip> SoundManager::GetCachedLoadedAudioClip(const std::string& path) const {
  // A const method can fill the cache because the map is static and not part of the object.
  if (!_cachedAudioClipsReferences)
    _cachedAudioClipsReferences = std::make_unique<std::map<std::string, std::shared_ptr<const eng::AudioClip>>>();
  if (auto it = _cachedAudioClipsReferences->find(path); it != _cachedAudioClipsReferences->end()) return it->second;
  // Kept even when nothing loaded, so a missing clip is looked for only once.
  auto clip = eng::AudioClip::Load(GetScene().GetResources(), path);
  _cachedAudioClipsReferences->emplace(path, clip);
  return clip;
}
