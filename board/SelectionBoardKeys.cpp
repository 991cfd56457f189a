// Typing a word on the wheel: each typed letter takes the step a drag onto its tile would take, so the
// sounds, the lines, the word label and the hand-over are those of the pointer.
#include "board/BoardLetter.h"
#include "board/SelectionBoard.h"
#include "board/SelectionDisplay.h"
#include "engine/Tween.h"

bool SelectionBoard::TypeLetter(const std::string& letter) {
  if (Dragging()) return false;
  BoardLetter* tile = nullptr;
  for (const auto& ref : _letterInstances)
    if (BoardLetter* t = ref.Get(); t && !t->Locked() && t->Value() == letter) {
      tile = t;
      break;
    }
  if (!tile) {
    RejectLetter(letter);
    return false;
  }
  if (_letterSeq.empty()) {
    Select(*tile, Button::ON_MOUSE_DOWN, false);
    _typing = _startTracing;
  } else {
    Select(*tile, Button::ON_MOUSE_OVER, false);
  }
  return true;
}

void SelectionBoard::TypeBackspace() {
  if (!_typing) return;
  if (_letterSeq.size() < 2) {
    CancelTyped();
    return;
  }
  // Back onto the tile before the last, as a finger would go.
  if (BoardLetter* previous = _letterSeq[_letterSeq.size() - 2].Get()) Select(*previous, Button::ON_MOUSE_OVER, true);
}

void SelectionBoard::TypeEnter() {
  if (_typing) ReleaseSelection();
}

void SelectionBoard::CancelTyped() {
  if (!_typing) return;
  _typing = false;
  _startTracing = false;
  _lastInstanceLetter.Reset();
  for (const auto& l : _letterInstances)
    if (BoardLetter* b = l.Get()) b->SetLocked(false);
  _letterSeq.clear();
}

void SelectionBoard::RejectLetter(const std::string& letter) {
  SelectionDisplay* live = _selectionDisplay.Get();
  if (!live) return;
  // A shake still running ends where it began, so shakes never drift the label.
  _rejectShake.Kill(true);
  _rejected = letter;
  _rejectShake = eng::tween::ShakePosition(live->GetTransform(), REJECT_SHAKE, eng::Vec3{REJECT_STRENGTH, 0, 0}, 20, 30,
                                           false, true);
}
