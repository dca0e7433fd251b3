/*
 * Holds the shader sources as string constants, in two families. The sprite vertex stage passes on
 * a local coordinate, a texture rectangle, a layer and a tint, and both the sprite and hat
 * fragment stages take these inputs and share one wrapping function. The full-screen vertex stage
 * feeds the curves and copy stages through vUv. Names, types and flat qualifiers have to agree
 * between paired stages, or the program will not link.
 */
#include "engine/render/BuiltinShaders.h"

namespace fl {

// The version directive has to open the source, so no line break may come between the opening
// bracket and it. Locations 0 to 4 are a contract with the vertex setup. Rectangle and layer are
// flat because they select a picture and must not be blended across the triangle.
const char* BuiltinShaders::SpriteVertex() {
  return R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aRect;
layout(location = 3) in float aLayer;
layout(location = 4) in vec4 aColour;
uniform mat4 uViewProjection;
out highp vec2 vLocal;
flat out highp vec4 vRect;
flat out highp float vLayer;
out mediump vec4 vColour;
void main() {
  vLocal = aLocal;
  vRect = aRect;
  vLayer = aLayer;
  vColour = aColour;
  gl_Position = uViewProjection * vec4(aPosition, 0.0, 1.0);
}
)";
}

// Inside 0..1 the coordinate is used as it is (so the far edge stays the far
// edge); outside, it wraps, which tiles the picture inside its own rectangle
// even when that rectangle is a corner of an atlas page.
#define FL_WRAP_FUNCTION                                       \
  "highp vec2 Wrap(highp vec2 t) {\n"                          \
  "  highp vec2 inside = step(0.0, t) * step(t, vec2(1.0));\n" \
  "  return mix(fract(t), t, inside);\n"                       \
  "}\n"

// With a rectangle at x 0.5 and width 0.25, a local x of 2.25 wraps to 0.25 and samples at 0.5625.
// The tint's colour is multiplied by its alpha, so premultiplied texels give premultiplied output:
// opaque white tinted red at alpha 0.5 becomes (0.5, 0, 0, 0.5). GLSL ES has no default precision
// for sampler2DArray, so that line has to stay.
const char* BuiltinShaders::SpriteFragment() {
  return "#version 300 es\n"
         "precision highp float;\n"
         "precision mediump sampler2DArray;\n"
         "uniform sampler2DArray uTexture;\n"
         "in highp vec2 vLocal;\n"
         "flat in highp vec4 vRect;\n"
         "flat in highp float vLayer;\n"
         "in mediump vec4 vColour;\n"
         "out vec4 fragColour;\n" FL_WRAP_FUNCTION
         "void main() {\n"
         "  highp vec2 uv = vRect.xy + Wrap(vLocal) * vRect.zw;\n"
         "  vec4 c = texture(uTexture, vec3(uv, vLayer));\n"
         "  fragColour = c * vec4(vColour.rgb * vColour.a, vColour.a);\n"
         "}\n";
}

// Each slot has its own rectangle, tiling and layer, so the pictures can lie on different pages.
// The back detail is laid on before the front, so the front covers it. A missing detail counts as
// transparent and a missing mask as 1, which lets the detail show everywhere. Example with an
// opaque base of 0.4: a premultiplied back detail of 0.3 at alpha 0.5 gives 0.4 * 0.5 + 0.3 = 0.5.
const char* BuiltinShaders::HatFragment() {
  // Slots: 0 main, 1 detail, 2 detail back, 3 mask, 4 mask back.
  return "#version 300 es\n"
         "precision highp float;\n"
         "precision mediump sampler2DArray;\n"
         "uniform sampler2DArray uMain;\n"
         "uniform sampler2DArray uDetail;\n"
         "uniform sampler2DArray uDetailBack;\n"
         "uniform sampler2DArray uMask;\n"
         "uniform sampler2DArray uMaskBack;\n"
         "uniform vec4 uRect[5];\n"
         "uniform vec4 uTiling[5];\n"  // xy scale, zw offset
         "uniform float uLayer[5];\n"
         "uniform float uHas[5];\n"
         "in highp vec2 vLocal;\n"
         "flat in highp vec4 vRect;\n"
         "flat in highp float vLayer;\n"
         "in mediump vec4 vColour;\n"
         "out vec4 fragColour;\n" FL_WRAP_FUNCTION
         "highp vec3 Coord(int i) {\n"
         "  highp vec2 t = Wrap(vLocal * uTiling[i].xy + uTiling[i].zw);\n"
         "  return vec3(uRect[i].xy + t * uRect[i].zw, uLayer[i]);\n"
         "}\n"
         "void main() {\n"
         "  vec4 base = texture(uMain, Coord(0));\n"
         "  vec4 back = uHas[2] > 0.5 ? texture(uDetailBack, Coord(2)) : vec4(0.0);\n"
         "  float maskBack = uHas[4] > 0.5 ? texture(uMaskBack, Coord(4)).a : 1.0;\n"
         "  vec4 front = uHas[1] > 0.5 ? texture(uDetail, Coord(1)) : vec4(0.0);\n"
         "  float mask = uHas[3] > 0.5 ? texture(uMask, Coord(3)).a : 1.0;\n"
         // Details only colour the hat where the hat itself is: its alpha stays the main texture's.
         "  vec3 rgb = base.rgb * (1.0 - back.a * maskBack) + back.rgb * maskBack * base.a;\n"
         "  rgb = rgb * (1.0 - front.a * mask) + front.rgb * mask * base.a;\n"
         "  fragColour = vec4(rgb, base.a) * vec4(vColour.rgb * vColour.a, vColour.a);\n"
         "}\n";
}

// Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3), so the draw has to use three vertices
// starting at 0. vUv runs to 2 at the far corners, but the visible part covers exactly 0 to 1.
const char* BuiltinShaders::PostVertex() {
  // One triangle that covers the viewport; no vertex buffer needed.
  return R"(#version 300 es
out highp vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";
}

// The curves come first, then saturation, then the selective colour, so uKey is compared with the
// graded colour. Saturation 0 gives grey and 1 changes nothing. A colour equal to uKey becomes
// uTarget, one 0.25 away moves halfway there, and from 0.5 on it is left alone. In Curve, inputs 0
// and 1 hit the centres of the first and last texels.
const char* BuiltinShaders::CurvesFragment() {
  return R"(#version 300 es
precision highp float;
precision mediump sampler2DArray;
uniform sampler2D uScene;
uniform sampler2DArray uLookup;
uniform vec4 uSceneRect;  // the camera's part of the scene texture: x, y, width, height in 0..1
uniform float uSaturation;
uniform float uSelective;
uniform vec3 uKey;
uniform vec3 uTarget;
in highp vec2 vUv;
out vec4 fragColour;
float Curve(float x, int channel) {
  // Texel centres of the 256-entry table lie at (i + 0.5) / 256.
  vec4 v = texture(uLookup, vec3(x * (255.0 / 256.0) + 0.5 / 256.0, 0.5, 0.0));
  return channel == 0 ? v.r : (channel == 1 ? v.g : v.b);
}
void main() {
  vec4 c = texture(uScene, uSceneRect.xy + vUv * uSceneRect.zw);
  vec3 g = vec3(Curve(c.r, 0), Curve(c.g, 1), Curve(c.b, 2));
  float lum = dot(g, vec3(0.2126, 0.7152, 0.0722));
  g = clamp(vec3(lum) + (g - vec3(lum)) * uSaturation, 0.0, 1.0);
  if (uSelective > 0.5) {
    float d = clamp(2.0 * length(g - uKey), 0.0, 1.0);
    g = uTarget + (g - uTarget) * d;
  }
  fragColour = vec4(g, 1.0);
}
)";
}

// Stretches the whole scene texture over the current viewport, alpha included; the shader itself
// draws no bars.
const char* BuiltinShaders::CopyFragment() {
  return R"(#version 300 es
precision highp float;
uniform sampler2D uScene;
in highp vec2 vUv;
out vec4 fragColour;
void main() { fragColour = texture(uScene, vUv); }
)";
}

}  // namespace fl
