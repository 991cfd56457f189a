#pragma once
// One slot of the letter wheel: where a tile sits relative to the board centre, and how big it is.
#include "engine/Math.h"

class LetterInfo {
 public:
  LetterInfo(float scale, eng::Vec3 pos) : scale(scale), pos(pos) {}

  float GetScale() const { return scale; }
  eng::Vec3 GetPos() const { return pos; }

 private:
  float scale;
  eng::Vec3 pos;
};
