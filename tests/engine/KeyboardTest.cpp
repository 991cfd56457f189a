// SDL's key codes as the game's keys.
#include <gtest/gtest.h>

#include "engine/Keyboard.h"

namespace eng {
namespace {

// SDL2's key codes and modifier bits (its headers are the engine's own business).
enum : std::int32_t {
  SDLK_RETURN = '\r',
  SDLK_ESCAPE = 27,
  SDLK_BACKSPACE = 8,
  SDLK_SPACE = ' ',
  SDLK_1 = '1',
  SDLK_a = 'a',
  SDLK_h = 'h',
  SDLK_TAB = '\t',
  // Keys without a character of their own carry SDL's scancode with bit 30 set: 0x40000044 is
  // scancode 0x44, or 68.
  SDLK_F11 = 0x40000044,
  SDLK_KP_ENTER = 0x40000058,
};
enum : std::uint16_t { KMOD_SHIFT = 0x0001, KMOD_RSHIFT = 0x0002, KMOD_LCTRL = 0x0040, KMOD_RCTRL = 0x0080 };

// Each row gives a key code with its modifier bits and the whole event expected from them. Letters
// come back in lower case even with Shift held, which is reported only by its flag. A digit gives
// Unknown with no character, and either Control or either Shift key sets its flag.
TEST(Keyboard, SdlKeysBecomeTheGamesKeysWithTheirLetterControlShiftAndRepeat) {
  struct Case {
    std::int32_t sym;
    std::uint16_t mod;
    Key key;
    char32_t character;
    bool ctrl;
    // Defaulted, so only the rows with Shift held need to name it.
    bool shift = false;
  } cases[] = {
      {SDLK_RETURN, 0, Key::Enter, 0, false},
      {SDLK_KP_ENTER, 0, Key::Enter, 0, false},
      {SDLK_ESCAPE, 0, Key::Escape, 0, false},
      {SDLK_BACKSPACE, 0, Key::Backspace, 0, false},
      {SDLK_SPACE, 0, Key::Space, 0, false},
      {SDLK_F11, 0, Key::F11, 0, false},
      {SDLK_h, KMOD_LCTRL, Key::Letter, U'h', true},
      {SDLK_h, KMOD_RCTRL, Key::Letter, U'h', true},
      {SDLK_a, KMOD_SHIFT, Key::Letter, U'a', false, true},
      {SDLK_1, 0, Key::Unknown, 0, false},
      {SDLK_TAB, 0, Key::Tab, 0, false},
      {SDLK_TAB, KMOD_SHIFT, Key::Tab, 0, false, true},
      {SDLK_TAB, KMOD_RSHIFT, Key::Tab, 0, false, true},
  };
  for (const Case& c : cases) {
    const KeyEvent e = KeyFromSdl(c.sym, c.mod, false);
    EXPECT_EQ(e.key, c.key) << c.sym;
    EXPECT_EQ(e.character, c.character) << c.sym;
    EXPECT_EQ(e.ctrl, c.ctrl) << c.sym;
    EXPECT_EQ(e.shift, c.shift) << c.sym;
    EXPECT_FALSE(e.repeat);
  }
  // The repeat flag is handed in by the caller and passed on, not worked out from earlier keys.
  EXPECT_TRUE(KeyFromSdl(SDLK_BACKSPACE, 0, true).repeat);
}

}  // namespace
}  // namespace eng
