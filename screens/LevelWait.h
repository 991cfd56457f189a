#pragma once
// The sign that a level is on its way: a turning coin and a line of text in the middle of the screen,
// put up by the game manager while the level files a level needs have not arrived yet. A wait that
// ends within a moment (a file read from disk) shows nothing, so a quick load never flickers.
#include "engine/Object.h"
#include "engine/Ref.h"

class LevelWait : public eng::Component {
 public:
  // Seconds of real time before the sign is shown.
  static constexpr float SHOW_AFTER = 0.3f;
  static constexpr const char* CONTENT = "Content";

  // The coin and the text are on the screen.
  bool Shown() const;

 private:
  void Awake() override;
  void Update() override;

  eng::Ref<eng::Object> _content;
  float _waited = 0;
};
