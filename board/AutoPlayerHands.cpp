// The player's hands: a word dragged across the wheel or typed, a tap on a point or its key, and
// the wait for a button to come to rest before it is pressed.
#include <algorithm>
#include <cmath>

#include "board/AutoPlayer.h"
#include "board/BoardLetter.h"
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
  if (keyboard_) {
    QueueTyping(word);
  } else {
    std::vector<eng::Vec3> points;
    for (BoardLetter* t : tiles) points.push_back(t->GetTransform().Position());
    QueueDrag(points, board->GetTransform().Position());
  }
  played_.push_back(word);
  return true;
}

void AutoPlayer::QueueTyping(const std::string& word) {
  const bool latin = typedWords_++ % 2 == 1;
  const std::vector<std::string> letters = utf8::Letters(word);
  for (std::size_t i = 0; i < letters.size(); ++i) {
    Step step{Step::Kind::Text, {}};
    step.text = Typed(letters[i], i + 1 == letters.size(), latin);
    steps_.push_back(step);
    steps_.push_back({Step::Kind::Wait, {}});
  }
  QueueKey(eng::Key::Enter, FRAMES_AFTER_WORD);
}

void AutoPlayer::QueueKey(eng::Key key, int wait) {
  Step step{Step::Kind::Key, {}};
  step.key = key;
  steps_.push_back(step);
  for (int f = 0; f < wait; ++f) steps_.push_back({Step::Kind::Wait, {}});
}

void AutoPlayer::QueueTap(eng::Vec3 world, eng::Key key, int wait) {
  if (keyboard_) {
    QueueKey(key, wait);
    return;
  }
  steps_.push_back({Step::Kind::Press, world});
  steps_.push_back({Step::Kind::Release, world});
  for (int f = 0; f < wait; ++f) steps_.push_back({Step::Kind::Wait, world});
}

void AutoPlayer::QueueDrag(const std::vector<eng::Vec3>& tiles, eng::Vec3 centre) {
  if (tiles.empty()) return;
  using K = Step::Kind;
  steps_.push_back({K::Press, tiles.front()});
  steps_.push_back({K::Move, tiles.front()});
  // Each next tile is reached through the wheel's centre: the way out of a tile and in to the next
  // crosses no third tile, so no letter joins or leaves the selection by accident.
  for (std::size_t i = 1; i < tiles.size(); ++i) {
    const eng::Vec3 from = tiles[i - 1], to = tiles[i];
    for (int f = 1; f <= FRAMES_PER_HALF_MOVE; ++f) {
      const float u = static_cast<float>(f) / FRAMES_PER_HALF_MOVE;
      steps_.push_back({K::Move, from + (centre - from) * u});
    }
    for (int f = 1; f <= FRAMES_PER_HALF_MOVE; ++f) {
      const float u = static_cast<float>(f) / FRAMES_PER_HALF_MOVE;
      steps_.push_back({K::Move, centre + (to - centre) * u});
    }
    steps_.push_back({K::Move, to});
  }
  steps_.push_back({K::Release, tiles.back()});
  for (int f = 0; f < FRAMES_AFTER_WORD; ++f) steps_.push_back({K::Wait, tiles.back()});
}

std::optional<eng::Vec2> AutoPlayer::PointOf(eng::Transform* t) const {
  // A canvas element's centre, or a world object's position.
  if (!t || !t->GetObject().ActiveInHierarchy()) return std::nullopt;
  if (auto* rt = t->GetObject().GetComponent<eng::RectTransform>(); rt && rt->GetCanvas())
    return rt->LocalToScreen(rt->GetRect().center());
  return scene_.GetCamera().WorldToScreenPoint(t->Position());
}

bool AutoPlayer::TapWhenSettled(std::optional<eng::Vec2> button, eng::Key key) {
  // A finger reaches only what is on the screen: a button still waiting off-screen for its entrance
  // is not there yet.
  const eng::Screen& screen = scene_.GetCamera().GetScreen();
  if (button && (button->x < 0 || button->y < 0 || button->x >= static_cast<float>(screen.width) ||
                 button->y >= static_cast<float>(screen.height))) {
    buttonAt_.reset();
    buttonStill_ = 0;
    return true;
  }
  if (!button) {
    buttonAt_.reset();
    buttonStill_ = 0;
    return false;
  }
  const bool still =
      buttonAt_ && std::fabs(buttonAt_->x - button->x) < 0.5f && std::fabs(buttonAt_->y - button->y) < 0.5f;
  buttonStill_ = still ? buttonStill_ + 1 : 0;
  buttonAt_ = button;
  const double now = clock_;
  // The same button again only after a while (its first tap may still be at work); another at once.
  const bool again =
      lastTapAt_ && std::fabs(lastTapAt_->x - button->x) < 0.5f && std::fabs(lastTapAt_->y - button->y) < 0.5f;
  if (buttonStill_ < SETTLED_FRAMES || (again && now - lastTap_ < RETAP_AFTER)) return true;
  lastTap_ = now;
  lastTapAt_ = button;
  const std::string how = !keyboard_                ? "tapping"
                          : key == eng::Key::Escape ? "pressing Escape for"
                                                    : "pressing Enter for";
  eng::log::Info("Autoplay: " + how + " the button at " + std::to_string(static_cast<int>(button->x)) + ", " +
                 std::to_string(static_cast<int>(button->y)));
  QueueTap(scene_.GetCamera().ScreenToWorldPoint(*button), key, FRAMES_AFTER_WORD);
  return true;
}
