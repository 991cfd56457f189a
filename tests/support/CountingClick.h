#pragma once
// Stands in for the game's sound manager where a platform screen asks for its press sound.
#include "platform/ClickSound.h"

namespace testsupport {

struct CountingClick : platform::ClickSound {
  int clicks = 0;
  void PlayClick() override { ++clicks; }
};

}  // namespace testsupport
