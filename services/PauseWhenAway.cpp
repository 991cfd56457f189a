/*
 * Checks the window on each Update and hands the result to SetPaused, which acts only on a change.
 * Destroying the component also resumes, so the scene is not left frozen.
 */
#include "services/PauseWhenAway.h"

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Window.h"

void PauseWhenAway::Update() {
  // No window service: nobody reports a window, so the game is never away.
  eng::Window* window = GetScene().FindService<eng::Window>();
  SetPaused(window && (!window->Focused() || window->Hidden()));
}

void PauseWhenAway::OnDestroy() { SetPaused(false); }

void PauseWhenAway::SetPaused(bool paused) {
  if (paused == _paused) return;
  _paused = paused;
  eng::Scene& scene = GetScene();
  if (paused) {
    // Reached once per pause thanks to the check above; a second pass would save 0 as the scale to
    // return to.
    _timeScale = scene.GetTime().timeScale;
    scene.SetTimeScale(0);
  } else {
    scene.SetTimeScale(_timeScale);
  }
  scene.Service<eng::Audio>().SetPaused(paused);
  eng::log::Info(paused ? "Window away: the game is paused" : "Window back: the game goes on");
}
