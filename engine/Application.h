#pragma once
// The one main loop, the same in a window and headless: events, the logic in fixed steps (FixedStep),
// then one drawing. Only the clock differs: a window's is the wall clock, and a headless run's moves
// only when the loop waits for the next step, so it runs one step a frame as fast as it can.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/FixedStep.h"
#include "engine/Scene.h"

namespace eng {
class Graphics;
}

namespace eng {

// The time the loop paces its steps by, in seconds from any start.
class LoopClock {
 public:
  virtual ~LoopClock() = default;
  virtual double Now() = 0;
  // The loop has nothing to do before t (the next step); may come back late, never early.
  virtual void WaitUntil(double t) = 0;
};

struct AppConfig {
  bool headless = false;
  int width = 540, height = 960;
  double seconds = -1;  // run this long (game time, unscaled), then exit; <0: until closed
  long frames = -1;     // run this many frames, then exit; <0: no limit
  std::uint64_t seed = 1;
  std::filesystem::path dataDir, cacheDir, resourcesDir;  // empty: the defaults
  float notch = 0;                                        // fraction hidden by a simulated notch (top, or left when landscape)
  std::string title = "Quor Vane";
  // Frames to save as PNG: the first frame whose game time (unscaled) reaches the seconds.
  std::vector<std::pair<double, std::filesystem::path>> screenshots;
  // Headless runs draw only the frames someone needs (a screenshot, a capture); true: every frame.
  bool draw = false;
  // Where to write one line per display frame: its wall time since the previous one in ms (less the
  // idle wait for its step after a frame that showed nothing), and the pictures rasterised or
  // uploaded for it; after the first frame shown, a comment with the wall clock then. Empty: none.
  std::filesystem::path frameTimes;
  // The loop's clock; null: the wall clock in a window, the waiting clock headless (tests hand in one
  // of their own to play a display of some rate).
  std::shared_ptr<LoopClock> clock;
};

// Drawing is plugged in by the renderer; the loop calls it between LateUpdate and the end of the frame.
class FrameHooks {
 public:
  virtual ~FrameHooks() = default;
  // Called once the scene exists, before the first frame.
  virtual void Attach(Scene&) {}
  // Called each frame after the update phases.
  virtual void Draw(Scene&) {}
};

class Application {
 public:
  explicit Application(AppConfig config);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Opens the window (or the headless target), builds the scene with setup, and runs until done.
  // Returns the process exit status.
  int Run(const std::function<void(Scene&)>& setup);
  // Run in three parts, for a loop someone else owns (a page's, called once per display frame):
  // Start opens and builds (0 or the exit status), Frame runs one display frame and is false once
  // the run is done, Finish ends it as Run would.
  int Start(const std::function<void(Scene&)>& setup);
  bool Frame();
  void Finish();
  void RequestQuit() { quit_ = true; }
  Scene* GetScene() { return scene_.get(); }
  // The renderer drawing the scene (null before Run or when none could be made).
  Graphics* GetGraphics() { return graphics_.get(); }
  const AppConfig& Config() const { return config_; }

  // Frames run (logic steps) and frames drawn (display frames) so far.
  long Frames() const { return frames_; }
  long DrawnFrames() const { return drawnFrames_; }

  // Renderer implementations register a factory; the application makes one per run.
  using HooksFactory = std::function<std::unique_ptr<FrameHooks>(Application&, void* sdlWindow)>;
  static void SetHooksFactory(HooksFactory f);

 private:
  struct Platform;  // the SDL side: the window and the clock
  // Milliseconds a hidden or unfocused window's loop waits for an event before its next frame.
  static constexpr int kHiddenWaitMs = 100;
  // The smallest window the screens stay usable in.
  static constexpr int kMinWidth = 360, kMinHeight = 480;

  // The seams of one run, in the order Run calls them.
  int StartUp();     // signals, the display check, SDL's video; 0 or the exit status
  int OpenWindow();  // window runs only; 0 or the exit status
  void BuildScene(const std::function<void(Scene&)>& setup);
  bool Finished() const;
  void PollEvents();        // SDL events become input, resizes and quit
  int DueSteps();           // the steps this display frame runs (1 to FixedStep::kMaxSteps), waiting for the first
  void RunStep(bool last);  // one step of the logic; last: the display frame's last, which is drawn
  void ApplyFullscreen();   // carries out the game's fullscreen request
  bool FrameNeedsDrawing();
  void DrawFrame();
  void TakeScreenshots();
  void RecordFrameTime();
  void ShutDown();

  AppConfig config_;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<Graphics> graphics_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<FrameHooks> hooks_;
  std::shared_ptr<LoopClock> clock_;
  FixedStep pace_;
  double lastTick_ = 0;
  std::vector<bool> shotTaken_;
  long frames_ = 0, drawnFrames_ = 0;
  std::FILE* frameTimes_ = nullptr;
  double lastFrameWall_ = 0;
  long lastUploads_ = 0;
  double idleWait_ = 0;    // seconds this frame waited for its step after one that showed nothing
  bool shownLast_ = true;  // the last display frame was drawn and shown
  bool firstShown_ = false;
  bool quit_ = false;
  bool redraw_ = true;  // a window shows the next frame whether or not the scene changed
};

}  // namespace eng
