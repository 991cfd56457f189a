#include "engine/Fail.h"

#include <string>

#include "engine/Log.h"

namespace eng {

std::string_view SourcePath(const char* file) {
  // Every source lies in the same tree as this one: its root is this file's path less "engine/Fail.cpp".
  static const std::string_view root = [] {
    const std::string_view self = __FILE__;
    const std::string_view tail = "engine/Fail.cpp";
    return self.size() >= tail.size() && self.substr(self.size() - tail.size()) == tail
               ? self.substr(0, self.size() - tail.size())
               : std::string_view();
  }();
  const std::string_view path = file ? file : "";
  return !root.empty() && path.substr(0, root.size()) == root ? path.substr(root.size()) : path;
}

void FailLogged(std::string_view message, const char* file, int line) {
  std::string text(SourcePath(file));
  text += ':';
  text += std::to_string(line);
  text += ": ";
  text += message;
  log::Error(text);
}

}  // namespace eng
