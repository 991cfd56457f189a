#pragma once
// The game's window as the game sees it: whether it has the focus, is minimised or hidden, and the
// fullscreen the game asks for. The application feeds the state from the window's events and carries
// out the requests; headless runs and tests feed it themselves.
#include "engine/Scene.h"

namespace eng {

class Window : public SceneService {
 public:
  explicit Window(Scene&) {}

  bool Focused() const { return focused_; }
  // Minimised or hidden: nothing of the game can be seen.
  bool Hidden() const { return minimised_ || hidden_; }
  bool Fullscreen() const { return fullscreen_; }

  // The window's events.
  void SetFocused(bool on) { focused_ = on; }
  void SetMinimised(bool on) { minimised_ = on; }
  void SetHidden(bool on) { hidden_ = on; }
  // What the window now is (the application, once a fullscreen change took effect).
  void SetFullscreen(bool on) { fullscreen_ = wantFullscreen_ = on; }

  // The game's request; without a window it takes effect at once.
  void ToggleFullscreen() { wantFullscreen_ = !wantFullscreen_; }
  bool WantsFullscreen() const { return wantFullscreen_; }

 private:
  bool focused_ = true, minimised_ = false, hidden_ = false;
  bool fullscreen_ = false, wantFullscreen_ = false;
};

}  // namespace eng
