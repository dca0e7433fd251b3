#include "engine/text/RichText.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/text/Utf8.h"

namespace fl {
namespace {

enum class TagKind { Literal, OpenSize, OpenColor, CloseSize, CloseColor };

struct Token {
  TagKind kind = TagKind::Literal;
  size_t begin = 0;
  size_t end = 0;
  int size = 0;
  glm::vec4 color{1.0f};
  bool matched = false;
};

// Longest tag we look for: "<color=#RRGGBBAA>" is 17 bytes.
constexpr size_t MAX_TAG = 24;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<glm::vec4> ParseColor(std::string_view v) {
  if (v.size() != 7 && v.size() != 9) return std::nullopt;
  if (v[0] != '#') return std::nullopt;
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (size_t i = 0; i * 2 + 1 < v.size(); ++i) {
    int hi = HexDigit(v[1 + i * 2]);
    int lo = HexDigit(v[2 + i * 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return glm::vec4(channels[0], channels[1], channels[2], channels[3]);
}

std::optional<int> ParseSize(std::string_view v) {
  if (v.empty()) return std::nullopt;
  double whole = 0.0;
  double fraction = 0.0;
  double scale = 0.1;
  bool dot = false;
  bool digits = false;
  for (char c : v) {
    if (c == '.' && !dot) {
      dot = true;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (dot) {
        fraction += (c - '0') * scale;
        scale *= 0.1;
      } else {
        whole = whole * 10.0 + (c - '0');
        if (whole > RichText::MAX_SIZE) return std::nullopt;
      }
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  auto size = static_cast<int>(std::lround(whole + fraction));
  if (size < RichText::MIN_SIZE || size > RichText::MAX_SIZE) return std::nullopt;
  return size;
}

// Reads the tag starting at text[pos] == '<'; nullopt when it is not one.
std::optional<Token> ReadTag(std::string_view text, size_t pos) {
  size_t close = std::string_view::npos;
  for (size_t i = pos + 1; i < text.size() && i - pos <= MAX_TAG; ++i) {
    if (text[i] == '<') return std::nullopt;
    if (text[i] == '>') {
      close = i;
      break;
    }
  }
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view body = text.substr(pos + 1, close - pos - 1);
  Token t;
  t.begin = pos;
  t.end = close + 1;
  if (body == "/size") {
    t.kind = TagKind::CloseSize;
  } else if (body == "/color") {
    t.kind = TagKind::CloseColor;
  } else if (body.starts_with("size=")) {
    auto size = ParseSize(body.substr(5));
    if (!size) return std::nullopt;
    t.kind = TagKind::OpenSize;
    t.size = *size;
  } else if (body.starts_with("color=")) {
    auto color = ParseColor(body.substr(6));
    if (!color) return std::nullopt;
    t.kind = TagKind::OpenColor;
    t.color = *color;
  } else {
    return std::nullopt;
  }
  return t;
}

// Splits the text into literal runs and tags, then pairs every closing tag
// with the nearest open tag of its kind. Tags opened inside a pair and not
// closed within it stay unmatched, so matched pairs always nest.
void Tokenise(std::string_view text, std::vector<Token>& tokens, std::vector<size_t>& open) {
  tokens.clear();
  open.clear();
  size_t literalStart = 0;
  auto flushLiteral = [&](size_t upTo) {
    if (upTo > literalStart) tokens.push_back(Token{TagKind::Literal, literalStart, upTo});
  };
  size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == '<') {
      if (auto tag = ReadTag(text, pos)) {
        flushLiteral(pos);
        tokens.push_back(*tag);
        pos = tag->end;
        literalStart = pos;
        continue;
      }
    }
    ++pos;
  }
  flushLiteral(text.size());

  for (size_t i = 0; i < tokens.size(); ++i) {
    Token& t = tokens[i];
    if (t.kind == TagKind::OpenSize || t.kind == TagKind::OpenColor) {
      open.push_back(i);
    } else if (t.kind == TagKind::CloseSize || t.kind == TagKind::CloseColor) {
      TagKind opener = t.kind == TagKind::CloseSize ? TagKind::OpenSize : TagKind::OpenColor;
      for (size_t j = open.size(); j-- > 0;) {
        if (tokens[open[j]].kind == opener) {
          tokens[open[j]].matched = true;
          t.matched = true;
          open.resize(j);
          break;
        }
      }
    }
  }
}

// What a parse works in, kept from parse to parse on each thread, so a label laid out again (a clock
// that changes every frame) takes nothing from the heap once its lists have grown.
struct ParseScratch {
  std::string bytes;
  std::vector<TextStyle> byteStyles;
  std::vector<TextStyle> stack;
  std::vector<Token> tokens;
  std::vector<size_t> open;
};

ParseScratch& Scratch() {
  thread_local ParseScratch scratch;
  return scratch;
}

}  // namespace

std::vector<StyledChar> RichText::Parse(std::string_view text, const TextStyle& base, bool richText) {
  std::vector<StyledChar> out;
  Parse(text, base, richText, out);
  return out;
}

void RichText::Parse(std::string_view text, const TextStyle& base, bool richText,
                     std::vector<StyledChar>& out) {
  out.clear();
  // Text with no tag in it is all in the base style.
  if (!richText || text.find('<') == std::string_view::npos) {
    size_t pos = 0;
    while (pos < text.size())
      out.push_back(StyledChar{Utf8::Next(text, pos), base.size, base.color, base.tagged});
    return;
  }
  // Styles are given to bytes first and characters decoded afterwards, so a
  // character whose bytes a tag happens to split still reads as itself.
  ParseScratch& scratch = Scratch();
  std::string& bytes = scratch.bytes;
  std::vector<TextStyle>& byteStyles = scratch.byteStyles;
  bytes.clear();
  byteStyles.clear();
  auto emit = [&](size_t begin, size_t end, const TextStyle& style) {
    for (size_t i = begin; i < end; ++i) {
      bytes.push_back(text[i]);
      byteStyles.push_back(style);
    }
  };

  std::vector<TextStyle>& stack = scratch.stack;
  stack.assign(1, base);
  Tokenise(text, scratch.tokens, scratch.open);
  for (const Token& t : scratch.tokens) {
    if (t.kind == TagKind::Literal || !t.matched) {
      emit(t.begin, t.end, stack.back());
    } else if (t.kind == TagKind::OpenSize) {
      TextStyle s = stack.back();
      s.size = t.size;
      stack.push_back(s);
    } else if (t.kind == TagKind::OpenColor) {
      TextStyle s = stack.back();
      s.color = glm::vec4(glm::vec3(t.color), t.color.w * base.color.w);
      s.tagged = true;
      stack.push_back(s);
    } else if (stack.size() > 1) {
      stack.pop_back();
    }
  }

  size_t pos = 0;
  while (pos < bytes.size()) {
    const TextStyle& s = byteStyles[pos];
    char32_t c = Utf8::Next(bytes, pos);
    out.push_back(StyledChar{c, s.size, s.color, s.tagged});
  }
}

std::string RichText::StripTags(std::string_view text) {
  std::string out;
  std::vector<Token> tokens;
  std::vector<size_t> open;
  Tokenise(text, tokens, open);
  for (const Token& t : tokens)
    if (t.kind == TagKind::Literal || !t.matched) out.append(text.substr(t.begin, t.end - t.begin));
  return out;
}

}  // namespace fl
