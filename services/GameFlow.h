#pragma once
// What the screens below the game manager may ask of it: the two screen states and the way from
// one level to the next. The manager implements it and hands itself to the scene as this service.
#include <optional>
#include <string>

namespace eng {
class Object;
}

class GameFlow {
 public:
  static constexpr const char* STATE_HOME = "home";
  static constexpr const char* STATE_GAME = "game";

  virtual void DisplayState(const std::string& state) = 0;
  // The last state given to DisplayState; empty before the first call.
  virtual const std::optional<std::string>& CurrentState() const = 0;
  // The crossword found every word.
  virtual void LevelCleared() = 0;
  // The level-cleared screen's button.
  virtual void NextLevel() = 0;
  // The home screen and the current level screen, once created.
  virtual eng::Object* IntroObject() const = 0;
  virtual eng::Object* LevelObject() const = 0;

 protected:
  ~GameFlow() = default;
};
