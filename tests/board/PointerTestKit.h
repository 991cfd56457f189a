#pragma once
// Drives the real pointer path in tests: world points become screen pixels, the input is fed and a
// frame runs, so the pointer dispatch, the buttons and the wheel all see what a player would cause.
#include <string>
#include <utility>
#include <vector>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "services/Button.h"
#include "services/SoundManager.h"
#include "tests/support/TempSave.h"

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

// A sound manager for the test scene and what it was asked to play, by clip ("CorrectWord").
class SoundLog {
 public:
  explicit SoundLog(eng::Scene& scene) : scene_(scene) {
    testsupport::TempSave::ProvideTo(scene);
    scene.CreateObject("Sounds").AddComponent<SoundManager>();
  }
  std::vector<std::string> Clips() const {
    std::vector<std::string> out;
    const auto& played = scene_.Service<eng::Audio>().Played();
    for (size_t i = from_; i < played.size(); ++i) {
      const std::string& c = played[i].clip;
      out.push_back(c.rfind("Audio/", 0) == 0 ? c.substr(6) : c);
    }
    return out;
  }
  int Count(const std::string& clip) const {
    int n = 0;
    for (const auto& c : Clips()) n += c == clip ? 1 : 0;
    return n;
  }
  // Pitches of the letter snaps since the last Clear.
  std::vector<float> SnapPitches() const {
    std::vector<float> out;
    const auto& played = scene_.Service<eng::Audio>().Played();
    for (size_t i = from_; i < played.size(); ++i)
      if (played[i].clip == "Audio/LetterBoardSnap1") out.push_back(played[i].pitch);
    return out;
  }
  void Clear() { from_ = scene_.Service<eng::Audio>().Played().size(); }

 private:
  eng::Scene& scene_;
  size_t from_ = 0;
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
