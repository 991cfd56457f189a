#pragma once
// One slot of the letter wheel: where a tile sits relative to the board centre, and how big it is.
#include "engine/Math.h"

class LetterInfo {
 public:
  LetterInfo(float scale, eng::Vec3 pos) : _scale(scale), _pos(pos) {}

  float GetScale() const { return _scale; }
  eng::Vec3 GetPos() const { return _pos; }

 private:
  float _scale;
  eng::Vec3 _pos;
};
