/*
 * Turns sound resources into 16-bit samples and plays them through OpenAL, with one device source
 * for each registered AudioSource. A source holds its settings and a state that goes from stopped
 * to waiting to sounding; its calls pass to the Audio service, which starts and halts it, while
 * Update carries on fades, begins delayed sounds and notices ended ones. Without a device the same
 * states are worked out from the scene's unscaled clock, so game logic sees sounds start and end
 * as usual. The peak envelope built with each clip lets the service lower the overall gain before
 * loud moments arrive.
 */
#include "engine/Audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/Resources.h"

#ifdef QV_STB_VORBIS
// libsndfile's Ogg libraries do not build for the page; stb's one-file decoder reads the music there.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_HEADER_ONLY
#include "stb/stb_vorbis.c"
#endif

namespace eng {

namespace {

// These ids key the device's maps, so no two clips may share one; the atomic keeps that true even
// when clips are built on several threads.
std::atomic<std::uint64_t> gNextClip{1};
std::atomic<int> gNextSource{1};
// Slack for comparing times, so rounding does not push an event to the next update: a sound due at
// 0.1 + 0.2 = 0.30000000000000004 still starts in an update at 0.3.
constexpr double kEps = 1e-9;

// libsndfile reads the resource from memory through these.
struct MemoryFile {
  // Borrowed: the string must stay alive and unchanged until the sound file is closed.
  const std::string* data;
  sf_count_t pos = 0;
};

sf_count_t MemLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->data->size()); }
// A target outside the data gives -1 and leaves the position as it was; the end itself is allowed.
// With 100 bytes, SEEK_END and -4 lead to 96.
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(f->data->size());
  sf_count_t base = whence == SEEK_CUR ? f->pos : whence == SEEK_END ? size : 0;
  const sf_count_t next = base + offset;
  if (next < 0 || next > size) return -1;
  f->pos = next;
  return f->pos;
}
sf_count_t MemRead(void* ptr, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(f->data->size());
  // Reads are cut at the end of the data: at position 96 of 100, a request for 10 bytes gives 4,
  // and the next one gives 0, which means end of file.
  const sf_count_t n = std::max<sf_count_t>(0, std::min(count, size - f->pos));
  if (n > 0) std::memcpy(ptr, f->data->data() + f->pos, static_cast<size_t>(n));
  f->pos += n;
  return n;
}
// The table of callbacks has a slot for writing, but files are opened with SFM_READ only.
sf_count_t MemWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t MemTell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

// OpenAL and ALSA write their complaints (a dozen lines when there is no sound card) straight to
// stderr. While the device is opened or closed stderr goes to a scratch file, and what they said
// becomes debug lines of our log.
template <class F>
auto Quietly(F&& fn) {
  // Text already buffered must reach the real stderr before the descriptor is switched, or it
  // would be logged as the sound library's.
  std::fflush(stderr);
  FILE* scratch = std::tmpfile();
  const int saved = scratch ? ::dup(STDERR_FILENO) : -1;
  // If any step of the switch fails, fn still runs, only with stderr left alone. The result is
  // kept in a variable, so fn must return a value.
  const bool redirected = saved >= 0 && ::dup2(::fileno(scratch), STDERR_FILENO) >= 0;
  auto result = fn();
  if (redirected) {
    // Flushed while the descriptor still points at the scratch file, so buffered complaints do not
    // slip out to the real stderr.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
  }
  if (saved >= 0) ::close(saved);
  if (scratch) {
    // The duplicated descriptor shares its offset with the scratch file, so after the writes it
    // stands at the end.
    std::rewind(scratch);
    char line[1024];
    while (std::fgets(line, sizeof line, scratch)) {
      std::string text(line);
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
      if (!text.empty()) log::Debug("Sound library: " + text);
    }
    std::fclose(scratch);
  }
  return result;
}

}  // namespace

// ---- clips ----

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(channels == 2 ? 2 : 1),
      sampleRate_(sampleRate > 0 ? sampleRate : 44100),
      id_(gNextClip++) {
  // Counted in samples, not frames: with two interleaved channels a block holds twice as many
  // values and covers the same time as in mono. The last block may be shorter.
  const size_t block = static_cast<size_t>(kEnvelopeFrames * channels_);
  envelope_.reserve(samples_.size() / block + 1);
  for (size_t i = 0; i < samples_.size(); i += block) {
    int peak = 0;
    for (size_t j = i; j < std::min(samples_.size(), i + block); ++j) peak = std::max(peak, std::abs(int{samples_[j]}));
    // Dividing by 32768 puts the peak in 0 to 1; the sample -32768 gives exactly 1.
    envelope_.push_back(static_cast<float>(peak) / 32768.0f);
  }
}

// Answers in whole blocks, so the result can be louder than the exact range but not quieter. If a
// block lasted 0.01 s, the range 0.015 to 0.032 would look at blocks 1 to 3.
float AudioClip::PeakBetween(double from, double to, bool loop) const {
  const auto blocks = static_cast<long>(envelope_.size());
  if (blocks == 0 || to < from) return 0;
  const double perBlock = static_cast<double>(kEnvelopeFrames) / sampleRate_;
  auto first = static_cast<long>(std::floor(from / perBlock)), last = static_cast<long>(std::floor(to / perBlock));
  // A range wholly outside a clip that does not loop ends up with first above last, so the loop
  // below does not run and the peak is 0.
  if (!loop) {
    first = std::max(first, 0L);
    last = std::min(last, blocks - 1);
  } else if (last - first >= blocks) {
    // The range covers the whole clip, so looking at each block once is enough, however long the
    // range is.
    first = 0;
    last = blocks - 1;
  }
  float peak = 0;
  // Looped indexes wrap: with 10 blocks, 8 to 11 reads 8, 9, 0 and 1. Adding the count before the
  // second remainder also turns -1 into 9.
  for (long b = first; b <= last; ++b)
    peak = std::max(peak, envelope_[static_cast<size_t>(((b % blocks) + blocks) % blocks)]);
  return peak;
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, std::vector<std::int16_t> samples,
                                                        int channels, int sampleRate) {
  return std::make_shared<const AudioClip>(std::move(name), std::move(samples), channels, sampleRate);
}

std::shared_ptr<const AudioClip> AudioClip::Load(const Resources& resources, std::string_view path) {
  const std::string name(path);
  LoadResult file = resources.Load(path);
  if (!file.ok) {
    log::Warning("Audio clip \"" + name + "\" not loaded: " + file.error);
    return nullptr;
  }
#ifdef QV_STB_VORBIS
  // Ogg pages start with these four bytes; other data goes on to libsndfile below.
  if (file.data.size() >= 4 && file.data.compare(0, 4, "OggS") == 0) {
    int channels = 0, rate = 0;
    short* decoded = nullptr;
    const int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(file.data.data()),
                                                static_cast<int>(file.data.size()), &channels, &rate, &decoded);
    if (frames < 0 || channels < 1 || channels > 2 || rate <= 0) {
      std::free(decoded);
      log::Warning("Audio clip \"" + name + "\" not loaded: not a readable Ogg Vorbis stream");
      return nullptr;
    }
    // The decoder counts frames per channel, so the number of values is frames times channels. Its
    // buffer was allocated for the caller, who frees it after the copy.
    std::vector<std::int16_t> samples(decoded, decoded + static_cast<size_t>(frames) * static_cast<size_t>(channels));
    std::free(decoded);
    return std::make_shared<const AudioClip>(name, std::move(samples), channels, rate);
  }
#endif
  // Points into the loaded file, which therefore has to outlive the open handle.
  MemoryFile mem{&file.data};
  SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
  SF_INFO info{};
  SNDFILE* snd = sf_open_virtual(&io, SFM_READ, &info, &mem);
  if (!snd) {
    // With no handle to ask, a null argument gives the error of the failed open.
    log::Warning("Audio clip \"" + name + "\" not loaded: " + sf_strerror(nullptr));
    return nullptr;
  }
  if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0 || info.frames < 0) {
    sf_close(snd);
    log::Warning("Audio clip \"" + name + "\" not loaded: " + std::to_string(info.channels) +
                 " channels are not supported");
    return nullptr;
  }
  std::vector<std::int16_t> samples(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  const sf_count_t got = sf_readf_short(snd, samples.data(), info.frames);
  sf_close(snd);
  if (got < 0) {
    log::Warning("Audio clip \"" + name + "\" not loaded: read failed");
    return nullptr;
  }
  // Fewer frames may be decoded than the header announced. Without the cut the rest would play as
  // silence: 990 of 1000 stereo frames leave 1980 samples.
  samples.resize(static_cast<size_t>(got) * static_cast<size_t>(info.channels));
  return std::make_shared<const AudioClip>(name, std::move(samples), info.channels, info.samplerate);
}

// ---- the OpenAL device ----

struct Audio::Device {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::unordered_map<int, ALuint> sources;            // AudioSource id -> AL source
  std::unordered_map<std::uint64_t, ALuint> buffers;  // clip id -> AL buffer (clips live for the run)
  bool errorLogged = false;

  // The order matters: OpenAL refuses to delete a buffer that a source still uses, a context
  // should not be current when destroyed, and a device does not close while it has contexts.
  ~Device() {
    for (auto& [id, s] : sources) alDeleteSources(1, &s);
    for (auto& [id, b] : buffers) alDeleteBuffers(1, &b);
    Quietly([this] {
      alcMakeContextCurrent(nullptr);
      if (context) alcDestroyContext(context);
      if (device) alcCloseDevice(device);
      return 0;
    });
  }

  // Reading the error also clears it, so it is read even after the one warning has been given.
  // OpenAL keeps the first error until it is read, so the failing call may be an earlier one than
  // what names.
  void Check(const char* what) {
    const ALenum err = alGetError();
    if (err != AL_NO_ERROR && !errorLogged) {
      errorLogged = true;
      log::Warning(std::string("OpenAL error ") + std::to_string(err) + " in " + what);
    }
  }

  // Uploads a clip on its first use; later plays, from whichever source, share the same buffer.
  ALuint Buffer(const AudioClip& clip) {
    if (auto it = buffers.find(clip.Id()); it != buffers.end()) return it->second;
    ALuint b = 0;
    alGenBuffers(1, &b);
    alBufferData(b, clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip.Samples().data(),
                 static_cast<ALsizei>(clip.Samples().size() * sizeof(std::int16_t)), clip.SampleRate());
    Check("alBufferData");
    buffers.emplace(clip.Id(), b);
    return b;
  }
};

// ---- the output ----

Audio::Audio(Scene& scene) : scene_(scene) {
  if (scene.Headless()) {
    log::Info("Sound is off: headless run, no audio device opened");
    return;
  }
  ALCdevice* dev = Quietly([] { return alcOpenDevice(nullptr); });
  if (!dev) {
    log::Info("Sound is off: no audio device could be opened");
    return;
  }
  ALCcontext* ctx = Quietly([dev]() -> ALCcontext* {
    ALCcontext* c = alcCreateContext(dev, nullptr);
    if (c && !alcMakeContextCurrent(c)) {
      alcDestroyContext(c);
      c = nullptr;
    }
    // Closed here on failure, while stderr is still redirected; the caller then only reports and
    // must not close it again.
    if (!c) alcCloseDevice(dev);
    return c;
  });
  if (!ctx) {
    log::Info("Sound is off: the audio device could not be set up");
    return;
  }
  device_ = std::make_unique<Device>();
  device_->device = dev;
  device_->context = ctx;
  // Drops an error left from the setup, so the first Check does not blame another call for it.
  alGetError();
  alListenerf(AL_GAIN, gain_);
  const ALCchar* name = alcGetString(dev, ALC_DEVICE_SPECIFIER);
  log::Info(std::string("Sound device: ") + (name ? name : "default"));
}

Audio::~Audio() {
  // Sources may outlive the service; with a null output their OnDestroy and setters no longer
  // reach for it.
  for (AudioSource* s : sources_) s->output_ = nullptr;
  device_.reset();
}

bool Audio::Silent() const { return device_ == nullptr; }

// Unscaled, so slowing or stopping game time does not stretch delays and fades.
double Audio::Now() const { return scene_.GetTime().unscaledTime; }

void Audio::Register(AudioSource& s) {
  s.output_ = this;
  sources_.push_back(&s);
  if (!device_) return;
  ALuint id = 0;
  alGenSources(1, &id);
  // Placed on the listener with no rolloff, so distance does not change the loudness.
  alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(id, AL_POSITION, 0, 0, 0);
  alSourcef(id, AL_ROLLOFF_FACTOR, 0);
  device_->Check("alGenSources");
  device_->sources.emplace(s.id_, id);
  // Settings made before the source was registered had no output to go to and reach the device
  // here.
  Apply(s);
}

void Audio::Unregister(AudioSource& s) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), &s), sources_.end());
  s.output_ = nullptr;
  if (!device_) return;
  if (auto it = device_->sources.find(s.id_); it != device_->sources.end()) {
    alSourceStop(it->second);
    alDeleteSources(1, &it->second);
    device_->sources.erase(it);
  }
}

void Audio::Apply(AudioSource& s) {
  if (!device_) return;
  auto it = device_->sources.find(s.id_);
  if (it == device_->sources.end()) return;
  alSourcef(it->second, AL_GAIN, s.volume_);
  alSourcef(it->second, AL_PITCH, s.pitch_);
  alSourcei(it->second, AL_LOOPING, s.loop_ ? AL_TRUE : AL_FALSE);
  device_->Check("source settings");
}

void Audio::Request(AudioSource& s, double delay) {
  // Recorded before anything can return, so a request without a clip is listed too, with an empty
  // name.
  if (scene_.RecordsSounds()) {
    PlayRecord r;
    r.clip = s.clip_ ? s.clip_->Name() : std::string();
    r.source = s.id_;
    r.volume = s.volume_;
    r.pitch = s.pitch_;
    r.delay = delay;
    r.loop = s.loop_;
    r.requestedAt = Now();
    played_.push_back(std::move(r));
  }
  // Ends the earlier sound first, and with it a pending fade-out, which would otherwise stop the
  // new sound.
  Halt(s);
  if (!s.clip_) return;
  s.dueAt_ = Now() + std::max(0.0, delay);
  s.state_ = AudioSource::State::Waiting;
  if (delay <= 0) Begin(s);
}

void Audio::Begin(AudioSource& s) {
  // Set before UpdateGain, because PeakAhead skips stopped sources and counts waiting ones from
  // their due time.
  s.state_ = AudioSource::State::Sounding;
  s.pos_ = 0;
  // The position is reckoned from the due time, not from the update that noticed it: due at 1.00
  // and begun at 1.01, the sound counts as 0.01 s old.
  s.posTime_ = s.dueAt_;
  UpdateGain(0);  // turned down before the new sound is heard, never after
  if (!device_ || !s.clip_) return;
  auto it = device_->sources.find(s.id_);
  if (it == device_->sources.end()) return;
  alSourcei(it->second, AL_BUFFER, static_cast<ALint>(device_->Buffer(*s.clip_)));
  Apply(s);
  alSourcePlay(it->second);
  device_->Check("alSourcePlay");
}

void Audio::Halt(AudioSource& s) {
  s.state_ = AudioSource::State::Stopped;
  // Only a fade that ends in a stop is dropped; a plain volume fade goes on across a stop or
  // restart.
  if (s.fadeStops_) {
    s.fadeStops_ = false;
    s.fading_ = false;
  }
  if (!device_) return;
  if (auto it = device_->sources.find(s.id_); it != device_->sources.end()) {
    alSourceStop(it->second);
    alSourcei(it->second, AL_BUFFER, 0);
  }
}

bool Audio::DeviceSounding(const AudioSource& s) const {
  if (!device_) {
    if (s.loop_ || !s.clip_) return true;
    // Clip time, which runs at the pitch: a 2 s clip begun at 5.0 with pitch 2 stands at 1.8 at
    // time 5.9 and has ended at 6.0.
    const double pos = s.pos_ + (Now() - s.posTime_) * s.pitch_;
    return pos + kEps < s.clip_->Length();
  }
  auto it = device_->sources.find(s.id_);
  if (it == device_->sources.end()) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(it->second, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_INITIAL;
}

void Audio::SetPaused(bool on) {
  if (paused_ == on) return;
  paused_ = on;
  if (!device_) return;
  if (on) {
    // Remembers just the sources paused here, so resuming does not start others. Ids are kept
    // rather than OpenAL names because a source may be unregistered meanwhile, and the lookup then
    // skips it.
    pausedSources_.clear();
    for (auto& [id, al] : device_->sources) {
      ALint state = AL_STOPPED;
      alGetSourcei(al, AL_SOURCE_STATE, &state);
      if (state != AL_PLAYING) continue;
      alSourcePause(al);
      pausedSources_.push_back(id);
    }
  } else {
    for (int id : pausedSources_)
      if (auto it = device_->sources.find(id); it != device_->sources.end()) alSourcePlay(it->second);
    pausedSources_.clear();
  }
  device_->Check(on ? "alSourcePause" : "alSourcePlay");
}

void Audio::Update() {
  // A paused source is no ended one; nothing starts while paused.
  if (paused_) return;
  const double now = Now();
  for (size_t i = 0; i < sources_.size(); ++i) {
    AudioSource& s = *sources_[i];
    if (s.fading_) {
      // From 1 to 0 over 2 s, started at 10: at 10.5 t is 0.25 and the volume 0.75. The end
      // assigns the target itself, so no rounding remains.
      const double t = s.fadeLength_ > 0 ? (now - s.fadeStart_) / s.fadeLength_ : 1.0;
      if (t + kEps >= 1.0) {
        s.volume_ = s.fadeTo_;
        s.fading_ = false;
      } else {
        s.volume_ = s.fadeFrom_ + (s.fadeTo_ - s.fadeFrom_) * static_cast<float>(std::max(0.0, t));
      }
      Apply(s);
      if (!s.fading_ && s.fadeStops_) Halt(s);
    }
    if (s.state_ == AudioSource::State::Waiting && now + kEps >= s.dueAt_) Begin(s);
    if (s.state_ == AudioSource::State::Sounding && !DeviceSounding(s)) s.state_ = AudioSource::State::Stopped;
  }
  // A Begin above has already moved gainUpdatedAt_ to now, so dt is then 0 and the gain does not
  // rise in that update.
  UpdateGain(now - gainUpdatedAt_);
}

// Adds up the peaks of all sources in each step as if they fell on the same instant, so the
// estimate leans to the loud side.
float Audio::PeakAhead() const {
  // Steps of one envelope block of a 44.1 kHz clip: each sound's loudest moment falls in some step.
  constexpr double kStep = static_cast<double>(AudioClip::kEnvelopeFrames) / 44100.0;
  const double now = Now();
  float worst = 0;
  for (double t = now; t < now + kLookAhead; t += kStep) {
    float sum = 0;
    for (const AudioSource* s : sources_) {
      if (!s->clip_ || s->state_ == AudioSource::State::Stopped) continue;
      double from = 0;
      if (s->state_ == AudioSource::State::Waiting) {
        // Not due before this step ends, so it adds nothing yet; a sound that starts within the
        // step is read from its beginning.
        if (s->dueAt_ >= t + kStep) continue;
        from = std::max(0.0, t - s->dueAt_) * s->pitch_;
      } else {
        from = s->pos_ + (t - s->posTime_) * s->pitch_;
      }
      // A fade counts with the louder of its current and final volume, so a rising one is allowed
      // for from its start.
      const float volume = s->fading_ ? std::max(s->volume_, s->fadeTo_) : s->volume_;
      const float spread = s->clip_->Channels() == 1 ? kMonoToChannel : 1.0f;
      sum += volume * spread * s->clip_->PeakBetween(from, from + kStep * s->pitch_, s->loop_);
    }
    worst = std::max(worst, sum);
  }
  return worst;
}

void Audio::UpdateGain(double dt) {
  gainUpdatedAt_ = Now();
  const float peak = PeakAhead();
  // Aims for the make-up gain unless that would lift the peak over the ceiling; then the peak
  // lands exactly on it. With a ceiling of 0.9 and a make-up of 1, a peak of 1.8 gives 0.5.
  const float target = peak * kMakeUp > kCeiling ? kCeiling / peak : kMakeUp;
  const float before = gain_;
  // Falls at once but climbs back gradually, by a factor taken from decibels: at 6 dB per second,
  // 0.5 s would multiply the gain by about 1.41.
  if (target < gain_) gain_ = target;
  else if (dt > 0) gain_ = std::min(target, gain_ * static_cast<float>(std::pow(10.0, kReleaseDbPerSecond * dt / 20)));
  if (device_ && gain_ != before) {
    alListenerf(AL_GAIN, gain_);
    device_->Check("alListenerf");
  }
}

// ---- sources ----

AudioSource::AudioSource() : id_(gNextSource++) {}

void AudioSource::Awake() { GetScene().Service<Audio>().Register(*this); }

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  if (output_) output_->Unregister(*this);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  // Ends a running fade, whose next update would overwrite the volume set here.
  fading_ = fadeStops_ = false;
  if (output_) output_->Apply(*this);
}

void AudioSource::SetPitch(float p) {
  const float clamped = std::clamp(p, kMinPitch, kMaxPitch);
  // Banks the clip time played at the old pitch before it changes. After 2 s at pitch 1 and 1 s at
  // pitch 2 the position is 2 + 2 = 4; without this, all 3 s would count at pitch 2 and give 6.
  if (state_ == State::Sounding && output_) {
    const double now = output_->Now();
    pos_ += (now - posTime_) * pitch_;
    posTime_ = now;
  }
  pitch_ = clamped;
  if (output_) output_->Apply(*this);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (output_) output_->Apply(*this);
}

void AudioSource::PlayDelayed(double seconds) {
  if (!output_) return;  // not awake yet or being destroyed
  output_->Request(*this, seconds);
}

void AudioSource::Stop() {
  if (output_) output_->Halt(*this);
  // Needed when there is no output, since Halt is then not called.
  state_ = State::Stopped;
}

bool AudioSource::IsPlaying() const {
  if (!clip_ || state_ == State::Stopped) return false;
  if (state_ == State::Waiting) return true;
  // Looks at the sound itself, so a caller learns of its end without waiting for the next Update.
  if (!output_ || !output_->DeviceSounding(*this)) {
    state_ = State::Stopped;
    return false;
  }
  return true;
}

bool AudioSource::IsSounding() const { return state_ == State::Sounding && IsPlaying(); }

void AudioSource::FadeVolume(float target, double seconds) {
  target = std::clamp(target, 0.0f, 1.0f);
  if (seconds <= 0 || !output_) {
    SetVolume(target);
    return;
  }
  fading_ = true;
  fadeStops_ = false;
  // Starts from the volume reached so far, so a fade begun during another one does not jump.
  fadeFrom_ = volume_;
  fadeTo_ = target;
  fadeStart_ = output_->Now();
  fadeLength_ = seconds;
}

void AudioSource::FadeOut(double seconds) {
  if (seconds <= 0 || !output_ || !IsPlaying()) {
    Stop();
    return;
  }
  FadeVolume(0, seconds);
  // Set after FadeVolume, which clears it; Update halts the source once the fade is complete.
  fadeStops_ = true;
}

}  // namespace eng
