/*
 * Passes each requested sound to one process-wide listener, and drops it while none is set.
 */
#include "board/BoardSound.h"

#include <utility>

namespace boardsound {

namespace {
// Built on first use, and empty until SetListener fills it.
Listener& CurrentListener() {
  static Listener listener;
  return listener;
}
}  // namespace

void Play(eng::Scene&, Effect effect) {
  if (auto& l = CurrentListener()) l(effect, 0);
}

void PlayLetterSelection(eng::Scene&, int letterIndex) {
  if (auto& l = CurrentListener()) l(Effect::LetterBoardSnap1, letterIndex);
}

void SetListener(Listener listener) { CurrentListener() = std::move(listener); }

}  // namespace boardsound
