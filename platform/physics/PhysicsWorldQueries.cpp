// The query half of WorldImpl: ray casts and overlap tests. The broadphase finds the candidates
// whose bounds the ray or the query shape meets; the exact tests of ShapeGeometry decide.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/Node.h"

namespace cs::physics {

namespace {

constexpr float kLongestRay = 1e6f;

bool LayerIn(const Node& node, std::uint32_t mask) { return (Layers::MaskOf(node.Layer()) & mask) != 0; }

// Calls fn(entry, worldShape) for every collider behind a broadphase object.
template <class Fn>
void ForEachShape(WorldImpl& impl, const btBroadphaseProxy* proxy, Fn&& fn) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
  if (tag == nullptr) return;
  if (tag->kind == TagKind::Collider) {
    const ColliderEntry& e = *impl.colliders[tag->slot];
    fn(e, e.place);
    return;
  }
  const BodyEntry& b = *impl.bodies[tag->slot];
  glm::vec3 position;
  glm::mat3 axes;
  ToGlm(b.body->getWorldTransform(), position, axes);
  for (const std::uint32_t slot : b.children) {
    const ColliderEntry& e = *impl.colliders[slot];
    fn(e, Placed(e.place, position, axes));
  }
}

// The nearest hit along a ray. The broadphase's trees are walked here rather than through the
// library's ray test, which visits every node along the whole ray: this walk goes nearer
// children first and skips whatever lies beyond the nearest hit found so far.
class RayQuery {
 public:
  RayQuery(WorldImpl& impl, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
           std::uint32_t mask, bool hitTriggers)
      : _impl(impl), _origin(origin), _direction(direction), _best(maxDistance), _mask(mask), _hitTriggers(hitTriggers) {
    // A huge finite inverse for axis-parallel rays keeps the slab test free of 0 × infinity.
    for (int i = 0; i < 3; ++i) {
      _inverse[i] = direction[i] == 0.0f ? 1e30f : 1.0f / direction[i];
      _sign[i] = _inverse[i] < 0.0f;  // the ray meets the upper bound first on this axis
    }
  }

  void Walk(const btDbvtNode* root) {
    float t = 0.0f;
    if (root == nullptr || !Enters(*root, t)) return;
    auto& stack = _impl.rayStack;
    stack.clear();
    stack.push_back({root, t});
    while (!stack.empty()) {
      const RayStackEntry top = stack.back();
      stack.pop_back();
      if (top.t > _best) continue;  // a nearer hit was found since it was pushed
      const btDbvtNode* node = top.node;
      if (node->isleaf()) {
        Leaf(static_cast<const btBroadphaseProxy*>(node->data));
        continue;
      }
      float t0 = 0.0f, t1 = 0.0f;
      const bool in0 = Enters(*node->childs[0], t0);
      const bool in1 = Enters(*node->childs[1], t1);
      // Push the farther child first so the nearer one is taken next.
      if (in0 && in1) {
        if (t0 < t1) {
          stack.push_back({node->childs[1], t1});
          stack.push_back({node->childs[0], t0});
        } else {
          stack.push_back({node->childs[0], t0});
          stack.push_back({node->childs[1], t1});
        }
      } else if (in0) {
        stack.push_back({node->childs[0], t0});
      } else if (in1) {
        stack.push_back({node->childs[1], t1});
      }
    }
  }

  const ColliderEntry* Hit() const { return _hit; }
  float Distance() const { return _best; }
  const glm::vec3& Normal() const { return _normal; }

 private:
  // Whether the ray meets the node's bounds before the nearest hit so far; t is where it enters.
  bool Enters(const btDbvtNode& node, float& t) const {
    const btVector3& lo = node.volume.Mins();
    const btVector3& hi = node.volume.Maxs();
    const float x0 = ((_sign[0] ? hi : lo).x() - _origin.x) * _inverse.x;
    const float x1 = ((_sign[0] ? lo : hi).x() - _origin.x) * _inverse.x;
    const float y0 = ((_sign[1] ? hi : lo).y() - _origin.y) * _inverse.y;
    const float y1 = ((_sign[1] ? lo : hi).y() - _origin.y) * _inverse.y;
    const float z0 = ((_sign[2] ? hi : lo).z() - _origin.z) * _inverse.z;
    const float z1 = ((_sign[2] ? lo : hi).z() - _origin.z) * _inverse.z;
    const float tmin = std::max(std::max(x0, y0), std::max(z0, 0.0f));
    const float tmax = std::min(std::min(x1, y1), std::min(z1, _best));
    t = tmin;
    return tmin <= tmax;
  }

  void Leaf(const btBroadphaseProxy* proxy) {
    ForEachShape(_impl, proxy, [this](const ColliderEntry& e, const WorldShape& shape) {
      if (!_hitTriggers && e.params.trigger) return;
      if (!LayerIn(*e.node, _mask)) return;
      float t;
      glm::vec3 n;
      if (Raycast(shape, _origin, _direction, _best, t, n) && (_hit == nullptr || t < _best)) {
        _best = t;
        _normal = n;
        _hit = &e;
      }
    });
  }

  WorldImpl& _impl;
  glm::vec3 _origin, _direction, _inverse{0.0f};
  bool _sign[3] = {false, false, false};
  float _best;
  std::uint32_t _mask;
  bool _hitTriggers;
  const ColliderEntry* _hit = nullptr;
  glm::vec3 _normal{0.0f};
};

class OverlapCallback final : public btBroadphaseAabbCallback {
 public:
  OverlapCallback(WorldImpl& impl, const WorldShape& query, std::uint32_t mask, std::span<Collider*> out,
                  bool hitTriggers)
      : _impl(impl), _query(query), _mask(mask), _out(out), _hitTriggers(hitTriggers) {}

  bool process(const btBroadphaseProxy* proxy) override {
    ForEachShape(_impl, proxy, [this](const ColliderEntry& e, const WorldShape& shape) {
      if (_count >= _out.size()) return;
      if (!_hitTriggers && e.params.trigger) return;
      if (!LayerIn(*e.node, _mask)) return;
      if (std::find(_out.begin(), _out.begin() + static_cast<std::ptrdiff_t>(_count), e.collider) !=
          _out.begin() + static_cast<std::ptrdiff_t>(_count)) {
        return;
      }
      if (Overlaps(_query, shape)) _out[_count++] = e.collider;
    });
    return true;
  }

  int Count() const { return static_cast<int>(_count); }

 private:
  WorldImpl& _impl;
  const WorldShape& _query;
  std::uint32_t _mask;
  std::span<Collider*> _out;
  bool _hitTriggers;
  std::size_t _count = 0;
};

}  // namespace

bool WorldImpl::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::uint32_t layerMask,
                        RaycastHit& out, bool hitTriggers) {
  const float length = glm::length(direction);
  if (!(length > 1e-12f) || !(maxDistance > 0.0f) || layerMask == 0) return false;
  const glm::vec3 d = direction / length;
  const float reach = std::min(maxDistance, kLongestRay);
  RayQuery query(*this, origin, d, reach, layerMask, hitTriggers);
  query.Walk(broadphase->m_sets[0].m_root);  // the moving objects
  query.Walk(broadphase->m_sets[1].m_root);  // the still ones
  const ColliderEntry* hit = query.Hit();
  if (hit == nullptr) return false;
  out.collider = hit->collider;
  out.node = hit->node;
  out.rigidbody = hit->collider->AttachedRigidbody();
  out.distance = query.Distance();
  out.point = origin + d * out.distance;
  out.normal = query.Normal();
  return true;
}

int WorldImpl::Overlap(const WorldShape& query, std::uint32_t layerMask, std::span<Collider*> out, bool hitTriggers) {
  if (out.empty() || layerMask == 0) return 0;
  glm::vec3 min, max;
  Bounds(query, min, max);
  OverlapCallback callback(*this, query, layerMask, out, hitTriggers);
  broadphase->aabbTest(ToBt(min), ToBt(max), callback);
  return callback.Count();
}

}  // namespace cs::physics
