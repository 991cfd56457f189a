/*
 * Sends log lines to the console, an optional file and the registered captures, all held in one
 * shared state. Every level function goes through Write, which filters only the console; the file
 * and the captures take lines of any level. A capture joins that state when built and leaves it
 * when destroyed.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace eng {
namespace {

struct LogState {
  bool console = true;
  LogLevel consoleLeast = LogLevel::Info;
  std::unique_ptr<std::ofstream> file;
  // Borrowed pointers to vectors inside live LogCapture objects, keyed by id; the destructor must
  // erase its entry or Write would append to a dead vector.
  std::map<int, std::vector<std::string>*> captures;
  int nextCapture = 1;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
    case LogLevel::Debug: return "[debug] ";
    default: return "";
  }
}

}  // namespace

namespace log {

void Write(LogLevel level, std::string_view line) {
  auto& s = State();
  // Debug needs its own test because a console level of Debug would let it through the comparison.
  if (s.console && level != LogLevel::Debug && level >= s.consoleLeast) {
    std::fprintf(level == LogLevel::Info ? stdout : stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()),
                 line.data());
    std::fflush(level == LogLevel::Info ? stdout : stderr);
  }
  if (s.file) {
    *s.file << Prefix(level) << line << '\n';
    s.file->flush();
  }
  // Captures store the text without the prefix, so exact matches compare with what the caller
  // passed.
  for (auto& [id, lines] : s.captures) lines->emplace_back(line);
}

void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
void Info(std::string_view line) { Write(LogLevel::Info, line); }
void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Error(std::string_view line) { Write(LogLevel::Error, line); }

bool SetFile(const std::string& path) {
  auto& s = State();
  // The old file is closed first, so a failed open leaves file logging off.
  s.file.reset();
  if (path.empty()) return true;
  std::error_code ec;
  if (const auto folder = std::filesystem::path(path).parent_path(); !folder.empty())
    std::filesystem::create_directories(folder, ec);
  auto f = std::make_unique<std::ofstream>(path, std::ios::app);
  if (!*f) return false;
  s.file = std::move(f);
  return true;
}

void SetConsole(bool on) { State().console = on; }
void SetConsoleLevel(LogLevel least) { State().consoleLeast = least; }

}  // namespace log

LogCapture::LogCapture() {
  auto& s = State();
  id_ = s.nextCapture++;
  s.captures[id_] = &lines_;
}

LogCapture::~LogCapture() { State().captures.erase(id_); }

bool LogCapture::Contains(std::string_view exactLine) const {
  return std::find(lines_.begin(), lines_.end(), exactLine) != lines_.end();
}

bool LogCapture::ContainsSubstring(std::string_view part) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

int LogCapture::Count(std::string_view exactLine) const {
  return static_cast<int>(std::count(lines_.begin(), lines_.end(), exactLine));
}

}  // namespace eng
