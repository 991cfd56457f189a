#include "board/KeyboardInput.h"

#include "board/Level.h"
#include "board/SelectionBoard.h"
#include "engine/Scene.h"
#include "engine/Utf8.h"
#include "services/GameFlow.h"
#include "services/PopUpManager.h"

namespace {

// Latin letters by their place on the standard Greek keyboard ('q' has no letter there).
constexpr char32_t kLatin[26] = {
    U'Α', U'Β', U'Ψ', U'Δ', U'Ε', U'Φ', U'Γ', U'Η', U'Ι', U'Ξ', U'Κ', U'Λ', U'Μ',
    U'Ν', U'Ο', U'Π', 0,    U'Ρ', U'Σ', U'Τ', U'Θ', U'Ω', U'Σ', U'Χ', U'Υ', U'Ζ',
};

char32_t Fold(char32_t c) {
  if (c >= U'a' && c <= U'z') return kLatin[c - U'a'];
  if (c >= U'A' && c <= U'Z') return kLatin[c - U'A'];
  switch (c) {
    case U'ς': case U'ϲ': case U'Ϲ': return U'Σ';
    case U'Ά': case U'ά': return U'Α';
    case U'Έ': case U'έ': return U'Ε';
    case U'Ή': case U'ή': return U'Η';
    case U'Ί': case U'ί': case U'Ϊ': case U'ϊ': case U'ΐ': return U'Ι';
    case U'Ό': case U'ό': return U'Ο';
    case U'Ύ': case U'ύ': case U'Ϋ': case U'ϋ': case U'ΰ': return U'Υ';
    case U'Ώ': case U'ώ': return U'Ω';
    default: break;
  }
  if (c >= U'α' && c <= U'ω') c -= U'α' - U'Α';
  if (c >= U'Α' && c <= U'Ω' && c != 0x03A2) return c;
  return 0;
}

}  // namespace

std::string KeyboardInput::WheelLetter(char32_t c) {
  std::string out;
  if (char32_t folded = Fold(c)) utf8::Append(out, folded);
  return out;
}

void KeyboardInput::Update() {
  // A copy: a key may open or close screens, and the input stays as it is for this frame.
  const std::vector<eng::KeyEvent> keys = GetScene().GetInput().KeyEvents();
  for (const eng::KeyEvent& e : keys) OnKey(e);
}

bool KeyboardInput::PopupOnTop() const {
  PopUpManager* popups = GetScene().FindService<PopUpManager>();
  return popups && !popups->Popups().empty();
}

Level* KeyboardInput::LevelOnTop() const {
  GameFlow* flow = GetScene().FindService<GameFlow>();
  if (!flow || !flow->CurrentState() || *flow->CurrentState() != GameFlow::STATE_GAME) return nullptr;
  eng::Object* o = flow->LevelObject();
  if (!o || o->IsDestroying() || !o->ActiveInHierarchy()) return nullptr;
  return PopupOnTop() ? nullptr : o->GetComponent<Level>();
}

void KeyboardInput::OnKey(const eng::KeyEvent& e) {
  if (!e.down) return;
  if (Level* level = LevelOnTop()) LevelKey(*level, e);
}

void KeyboardInput::LevelKey(Level& level, const eng::KeyEvent& e) {
  SelectionBoard* board = level.Board();
  // Typing and dragging never mix: while the pointer drags, the keys do nothing.
  if (!board || board->Dragging()) return;
  switch (e.key) {
    case eng::Key::Character:
      if (const std::string letter = WheelLetter(e.character); !letter.empty()) board->TypeLetter(letter);
      break;
    case eng::Key::Backspace: board->TypeBackspace(); break;
    case eng::Key::Enter:
      if (!e.repeat) board->TypeEnter();
      break;
    case eng::Key::Escape:
      if (!e.repeat) board->CancelTyped();
      break;
    default: break;
  }
}
