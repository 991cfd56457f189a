#pragma once
// The game's log: plain text lines (rich-text tags kept as they are), to the console and optionally a file.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Debug lines (what outside libraries say) go to the log file and to captures, not to the console.
enum class LogLevel { Debug, Info, Warning, Error };

namespace log {
void Debug(std::string_view line);
void Info(std::string_view line);
void Warning(std::string_view line);
void Error(std::string_view line);
void Write(LogLevel level, std::string_view line);
// Also append every line to this file, made with its folder if missing (empty path: stop). Returns
// false when the file cannot be opened.
bool SetFile(const std::string& path);
// Console output on or off (tests keep it quiet unless asked).
void SetConsole(bool on);
// The least level the console shows (Info: as the file; Warning: a player's terminal stays quiet).
void SetConsoleLevel(LogLevel least);
}  // namespace log

// Collects every line written while it lives, so tests can inspect the log.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& Lines() const { return lines_; }
  bool Contains(std::string_view exactLine) const;
  bool ContainsSubstring(std::string_view part) const;
  int Count(std::string_view exactLine) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  int id_;
};

}  // namespace eng
