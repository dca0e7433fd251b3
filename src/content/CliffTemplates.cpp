#include "content/CliffTemplates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/ObjectPoolExtensions.h"
#include "world/CliffController.h"
#include "world/CliffTile.h"
#include "world/Obstacle.h"

namespace fl {

namespace {

// A tile's picture. It is drawn in design pixels, 32 to a grid cell, and rasterised at the resolution the
// screen needs (see Raster). Each tile is one grid cell wide and shows, from the top: a strip of the upper
// slope with the snow that overhangs the edge, the rock face (one cell per rank of the tile, so taller ranks
// show more rock), and the shadow the face casts on the snow below. The band's lip lies 4 cells above the
// tile's own place and the foot of its face `rank` cells below the lip, as the cliff's colliders do.
constexpr int CELL_PIXELS = 32;
constexpr float CELL_UNITS = 0.33f;
constexpr int WIDTH = CELL_PIXELS;
// One cell above the lip, up to 10 cells of face, a cell of shadow below the tallest.
constexpr int HEIGHT_CELLS = 12;
constexpr int HEIGHT = HEIGHT_CELLS * CELL_PIXELS;
constexpr int LIP_ROW = CELL_PIXELS;
// The tile's place is 5 cells below the picture's top, on its left edge: bands growing either way then
// join edge to edge.
constexpr glm::vec2 PIVOT{0.0f, (HEIGHT_CELLS - 5.0f) / HEIGHT_CELLS};
// Sharp on a small screen and on a big one, within reason.
constexpr int MIN_CELL_PIXELS = 12;
constexpr int MAX_CELL_PIXELS = 64;
constexpr float PI = 3.14159265358979f;

// The band sits under everything else standing on the slope at the same depth: a skier flying off the
// edge is seen in front of the face.
constexpr int TILE_SORTING_ORDER = -1;

constexpr glm::vec3 SNOW_TOP{0.97f, 0.98f, 1.0f};
constexpr glm::vec3 SNOW_UNDER{0.74f, 0.80f, 0.90f};
constexpr glm::vec3 SNOW_EDGE{0.62f, 0.70f, 0.84f};
// One rock in two lights. The band's face is lit from the right: a stretch of face that falls to the right
// turns toward the sun, one that rises to the right turns away from it. Both shades are the same stone, the
// shaded one dimmer and a little bluer from the sky, so a band reads as one face turning in and out of the
// light rather than as two kinds of tile.
constexpr glm::vec3 ROCK_LIGHT{0.62f, 0.58f, 0.53f};
constexpr glm::vec3 ROCK_DARK{0.43f, 0.41f, 0.39f};
constexpr glm::vec3 SHADOW{0.42f, 0.50f, 0.68f};

std::string SpriteName(bool dark, int code) {
  return std::string(dark ? "cliff_dark_" : "cliff_light_") + std::to_string(code);
}

// A fixed hash, so the pictures are the same on every start and never touch the game's random sequence.
uint32_t Hash(uint32_t a, uint32_t b, uint32_t c) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}
float Unit(uint32_t a, uint32_t b, uint32_t c) {
  return static_cast<float>(Hash(a, b, c) >> 8) / 16777216.0f;
}

// The pixels a picture is rasterised to: `cell` pixels a grid cell, each `scale` design pixels wide.
struct Raster {
  explicit Raster(int cellPixels)
      : cell(cellPixels),
        width(cellPixels),
        height(HEIGHT_CELLS * cellPixels),
        scale(static_cast<float>(CELL_PIXELS) / static_cast<float>(cellPixels)) {}
  // The design position of a pixel's centre.
  float Design(int pixel) const { return (static_cast<float>(pixel) + 0.5f) * scale; }
  int cell;
  int width;
  int height;
  float scale;
};

// Smooth noise in 0..1 on a lattice of `cell` pixels that repeats across the tile's width, so every tile
// joins every other one without a seam. The lattice is worked out once, so sampling it costs a few reads.
class Noise {
 public:
  Noise(int cell, uint32_t salt) : cell_(cell), columns_(WIDTH / cell), rows_(HEIGHT / cell + 3) {
    values_.resize(static_cast<size_t>(columns_ * rows_));
    for (int iy = 0; iy < rows_; ++iy)
      for (int ix = 0; ix < columns_; ++ix)
        values_[static_cast<size_t>(iy * columns_ + ix)] =
            Unit(static_cast<uint32_t>(ix), static_cast<uint32_t>(iy - 1 + 1000), salt);
  }

  float At(float x, float y) const {
    const float fx = x / static_cast<float>(cell_);
    const float fy = y / static_cast<float>(cell_);
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0);
    const float ty = fy - static_cast<float>(y0);
    const float sx = tx * tx * (3.0f - 2.0f * tx);
    const float sy = ty * ty * (3.0f - 2.0f * ty);
    const float top = Lerp(Value(x0, y0), Value(x0 + 1, y0), sx);
    const float bottom = Lerp(Value(x0, y0 + 1), Value(x0 + 1, y0 + 1), sx);
    return Lerp(top, bottom, sy);
  }

 private:
  static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
  float Value(int ix, int iy) const {
    const int column = ((ix % columns_) + columns_) % columns_;
    const int row = std::clamp(iy + 1, 0, rows_ - 1);
    return values_[static_cast<size_t>(row * columns_ + column)];
  }

  int cell_;
  int columns_;
  int rows_;
  std::vector<float> values_;
};

// The noise every tile shares, so that neighbours join.
struct SharedNoise {
  Noise broad{16, 117u};
  Noise knobs{8, 109u};
  Noise drift{8, 5u};
};

// What one variant of a tile carries: the lumps of its overhang, its cracks and the snow on its ledges.
struct Variant {
  float lipBulge;   // how far the overhang rises above the lip in its middle
  float lipWobble;  // an uneven second hump
  float hangDepth;  // how far the overhang hangs over the face
  std::array<float, 2> dripX;
  std::array<float, 2> dripDepth;
  // Cracks: where across the tile, where they start and end down the face (fractions of it).
  int cracks;
  std::array<float, 2> crackX;
  std::array<float, 2> crackFrom;
  std::array<float, 2> crackTo;
  // Snow lumps on the face: x in pixels, which cell of the face, size.
  int lumps;
  std::array<float, 3> lumpX;
  std::array<int, 3> lumpLedge;
  std::array<float, 3> lumpSize;
};

Variant MakeVariant(int variant) {
  const uint32_t v = static_cast<uint32_t>(variant);
  auto u = [v](uint32_t i) { return Unit(v, i, 77u); };
  Variant s;
  s.lipBulge = 2.0f + 4.0f * u(0);
  s.lipWobble = -2.0f + 4.0f * u(1);
  s.hangDepth = 6.0f + 3.0f * u(2);
  for (int i = 0; i < 2; ++i) {
    s.dripX[i] = 5.0f + 22.0f * u(3 + i);
    s.dripDepth[i] = 1.0f + 5.0f * u(5 + i);
  }
  s.cracks = static_cast<int>(u(7) * 2.6f);
  for (int i = 0; i < 2; ++i) {
    s.crackX[i] = 7.0f + 18.0f * u(8 + i);
    s.crackFrom[i] = 0.1f + 0.4f * u(10 + i);
    s.crackTo[i] = s.crackFrom[i] + 0.25f + 0.45f * u(12 + i);
  }
  s.lumps = static_cast<int>(u(14) * 2.99f);
  for (int i = 0; i < 3; ++i) {
    s.lumpX[i] = 6.0f + 20.0f * u(15 + i);
    s.lumpLedge[i] = static_cast<int>(u(18 + i) * 9.0f);
    s.lumpSize[i] = 2.5f + 2.5f * u(21 + i);
  }
  return s;
}

glm::vec4 Over(glm::vec4 top, glm::vec4 under) {
  const float a = top.w + under.w * (1.0f - top.w);
  if (a <= 0.0f) return {0.0f, 0.0f, 0.0f, 0.0f};
  const glm::vec3 c = (glm::vec3(top) * top.w + glm::vec3(under) * under.w * (1.0f - top.w)) / a;
  return {c, a};
}

// The shape of a variant's rock at each pixel's centre, from the lip down past the tallest face, with a
// margin of two pixels all round for the lighting's offsets: broad buttresses and hollows, then smaller
// knobs. Near the tile's sides it is the same for every variant so neighbours join; towards the middle
// each variant has its own. Every rank of a variant shows the same rock, cut off at its foot.
class Relief {
 public:
  Relief(const SharedNoise& shared, const Raster& raster, int variant)
      : stride_(raster.width + 2 * MARGIN),
        width_(raster.width),
        values_(static_cast<size_t>(stride_ * (raster.height + 2 * MARGIN))),
        snow_(static_cast<size_t>(raster.width * raster.height)) {
    const uint32_t salt = static_cast<uint32_t>(variant) * 7u + 300u;
    const Noise broad(16, salt + 16u);
    const Noise knobs(8, salt + 8u);
    const Noise dust(4, salt + 211u);
    for (int y = 0; y < raster.height; ++y)
      for (int x = 0; x < raster.width; ++x)
        snow_[static_cast<size_t>(y * raster.width + x)] = dust.At(raster.Design(x), raster.Design(y));
    for (int gy = 0; gy < raster.height + 2 * MARGIN; ++gy) {
      const float y = raster.Design(gy - MARGIN);
      for (int gx = 0; gx < stride_; ++gx) {
        const float x = raster.Design(gx - MARGIN);
        const float side = std::sin(PI * std::clamp(x / static_cast<float>(WIDTH), 0.0f, 1.0f));
        const float own = side * side;
        const float b = shared.broad.At(x, y);
        const float k = shared.knobs.At(x, y);
        values_[static_cast<size_t>(gy * stride_ + gx)] =
            0.5f * (b + (broad.At(x, y) - b) * own) + 0.25f * (k + (knobs.At(x, y) - k) * own);
      }
    }
  }
  float At(int px, int py) const {
    return values_[static_cast<size_t>((py + MARGIN) * stride_ + px + MARGIN)];
  }
  // Where snow dust settles on this variant's rock.
  float Snow(int px, int py) const { return snow_[static_cast<size_t>(py * width_ + px)]; }

 private:
  static constexpr int MARGIN = 2;
  int stride_;
  int width_;
  std::vector<float> values_;
  std::vector<float> snow_;
};

Image DrawTile(const SharedNoise& shared, const Relief& reliefGrid, const Raster& raster, int rank,
               int variant, bool dark) {
  Image image(raster.width, raster.height);
  const float k = raster.scale;
  const Variant look = MakeVariant(variant);
  const float face = static_cast<float>(rank * CELL_PIXELS);
  const float foot = static_cast<float>(LIP_ROW) + face;
  // Taller faces throw longer shadows; the shaded side's are deeper.
  const float shadowLength = 6.0f + 1.8f * static_cast<float>(rank);
  // The snow below is shaded the same under both, so the foot of the band runs on unbroken.
  const float shadowStrength = 0.42f;
  const glm::vec3 rock = dark ? ROCK_DARK : ROCK_LIGHT;
  const uint32_t salt = static_cast<uint32_t>(rank * 8 + variant);
  const std::array<Noise, 2> crackWander{Noise(4, salt + 31u), Noise(4, salt + 32u)};
  auto relief = [&reliefGrid](int px, int py) { return reliefGrid.At(px, py); };

  for (int px = 0; px < raster.width; ++px) {
    const float x = raster.Design(px);
    const float t = x / static_cast<float>(WIDTH);
    // Both outlines meet the tile's sides at the same rows whatever the variant, so neighbours join.
    const float hump = std::sin(PI * t);
    const float top =
        static_cast<float>(LIP_ROW) - 2.0f - look.lipBulge * hump - look.lipWobble * std::sin(2.0f * PI * t);
    float hang =
        static_cast<float>(LIP_ROW) + std::min(look.hangDepth * (0.7f + 0.3f * hump), 2.0f + face * 0.5f);
    for (int i = 0; i < 2 && rank > 0; ++i) {
      const float d = (x - look.dripX[i]) / 3.0f;
      hang += look.dripDepth[i] * std::exp(-d * d) * std::min(1.0f, face / 32.0f);
    }
    // The foot is uneven where snow has drifted against it.
    const float drift = 3.0f + 3.0f * shared.drift.At(x, 0.0f);
    const float bottom = foot;

    // Only the rows from the overhang's top to the end of the shadow hold anything.
    const int firstRow = std::max(0, static_cast<int>(std::floor(top / k)) - 1);
    const int lastRow = std::min(raster.height, static_cast<int>(std::ceil((bottom + shadowLength) / k)) + 1);
    for (int py = firstRow; py < lastRow; ++py) {
      const float y = raster.Design(py);
      glm::vec4 colour{0.0f, 0.0f, 0.0f, 0.0f};

      // The shadow on the lower slope, fading away from the foot.
      if (y >= bottom - drift && y < bottom + shadowLength) {
        const float fade = std::clamp(1.0f - (y - bottom) / shadowLength, 0.0f, 1.0f);
        colour = Over({SHADOW, shadowStrength * fade * fade}, colour);
      }

      // The rock face, its knobs lit from the upper right as the band is, with snow caught wherever the rock
      // faces up.
      if (rank > 0 && y >= hang - 1.0f && y < bottom - drift * std::min(1.0f, face / 32.0f)) {
        const float depth = (y - static_cast<float>(LIP_ROW)) / std::max(face, 1.0f);
        const float slope = (relief(px + 1, py - 1) - relief(px - 1, py + 1)) / k;
        const float upward =
            0.5f * (relief(px, py + 1) + relief(px, py + 2) - relief(px, py - 1) - relief(px, py - 2)) / k;
        float light = 1.0f + 1.7f * slope;
        light += 0.05f * (Unit(static_cast<uint32_t>(px), static_cast<uint32_t>(py), salt + 23u) - 0.5f);
        // Under the overhang the face is in its shade, and it darkens towards the foot.
        light -= 0.35f * std::exp(-(y - hang) / 4.0f);
        light -= 0.15f * depth;
        glm::vec3 c = rock * std::clamp(light, 0.25f, 1.5f);
        // Cracks down the face, jagged, darker at their middle.
        for (int i = 0; i < look.cracks && rank >= 2; ++i) {
          const float from = hang + look.crackFrom[i] * (bottom - hang);
          const float to = hang + std::min(look.crackTo[i], 0.95f) * (bottom - hang);
          if (y < from || y > to) continue;
          const float wander = 3.0f * (crackWander[static_cast<size_t>(i)].At(look.crackX[i], y) - 0.5f);
          const float d = std::fabs(x - look.crackX[i] - wander);
          if (d < std::max(0.7f, 0.55f * k)) {
            c *= 0.5f;
          } else if (d < std::max(1.4f, 1.1f * k)) {
            c *= 0.8f;
          }
        }
        if (upward > 0.05f && reliefGrid.Snow(px, py) > 0.58f - 0.4f * (upward - 0.05f)) {
          c = glm::mix(SNOW_TOP, SNOW_UNDER, dark ? 0.4f : 0.2f);
        }
        // Snow lumps caught on the face.
        for (int i = 0; i < look.lumps; ++i) {
          if (look.lumpLedge[i] >= rank) continue;
          const float cy = static_cast<float>(LIP_ROW + look.lumpLedge[i] * CELL_PIXELS) + 19.0f;
          const float rx = look.lumpSize[i] * 1.3f;
          const float ry = look.lumpSize[i] * 0.75f;
          const float dx = (x - look.lumpX[i]) / rx;
          const float dy = (y - cy) / ry;
          if (dx * dx + dy * dy < 1.0f) {
            c = glm::mix(SNOW_TOP, SNOW_UNDER,
                         std::clamp(dy * 0.6f + 0.4f + (dark ? 0.3f : 0.0f), 0.0f, 1.0f));
          }
        }
        colour = Over({c, 1.0f}, colour);
      }

      // Snow drifted against the foot, meeting the lower slope.
      if (rank > 0 && y >= bottom - drift && y < bottom) {
        const float k = (y - (bottom - drift)) / drift;
        colour = Over({glm::mix(SNOW_UNDER, SNOW_TOP, k), 1.0f - 0.6f * k * k}, colour);
      }

      // The snow of the upper slope rolling over the edge, its top softened by coverage.
      if (y + 0.5f * k > top && y < hang) {
        const float coverage = std::clamp((y + 0.5f * k - top) / k, 0.0f, 1.0f);
        const float roll = std::clamp((y - top) / std::max(hang - top, 1.0f), 0.0f, 1.0f);
        glm::vec3 c = glm::mix(SNOW_TOP, SNOW_UNDER, roll * roll * roll);
        // A faint line where the slope breaks, so the edge reads from above.
        if (y - top < std::max(1.5f, k)) c = glm::mix(c, SNOW_EDGE, 0.3f);
        colour = Over({c, coverage}, colour);
      }
      if (colour.w > 0.0f) image.SetStraight(px, py, colour);
    }
  }
  return image;
}

}  // namespace

void CliffTemplates::AddArt(ArtLibrary& art) {
  const int cell = std::clamp(static_cast<int>(std::lround(CELL_UNITS * art.pixelsPerUnit())),
                              MIN_CELL_PIXELS, MAX_CELL_PIXELS);
  const float pixelsPerUnit = static_cast<float>(cell) / CELL_UNITS;
  // What every tile is drawn from, made when the first tile is drawn: a library that wants no pictures
  // makes none of it.
  struct Kit {
    explicit Kit(int cellPixels) : raster(cellPixels) {
      for (int variant = 0; variant < 8; ++variant) reliefs.emplace_back(shared, raster, variant);
    }
    Raster raster;
    SharedNoise shared;
    std::vector<Relief> reliefs;
  };
  auto kit = std::make_shared<std::unique_ptr<Kit>>();
  for (int code = 0; code < CliffTile::TILE_CODES; ++code) {
    const int rank = code / 8;
    const int variant = code % 8;
    for (bool dark : {false, true}) {
      art.AddDrawn(
          SpriteName(dark, code),
          [kit, cell, rank, variant, dark] {
            if (!*kit) *kit = std::make_unique<Kit>(cell);
            const Kit& k = **kit;
            return DrawTile(k.shared, k.reliefs[static_cast<size_t>(variant)], k.raster, rank, variant, dark);
          },
          pixelsPerUnit, PIVOT);
    }
  }
}

CliffTemplates CliffTemplates::Build(Scene& scene, const ArtLibrary& art) {
  CliffTemplates t;

  SceneObject& tile = scene.CreateTemplate("Cliff Tile");
  auto& renderer = tile.AddComponent<SpriteRenderer>(art.Get(SpriteName(false, 0)));
  renderer.sortingOrder = TILE_SORTING_ORDER;
  CliffTile& cliffTile = tile.AddComponent<CliffTile>();
  cliffTile.spriteRenderer = &renderer;
  // Entry e shows code 87 - e: the lists start with the tallest rank.
  for (int e = 0; e < CliffTile::TILE_CODES; ++e) {
    const int code = CliffTile::TILE_CODES - 1 - e;
    cliffTile.cliffSprites[e] = art.Get(SpriteName(false, code));
    cliffTile.darkCliffSprites[e] = art.Get(SpriteName(true, code));
  }
  // Filled as bands are recycled, like the course generator's own pools.
  ObjectPoolExtensions::CreatePool(tile);
  t.cliffTile = &tile;

  SceneObject& cliff = scene.CreateTemplate("Cliff");
  // The lip drops the skier off the edge.
  auto& lip = cliff.AddComponent<EdgeCollider2D>();
  lip.isTrigger = true;
  // The body is what a skier crashes into when it meets the face from the side instead of going over the
  // lip: a solid obstacle that sounds like rock.
  SceneObject& body = scene.CreateObject("Cliff Body", &cliff.transform());
  auto& outline = body.AddComponent<PolygonCollider2D>();
  outline.isTrigger = true;
  Obstacle& obstacle = body.AddComponent<Obstacle>();
  obstacle.isSolid = true;
  obstacle.isCliff = true;
  CliffController& controller = cliff.AddComponent<CliffController>();
  controller.cliffTileTemplate = &tile;
  controller.topLip = &lip;
  controller.obstacleObject = &outline;
  t.cliffController = &controller;
  return t;
}

}  // namespace fl
