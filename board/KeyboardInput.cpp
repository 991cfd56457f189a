#include "board/KeyboardInput.h"

#include "board/KeyboardFocus.h"
#include "board/Level.h"
#include "board/PowerUp.h"
#include "board/SelectionBoard.h"
#include "board/ToolTip.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "engine/Utf8.h"
#include "engine/Window.h"
#include "platform/ConsentBanner.h"
#include "platform/HouseAdsNetwork.h"
#include "services/DefaultButton.h"
#include "services/GameFlow.h"
#include "services/PopUpManager.h"
#include "services/PopupPaths.h"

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
    case U'ς':
    case U'ϲ':
    case U'Ϲ': return U'Σ';
    case U'Ά':
    case U'ά': return U'Α';
    case U'Έ':
    case U'έ': return U'Ε';
    case U'Ή':
    case U'ή': return U'Η';
    case U'Ί':
    case U'ί':
    case U'Ϊ':
    case U'ϊ':
    case U'ΐ': return U'Ι';
    case U'Ό':
    case U'ό': return U'Ο';
    case U'Ύ':
    case U'ύ':
    case U'Ϋ':
    case U'ϋ':
    case U'ΰ': return U'Υ';
    case U'Ώ':
    case U'ώ': return U'Ω';
    default: break;
  }
  if (c >= U'α' && c <= U'ω') c -= U'α' - U'Α';
  if (c >= U'Α' && c <= U'Ω' && c != 0x03A2) return c;
  return 0;
}

eng::Object* FindNamed(eng::Object& root, std::string_view name) {
  for (const auto& owned : root.Children()) {
    eng::Object* child = owned.get();
    if (!child->ActiveSelf()) continue;
    if (child->Name() == name) return child;
    if (eng::Object* found = FindNamed(*child, name)) return found;
  }
  return nullptr;
}

bool Plain(const eng::KeyEvent& e) { return !e.repeat && !e.ctrl; }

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

KeyboardFocus* KeyboardInput::Focus() const {
  if (auto* focus = GetComponent<KeyboardFocus>()) return focus;
  return GetScene().FindComponent<KeyboardFocus>();
}

bool KeyboardInput::PressFocused() {
  KeyboardFocus* focus = Focus();
  return focus && focus->PressFocused();
}

void KeyboardInput::OnKey(const eng::KeyEvent& e) {
  if (!e.down) return;
  if (e.key == eng::Key::F11) {
    if (!e.repeat) GetScene().Service<eng::Window>().ToggleFullscreen();
    return;
  }
  // Tab moves the ring on whatever is on top, a word being typed or not.
  if (e.key == eng::Key::Tab) {
    if (KeyboardFocus* focus = Focus(); focus && !e.ctrl) focus->Move(e.shift ? -1 : 1);
    return;
  }
  // The advert card is drawn over everything, the banner included: Escape closes it as its close
  // button would, and nothing under it hears the key.
  if (eng::Object* card = GetScene().Find(platform::HouseAdsNetwork::CARD_TEMPLATE);
      card && card->ActiveInHierarchy() && !card->IsDestroying()) {
    PopupKey(*card, e);
    return;
  }
  // The consent banner stands over everything else until it is answered: Enter agrees, Escape does nothing.
  if (eng::Object* banner = GetScene().Find(platform::DesktopConsentService::BANNER_TEMPLATE);
      banner && banner->ActiveInHierarchy() && !banner->IsDestroying()) {
    PopupKey(*banner, e);
    return;
  }
  PopUpManager* popups = GetScene().FindService<PopUpManager>();
  if (eng::Object* top = popups ? popups->TopPopup() : nullptr) {
    PopupKey(*top, e);
    return;
  }
  if (Level* level = LevelOnTop()) {
    LevelKey(*level, e);
    return;
  }
  if (PopupOnTop()) return;  // one sliding out, or a coin rain, over the home screen
  GameFlow* flow = GetScene().FindService<GameFlow>();
  eng::Object* home = flow ? flow->IntroObject() : nullptr;
  if (home && home->ActiveInHierarchy() && (e.key == eng::Key::Enter || e.key == eng::Key::Space) && Plain(e) &&
      !PressFocused())
    PressDefault(*home);
}

bool KeyboardInput::OnScreen(eng::Object& o) const {
  const eng::Camera& camera = GetScene().GetCamera();
  eng::Vec2 at = camera.WorldToScreenPoint(o.GetTransform().Position());
  if (auto* rt = o.GetComponent<eng::RectTransform>(); rt && rt->GetCanvas())
    at = rt->LocalToScreen(rt->GetRect().Center());
  const eng::Screen& screen = camera.GetScreen();
  return at.x >= 0 && at.y >= 0 && at.x < static_cast<float>(screen.width) && at.y < static_cast<float>(screen.height);
}

bool KeyboardInput::PressDefault(eng::Object& root) {
  // A button still on its way in is not there to press yet, as for the pointer.
  for (DefaultButton* d : root.GetComponentsInChildren<DefaultButton>())
    if (d->GetObject().ActiveInHierarchy() && OnScreen(d->GetObject()) && DefaultButton::Press(d->GetObject()))
      return true;
  return false;
}

void KeyboardInput::PopupKey(eng::Object& popup, const eng::KeyEvent& e) {
  if (!Plain(e)) return;
  if (e.key == eng::Key::Escape) {
    // Only a popup that can be closed: the one without a close button waits for its own buttons.
    eng::Transform* close = popup.GetTransform().Find(popuppaths::CLOSE_BUTTON_PATH);
    eng::Object* button =
        close && close->GetObject().ActiveInHierarchy() ? &close->GetObject() : FindNamed(popup, "CloseButton");
    if (button) DefaultButton::Press(*button);
  } else if (e.key == eng::Key::Enter || e.key == eng::Key::Space) {
    if (!PressFocused()) PressDefault(popup);
  }
}

void KeyboardInput::LevelKey(Level& level, const eng::KeyEvent& e) {
  SelectionBoard* board = level.Board();
  // Typing and dragging never mix: while the pointer drags, the keys do nothing.
  if (!board || board->Dragging()) return;
  auto press = [board](PowerUp::PowerType type) {
    // Through the button, as a click: a locked power-up's button is hidden and not pressed.
    if (PowerUp* button = board->PowerUpButton(type)) DefaultButton::Press(button->GetObject());
  };
  switch (e.key) {
    case eng::Key::Character:
      if (const std::string letter = WheelLetter(e.character); !letter.empty()) board->TypeLetter(letter);
      break;
    case eng::Key::Backspace: board->TypeBackspace(); break;
    // With a word typed they keep to the word; with none, the ring (when shown) takes them.
    case eng::Key::Enter:
      if (Plain(e) && (board->Typing() || !PressFocused())) board->TypeEnter();
      break;
    case eng::Key::Space:
      if (Plain(e) && (board->Typing() || !PressFocused())) press(PowerUp::PowerType::Shuffle);
      break;
    case eng::Key::Letter:
      if (e.ctrl && !e.repeat && e.character == U'h') press(PowerUp::PowerType::Hint);
      break;
    case eng::Key::Escape:
      if (!Plain(e)) break;
      if (board->Typing()) {
        board->CancelTyped();
      } else if (ToolTip* tip = board->CurrentToolTip(); tip && tip->Shadow()) {
        tip->ShadowClicked();  // as a tap anywhere on it
      } else if (GameFlow* flow = GetScene().FindService<GameFlow>()) {
        eng::log::Info("Escape: back to the home screen");
        flow->DisplayState(GameFlow::STATE_HOME);
      }
      break;
    default: break;
  }
}
