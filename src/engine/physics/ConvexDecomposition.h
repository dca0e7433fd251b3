#pragma once
// Splits a polygon outline into convex pieces small enough for Box2D (at most
// 8 corners each): the outline is cut into triangles by ear clipping, and
// neighbouring triangles are merged back while the union stays convex and
// within the corner limit. A convex outline that already fits stays whole.
//
// Repeated corners and corners on a straight line are dropped first. An
// outline that crosses itself (a cliff band folding over where its face is
// lower than its lip) has no true ears everywhere; the clipping then cuts
// the most convex corner it can find, so the result covers the outline
// roughly but never fails.

#include <vector>

#include <glm/glm.hpp>

namespace fl {

class ConvexDecomposition {
 public:
  static constexpr int kMaxVertices = 8;

  // Convex pieces, counter-clockwise, each with 3 to maxVertices corners.
  // Empty when the outline encloses no area.
  static std::vector<std::vector<glm::vec2>> Split(const std::vector<glm::vec2>& outline,
                                                   int maxVertices = kMaxVertices);

  // Positive for a counter-clockwise outline.
  static float SignedArea(const std::vector<glm::vec2>& outline);
  // Every corner turns left (or runs straight on); the outline is counter-clockwise.
  static bool IsConvex(const std::vector<glm::vec2>& outline);
  // Without repeated or straight-line corners, counter-clockwise.
  static std::vector<glm::vec2> Clean(const std::vector<glm::vec2>& outline);
};

}  // namespace fl
