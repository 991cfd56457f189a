/*
 * Signals the surrounding page through flags on window: qvPlayable, set once and announced by a
 * single qv-playable event, and qvPlaying, set without an event; outside Emscripten both calls are
 * empty.
 */
#include "platform/Page.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// clang-format off
EM_JS(void, qv_page_play_ready, (), {
  if (window.qvPlayable) return;
  window.qvPlayable = true;
  window.dispatchEvent(new Event('qv-playable'));
});
EM_JS(void, qv_page_level_opened, (), {
  window.qvPlaying = true;
});
// clang-format on

namespace platform::page {
void PlayReady() { qv_page_play_ready(); }
void LevelOpened() { qv_page_level_opened(); }
}  // namespace platform::page

#else

namespace platform::page {
void PlayReady() {}
void LevelOpened() {}
}  // namespace platform::page

#endif
