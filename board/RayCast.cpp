#include "board/RayCast.h"

#include <algorithm>

#include "services/Button.h"
#include "engine/Physics2D.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/UI.h"

void RayCast::Dispatch() {
  eng::Input& input = GetScene().GetInput();
  const auto& events = input.PointerEvents();
  // A resting pointer still hovers what is under it.
  if (events.empty()) {
    DispatchAt(input.PointerPosition(), Button::ON_MOUSE_OVER);
    return;
  }
  // Each event in turn, so a drag that crossed several tiles within one frame reaches every one.
  for (const eng::PointerEvent& e : events) {
    std::string_view state = Button::ON_MOUSE_OVER;
    if (e.kind == eng::PointerEvent::Kind::Release) state = Button::ON_MOUSE_UP;
    else if (e.kind == eng::PointerEvent::Kind::Press) state = Button::ON_MOUSE_DOWN;
    DispatchAt(e.position, state);
  }
}

void RayCast::DispatchAt(eng::Vec2 screenPoint, std::string_view state) {
  eng::Scene& scene = GetScene();
  const eng::Vec2 p = scene.GetCamera().ScreenToWorldPoint(screenPoint).XY();
  // A lifted finger rests on nothing: after a release nothing is hovered until the pointer moves
  // or presses again, so a tile or button does not stay tinted under where the finger was.
  if (state == Button::ON_MOUSE_DOWN || (_lifted && screenPoint != _liftedAt)) _lifted = false;
  const bool resting = _lifted;
  if (state == Button::ON_MOUSE_UP) {
    _lifted = true;
    _liftedAt = screenPoint;
  }
  // A canvas element under the pointer takes it before anything in the world beneath.
  const std::vector<eng::Collider2D*> hits = resting || eng::UI::IsOverUI(scene, screenPoint)
                                                 ? std::vector<eng::Collider2D*>{}
                                                 : eng::Physics2D::OverlapPointAll(scene, p);

  // Whoever got a state last frame and is no longer under the pointer at all hears that it was left.
  for (const GObjects& entry : _list) {
    if (entry.lastState.empty()) continue;
    eng::Object* obj = entry.obj.Get();
    if (!obj || obj->IsDestroying()) continue;
    Button* button = obj->GetComponent<Button>();
    if (!button) continue;
    const bool stillHit =
        std::any_of(hits.begin(), hits.end(), [obj](eng::Collider2D* c) { return &c->GetObject() == obj; });
    if (!stillHit) button->SetMouseState(Button::ON_MOUSE_OUT);
  }
  _list.clear();

  for (eng::Collider2D* hit : hits) {
    eng::Object& obj = hit->GetObject();
    auto* group = obj.GetComponent<eng::SortingGroup>();
    auto* renderer = obj.GetComponent<eng::SpriteRenderer>();
    // Something pressable-looking with nothing drawn on it swallows the pointer this frame.
    if (!group && !renderer) return;
    int rank = 0;
    if (renderer) rank = renderer->Rank();
    if (group) rank = group->Rank();
    _list.push_back({rank, eng::Ref<eng::Object>(&obj), ""});
  }

  GObjects* chosen = nullptr;
  for (GObjects& entry : _list)
    if (entry.globalIndex > 0 && (!chosen || entry.globalIndex > chosen->globalIndex)) chosen = &entry;
  if (!chosen) return;
  eng::Object* target = chosen->obj.Get();
  Button* button = target ? target->GetComponent<Button>() : nullptr;
  if (!button) return;

  chosen->lastState = std::string(state);
  button->SetMouseState(state);
}
