/*
 * Sends each log line to the innermost live LogCapture, the stderr console and, once opened, a
 * file. The three level methods funnel into Write, which picks the targets from one shared state.
 * While a capture lives the console stays quiet, but the file still gets the line.
 */
#include "engine/core/Log.h"

#include <memory>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace fl {
namespace {

struct LogState {
  std::shared_ptr<spdlog::logger> console;
  std::shared_ptr<spdlog::logger> file;
  bool consoleOn = true;
  LogCapture* capture = nullptr;

  LogState() {
    // The _st sinks take no lock, so only one thread at a time may log.
    console = std::make_shared<spdlog::logger>("fallline", std::make_shared<spdlog::sinks::stderr_sink_st>());
    console->set_pattern("[%l] %v");
  }
};

LogState& State() {
  static LogState state;
  return state;
}


}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  // The innermost capture takes the line; it hands its lines to the outer one when it ends.
  if (s.capture != nullptr) s.capture->lines_.push_back({level, std::string(text)});
  auto spdLevel = level == LogLevel::Message ? spdlog::level::info
                  : level == LogLevel::Warning ? spdlog::level::warn
                                               : spdlog::level::err;
  // The text is passed as an argument, so braces in it are printed, not parsed as a format.
  if (s.consoleOn && s.capture == nullptr) s.console->log(spdLevel, "{}", text);
  if (s.file) {
    s.file->log(spdLevel, "{}", text);
    // Warnings and errors are flushed at once; plain messages may wait in the buffer.
    if (level != LogLevel::Message) s.file->flush();
  }
}

void Log::Message(std::string_view text) { Write(LogLevel::Message, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

bool Log::OpenFile(const std::string& path) {
  try {
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_st>(path, false);
    auto logger = std::make_shared<spdlog::logger>("fallline_file", sink);
    logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    // Set only after the sink has opened, so a failed call leaves an earlier log file in use.
    State().file = logger;
    return true;
  } catch (const spdlog::spdlog_ex&) {
    return false;
  }
}

void Log::CloseFile() {
  if (State().file) State().file->flush();
  State().file.reset();
}

void Log::SetConsole(bool on) { State().consoleOn = on; }

LogCapture::LogCapture() : outer_(State().capture) { State().capture = this; }

// Captures must end in reverse order of their start, since this makes the outer one current again.
LogCapture::~LogCapture() {
  State().capture = outer_;
  if (outer_ != nullptr) outer_->lines_.insert(outer_->lines_.end(), lines_.begin(), lines_.end());
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  for (const auto& l : lines_)
    if (l.level == level && l.text.find(text) != std::string::npos) return true;
  return false;
}

// Counts lines, not occurrences: "a" in the line "a a" adds one.
int LogCapture::Count(std::string_view text) const {
  int n = 0;
  for (const auto& l : lines_)
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace fl
