#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace fl {
namespace {

struct Measured {
  char32_t code;
  int pixelSize;
  float advance;  // label units, kerning with the previous character included
  float kern;     // label units, the part of the advance that is kerning
  GlyphMetrics metrics;
  bool space;
  bool newline;
};

int PixelSize(int size, float scale) {
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
}

void Measure(const std::vector<StyledChar>& text, FontFace& font, float scale, std::vector<Measured>& out) {
  out.clear();
  out.reserve(text.size());
  char32_t previous = 0;
  int previousSize = 0;
  for (const StyledChar& c : text) {
    Measured m{};
    m.pixelSize = PixelSize(c.size, scale);
    m.newline = c.code == U'\n';
    m.space = c.code == U' ' || c.code == U'\t';
    m.code = m.newline ? U'\n' : (c.code == U'\t' ? U' ' : font.Displayable(c.code));
    if (!m.newline) {
      m.metrics = font.Glyph(m.code, m.pixelSize);
      float kern = 0.0f;
      if (previous != 0 && previousSize == m.pixelSize) kern = font.Kerning(previous, m.code, m.pixelSize);
      m.advance = (m.metrics.advance + kern) / scale;
      m.kern = kern / scale;
      previous = m.code;
      previousSize = m.pixelSize;
    } else {
      previous = 0;
    }
    out.push_back(m);
  }
}

// Ranges [begin, end) of characters per line, breaks excluded.
struct LineRange {
  size_t begin;
  size_t end;
};

void BreakLines(const std::vector<Measured>& m, bool wrap, float width, std::vector<LineRange>& lines) {
  lines.clear();
  size_t start = 0;
  size_t i = 0;
  float x = 0.0f;
  size_t lastSpace = SIZE_MAX;  // index of the last space on this line
  const float limit = width + 0.001f;
  while (i < m.size()) {
    if (m[i].newline) {
      lines.push_back({start, i});
      start = ++i;
      x = 0.0f;
      lastSpace = SIZE_MAX;
      continue;
    }
    if (m[i].space) {
      lastSpace = i;
      x += m[i].advance;  // spaces may hang past the edge
      ++i;
      continue;
    }
    if (wrap && x + m[i].advance > limit && i > start) {
      if (lastSpace != SIZE_MAX) {
        // Break after the last space: the next word starts the new line.
        lines.push_back({start, lastSpace + 1});
        start = lastSpace + 1;
        i = start;
      } else {
        // A word wider than the line is cut where it reaches the edge.
        lines.push_back({start, i});
        start = i;
      }
      x = 0.0f;
      lastSpace = SIZE_MAX;
      continue;
    }
    x += m[i].advance;
    ++i;
  }
  lines.push_back({start, m.size()});
}

// The measures and line ranges of a layout, kept from layout to layout on each thread, so a label laid out
// again (a clock that changes every frame) takes nothing from the heap once they have grown.
struct LayoutScratch {
  std::vector<Measured> measured;
  std::vector<LineRange> ranges;
};

LayoutScratch& Scratch() {
  thread_local LayoutScratch scratch;
  return scratch;
}

float LineWidth(const std::vector<Measured>& m, LineRange r) {
  size_t end = r.end;
  while (end > r.begin && m[end - 1].space) --end;
  float w = 0.0f;
  for (size_t i = r.begin; i < end; ++i) w += m[i].advance;
  return w;
}

}  // namespace

glm::vec4 TextLayoutResult::Box(const LaidGlyph& g) const {
  float s = pixelScale;
  return {g.pen.x + static_cast<float>(g.metrics.minX) / s, g.pen.y + static_cast<float>(g.metrics.minY) / s,
          g.pen.x + static_cast<float>(g.metrics.maxX) / s, g.pen.y + static_cast<float>(g.metrics.maxY) / s};
}

TextLayoutResult TextLayout::Layout(const std::vector<StyledChar>& text, FontFace& font,
                                    const LayoutSettings& settings) {
  TextLayoutResult result;
  Layout(text, font, settings, result);
  return result;
}

void TextLayout::Layout(const std::vector<StyledChar>& text, FontFace& font, const LayoutSettings& settings,
                        TextLayoutResult& result) {
  result.glyphs.clear();
  result.lines.clear();
  result.width = 0.0f;
  result.height = 0.0f;
  const float scale = settings.pixelScale > 0.0f ? settings.pixelScale : 1.0f;
  result.pixelScale = scale;
  LayoutScratch& scratch = Scratch();
  std::vector<Measured>& m = scratch.measured;
  Measure(text, font, scale, m);
  std::vector<LineRange>& ranges = scratch.ranges;
  BreakLines(m, settings.wrap, settings.size.x, ranges);
  const int basePixels = PixelSize(settings.baseSize, scale);

  // Each line is as tall as its largest characters.
  float y = 0.0f;  // top of the current line, going down from 0
  for (size_t li = 0; li < ranges.size(); ++li) {
    const LineRange& r = ranges[li];
    int largest = 0;
    for (size_t i = r.begin; i < r.end; ++i) largest = std::max(largest, m[i].pixelSize);
    if (largest == 0) largest = basePixels;
    LineMetrics lm = font.Line(largest);
    LaidLine line;
    line.height = lm.lineSkip * settings.lineSpacing / scale;
    line.baseline = y - lm.ascent / scale;
    line.width = LineWidth(m, r);
    result.lines.push_back(line);
    result.width = std::max(result.width, line.width);
    y -= li + 1 < ranges.size() ? line.height : (lm.ascent - lm.descent) / scale;
  }
  result.height = -y;

  float top = settings.size.y;
  if (settings.vertical == VerticalAlign::Middle) top = (settings.size.y + result.height) * 0.5f;
  if (settings.vertical == VerticalAlign::Bottom) top = result.height;

  for (size_t li = 0; li < ranges.size(); ++li) {
    LaidLine& line = result.lines[li];
    line.baseline += top;
    float x = 0.0f;
    if (settings.horizontal == HorizontalAlign::Center) x = (settings.size.x - line.width) * 0.5f;
    if (settings.horizontal == HorizontalAlign::Right) x = settings.size.x - line.width;
    line.firstGlyph = result.glyphs.size();
    for (size_t i = ranges[li].begin; i < ranges[li].end; ++i) {
      const Measured& c = m[i];
      if (!c.space) {
        const GlyphMetrics& gm = c.metrics;
        // Kerning pulls the character towards the one before it.
        float kern = c.kern;
        if (gm.width() > 0 && gm.height() > 0) {
          LaidGlyph g;
          g.code = c.code;
          g.pixelSize = c.pixelSize;
          g.color = text[i].color;
          g.tagged = text[i].tagged;
          g.pen = {x + kern, line.baseline};
          g.metrics = gm;
          g.line = static_cast<int>(li);
          g.source = i;
          result.glyphs.push_back(g);
        }
      }
      x += c.advance;
    }
    line.glyphCount = result.glyphs.size() - line.firstGlyph;
  }
}

float TextLayout::PreferredWidth(const std::vector<StyledChar>& text, FontFace& font, int baseSize,
                                 float pixelScale) {
  LayoutSettings s;
  s.wrap = false;
  s.baseSize = baseSize;
  s.pixelScale = pixelScale;
  return Layout(text, font, s).width;
}

}  // namespace fl
