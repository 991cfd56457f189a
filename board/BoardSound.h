#pragma once
// The sounds the wheel and the buttons ask for, in one place, until the sound manager takes them over.
// Names and values follow SoundManager::SoundEvents so the hand-over is a one-line change per call.
#include <functional>

namespace eng {
class Scene;
}

namespace boardsound {

enum class Effect { AbstractClick = 0, LetterBoardSnap1 = 4, WrongWord = 5, ExtraWord = 6, CorrectWord = 7 };

// Plays an effect with no loop, no delay, volume 1 and pitch 1.
void Play(eng::Scene& scene, Effect effect);
// The snap of the letter just added to a drag; letterIndex is the selection's new length (1 for the first).
void PlayLetterSelection(eng::Scene& scene, int letterIndex);

// Tests listen here; letterIndex is 0 for everything but the letter snap.
using Listener = std::function<void(Effect effect, int letterIndex)>;
void SetListener(Listener listener);

}  // namespace boardsound
