#pragma once
// Where the wheel and the buttons find the sound manager: the one beside the game manager, else any
// in the scene (a scene built for one screen). Null when there is none: then nothing is heard.
namespace eng {
class Scene;
}
class SoundManager;

SoundManager* FindSoundManager(eng::Scene& scene);
