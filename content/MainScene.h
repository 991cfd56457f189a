#pragma once
namespace eng {
class Scene;
}

// Builds the game's main scene object with its managers.
void BuildMainScene(eng::Scene& scene);
