#include "engine/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "engine/Graphics.h"
#include "engine/Keyboard.h"
#include "engine/Log.h"
#include "engine/Screenshot.h"
#include "engine/TextInternal.h"
#include "engine/Window.h"

namespace eng {
namespace {

volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

Application::HooksFactory& Factory() {
  static Application::HooksFactory f;
  return f;
}

// SDL's y grows downwards; the game's screen space grows upwards. On a high-density display the window's
// points are fewer than its pixels: events come in points, the screen is in pixels.
// A point of the window (u, v from 0 to 1, from the top-left) on the game's screen, which may be a
// column of it.
Vec2 ToScreen(const Scene& scene, const Graphics* graphics, float u, float v) {
  const Screen& scr = scene.GetCamera().GetScreen();
  int ow = scr.width, oh = scr.height;
  Viewport vp{0, 0, scr.width, scr.height};
  if (graphics) {
    graphics->OutputSize(ow, oh);
    vp = graphics->GetViewport();
  }
  const float kx = vp.width > 0 ? static_cast<float>(scr.width) / static_cast<float>(vp.width) : 1;
  const float ky = vp.height > 0 ? static_cast<float>(scr.height) / static_cast<float>(vp.height) : 1;
  const float px = (u * static_cast<float>(ow) - static_cast<float>(vp.x)) * kx;
  const float py = (v * static_cast<float>(oh) - static_cast<float>(vp.y)) * ky;
  return {px, static_cast<float>(scr.height) - py};
}

Vec2 ToScreen(const Scene& scene, SDL_Window* window, const Graphics* graphics, float x, float y) {
  int ww = scene.GetCamera().GetScreen().width, wh = scene.GetCamera().GetScreen().height;
  if (window) SDL_GetWindowSize(window, &ww, &wh);
  return ToScreen(scene, graphics, ww > 0 ? x / static_cast<float>(ww) : 0, wh > 0 ? y / static_cast<float>(wh) : 0);
}

// Told to a player whose window cannot appear; the headless hint is for developers.
constexpr const char* kNeedsDesktop =
    "Quor Vane needs a graphical desktop session to show its window.\n"
    "Start it from your desktop's menu, or from a terminal inside your desktop session.\n"
    "(For developers: --headless runs it without a window, e.g. quorvane --headless --seconds 5)\n";

// A window needs somewhere to appear. Without DISPLAY or WAYLAND_DISPLAY SDL would quietly pick an
// off-screen driver and run an invisible game; a driver named in SDL_VIDEODRIVER is the user's choice.
bool DisplayAvailable() {
#ifdef __EMSCRIPTEN__
  return true;  // a page always has its canvas
#endif
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* v = std::getenv(name);
    if (v && *v) return true;
  }
  return false;
}

// SDL reaches for the session bus as it starts. Where none can be found, libdbus would autolaunch
// one (dbus-launch and a dbus-daemon that outlive the game); an address it cannot use makes it give
// up instead. Only while SDL starts: every child after it gets the environment the user gave.
class NoBusAutolaunch {
 public:
  NoBusAutolaunch() {
    const char* address = std::getenv(kVariable);
    if ((address && *address) || RuntimeBusExists()) return;
    if (address) previous_ = address;
    ::setenv(kVariable, "disabled:", 1);
    set_ = true;
  }
  ~NoBusAutolaunch() {
    if (!set_) return;
    if (previous_) ::setenv(kVariable, previous_->c_str(), 1);
    else ::unsetenv(kVariable);
  }
  NoBusAutolaunch(const NoBusAutolaunch&) = delete;
  NoBusAutolaunch& operator=(const NoBusAutolaunch&) = delete;

 private:
  static constexpr const char* kVariable = "DBUS_SESSION_BUS_ADDRESS";
  // The bus a systemd session keeps, which libdbus finds by itself.
  static bool RuntimeBusExists() {
    const char* run = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return run && *run && std::filesystem::is_socket(std::filesystem::path(run) / "bus", ec);
  }
  std::optional<std::string> previous_;
  bool set_ = false;
};

// The screen at a new pixel size, keeping the notch's share; turned sideways it moves to the left.
Screen Resized(const Screen& old, int w, int h) { return NotchedScreen(w, h, NotchFraction(old)); }

// The game's screen in a window of w x h pixels: the part FitToWindow gives it.
void FitScreen(Scene& scene, Graphics* graphics, int w, int h) {
  const Viewport vp = FitToWindow(w, h);
  if (graphics) graphics->SetViewport(vp);
  scene.GetCamera().SetScreen(Resized(scene.GetCamera().GetScreen(), vp.width, vp.height));
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A window's clock: the wall clock, waited on by sleeping.
class WallClock final : public LoopClock {
 public:
  WallClock() : freq_(static_cast<double>(SDL_GetPerformanceFrequency())), start_(SDL_GetPerformanceCounter()) {}
  double Now() override { return static_cast<double>(SDL_GetPerformanceCounter() - start_) / freq_; }
  void WaitUntil(double t) override {
    const double left = t - Now();
    if (left > 0) SDL_Delay(static_cast<Uint32>(std::ceil(left * 1000)));
  }

 private:
  double freq_;
  Uint64 start_;
};

// Headless: time moves only when the loop waits for it, one step a frame, at once.
class WaitingClock final : public LoopClock {
 public:
  double Now() override { return now_; }
  void WaitUntil(double t) override { now_ = std::max(now_, t); }

 private:
  double now_ = 0;
};

}  // namespace

struct Application::Platform {
  SDL_Window* window = nullptr;
};

void Application::SetHooksFactory(HooksFactory f) { Factory() = std::move(f); }

Application::Application(AppConfig config) : config_(std::move(config)), platform_(std::make_unique<Platform>()) {}
Application::~Application() {
  if (frameTimes_) std::fclose(frameTimes_);
  hooks_.reset();
  scene_.reset();
  graphics_.reset();
  textinternal::CloseFonts();
  if (platform_->window) SDL_DestroyWindow(platform_->window);
  SDL_Quit();
}

int Application::Run(const std::function<void(Scene&)>& setup) {
  if (int status = Start(setup)) return status;
  while (Frame()) {
    // Minimised, hidden or without the focus the game is paused (nothing moves): the loop waits for the
    // window's events, and a few frames a second show it as it stands.
    if (const Window& w = scene_->Service<Window>(); !config_.headless && (w.Hidden() || !w.Focused()))
      SDL_WaitEventTimeout(nullptr, kHiddenWaitMs);
  }
  Finish();
  return 0;
}

int Application::Start(const std::function<void(Scene&)>& setup) {
  if (int status = StartUp()) return status;
  if (int status = OpenWindow()) return status;
  BuildScene(setup);
  return 0;
}

bool Application::Frame() {
  if (!scene_ || Finished()) return false;
  PollEvents();
  const int steps = DueSteps();
  for (int i = 0; i < steps && !Finished(); ++i) RunStep(i + 1 == steps);
  if (steps > 0) RecordFrameTime();
  return !Finished();
}

void Application::Finish() {
  if (scene_) ShutDown();
}

int Application::DueSteps() {
  const double now = clock_->Now();
  int steps = pace_.Advance(now - lastTick_);
  lastTick_ = now;
  if (steps > 0) return steps;
  // The first frame has nothing before it to wait for: its step runs at once.
  if (frames_ == 0) return 1;
#ifdef __EMSCRIPTEN__
  // The browser calls again at its next display frame; nothing may wait in a page.
  if (!config_.headless) return 0;
#endif
  // Early for the next step (a display faster than the steps, or headless): wait for it. Waking late
  // shows in the next frame's time.
  const double due = now + pace_.UntilNextStep();
  const double waitStart = WallSeconds();
  clock_->WaitUntil(due);
  // After a frame that showed nothing the window kept showing what is right: this wait is idle, not
  // the time of the frame that follows (which still waits for the display's next refresh).
  if (!shownLast_) idleWait_ += WallSeconds() - waitStart;
  steps = pace_.Advance(due - lastTick_);
  lastTick_ = due;
  return steps > 0 ? steps : 1;
}

void Application::RunStep(bool last) {
  scene_->Step(static_cast<float>(FixedStep::kStep));
  if (last) ApplyFullscreen();
  // The display frame's last step is drawn and shown; an earlier one is drawn only for a capture
  // that asked for it, which reads it at the end of that step.
  const bool draw = last ? FrameNeedsDrawing() : graphics_ && scene_->Service<Display>().TakeDrawRequest();
  if (draw) DrawFrame();
  if (last) {
    if (hooks_) hooks_->Draw(*scene_);
    TakeScreenshots();
  }
  scene_->EndFrame();
  if (last && draw) graphics_->Present();
  if (last) shownLast_ = draw;
  ++frames_;
}

int Application::StartUp() {
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  if (!config_.headless && !DisplayAvailable()) {
    std::fprintf(stderr, "%s(No display found: DISPLAY and WAYLAND_DISPLAY are unset.)\n", kNeedsDesktop);
    return 1;
  }
  if (config_.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  int started = 0;
  {
    NoBusAutolaunch noBus;
    started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
  }
  if (started != 0) {
    std::fprintf(stderr, "Cannot start the video system: %s\n", SDL_GetError());
    if (!config_.headless) std::fputs(kNeedsDesktop, stderr);
    return 1;
  }
  return 0;
}

int Application::OpenWindow() {
  if (config_.headless) return 0;
  platform_->window = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       config_.width, config_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!platform_->window) {
    std::fprintf(stderr, "Cannot open a window: %s\n", SDL_GetError());
    std::fputs(kNeedsDesktop, stderr);
    return 1;
  }
  SDL_SetWindowMinimumSize(platform_->window, kMinWidth, kMinHeight);
  return 0;
}

void Application::BuildScene(const std::function<void(Scene&)>& setup) {
  SceneConfig sc;
  sc.seed = config_.seed;
  sc.headless = config_.headless;
  sc.recordSounds = false;  // nothing in a run reads it
  const Viewport fitted = FitToWindow(config_.width, config_.height);
  sc.screen = NotchedScreen(fitted.width, fitted.height, config_.notch);
  if (!config_.resourcesDir.empty()) sc.resources = config_.resourcesDir;
  scene_ = std::make_unique<Scene>(sc);
  if (!config_.dataDir.empty()) scene_->GetPaths().SetPersistentDataPath(config_.dataDir);
  if (!config_.cacheDir.empty()) scene_->GetPaths().SetTemporaryCachePath(config_.cacheDir);
  scene_->GetPaths().Ensure();

  // Headless: the software renderer into an off-screen surface; a window: accelerated with vsync.
  graphics_ = config_.headless ? Graphics::CreateSoftware(fitted.width, fitted.height)
                               : Graphics::CreateForWindow(platform_->window, true);
  if (graphics_) {
    graphics_->Attach(*scene_);
    // Headless frames are drawn when needed; a capture asks for the frame it reads.
    scene_->Service<Display>().SetDrawOnDemand(config_.headless && !config_.draw);
    int w = fitted.width, h = fitted.height;
    graphics_->OutputSize(w, h);
    if (!config_.headless) FitScreen(*scene_, graphics_.get(), w, h);
  } else {
    log::Error("Nothing will be drawn: no renderer could be made");
  }
  shotTaken_.assign(config_.screenshots.size(), false);

  if (Factory()) hooks_ = Factory()(*this, platform_->window);
  if (hooks_) hooks_->Attach(*scene_);

  setup(*scene_);

  clock_ = config_.clock;
  if (!clock_)
    clock_ = config_.headless ? std::shared_ptr<LoopClock>(std::make_shared<WaitingClock>())
                              : std::shared_ptr<LoopClock>(std::make_shared<WallClock>());
  lastTick_ = clock_->Now();

  if (!config_.frameTimes.empty()) {
    frameTimes_ = std::fopen(config_.frameTimes.c_str(), "w");
    if (!frameTimes_)
      log::Error("Frame times cannot be written to " + config_.frameTimes.string() + ": " + std::strerror(errno));
    else std::fputs("# ms pictures\n", frameTimes_);
  }
  lastFrameWall_ = WallSeconds();
}

bool Application::Finished() const {
  if (quit_ || gStop) return true;
  if (config_.frames >= 0 && frames_ >= config_.frames) return true;
  return config_.seconds >= 0 && scene_->GetTime().unscaledTime >= config_.seconds - 1e-9;
}

namespace {

// Focus, minimising and hiding, for the game to pause and the loop to stop drawing.
void TranslateWindowEvent(Uint8 event, Window& window) {
  switch (event) {
#ifndef __EMSCRIPTEN__
    // A page holds still only while its tab is hidden: one without the focus is still in sight.
    case SDL_WINDOWEVENT_FOCUS_GAINED: window.SetFocused(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: window.SetFocused(false); break;
#endif
    case SDL_WINDOWEVENT_MINIMIZED: window.SetMinimised(true); break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: window.SetMinimised(false); break;
    case SDL_WINDOWEVENT_HIDDEN: window.SetHidden(true); break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED: window.SetHidden(false); break;
    default: break;
  }
}

// One SDL event into the scene's input (or its screen size). False when it asks the game to quit.
bool Translate(const SDL_Event& ev, Scene& scene, SDL_Window* window, Graphics* graphics) {
  Input& input = scene.GetInput();
  switch (ev.type) {
    case SDL_QUIT: return false;
    case SDL_MOUSEMOTION: input.MovePointer(ToScreen(scene, window, graphics, ev.motion.x, ev.motion.y)); break;
    case SDL_MOUSEBUTTONDOWN:
      if (ev.button.button == SDL_BUTTON_LEFT)
        input.PressPointer(ToScreen(scene, window, graphics, ev.button.x, ev.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (ev.button.button == SDL_BUTTON_LEFT)
        input.ReleasePointer(ToScreen(scene, window, graphics, ev.button.x, ev.button.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const Vec2 p = ToScreen(scene, graphics, ev.tfinger.x, ev.tfinger.y);
      const long long finger = static_cast<long long>(ev.tfinger.fingerId);
      if (ev.type == SDL_FINGERDOWN) input.FingerDown(finger, p);
      else if (ev.type == SDL_FINGERUP) input.FingerUp(finger, p);
      else input.FingerMove(finger, p);
      break;
    }
    case SDL_WINDOWEVENT:
      TranslateWindowEvent(ev.window.event, scene.Service<Window>());
      if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        int w = ev.window.data1, h = ev.window.data2;
        if (graphics) graphics->OutputSize(w, h);
        FitScreen(scene, graphics, w, h);
      }
      break;
    case SDL_KEYDOWN: {
      input.PushKey(KeyFromSdl(ev.key.keysym.sym, ev.key.keysym.mod, ev.key.repeat != 0));
      break;
    }
    case SDL_TEXTINPUT: input.PushText(ev.text.text); break;
    default: break;
  }
  return true;
}

}  // namespace

void Application::PollEvents() {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    if (!Translate(ev, *scene_, platform_->window, graphics_.get())) quit_ = true;
    if (ev.type == SDL_WINDOWEVENT && ev.window.event != SDL_WINDOWEVENT_MOVED) redraw_ = true;
  }
}

void Application::ApplyFullscreen() {
  Window& window = scene_->Service<Window>();
  if (window.WantsFullscreen() == window.Fullscreen()) return;
  const bool want = window.WantsFullscreen();
  if (platform_->window && SDL_SetWindowFullscreen(platform_->window, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log::Warning(std::string("Cannot switch fullscreen: ") + SDL_GetError());
    window.SetFullscreen(!want);
    return;
  }
  // The new size comes as a size change, which lays the screens out again.
  window.SetFullscreen(want);
}

bool Application::FrameNeedsDrawing() {
  if (!graphics_) return false;
  if (!config_.headless && scene_->Service<Window>().Hidden()) return false;
  const bool requested = scene_->Service<Display>().TakeDrawRequest();
  bool shotDue = false;
  for (size_t i = 0; i < config_.screenshots.size(); ++i)
    if (!shotTaken_[i] && scene_->GetTime().unscaledTime >= config_.screenshots[i].first - 1e-9) shotDue = true;
  if (!config_.headless) {
    // A window shows a frame only when the scene looks different, or the window lost what it showed.
    const bool changed = graphics_->Changed(*scene_);
    return std::exchange(redraw_, false) || changed || requested || shotDue;
  }
  return config_.draw || requested || shotDue;
}

void Application::DrawFrame() {
  graphics_->Draw(*scene_);
  scene_->Service<Display>().SetDrawnFrame(scene_->GetTime().frameCount);
  ++drawnFrames_;
}

void Application::TakeScreenshots() {
  for (size_t i = 0; i < config_.screenshots.size(); ++i) {
    const auto& [at, file] = config_.screenshots[i];
    if (shotTaken_[i] || scene_->GetTime().unscaledTime < at - 1e-9) continue;
    shotTaken_[i] = true;
    if (Screenshot::Save(*scene_, file)) log::Info("Screenshot saved: " + file.string());
  }
}

void Application::RecordFrameTime() {
  if (!frameTimes_) return;
  const double now = WallSeconds();
  const long uploads = graphics_ ? graphics_->GetStats().textureUploads : 0;
  std::fprintf(frameTimes_, "%.3f %ld\n", std::max(0.0, now - lastFrameWall_ - idleWait_) * 1000,
               uploads - lastUploads_);
  if (!firstShown_ && shownLast_) {
    firstShown_ = true;
    // The wall clock, for a script to set beside the moment it started the game.
    const double epoch = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::fprintf(frameTimes_, "# first frame shown at %.6f s\n", epoch);
  }
  lastFrameWall_ = now;
  idleWait_ = 0;
  lastUploads_ = uploads;
}

void Application::ShutDown() {
  if (frameTimes_) {
    if (std::fclose(frameTimes_) != 0)
      log::Error("Frame times cannot be written to " + config_.frameTimes.string() + ": " + std::strerror(errno));
    frameTimes_ = nullptr;
  }
  for (size_t i = 0; i < config_.screenshots.size(); ++i)
    if (!shotTaken_[i])
      log::Warning("Screenshot " + config_.screenshots[i].second.string() + " not taken: the run ended first");
  if (graphics_) graphics_->Detach(*scene_);
  scene_.reset();
  graphics_.reset();
  hooks_.reset();
  if (platform_->window) SDL_DestroyWindow(platform_->window);
  platform_->window = nullptr;
}

}  // namespace eng
