#include "engine/physics/ConvexDecomposition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

namespace fl {
namespace {

// Computations run in double so long thin outlines (a cliff band is 80 units
// long and a third of a unit high) keep their small corners.
struct P {
  double x;
  double y;
};

double Cross(const P& o, const P& a, const P& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double Extent(const std::vector<glm::vec2>& pts) {
  if (pts.empty()) return 0.0;
  double minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
  for (const glm::vec2& p : pts) {
    minX = std::min(minX, double(p.x));
    maxX = std::max(maxX, double(p.x));
    minY = std::min(minY, double(p.y));
    maxY = std::max(maxY, double(p.y));
  }
  return std::max(maxX - minX, maxY - minY);
}

// Tolerances relative to the outline's size.
struct Tolerance {
  double length;
  double area;  // for cross products (twice a triangle's area)
  explicit Tolerance(double extent) {
    const double e = extent > 0.0 ? extent : 1.0;
    length = e * 1e-6;
    area = e * e * 1e-9;
  }
};

double SignedArea2(const std::vector<P>& p) {
  double twice = 0.0;
  for (size_t i = 0; i < p.size(); ++i) {
    const P& u = p[i];
    const P& v = p[(i + 1) % p.size()];
    twice += u.x * v.y - v.x * u.y;
  }
  return twice;
}

std::vector<P> CleanPoints(const std::vector<P>& in, const Tolerance& tol) {
  std::vector<P> p;
  p.reserve(in.size());
  for (const P& q : in) {
    if (!p.empty() && std::hypot(q.x - p.back().x, q.y - p.back().y) <= tol.length) continue;
    p.push_back(q);
  }
  while (p.size() > 1 && std::hypot(p.front().x - p.back().x, p.front().y - p.back().y) <= tol.length)
    p.pop_back();
  // Straight-line corners (and needle spikes that fold back on themselves).
  bool removed = true;
  while (removed && p.size() >= 3) {
    removed = false;
    for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
      const size_t n = p.size();
      const P& a = p[(i + n - 1) % n];
      const P& b = p[i];
      const P& c = p[(i + 1) % n];
      if (std::abs(Cross(a, b, c)) <= tol.area) {
        p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
        --i;
      }
    }
  }
  if (p.size() < 3) return {};
  if (SignedArea2(p) < 0.0) std::reverse(p.begin(), p.end());
  return p;
}

bool InsideOrOn(const P& a, const P& b, const P& c, const P& q, double tol) {
  return Cross(a, b, q) >= -tol && Cross(b, c, q) >= -tol && Cross(c, a, q) >= -tol;
}

bool Same(const P& a, const P& b, double tol) {
  return std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol;
}

using Triangle = std::array<int, 3>;

std::vector<Triangle> EarClip(const std::vector<P>& p, const Tolerance& tol) {
  std::vector<Triangle> tris;
  std::vector<int> v(p.size());
  for (size_t i = 0; i < p.size(); ++i) v[i] = static_cast<int>(i);
  size_t start = 0;
  while (v.size() > 3) {
    const size_t m = v.size();
    bool clipped = false;
    for (size_t k = 0; k < m && !clipped; ++k) {
      const size_t j = (start + k) % m;
      const int ia = v[(j + m - 1) % m], ib = v[j], ic = v[(j + 1) % m];
      const P &a = p[ia], &b = p[ib], &c = p[ic];
      if (Cross(a, b, c) <= tol.area) continue;
      bool ear = true;
      for (int iq : v) {
        if (iq == ia || iq == ib || iq == ic) continue;
        const P& q = p[iq];
        if (Same(q, a, tol.length) || Same(q, b, tol.length) || Same(q, c, tol.length)) continue;
        if (InsideOrOn(a, b, c, q, tol.area)) {
          ear = false;
          break;
        }
      }
      if (!ear) continue;
      tris.push_back({ia, ib, ic});
      v.erase(v.begin() + static_cast<std::ptrdiff_t>(j));
      start = j % v.size();
      clipped = true;
    }
    if (clipped) continue;
    // No true ear: the outline crosses itself or has gone flat. Cut the
    // most convex corner (or drop a flat one) so the loop always ends.
    size_t best = 0;
    double bestCross = -1e300;
    for (size_t j = 0; j < m; ++j) {
      const double cr = Cross(p[v[(j + m - 1) % m]], p[v[j]], p[v[(j + 1) % m]]);
      if (cr > bestCross) {
        bestCross = cr;
        best = j;
      }
    }
    if (bestCross > tol.area) tris.push_back({v[(best + m - 1) % m], v[best], v[(best + 1) % m]});
    v.erase(v.begin() + static_cast<std::ptrdiff_t>(best));
    start = best % v.size();
  }
  if (v.size() == 3 && Cross(p[v[0]], p[v[1]], p[v[2]]) > tol.area) tris.push_back({v[0], v[1], v[2]});
  return tris;
}

bool ConvexLoop(const std::vector<int>& loop, const std::vector<P>& p, const Tolerance& tol) {
  const size_t n = loop.size();
  for (size_t i = 0; i < n; ++i)
    if (Cross(p[loop[(i + n - 1) % n]], p[loop[i]], p[loop[(i + 1) % n]]) < -tol.area) return false;
  return true;
}

// Hertel–Mehlhorn: drop diagonals between neighbouring pieces while the
// union stays convex and small enough.
std::vector<std::vector<int>> Merge(const std::vector<Triangle>& tris, const std::vector<P>& p,
                                    int maxVertices, const Tolerance& tol) {
  std::vector<std::vector<int>> polys;
  polys.reserve(tris.size());
  for (const Triangle& t : tris) polys.push_back({t[0], t[1], t[2]});
  std::vector<bool> alive(polys.size(), true);
  std::map<std::pair<int, int>, int> edges;  // directed edge -> piece
  auto addEdges = [&](int id) {
    const auto& loop = polys[id];
    for (size_t i = 0; i < loop.size(); ++i) edges[{loop[i], loop[(i + 1) % loop.size()]}] = id;
  };
  auto removeEdges = [&](int id) {
    const auto& loop = polys[id];
    for (size_t i = 0; i < loop.size(); ++i) {
      auto it = edges.find({loop[i], loop[(i + 1) % loop.size()]});
      if (it != edges.end() && it->second == id) edges.erase(it);
    }
  };
  for (size_t i = 0; i < polys.size(); ++i) addEdges(static_cast<int>(i));

  for (size_t pi = 0; pi < polys.size(); ++pi) {
    if (!alive[pi]) continue;
    bool merged = true;
    while (merged) {
      merged = false;
      const std::vector<int> P1 = polys[pi];
      for (size_t e = 0; e < P1.size() && !merged; ++e) {
        const int a = P1[e];
        const int b = P1[(e + 1) % P1.size()];
        auto it = edges.find({b, a});
        if (it == edges.end()) continue;
        const int qi = it->second;
        if (qi == static_cast<int>(pi) || !alive[qi]) continue;
        const std::vector<int>& Q = polys[qi];
        if (static_cast<int>(P1.size() + Q.size()) - 2 > maxVertices) continue;
        // P from b round to a, then Q's corners strictly between a and b.
        std::vector<int> joined;
        for (size_t k = 0; k < P1.size(); ++k) joined.push_back(P1[(e + 1 + k) % P1.size()]);
        const auto qa = std::find(Q.begin(), Q.end(), a);
        if (qa == Q.end()) continue;
        const size_t qs = static_cast<size_t>(qa - Q.begin());
        if (Q[(qs + 1) % Q.size()] != b) continue;
        for (size_t k = 2; k < Q.size(); ++k) joined.push_back(Q[(qs + k) % Q.size()]);
        if (!ConvexLoop(joined, p, tol)) continue;
        removeEdges(static_cast<int>(pi));
        removeEdges(qi);
        polys[pi] = std::move(joined);
        alive[qi] = false;
        addEdges(static_cast<int>(pi));
        merged = true;
      }
    }
  }
  std::vector<std::vector<int>> out;
  for (size_t i = 0; i < polys.size(); ++i)
    if (alive[i]) out.push_back(std::move(polys[i]));
  return out;
}

// Where segments ab and cd meet (touching counts), if they do.
bool Meet(const P& a, const P& b, const P& c, const P& d, const Tolerance& tol, P& at) {
  auto side = [&](double v) { return std::abs(v) <= tol.area ? 0 : (v > 0 ? 1 : -1); };
  const double d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
  const int s1 = side(d1), s2 = side(d2), s3 = side(d3), s4 = side(d4);
  if (s1 * s2 > 0 || s3 * s4 > 0) return false;
  auto within = [&](const P& p, const P& u, const P& v) {
    return std::min(u.x, v.x) - tol.length <= p.x && p.x <= std::max(u.x, v.x) + tol.length &&
           std::min(u.y, v.y) - tol.length <= p.y && p.y <= std::max(u.y, v.y) + tol.length;
  };
  if (s1 == 0 && s2 == 0) {
    // On one line: they meet where an end of one lies on the other.
    for (const P* q : {&c, &d}) {
      if (within(*q, a, b)) {
        at = *q;
        return true;
      }
    }
    for (const P* q : {&a, &b}) {
      if (within(*q, c, d)) {
        at = *q;
        return true;
      }
    }
    return false;
  }
  if (s1 == 0 && within(c, a, b)) return at = c, true;
  if (s2 == 0 && within(d, a, b)) return at = d, true;
  if (s3 == 0 && within(a, c, d)) return at = a, true;
  if (s4 == 0 && within(b, c, d)) return at = b, true;
  if (s1 == 0 || s2 == 0 || s3 == 0 || s4 == 0) return false;
  const double t = d3 / (d3 - d4);
  at = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  return true;
}

// Cuts an outline that crosses or touches itself into loops that do not,
// each counter-clockwise. Every loop counts as solid, so a band folded over
// itself is solid on both sides of the fold; lobes without area vanish.
std::vector<std::vector<P>> SimpleLoops(const std::vector<P>& outline, const Tolerance& tol) {
  std::vector<std::vector<P>> done;
  std::vector<std::vector<P>> todo;
  if (outline.size() >= 3) todo.push_back(outline);
  int cuts = 0;
  while (!todo.empty()) {
    std::vector<P> p = std::move(todo.back());
    todo.pop_back();
    const size_t n = p.size();
    bool cut = false;
    // A cap on cuts keeps a pathological outline from running away; what is
    // left is clipped as it is.
    for (size_t i = 0; i < n && !cut && cuts < 256; ++i) {
      for (size_t j = i + 2; j < n && !cut; ++j) {
        if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
        P at;
        if (!Meet(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n], tol, at)) continue;
        std::vector<P> first{at};
        for (size_t k = i + 1; k <= j; ++k) first.push_back(p[k]);
        std::vector<P> second{at};
        for (size_t k = j + 1; k < n; ++k) second.push_back(p[k]);
        for (size_t k = 0; k <= i; ++k) second.push_back(p[k]);
        first = CleanPoints(first, tol);
        second = CleanPoints(second, tol);
        // A meeting at a shared corner that cuts nothing off is no crossing.
        if (first.size() >= n || second.size() >= n) continue;
        if (first.size() >= 3) todo.push_back(std::move(first));
        if (second.size() >= 3) todo.push_back(std::move(second));
        cut = true;
        ++cuts;
      }
    }
    if (!cut) done.push_back(std::move(p));
  }
  return done;
}

std::vector<P> ToP(const std::vector<glm::vec2>& in) {
  std::vector<P> out;
  out.reserve(in.size());
  for (const glm::vec2& v : in) out.push_back({v.x, v.y});
  return out;
}

std::vector<glm::vec2> ToVec(const std::vector<P>& in) {
  std::vector<glm::vec2> out;
  out.reserve(in.size());
  for (const P& v : in) out.emplace_back(static_cast<float>(v.x), static_cast<float>(v.y));
  return out;
}

}  // namespace

float ConvexDecomposition::SignedArea(const std::vector<glm::vec2>& outline) {
  return static_cast<float>(SignedArea2(ToP(outline)) * 0.5);
}

bool ConvexDecomposition::IsConvex(const std::vector<glm::vec2>& outline) {
  if (outline.size() < 3) return false;
  const Tolerance tol(Extent(outline));
  const std::vector<P> p = ToP(outline);
  if (SignedArea2(p) <= tol.area) return false;
  const size_t n = p.size();
  for (size_t i = 0; i < n; ++i)
    if (Cross(p[(i + n - 1) % n], p[i], p[(i + 1) % n]) < -tol.area) return false;
  // Turning left everywhere is not enough for an outline that winds round twice.
  double turned = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const P& a = p[(i + n - 1) % n];
    const P& b = p[i];
    const P& c = p[(i + 1) % n];
    turned += std::atan2(Cross(a, b, c), (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y));
  }
  return std::abs(turned - 2.0 * std::numbers::pi) < 1e-3;
}

std::vector<glm::vec2> ConvexDecomposition::Clean(const std::vector<glm::vec2>& outline) {
  const Tolerance tol(Extent(outline));
  return ToVec(CleanPoints(ToP(outline), tol));
}

std::vector<std::vector<glm::vec2>> ConvexDecomposition::Split(const std::vector<glm::vec2>& outline,
                                                               int maxVertices) {
  maxVertices = std::max(maxVertices, 3);
  const Tolerance tol(Extent(outline));
  std::vector<std::vector<glm::vec2>> pieces;
  for (const std::vector<P>& loop : SimpleLoops(CleanPoints(ToP(outline), tol), tol)) {
    const std::vector<glm::vec2> cleaned = ToVec(loop);
    if (static_cast<int>(loop.size()) <= maxVertices && IsConvex(cleaned)) {
      pieces.push_back(cleaned);
      continue;
    }
    const std::vector<Triangle> tris = EarClip(loop, tol);
    for (const std::vector<int>& merged : Merge(tris, loop, maxVertices, tol)) {
      std::vector<P> corners;
      corners.reserve(merged.size());
      for (int i : merged) corners.push_back(loop[i]);
      // Merging may leave corners on a straight line; they only cost vertices.
      std::vector<P> piece = CleanPoints(corners, tol);
      if (piece.size() >= 3) pieces.push_back(ToVec(piece));
    }
  }
  return pieces;
}

}  // namespace fl
