#include "engine/Keyboard.h"

#include <SDL.h>

namespace eng {

KeyEvent KeyFromSdl(std::int32_t sym, std::uint16_t mod, bool repeat) {
  KeyEvent k;
  k.ctrl = (mod & KMOD_CTRL) != 0;
  k.shift = (mod & KMOD_SHIFT) != 0;
  k.repeat = repeat;
  switch (sym) {
    case SDLK_ESCAPE: k.key = Key::Escape; break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: k.key = Key::Enter; break;
    case SDLK_BACKSPACE: k.key = Key::Backspace; break;
    case SDLK_SPACE: k.key = Key::Space; break;
    case SDLK_LEFT: k.key = Key::Left; break;
    case SDLK_RIGHT: k.key = Key::Right; break;
    case SDLK_UP: k.key = Key::Up; break;
    case SDLK_DOWN: k.key = Key::Down; break;
    case SDLK_TAB: k.key = Key::Tab; break;
    case SDLK_F11: k.key = Key::F11; break;
    case SDLK_F12: k.key = Key::F12; break;
    default:
      // On a layout without Latin letters SDL names a letter key by its US place: a shortcut is found anywhere.
      if (sym >= SDLK_a && sym <= SDLK_z) {
        k.key = Key::Letter;
        k.character = static_cast<char32_t>(sym);
      }
      break;
  }
  return k;
}

}  // namespace eng
