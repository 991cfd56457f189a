#pragma once
// Bad data met at run time (a damaged file, a missing resource, a template without a part): the
// function logs what went wrong with its place and returns what its caller can go on with.
//
//   QV_FAIL_IF(!file.ok, false, "Level file " + name + " cannot be read: " + file.error);
//   QV_FAIL_IF_VOID(!label, "Home: the template has no Label under PlayButton");
//
// The log line is "<folder/File.cpp>:<line>: <message>", as an error. Never aborts: for a broken
// invariant of the code itself use QV_ASSERT (engine/Assert.h).
#include <string_view>

namespace eng {

// Logs "<file>:<line>: <message>" as an error; file is given from the source tree's root.
void FailLogged(std::string_view message, const char* file, int line);
// The path of a source file from the source tree's root (as written in the log).
std::string_view SourcePath(const char* file);

}  // namespace eng

#define QV_FAIL_IF(cond, retval, message)               \
  do {                                                  \
    if (cond) {                                         \
      ::eng::FailLogged((message), __FILE__, __LINE__); \
      return retval;                                    \
    }                                                   \
  } while (false)

#define QV_FAIL_IF_VOID(cond, message)                  \
  do {                                                  \
    if (cond) {                                         \
      ::eng::FailLogged((message), __FILE__, __LINE__); \
      return;                                           \
    }                                                   \
  } while (false)
