#pragma once
// The engine log: message, warning and error lines to the console and, once
// opened, to a log file. Tests capture the lines and assert on them.

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace fl {

enum class LogLevel { Message, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Message(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);

  // Formatted on the stack (a line of ordinary length never touches the heap), then written.
  template <class... Args>
  static void MessageF(fmt::format_string<Args...> f, Args&&... args) {
    fmt::memory_buffer line;
    fmt::format_to(std::back_inserter(line), f, std::forward<Args>(args)...);
    Message(std::string_view(line.data(), line.size()));
  }
  template <class... Args>
  static void WarningF(fmt::format_string<Args...> f, Args&&... args) {
    fmt::memory_buffer line;
    fmt::format_to(std::back_inserter(line), f, std::forward<Args>(args)...);
    Warning(std::string_view(line.data(), line.size()));
  }
  template <class... Args>
  static void ErrorF(fmt::format_string<Args...> f, Args&&... args) {
    fmt::memory_buffer line;
    fmt::format_to(std::back_inserter(line), f, std::forward<Args>(args)...);
    Error(std::string_view(line.data(), line.size()));
  }

  // Also write every line to this file (appending). Returns false when it cannot be opened.
  static bool OpenFile(const std::string& path);
  static void CloseFile();
  // Console output can be silenced (benchmarks, the course dump's clean stdout).
  static void SetConsole(bool on);

 private:
  static void Write(LogLevel level, std::string_view text);
};

// Collects every log line written while it lives (nestable; the innermost sees all).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  int Count(std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  friend class Log;
  std::vector<LogLine> lines_;
  LogCapture* outer_ = nullptr;
};

}  // namespace fl
