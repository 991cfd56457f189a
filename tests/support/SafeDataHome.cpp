// The game's tests never touch the player's own save: before any test runs, the default data and
// cache folders point into the tests' temporary folder. Tests that want a fresh save use TempSave.
#include <cstdlib>
#include <filesystem>

#include "state/Persistency.h"
#include "support/TempSave.h"

namespace {

const bool kSafeDataHome = [] {
  const std::filesystem::path root = testsupport::TestTmpRoot();
  ::setenv("XDG_DATA_HOME", (root / "xdg-data").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (root / "xdg-cache").c_str(), 1);
  ::setenv("XDG_STATE_HOME", (root / "xdg-state").c_str(), 1);
  Persistency::SetDataPath(root / "xdg-data" / "quorvane");
  return true;
}();

}  // namespace
