#pragma once
// The game's pointer dispatch for world-space pressables: every frame, and for each pointer event of the
// frame in order, it finds the topmost Button under the pointer and hands it one state ("mousedown",
// "mouseover", "mouseup"); a target the pointer has left gets one "mouseout". A released pointer is over
// nothing until it moves or presses again.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"

struct GObjects {
  int globalIndex = 0;         // drawing rank: sorting layer value x 100 + sorting order
  eng::Ref<eng::Object> obj;   // the object hit by the pointer
  std::string lastState;       // the state delivered to it; "" until one is
};

class RayCast : public eng::Component {
 public:
  // The targets found in the last frame.
  const std::vector<GObjects>& List() const { return _list; }

  // One frame's dispatch: what Update does every frame, once per pointer event of the frame.
  void Dispatch();

 private:
  void DispatchAt(eng::Vec2 screenPoint, std::string_view state);
  void Update() override { Dispatch(); }

  std::vector<GObjects> _list;
  bool _lifted = false;  // released, and not moved since
  eng::Vec2 _liftedAt{};
};
