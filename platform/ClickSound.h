#pragma once
// The press sound of the screens this layer draws itself (the consent banner, an advert card), so a
// press there sounds like every other button of the game. The game's sound manager provides it as
// a scene service; without one those presses stay silent.
namespace platform {

class ClickSound {
 public:
  virtual ~ClickSound() = default;
  virtual void PlayClick() = 0;
};

}  // namespace platform
