/*
 * Decides whether two placed boxes, spheres or capsules touch, and where a ray first enters one.
 * Overlaps and Raycast pick a pair or ray test by shape tag. Box tests mostly move the other
 * operand into the box's frame, while capsules are treated as a core segment with a radius, so
 * their overlap tests compare a squared distance with a squared radius. Placed and Bounds turn a
 * frame-relative shape into a world one and give its extents. The functions share no state, but
 * rely on axes being orthonormal.
 */
#include "platform/physics/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <limits>

namespace cs::physics {

namespace {

using Shape = Collider::Shape;
// Mostly compared with squared lengths, so a segment shorter than about 1e-6 counts as a point.
constexpr float kTiny = 1e-12f;

// The transpose undoes the rotation only because the axes are unit length and perpendicular; a
// scaled matrix would give wrong coordinates.
glm::vec3 ToLocal(const WorldShape& s, const glm::vec3& p) { return glm::transpose(s.axes) * (p - s.position); }

// Clamping gives the box point nearest to local, so a point inside yields 0. With h = (1,1,1), the
// point (3,0,0) clamps to (1,0,0) and gives 4.
float PointBoxDistanceSquared(const glm::vec3& local, const glm::vec3& h) {
  const glm::vec3 d = local - glm::clamp(local, -h, h);
  return glm::dot(d, d);
}

float PointSegmentDistanceSquared(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > kTiny ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  const glm::vec3 d = p - (a + ab * t);
  return glm::dot(d, d);
}

// The ends are the centres of the round caps, so the capsule reaches one radius further. With
// half.y at 0 they coincide and the capsule acts as a sphere.
void CapsuleEnds(const WorldShape& s, glm::vec3& a, glm::vec3& b) {
  const glm::vec3 u = s.axes[1] * s.half.y;
  a = s.position - u;
  b = s.position + u;
}

// Separating-axis test of two oriented boxes (the 15 axes: 3 + 3 face normals, 9 edge crossings).
bool BoxBox(const WorldShape& a, const WorldShape& b) {
  float r[3][3], absR[3][3];
  // Parallel edges make a cross product near zero; the epsilon keeps that axis from separating.
  constexpr float kEps = 1e-6f;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // Component of b's axis j along a's axis i, which lets the tests below work in a's frame.
      r[i][j] = glm::dot(a.axes[i], b.axes[j]);
      absR[i][j] = std::abs(r[i][j]) + kEps;
    }
  }
  const glm::vec3 d = b.position - a.position;
  const float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
  const glm::vec3& ha = a.half;
  const glm::vec3& hb = b.half;
  for (int i = 0; i < 3; ++i) {
    const float rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
    // Separated when the centres lie further apart on this axis than both projected half sizes
    // together. Two aligned cubes of half extent 1 with centres 2.5 apart give 2.5 > 2. The strict
    // comparison lets touching boxes overlap.
    if (std::abs(t[i]) > ha[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
    if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + hb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      // The axis is a's edge i crossed with b's edge j, so neither of those edges adds to the
      // projected sizes. It is not normalised, but both sides of the comparison carry the same
      // factor.
      const float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
      const float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
      const float dist = std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
      if (dist > ra + rb) return false;
    }
  }
  return true;
}

bool SphereBox(const WorldShape& sphere, const WorldShape& box) {
  return PointBoxDistanceSquared(ToLocal(box, sphere.position), box.half) <= sphere.half.x * sphere.half.x;
}

bool CapsuleBox(const WorldShape& capsule, const WorldShape& box) {
  glm::vec3 a, b;
  CapsuleEnds(capsule, a, b);
  const glm::vec3 la = ToLocal(box, a);
  const glm::vec3 lb = ToLocal(box, b);
  const float r = capsule.half.x;
  // Cheap reject on the bounds of the segment against the box grown by the radius.
  const glm::vec3 lo = glm::min(la, lb), hi = glm::max(la, lb);
  const glm::vec3 grown = box.half + glm::vec3(r);
  // The grown box contains every point within r of the box, so this never rejects a real overlap.
  // Near edges and corners it lets through too much, which the distance test then settles.
  if (lo.x > grown.x || lo.y > grown.y || lo.z > grown.z || hi.x < -grown.x || hi.y < -grown.y || hi.z < -grown.z) {
    return false;
  }
  return SegmentBoxDistanceSquared(la, lb - la, box.half) <= r * r;
}

bool SphereSphere(const WorldShape& a, const WorldShape& b) {
  const glm::vec3 d = a.position - b.position;
  const float r = a.half.x + b.half.x;
  return glm::dot(d, d) <= r * r;
}

bool SphereCapsule(const WorldShape& sphere, const WorldShape& capsule) {
  glm::vec3 a, b;
  CapsuleEnds(capsule, a, b);
  const float r = sphere.half.x + capsule.half.x;
  return PointSegmentDistanceSquared(sphere.position, a, b) <= r * r;
}

bool CapsuleCapsule(const WorldShape& c1, const WorldShape& c2) {
  glm::vec3 a1, b1, a2, b2;
  CapsuleEnds(c1, a1, b1);
  CapsuleEnds(c2, a2, b2);
  const float r = c1.half.x + c2.half.x;
  return SegmentSegmentDistanceSquared(a1, b1, a2, b2) <= r * r;
}

bool RaySphere(const glm::vec3& c, float radius, const glm::vec3& o, const glm::vec3& d, float maxDistance, float& t,
               glm::vec3& normal) {
  const glm::vec3 m = o - c;
  // With d of unit length, the hit distances solve t² + 2bt + cc = 0. A centre 5 ahead with radius
  // 1 gives b = -5, cc = 24, disc = 1 and a hit at 4.
  const float cc = glm::dot(m, m) - radius * radius;
  if (cc <= 0.0f) return false;  // starts inside
  const float b = glm::dot(m, d);
  if (b > 0.0f) return false;  // pointing away
  const float disc = b * b - cc;
  if (disc < 0.0f) return false;
  const float hit = -b - std::sqrt(disc);
  if (hit > maxDistance) return false;
  t = std::max(hit, 0.0f);
  // A sphere of radius 0 has no surface direction, so the normal faces back along the ray instead
  // of dividing by zero.
  normal = radius > 0.0f ? (o + d * t - c) / radius : -d;
  return true;
}

bool RayBox(const WorldShape& s, const glm::vec3& o, const glm::vec3& d, float maxDistance, float& t, glm::vec3& normal) {
  // Rotating and shifting the ray keeps lengths, so distances found in the box's frame also hold
  // in the world.
  const glm::vec3 lo = ToLocal(s, o);
  const glm::vec3 ld = glm::transpose(s.axes) * d;
  float tmin = -std::numeric_limits<float>::infinity();
  float tmax = std::numeric_limits<float>::infinity();
  int axis = -1;
  float sign = 0.0f;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces either misses the box or is not limited by them;
    // skipping the division avoids an infinite inverse.
    if (std::abs(ld[i]) < kTiny) {
      if (lo[i] < -s.half[i] || lo[i] > s.half[i]) return false;
      continue;
    }
    const float inv = 1.0f / ld[i];
    float t1 = (-s.half[i] - lo[i]) * inv;
    float t2 = (s.half[i] - lo[i]) * inv;
    if (t1 > t2) std::swap(t1, t2);
    // The ray is inside the box only once it has entered all three slabs, so the latest entry
    // marks the face hit. Its outward normal opposes the ray's motion on that axis: moving towards
    // +x enters through the -x face.
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
      sign = ld[i] > 0.0f ? -1.0f : 1.0f;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  if (axis < 0 || tmin <= 0.0f || tmin > maxDistance) return false;  // inside, behind or too far
  t = tmin;
  normal = s.axes[axis] * sign;
  return true;
}

bool RayCapsule(const WorldShape& s, const glm::vec3& o, const glm::vec3& d, float maxDistance, float& t,
                glm::vec3& normal) {
  glm::vec3 a, b;
  CapsuleEnds(s, a, b);
  const float r = s.half.x;
  if (PointSegmentDistanceSquared(o, a, b) <= r * r) return false;  // starts inside
  bool found = false;
  float best = maxDistance;
  glm::vec3 bestNormal{0.0f};
  // The cylinder between the two ends.
  const glm::vec3 ba = b - a;
  const glm::vec3 oa = o - a;
  const float baba = glm::dot(ba, ba);
  if (baba > kTiny) {
    const float bard = glm::dot(ba, d);
    const float baoa = glm::dot(ba, oa);
    // Near zero when the ray runs along the capsule's axis; it can then only enter through a
    // rounded end.
    const float qa = baba - bard * bard;
    if (qa > kTiny) {
      const float qb = baba * glm::dot(d, oa) - baoa * bard;
      const float qc = baba * glm::dot(oa, oa) - baoa * baoa - r * r * baba;
      const float h = qb * qb - qa * qc;
      if (h >= 0.0f) {
        const float hit = (-qb - std::sqrt(h)) / qa;
        // Position along the core segment, scaled by its squared length: 0 is end a, baba is end
        // b. Hits outside that range belong to the rounded ends. For ends (0,-1,0) and (0,1,0),
        // radius 0.5 and a ray from (-3,0,0) along +x, hit is 2.5 and y is 2 of 4, the middle.
        const float y = baoa + hit * bard;
        if (hit >= 0.0f && hit <= best && y > 0.0f && y < baba) {
          const glm::vec3 p = o + d * hit;
          const glm::vec3 axisPoint = a + ba * (y / baba);
          found = true;
          best = hit;
          bestNormal = r > 0.0f ? (p - axisPoint) / r : -d;
        }
      }
    }
  }
  // The two rounded ends.
  for (const glm::vec3& c : {a, b}) {
    float hit;
    glm::vec3 n;
    // Keeping the nearest hit discards the parts of the end spheres buried in the capsule. The
    // found test still admits a first hit at exactly maxDistance.
    if (RaySphere(c, r, o, d, best, hit, n) && (!found || hit < best)) {
      found = true;
      best = hit;
      bestNormal = n;
    }
  }
  if (!found) return false;
  t = best;
  normal = bestNormal;
  return true;
}

}  // namespace

// Finds the closest points p1 + d1·s and p2 + d2·t with s and t held to 0..1. Segments of
// near-zero length are handled apart, because a and e are divisors.
float SegmentSegmentDistanceSquared(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2) {
  const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0.0f, t = 0.0f;
  if (a <= kTiny && e <= kTiny) return glm::dot(r, r);
  if (a <= kTiny) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= kTiny) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2);
      const float denom = a * e - b * b;
      // For parallel segments the denominator vanishes and no single s is best, so start from 0
      // and let t follow.
      s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // Once t is clamped to an end, the earlier s no longer fits, so s is solved again for that
      // end point.
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  const glm::vec3 diff = (p1 + d1 * s) - (p2 + d2 * t);
  return glm::dot(diff, diff);
}

float SegmentBoxDistanceSquared(const glm::vec3& a, const glm::vec3& d, const glm::vec3& h) {
  // Along the segment the squared distance to the box is piecewise quadratic: which faces clamp
  // the point changes only where a coordinate crosses a face plane. Minimise each piece exactly.
  float ts[8];
  // Room for both ends plus two face crossings on each of three axes.
  int n = 0;
  ts[n++] = 0.0f;
  ts[n++] = 1.0f;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < kTiny) continue;
    for (const float face : {-h[i], h[i]}) {
      const float t = (face - a[i]) / d[i];
      if (t > 0.0f && t < 1.0f) ts[n++] = t;
    }
  }
  // At most eight values: an insertion sort (std::sort here trips a false array-bounds warning).
  for (int i = 1; i < n; ++i) {
    const float v = ts[i];
    int j = i - 1;
    for (; j >= 0 && ts[j] > v; --j) ts[j + 1] = ts[j];
    ts[j + 1] = v;
  }
  float best = std::min(PointBoxDistanceSquared(a, h), PointBoxDistanceSquared(a + d, h));
  for (int k = 0; k + 1 < n && best > 0.0f; ++k) {
    const float t0 = ts[k], t1 = ts[k + 1];
    if (t1 <= t0) continue;
    // No coordinate crosses a face within a piece, so its midpoint tells which faces clamp
    // throughout.
    const float tm = 0.5f * (t0 + t1);
    float num = 0.0f, den = 0.0f;
    for (int i = 0; i < 3; ++i) {
      const float x = a[i] + tm * d[i];
      float face;
      if (x < -h[i]) {
        face = -h[i];
      } else if (x > h[i]) {
        face = h[i];
      } else {
        continue;
      }
      num += d[i] * (a[i] - face);
      den += d[i] * d[i];
    }
    // Zero of the derivative, held to the piece; if no clamped axis moves, the distance is
    // constant and the midpoint serves. For a = (0,3,0), d = (3,-3,0) and h = (1,1,1), the piece
    // from 1/3 to 2/3 has num = -9 and den = 18, so t = 0.5 and the squared distance is 0.5.
    const float t = den > kTiny ? std::clamp(-num / den, t0, t1) : tm;
    best = std::min(best, PointBoxDistanceSquared(a + d * t, h));
  }
  return best;
}

// Mixed pairs swap their arguments to suit the one function that handles them; the result does not
// depend on the order.
bool Overlaps(const WorldShape& a, const WorldShape& b) {
  switch (a.shape) {
    case Shape::Box:
      switch (b.shape) {
        case Shape::Box: return BoxBox(a, b);
        case Shape::Sphere: return SphereBox(b, a);
        case Shape::Capsule: return CapsuleBox(b, a);
      }
      break;
    case Shape::Sphere:
      switch (b.shape) {
        case Shape::Box: return SphereBox(a, b);
        case Shape::Sphere: return SphereSphere(a, b);
        case Shape::Capsule: return SphereCapsule(a, b);
      }
      break;
    case Shape::Capsule:
      switch (b.shape) {
        case Shape::Box: return CapsuleBox(a, b);
        case Shape::Sphere: return SphereCapsule(b, a);
        case Shape::Capsule: return CapsuleCapsule(a, b);
      }
      break;
  }
  return false;
}

// On a miss, distance and normal are left unwritten, so read them only after a true result.
bool Raycast(const WorldShape& s, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
             float& distance, glm::vec3& normal) {
  switch (s.shape) {
    case Shape::Box: return RayBox(s, origin, direction, maxDistance, distance, normal);
    case Shape::Sphere: return RaySphere(s.position, s.half.x, origin, direction, maxDistance, distance, normal);
    case Shape::Capsule: return RayCapsule(s, origin, direction, maxDistance, distance, normal);
  }
  return false;
}

// The half sizes are kept as they are, so frameAxes must be a pure rotation.
WorldShape Placed(const WorldShape& local, const glm::vec3& framePosition, const glm::mat3& frameAxes) {
  WorldShape w = local;
  w.position = framePosition + frameAxes * local.position;
  w.axes = frameAxes * local.axes;
  return w;
}

void Bounds(const WorldShape& s, glm::vec3& min, glm::vec3& max) {
  glm::vec3 extent;
  switch (s.shape) {
    case Shape::Box:
      for (int i = 0; i < 3; ++i) {
        // Sums how far each box axis reaches along world axis i. A cube of half extent 1 turned
        // 45° about z reaches 0.707 + 0.707, about 1.414, along x.
        extent[i] = std::abs(s.axes[0][i]) * s.half.x + std::abs(s.axes[1][i]) * s.half.y +
                    std::abs(s.axes[2][i]) * s.half.z;
      }
      break;
    case Shape::Sphere:
      extent = glm::vec3(s.half.x);
      break;
    case Shape::Capsule:
    default:
      // The core segment's reach on each world axis plus the radius. Sharing this with default
      // leaves extent set for any other shape value.
      extent = glm::abs(s.axes[1]) * s.half.y + glm::vec3(s.half.x);
      break;
  }
  min = s.position - extent;
  max = s.position + extent;
}

}  // namespace cs::physics
