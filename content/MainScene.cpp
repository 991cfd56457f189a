#include "content/MainScene.h"

#include "engine/Scene.h"

void BuildMainScene(eng::Scene& scene) { scene.CreateObject("Main"); }
