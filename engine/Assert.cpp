#include "engine/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Log.h"

namespace eng {

bool AssertsAbort() {
#if defined(NDEBUG) && !defined(QV_SANITIZE_BUILD)
  return false;
#else
  return true;
#endif
}

bool AssertFailed(std::string_view condition, std::string_view message, const char* file, int line) {
  const std::string text = std::string(file) + ":" + std::to_string(line) + ": " + std::string(message) + " (" +
                           std::string(condition) + ")";
  log::Error(text);
  if (AssertsAbort()) {
    // The log may be silenced (tests); the reason still reaches stderr before the abort.
    std::fprintf(stderr, "QV_ASSERT failed: %s\n", text.c_str());
    std::fflush(stderr);
    std::abort();
  }
  return false;
}

}  // namespace eng
