#pragma once
// While the window has lost the focus, or is minimised or hidden, the game holds still: its time
// scale is 0 and every sound (the music with it) is paused; both go on as they were on the way back.
#include "engine/Object.h"

class PauseWhenAway : public eng::Component {
 public:
  bool Paused() const { return _paused; }

 private:
  void Update() override;
  void OnDestroy() override;
  void SetPaused(bool paused);

  bool _paused = false;
  float _timeScale = 1;  // the scale before the pause, given back after it
};
