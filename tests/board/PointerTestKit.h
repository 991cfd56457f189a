#pragma once
// Drives the real pointer path in tests: world points become screen pixels, the input is fed and a
// frame runs, so the pointer dispatch, the buttons and the wheel all see what a player would cause.
#include <string>
#include <utility>
#include <vector>

#include "board/BoardSound.h"
#include "board/Button.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace testkit {

inline eng::SceneConfig PhoneConfig(int w = 540, int h = 960) {
  eng::SceneConfig c;
  c.screen.width = w;
  c.screen.height = h;
  c.screen.safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  return c;
}

class Pointer {
 public:
  explicit Pointer(eng::Scene& scene) : scene_(scene) {}
  eng::Vec2 Screen(eng::Vec3 world) const { return scene_.GetCamera().WorldToScreenPoint(world); }
  void Press(eng::Vec3 world) {
    scene_.GetInput().PressPointer(Screen(world));
    scene_.Frame();
  }
  void Move(eng::Vec3 world) {
    scene_.GetInput().MovePointer(Screen(world));
    scene_.Frame();
  }
  void Release(eng::Vec3 world) {
    scene_.GetInput().ReleasePointer(Screen(world));
    scene_.Frame();
  }
  // Press and release before one frame runs.
  void Tap(eng::Vec3 world) {
    scene_.GetInput().PressPointer(Screen(world));
    scene_.GetInput().ReleasePointer(Screen(world));
    scene_.Frame();
  }

 private:
  eng::Scene& scene_;
};

// Records every sound the board and the buttons ask for while it lives.
class SoundLog {
 public:
  SoundLog() {
    boardsound::SetListener([this](boardsound::Effect e, int i) { played.emplace_back(e, i); });
  }
  ~SoundLog() { boardsound::SetListener(nullptr); }
  SoundLog(const SoundLog&) = delete;
  SoundLog& operator=(const SoundLog&) = delete;
  int Count(boardsound::Effect e) const {
    int n = 0;
    for (auto& p : played) n += p.first == e ? 1 : 0;
    return n;
  }
  std::vector<std::pair<boardsound::Effect, int>> played;
};

// Writes down the pointer states a button turns into events.
class StateLog {
 public:
  explicit StateLog(Button& b) {
    conns_.push_back(b.OnCustomMouseDown.Add([this] { states.push_back("mousedown"); }));
    conns_.push_back(b.OnCustomMouseOver.Add([this] { states.push_back("mouseover"); }));
    conns_.push_back(b.OnCustomMouseUp.Add([this] { states.push_back("mouseup"); }));
    conns_.push_back(b.OnCustomMouseOut.Add([this] { states.push_back("mouseout"); }));
  }
  std::vector<std::string> TakeStates() { return std::exchange(states, {}); }
  std::vector<std::string> states;

 private:
  std::vector<eng::ScopedConnection> conns_;
};

}  // namespace testkit
