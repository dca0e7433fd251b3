/*
 * Reads the advice file into a book of entries, greetings and thinking lines. Load takes the whole
 * file as bytes and hands it to Parse, which goes through it line by line and stops at the first
 * problem. Trouble is reported through the book's error and not by an exception, so a caller
 * checks ok() before using the lists.
 */
#include "story/LarryAdviceBook.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/Assets.h"

namespace fl {
namespace {

// A '\r' is dropped from the end, so files with Windows line ends read the same. The result is a
// view into the caller's text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The written "\n" becomes a real break.
std::string Unescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A backslash before any other character, or at the very end, is kept as it is.
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

LarryAdviceBook LarryAdviceBook::Parse(std::string_view text, std::string_view fileName) {
  LarryAdviceBook book;
  int lineNumber = 0;
  // Returns the book with whatever was read so far, so its lists may be partly filled beside the
  // error.
  auto fail = [&](const std::string& problem) {
    book.error = lineNumber > 0 ? fmt::format("{}:{}: {}", fileName, lineNumber, problem)
                                : fmt::format("{}: {}", fileName, problem);
    return book;
  };
  std::size_t at = 0;
  // The <= lets a last line without a line break be read; at then becomes size + 1 and ends the
  // loop. A text ending in a break gives one more empty line, which is skipped.
  while (at <= text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view raw = text.substr(at, end - at);
    at = end + 1;
    ++lineNumber;
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') continue;
    if (line == "advice") {
      // An entry is checked when the next one begins; the last has no successor and is checked
      // after the loop.
      if (!book.entries.empty() && book.entries.back().aliveAdvice.empty())
        return fail("the entry before this one has no \"alive:\" line");
      book.entries.emplace_back();
      continue;
    }
    // The first colon splits the line, so the words may hold more of them.
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
      return fail(fmt::format("\"{}\" is not a statement of the advice file", line));
    const std::string_view key = Trim(line.substr(0, colon));
    const std::string_view value = Trim(line.substr(colon + 1));
    if (value.empty()) return fail(fmt::format("\"{}:\" has no words", key));
    std::string words = Unescape(value);
    // Measured after unescaping, in bytes: a written "\n" counts as one, an accented letter as two
    // or more.
    if (words.size() > MAX_LINE)
      return fail(
          fmt::format("the line is {} characters long; the chat box holds {}", words.size(), MAX_LINE));
    if (key == "opener") {
      book.openers.push_back(std::move(words));
    } else if (key == "thinking") {
      book.thinkingLines.push_back(std::move(words));
    } else if (key == "alive" || key == "ghost") {
      if (book.entries.empty()) return fail(fmt::format("\"{}:\" comes before the first \"advice\"", key));
      (key == "alive" ? book.entries.back().aliveAdvice : book.entries.back().deadAdvice)
          .push_back(std::move(words));
    } else {
      return fail(fmt::format("unknown statement \"{}:\"", key));
    }
  }
  // These problems concern the whole file, so the line number is left out of the message.
  lineNumber = 0;
  if (!book.entries.empty() && book.entries.back().aliveAdvice.empty())
    return fail("the last entry has no \"alive:\" line");
  if (book.entries.empty()) return fail("the file holds no advice");
  if (book.openers.empty()) return fail("the file holds no \"opener:\" line");
  if (book.thinkingLines.empty()) return fail("the file holds no \"thinking:\" line");
  return book;
}

LarryAdviceBook LarryAdviceBook::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    LarryAdviceBook book;
    book.error = fmt::format("{}: cannot be read", file.string());
    return book;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file.string());
}

LarryAdviceBook LarryAdviceBook::Load() {
  return Load(Assets::Path(FILE));
}

}  // namespace fl
