#pragma once
// QV_ASSERT(cond, "message") for programming errors that have no fixed message of their own (those
// raise it as std::logic_error). Debug and sanitizer builds abort with file and line;
// release builds log the same line and go on. The macro is true when cond holds, so a caller
// that has a safe way on takes it:  if (!QV_ASSERT(i < n, "index out of range")) return;
#include <string_view>

namespace eng {

// Whether a failed QV_ASSERT aborts (debug and sanitizer builds) or only logs (release).
bool AssertsAbort();

// Logs "<file>:<line>: <message> (<condition>)"; aborts where AssertsAbort(); else gives false.
bool AssertFailed(std::string_view condition, std::string_view message, const char* file, int line);

}  // namespace eng

#define QV_ASSERT(cond, message) (static_cast<bool>(cond) || ::eng::AssertFailed(#cond, (message), __FILE__, __LINE__))
