// The player's hands: a word dragged across the wheel or typed, a tap on a point or its key, and
// the wait for a button to come to rest before it is pressed.
#include <algorithm>
#include <cmath>

#include "board/AutoPlayer.h"
#include "board/BoardLetter.h"
#include "board/KeyboardFocus.h"
#include "board/Level.h"
#include "board/SelectionBoard.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "engine/Utf8.h"

namespace {

// A wheel letter as a player types it: in Greek lowercase (a final sigma at the end of the word), or
// with the Latin key at its place on a Greek keyboard.
std::string Typed(const std::string& letter, bool last, bool latin) {
  static constexpr std::u32string_view kGreek = U"ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ";
  static constexpr std::string_view kLatin = "abgdezhuiklmnjoprstyfxcv";
  const std::u32string code = utf8::Decode(letter);
  if (code.size() != 1) return letter;
  const auto at = kGreek.find(code[0]);
  if (at == std::u32string_view::npos) return letter;
  if (latin) return std::string(1, kLatin[at]);
  std::string out;
  utf8::Append(out, code[0] == U'Σ' && last ? U'ς' : code[0] + (U'α' - U'Α'));
  return out;
}

}  // namespace

std::vector<BoardLetter*> AutoPlayer::TilesFor(const SelectionBoard& board, const std::string& word) {
  std::vector<BoardLetter*> tiles;
  if (!utf8::IsValid(word)) return {};
  for (const std::string& letter : utf8::Letters(word)) {
    BoardLetter* pick = nullptr;
    for (const auto& ref : board.LetterInstances()) {
      BoardLetter* t = ref.Get();
      if (t && t->Value() == letter && std::find(tiles.begin(), tiles.end(), t) == tiles.end()) {
        pick = t;
        break;
      }
    }
    if (!pick) return {};
    tiles.push_back(pick);
  }
  return tiles;
}

bool AutoPlayer::Spell(const std::string& word) {
  Level* level = ShownLevel();
  SelectionBoard* board = level ? level->Board() : nullptr;
  if (!board) return false;
  const std::vector<BoardLetter*> tiles = TilesFor(*board, word);
  if (tiles.empty()) return false;
  if (_keyboard) {
    QueueTyping(word);
  } else {
    std::vector<eng::Vec3> points;
    for (BoardLetter* t : tiles) points.push_back(t->GetTransform().Position());
    QueueDrag(points, board->GetTransform().Position());
  }
  _played.push_back(word);
  return true;
}

void AutoPlayer::QueueTyping(const std::string& word) {
  const bool latin = _typedWords++ % 2 == 1;
  const std::vector<std::string> letters = utf8::Letters(word);
  for (std::size_t i = 0; i < letters.size(); ++i) {
    Step step{Step::Kind::Text, {}};
    step.text = Typed(letters[i], i + 1 == letters.size(), latin);
    _steps.push_back(step);
    _steps.push_back({Step::Kind::Wait, {}});
  }
  QueueKey(eng::Key::Enter, FRAMES_AFTER_WORD);
}

void AutoPlayer::QueueKey(eng::Key key, int wait) {
  Step step{Step::Kind::Key, {}};
  step.key = key;
  _steps.push_back(step);
  for (int f = 0; f < wait; ++f) _steps.push_back({Step::Kind::Wait, {}});
}

void AutoPlayer::QueueTap(eng::Vec3 world, eng::Key key, int wait) {
  if (_keyboard) {
    QueueKey(key, wait);
    return;
  }
  _steps.push_back({Step::Kind::Press, world});
  _steps.push_back({Step::Kind::Release, world});
  for (int f = 0; f < wait; ++f) _steps.push_back({Step::Kind::Wait, world});
}

void AutoPlayer::QueueDrag(const std::vector<eng::Vec3>& tiles, eng::Vec3 centre) {
  if (tiles.empty()) return;
  using K = Step::Kind;
  _steps.push_back({K::Press, tiles.front()});
  _steps.push_back({K::Move, tiles.front()});
  // Each next tile is reached through the wheel's centre: the way out of a tile and in to the next
  // crosses no third tile, so no letter joins or leaves the selection by accident.
  for (std::size_t i = 1; i < tiles.size(); ++i) {
    const eng::Vec3 from = tiles[i - 1], to = tiles[i];
    for (int f = 1; f <= FRAMES_PER_HALF_MOVE; ++f) {
      const float u = static_cast<float>(f) / FRAMES_PER_HALF_MOVE;
      _steps.push_back({K::Move, from + (centre - from) * u});
    }
    for (int f = 1; f <= FRAMES_PER_HALF_MOVE; ++f) {
      const float u = static_cast<float>(f) / FRAMES_PER_HALF_MOVE;
      _steps.push_back({K::Move, centre + (to - centre) * u});
    }
    _steps.push_back({K::Move, to});
  }
  _steps.push_back({K::Release, tiles.back()});
  for (int f = 0; f < FRAMES_AFTER_WORD; ++f) _steps.push_back({K::Wait, tiles.back()});
}

std::optional<eng::Vec2> AutoPlayer::PointOf(eng::Transform* t) const {
  // A canvas element's centre, or a world object's position.
  if (!t || !t->GetObject().ActiveInHierarchy()) return std::nullopt;
  if (auto* rt = t->GetObject().GetComponent<eng::RectTransform>(); rt && rt->GetCanvas())
    return rt->LocalToScreen(rt->GetRect().Center());
  return _scene.GetCamera().WorldToScreenPoint(t->Position());
}

bool AutoPlayer::FocusOn(eng::Object& button) {
  KeyboardFocus* focus = _scene.FindComponent<KeyboardFocus>();
  if (!focus) return false;
  if (focus->Shown() && focus->Focused() == &button) return true;
  if (!_reaching.Is(&button)) {
    _reaching = &button;
    _reachStart = _clock;
    _tabs = 0;
  }
  const std::vector<eng::Object*> order = focus->Order();
  const auto want = std::find(order.begin(), order.end(), &button);
  if (want == order.end()) {
    // Not in view yet (still sliding in, or under a popup): waited for, a while.
    if (_clock - _reachStart > REACH_TIMEOUT) Finish(1, button.Name() + " never came within reach of Tab");
    return false;
  }
  const auto n = static_cast<std::ptrdiff_t>(order.size());
  if (++_tabs > 2 * n + 4) {
    Finish(1, "Tab never brought the focus ring onto " + button.Name());
    return false;
  }
  const auto at = std::find(order.begin(), order.end(), focus->Focused());
  bool back = false;
  if (focus->Shown() && at != order.end()) {
    const std::ptrdiff_t ahead = ((want - at) % n + n) % n;
    back = n - ahead < ahead;
  }
  Step step{Step::Kind::Key, {}};
  step.key = eng::Key::Tab;
  step.shift = back;
  _steps.push_back(step);
  _steps.push_back({Step::Kind::Wait, {}});
  return false;
}

bool AutoPlayer::PressNow(eng::Object& button, int wait) {
  if (!FocusOn(button)) return false;
  _reaching.Reset();
  QueueKey(eng::Key::Enter, wait);
  return true;
}

bool AutoPlayer::Tapped(std::size_t queued) const {
  for (std::size_t i = queued; i < _steps.size(); ++i) {
    const Step& s = _steps[i];
    if (s.kind == Step::Kind::Press || (s.kind == Step::Kind::Key && s.key != eng::Key::Tab)) return true;
  }
  return false;
}

bool AutoPlayer::TapWhenSettled(std::optional<eng::Vec2> button, eng::Key key, eng::Object* reach) {
  // A finger reaches only what is on the screen: a button still waiting off-screen for its entrance
  // is not there yet.
  const eng::Screen& screen = _scene.GetCamera().GetScreen();
  if (button && (button->x < 0 || button->y < 0 || button->x >= static_cast<float>(screen.width) ||
                 button->y >= static_cast<float>(screen.height))) {
    _buttonAt.reset();
    _buttonStill = 0;
    return true;
  }
  if (!button) {
    _buttonAt.reset();
    _buttonStill = 0;
    return false;
  }
  const bool still =
      _buttonAt && std::fabs(_buttonAt->x - button->x) < 0.5f && std::fabs(_buttonAt->y - button->y) < 0.5f;
  _buttonStill = still ? _buttonStill + 1 : 0;
  _buttonAt = button;
  const double now = _clock;
  // The same button again only after a while (its first tap may still be at work); another at once.
  const bool again =
      _lastTapAt && std::fabs(_lastTapAt->x - button->x) < 0.5f && std::fabs(_lastTapAt->y - button->y) < 0.5f;
  if (_buttonStill < SETTLED_FRAMES) return true;
  // Enter presses what the ring is on: the ring is brought there first.
  const bool tabbing = _keyboard && key == eng::Key::Enter && reach;
  if (tabbing && !FocusOn(*reach)) return true;
  if (again && now - _lastTap < RETAP_AFTER) return true;
  _lastTap = now;
  _lastTapAt = button;
  _reaching.Reset();
  const std::string how = !_keyboard                ? "tapping"
                          : key == eng::Key::Escape ? "pressing Escape for"
                                                    : "pressing Enter for";
  eng::log::Info("Autoplay: " + how + " the button at " + std::to_string(static_cast<int>(button->x)) + ", " +
                 std::to_string(static_cast<int>(button->y)));
  QueueTap(_scene.GetCamera().ScreenToWorldPoint(*button), key, FRAMES_AFTER_WORD);
  return true;
}
