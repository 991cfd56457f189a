#pragma once
// One power-up button at a corner of the wheel: its face, its name and, for hint and mega, its price
// (the word for "free" until the first use). The board creates, places and wires the four of them.
#include <array>
#include <cstdint>
#include <string_view>

#include "services/Button.h"
#include "engine/Sprite.h"

class PowerUp : public Button {
 public:
  enum class PowerType : std::int32_t { AskFriend = 0, Hint = 1, Mega = 2, Shuffle = 3 };

  // Object names, text ids and (hint, mega) event values.
  static constexpr std::string_view ASKFRIEND = "askfriend";
  static constexpr std::string_view HINT = "hint";
  static constexpr std::string_view MEGA = "mega";
  static constexpr std::string_view SHUFFLE = "shuffle";

  // What the board needs to know of each kind, in the order the buttons are created.
  struct Kind {
    PowerType type;
    std::string_view name;
    int unlockedAt;            // 0-based level index from which the button is shown
    std::string_view toolTip;  // where the tooltip of the unlocking level points from
  };
  static const std::array<Kind, 4>& Kinds();
  // Null for a kind outside the four.
  static const Kind* KindOf(PowerType type);
  static std::string_view Name(PowerType type);

  // Template data: the face of each kind.
  eng::SpriteRef _btnAskFriend, _btnHint, _btnMega, _btnShuffle;

  PowerType PowerupType() const { return _powerupType; }
  void Init(PowerType value) { _powerupType = value; }
  // Face, label, price and badge for the kind; fails with "Power up not supported" for any other.
  void Refresh();

 private:
  void ButtonStart() override { Refresh(); }

  PowerType _powerupType = PowerType::Shuffle;
};
