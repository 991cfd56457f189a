#include "engine/Storage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng::storage {

namespace {
bool gRefused = false, gTold = false;
}  // namespace

void Refuse() {
  gRefused = true;
  gTold = false;
}

bool TakeRefusal() {
#ifdef __EMSCRIPTEN__
  if (!gRefused) gRefused = EM_ASM_INT({ return Module.qvStorage && Module.qvStorage.refused ? 1 : 0; }) != 0;
#endif
  if (!gRefused || gTold) return false;
  gTold = true;
  return true;
}

#ifdef __EMSCRIPTEN__

// The copying is the page's (web/storage.js): IndexedDB answers only asynchronously.
void FilesChanged() {
  EM_ASM({
    if (Module.qvStorage) Module.qvStorage.changed();
  });
}

#else

void FilesChanged() {}

#endif

}  // namespace eng::storage
