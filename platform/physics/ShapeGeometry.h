// ShapeGeometry: exact overlap and ray tests between the collider shapes, in world space.
//
// Internal to the physics module. Trigger overlaps, ray casts and overlap queries are answered
// here rather than by the collision library's general convex solver: for boxes, spheres and
// capsules the closed forms are exact (no rounded box edges) and cost tens of nanoseconds, where
// the general solver with penetration depth costs microseconds per pair.
//
// A WorldShape is a shape placed in the world: `axes` holds the shape's local X, Y and Z as unit
// columns; `half` is the box's half extents, the sphere's radius (x) or the capsule's radius (x)
// and half the length of its core segment along local Y (y). Touching shapes overlap.
#pragma once
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"

namespace cs::physics {

struct WorldShape {
  Collider::Shape shape = Collider::Shape::Box;
  glm::vec3 position{0.0f};
  glm::mat3 axes{1.0f};
  glm::vec3 half{0.0f};
};

bool Overlaps(const WorldShape& a, const WorldShape& b);

/// Nearest entry of the ray into the shape within maxDistance. `direction` must be unit length.
/// A ray that starts inside (or on) the shape does not hit it.
bool Raycast(const WorldShape& s, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
             float& distance, glm::vec3& normal);

/// The shape `local` (given relative to a frame) placed by that frame's position and rotation.
WorldShape Placed(const WorldShape& local, const glm::vec3& framePosition, const glm::mat3& frameAxes);

/// World-space bounds of the shape.
void Bounds(const WorldShape& s, glm::vec3& min, glm::vec3& max);

// Building blocks, exposed for the tests of the closed forms.
float SegmentSegmentDistanceSquared(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2);
/// Squared distance from the segment a→a+d to the origin-centred box of half extents h.
float SegmentBoxDistanceSquared(const glm::vec3& a, const glm::vec3& d, const glm::vec3& h);

}  // namespace cs::physics
