#include "screens/LevelWait.h"

#include "engine/Scene.h"

void LevelWait::Awake() {
  if (eng::Transform* content = GetObject().GetTransform().Find(CONTENT)) {
    _content = &content->GetObject();
    content->GetObject().SetActive(false);
  }
}

void LevelWait::Update() {
  if (Shown()) return;
  // Real time: a game held still (time scale 0) still tells the player it is waiting.
  _waited += GetTime().unscaledDeltaTime;
  if (_waited >= SHOW_AFTER)
    if (eng::Object* content = _content.Get()) content->SetActive(true);
}

bool LevelWait::Shown() const {
  const eng::Object* content = _content.Get();
  return content && content->ActiveSelf();
}
