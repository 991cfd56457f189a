#include "engine/Application.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Screenshot.h"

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
Vec2 ToScreen(const Scene& scene, SDL_Window* window, float x, float y) {
  const Screen& scr = scene.GetCamera().GetScreen();
  int ww = scr.width, wh = scr.height;
  if (window) SDL_GetWindowSize(window, &ww, &wh);
  const float kx = ww > 0 ? static_cast<float>(scr.width) / static_cast<float>(ww) : 1;
  const float ky = wh > 0 ? static_cast<float>(scr.height) / static_cast<float>(wh) : 1;
  return {x * kx, static_cast<float>(scr.height) - y * ky};
}

// A window needs somewhere to appear. Without DISPLAY or WAYLAND_DISPLAY SDL would quietly pick an
// off-screen driver and run an invisible game; a driver named in SDL_VIDEODRIVER is the user's choice.
bool DisplayAvailable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* v = std::getenv(name);
    if (v && *v) return true;
  }
  return false;
}

// The screen at a new pixel size, keeping the notch's share of the height.
Screen Resized(const Screen& old, int w, int h) {
  const float notchFrac = old.height > 0 ? 1 - old.safeArea.height / static_cast<float>(old.height) : 0;
  Screen s = old;
  s.width = w;
  s.height = h;
  s.safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h) * (1 - notchFrac)};
  return s;
}

}  // namespace

void Application::SetHooksFactory(HooksFactory f) { Factory() = std::move(f); }

Application::Application(AppConfig config) : config_(std::move(config)) {}
Application::~Application() {
  scene_.reset();
  graphics_.reset();
  SDL_Quit();
}

int Application::Run(const std::function<void(Scene&)>& setup) {
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  if (!config_.headless && !DisplayAvailable()) {
    std::fprintf(stderr,
                 "No display found (DISPLAY and WAYLAND_DISPLAY are unset).\n"
                 "Run the game headless instead, for example:  ./play --headless --seconds 5\n");
    return 1;
  }
  if (config_.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "Cannot start the video system: %s\n", SDL_GetError());
    if (!config_.headless)
      std::fprintf(stderr, "No display is available. Run the game headless instead: ./play --headless --seconds 5\n");
    return 1;
  }

  SDL_Window* window = nullptr;
  if (!config_.headless) {
    window = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config_.width,
                              config_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
      std::fprintf(stderr, "Cannot open a window: %s\n", SDL_GetError());
      std::fprintf(stderr, "No display is available. Run the game headless instead: ./play --headless --seconds 5\n");
      return 1;
    }
  }

  SceneConfig sc;
  sc.seed = config_.seed;
  sc.headless = config_.headless;
  sc.screen.width = config_.width;
  sc.screen.height = config_.height;
  const float notchPx = config_.notch * static_cast<float>(config_.height);
  sc.screen.safeArea = {0, 0, static_cast<float>(config_.width), static_cast<float>(config_.height) - notchPx};
  if (!config_.resourcesDir.empty()) sc.resources = config_.resourcesDir;
  scene_ = std::make_unique<Scene>(sc);
  if (!config_.dataDir.empty()) scene_->GetPaths().SetPersistentDataPath(config_.dataDir);
  if (!config_.cacheDir.empty()) scene_->GetPaths().SetTemporaryCachePath(config_.cacheDir);
  scene_->GetPaths().Ensure();

  // Headless: the software renderer into an off-screen surface; a window: accelerated with vsync.
  graphics_ = config_.headless ? Graphics::CreateSoftware(config_.width, config_.height)
                               : Graphics::CreateForWindow(window, true);
  if (graphics_) {
    graphics_->Attach(*scene_);
    int w = config_.width, h = config_.height;
    graphics_->OutputSize(w, h);
    if (w != config_.width || h != config_.height) scene_->GetCamera().SetScreen(Resized(scene_->GetCamera().GetScreen(), w, h));
  }
  else log::Error("Nothing will be drawn: no renderer could be made");
  std::vector<bool> shotTaken(config_.screenshots.size(), false);

  std::unique_ptr<FrameHooks> hooks;
  if (Factory()) hooks = Factory()(*this, window);
  if (hooks) hooks->Attach(*scene_);

  setup(*scene_);

  const float fixedStep = 1.0f / 60.0f;
  const Uint64 freq = SDL_GetPerformanceFrequency();
  const Uint64 start = SDL_GetPerformanceCounter();
  Uint64 last = start;
  long frames = 0;
  while (!quit_ && !gStop) {
    if (config_.frames >= 0 && frames >= config_.frames) break;
    if (config_.seconds >= 0 && scene_->GetTime().unscaledTime >= config_.seconds - 1e-9) break;

    Input& input = scene_->GetInput();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      switch (ev.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_MOUSEMOTION: input.MovePointer(ToScreen(*scene_, window, ev.motion.x, ev.motion.y)); break;
        case SDL_MOUSEBUTTONDOWN:
          if (ev.button.button == SDL_BUTTON_LEFT) input.PressPointer(ToScreen(*scene_, window, ev.button.x, ev.button.y));
          break;
        case SDL_MOUSEBUTTONUP:
          if (ev.button.button == SDL_BUTTON_LEFT) input.ReleasePointer(ToScreen(*scene_, window, ev.button.x, ev.button.y));
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          const auto& scr = scene_->GetCamera().GetScreen();
          const Vec2 p{ev.tfinger.x * scr.width, (1 - ev.tfinger.y) * scr.height};
          const long long finger = static_cast<long long>(ev.tfinger.fingerId);
          if (ev.type == SDL_FINGERDOWN) input.FingerDown(finger, p);
          else if (ev.type == SDL_FINGERUP) input.FingerUp(finger, p);
          else input.FingerMove(finger, p);
          break;
        }
        case SDL_WINDOWEVENT:
          if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            int w = ev.window.data1, h = ev.window.data2;
            if (graphics_) graphics_->OutputSize(w, h);
            scene_->GetCamera().SetScreen(Resized(scene_->GetCamera().GetScreen(), w, h));
          }
          break;
        case SDL_KEYDOWN: {
          KeyEvent k;
          switch (ev.key.keysym.sym) {
            case SDLK_ESCAPE: k.key = Key::Escape; break;
            case SDLK_RETURN: k.key = Key::Enter; break;
            case SDLK_BACKSPACE: k.key = Key::Backspace; break;
            case SDLK_SPACE: k.key = Key::Space; break;
            case SDLK_LEFT: k.key = Key::Left; break;
            case SDLK_RIGHT: k.key = Key::Right; break;
            case SDLK_UP: k.key = Key::Up; break;
            case SDLK_DOWN: k.key = Key::Down; break;
            case SDLK_TAB: k.key = Key::Tab; break;
            case SDLK_F12: k.key = Key::F12; break;
            default: k.key = Key::Unknown; break;
          }
          input.PushKey(k);
          break;
        }
        case SDL_TEXTINPUT: input.PushText(ev.text.text); break;
        default: break;
      }
    }

    if (config_.headless) {
      scene_->Step(fixedStep);
    } else {
      const Uint64 now = SDL_GetPerformanceCounter();
      float dt = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(freq));
      last = now;
      if (dt > 0.1f) dt = 0.1f;  // a stalled frame must not jump animations
      scene_->Step(dt, static_cast<double>(now - start) / static_cast<double>(freq));
    }
    if (graphics_) graphics_->Draw(*scene_);
    if (hooks) hooks->Draw(*scene_);
    if (!graphics_ && !config_.headless) SDL_Delay(16);
    for (size_t i = 0; i < config_.screenshots.size(); ++i) {
      const auto& [at, file] = config_.screenshots[i];
      if (shotTaken[i] || scene_->GetTime().unscaledTime < at - 1e-9) continue;
      shotTaken[i] = true;
      if (Screenshot::Save(*scene_, file)) log::Info("Screenshot saved: " + file.string());
    }
    scene_->EndFrame();
    if (graphics_) graphics_->Present();
    ++frames;
  }
  for (size_t i = 0; i < config_.screenshots.size(); ++i)
    if (!shotTaken[i])
      log::Warning("Screenshot " + config_.screenshots[i].second.string() + " not taken: the run ended first");

  if (graphics_) graphics_->Detach(*scene_);
  scene_.reset();
  graphics_.reset();
  hooks.reset();
  if (window) SDL_DestroyWindow(window);
  return 0;
}

}  // namespace eng
