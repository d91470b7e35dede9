/*
 * Keeps a tree of owned nodes, derives world placement from the chain of parents, and turns
 * changes of activity or parent into calls on the world. Local setters only mark cached world
 * values stale; world getters refresh them on demand, parents first, and world setters convert to
 * local values and use the local setters. Hidden root nodes hold the visible roots, so moves treat
 * a root like any other child, while transforms stop below the hidden root.
 */
#include "platform/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/scene/World.h"

namespace cs {

Node::Node(World& world, std::string name) : _world(&world), _name(std::move(name)) {}

Node::~Node() {
  // Components go before children so a component never outlives the node it reads.
  _components.clear();
  _children.clear();
}

void Node::SetLayer(int layer) { _layer = layer; }

void Node::SetLayerRecursive(int layer) {
  _layer = layer;
  for (auto& c : _children) c->SetLayerRecursive(layer);
}

Node* Node::Parent() const { return (_parent != nullptr && !_parent->_hiddenRoot) ? _parent : nullptr; }

// A root held by a hidden root reports its place among the other roots; a node with no parent at
// all reports 0.
int Node::SiblingIndex() const { return _parent != nullptr ? static_cast<int>(_siblingIndex) : 0; }

// The index is the final place after the move and is clamped to the list: in A B C D, moving A to
// 2 gives B C A D. Places before the smaller of the two indices keep their numbers.
void Node::SetSiblingIndex(int index) {
  if (_parent == nullptr) return;
  auto& s = _parent->_children;
  const std::size_t from = _siblingIndex;
  const auto to = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(s.size()) - 1));
  if (from == to) return;
  auto self = std::move(s[from]);
  s.erase(s.begin() + static_cast<std::ptrdiff_t>(from));
  s.insert(s.begin() + static_cast<std::ptrdiff_t>(to), std::move(self));
  _parent->ReindexChildren(std::min(from, to));
}

void Node::ReindexChildren(std::size_t first) {
  for (std::size_t i = first; i < _children.size(); ++i) _children[i]->_siblingIndex = i;
}

void Node::AppendChild(std::unique_ptr<Node> child) {
  child->_parent = this;
  child->_siblingIndex = _children.size();
  _children.push_back(std::move(child));
}

// Needs a parent. The slot is emptied before the erase so the node survives it; the returned
// node's _parent and _siblingIndex stay stale until it is inserted again.
std::unique_ptr<Node> Node::DetachFromParent() {
  auto& s = _parent->_children;
  const std::size_t index = _siblingIndex;
  std::unique_ptr<Node> self = std::move(s[index]);
  s.erase(s.begin() + static_cast<std::ptrdiff_t>(index));
  _parent->ReindexChildren(index);
  return self;
}

void Node::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Node::SetAsFirstSibling() { SetSiblingIndex(0); }

// A node counts as its own child here, which lets SetParent refuse the node itself as well as its
// descendants.
bool Node::IsChildOf(const Node& ancestor) const {
  for (const Node* n = this; n != nullptr; n = n->_parent) {
    if (n == &ancestor) return true;
  }
  return false;
}

// An empty path gives this node. Each step takes the first child with the name and never goes
// back: if two children are called Tray and only the second has Slot0, "Tray/Slot0" gives nullptr.
Node* Node::Find(std::string_view path) const {
  const Node* current = this;
  while (!path.empty() && current != nullptr) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    for (const auto& c : current->_children) {
      if (c->_name == part) {
        next = c.get();
        break;
      }
    }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Node*>(current);
}

// ---- transform --------------------------------------------------------------------------

void Node::MarkTransformDirty() {
  // Invariant: a dirty node's descendants are dirty too, so the walk stops at dirty nodes.
  if (_worldDirty) return;
  _worldDirty = true;
  for (auto& c : _children) c->MarkTransformDirty();
}

void Node::UpdateWorldCache() const {
  if (!_worldDirty) return;
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                          glm::scale(glm::mat4(1.0f), _localScale);
  // A hidden root adds no transform, so the local values of a node under it are its world values.
  if (_parent != nullptr && !_parent->_hiddenRoot) {
    _parent->UpdateWorldCache();
    _localToWorld = _parent->_localToWorld * local;
    _worldRotation = glm::normalize(_parent->_worldRotation * _localRotation);
    // Scales multiply axis by axis and ignore rotation: under a parent scaled (2,1,1), an unscaled
    // child turned 90 degrees about Z still reads (2,1,1).
    _lossyScale = _parent->_lossyScale * _localScale;
  } else {
    _localToWorld = local;
    _worldRotation = _localRotation;
    _lossyScale = _localScale;
  }
  _worldDirty = false;
}

void Node::SetLocalPosition(const glm::vec3& p) {
  _localPosition = p;
  MarkTransformDirty();
}

void Node::SetLocalRotation(const glm::quat& q) {
  // mat4_cast expects unit length; any other length would bring extra scaling into the matrix.
  _localRotation = glm::normalize(q);
  MarkTransformDirty();
}

glm::vec3 Node::LocalEulerAngles() const { return glm::degrees(glm::eulerAngles(_localRotation)); }

void Node::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(glm::quat(glm::radians(degrees))); }

void Node::SetLocalScale(const glm::vec3& s) {
  _localScale = s;
  MarkTransformDirty();
}

glm::vec3 Node::Position() const {
  UpdateWorldCache();
  return glm::vec3(_localToWorld[3]);
}

namespace {
float SafeDiv(float a, float b) { return b == 0.0f ? 0.0f : a / b; }
glm::vec3 SafeDiv(const glm::vec3& a, const glm::vec3& b) {
  return {SafeDiv(a.x, b.x), SafeDiv(a.y, b.y), SafeDiv(a.z, b.z)};
}
}  // namespace

void Node::SetPosition(const glm::vec3& world) {
  const Node* p = Parent();
  if (p == nullptr) {
    SetLocalPosition(world);
    return;
  }
  // Inverse of the parent's TRS, written so that a zero scale axis yields zero, never NaN.
  const glm::vec3 rel = glm::inverse(p->Rotation()) * (world - p->Position());
  // With an unrotated parent at (10,0,0) scaled (2,1,0), world (14,3,5) gives rel (4,3,5) and
  // local (2,3,0).
  SetLocalPosition(SafeDiv(rel, p->LossyScale()));
}

glm::quat Node::Rotation() const {
  UpdateWorldCache();
  return _worldRotation;
}

void Node::SetRotation(const glm::quat& world) {
  const Node* p = Parent();
  SetLocalRotation(p == nullptr ? world : glm::inverse(p->Rotation()) * world);
}

glm::vec3 Node::EulerAngles() const { return glm::degrees(glm::eulerAngles(Rotation())); }
void Node::SetEulerAngles(const glm::vec3& degrees) { SetRotation(glm::quat(glm::radians(degrees))); }

glm::vec3 Node::LossyScale() const {
  UpdateWorldCache();
  return _lossyScale;
}

const glm::mat4& Node::LocalToWorld() const {
  UpdateWorldCache();
  return _localToWorld;
}

glm::mat4 Node::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Node::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

// Undoes rotation and lossy scale only. Where a rotated node sits under an unevenly scaled parent,
// shear makes the result differ from WorldToLocal, which inverts the full matrix.
glm::vec3 Node::InverseTransformPoint(const glm::vec3& world) const {
  const glm::vec3 rel = glm::inverse(Rotation()) * (world - Position());
  return SafeDiv(rel, LossyScale());
}

glm::vec3 Node::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
glm::vec3 Node::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Node::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Node::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

void Node::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
  const glm::vec3 dir = worldTarget - Position();
  // A target within about 1e-6 units gives no usable direction to normalize, so the rotation stays
  // as it is.
  if (glm::dot(dir, dir) < 1e-12f) return;
  const glm::vec3 f = glm::normalize(dir);
  glm::vec3 up = worldUp;
  if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = {0, 0, 1};
  // quatLookAtLH points +Z along the direction, the node's forward axis.
  SetRotation(glm::quatLookAtLH(f, up));
}

void Node::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  SetPosition(p);
  SetRotation(q);
}

// ---- hierarchy --------------------------------------------------------------------------

void Node::MoveToParent(Node* parent, int index) {
  // The index counts places after this removal, which matters when the parent stays the same; a
  // negative or too large index appends.
  std::unique_ptr<Node> self = DetachFromParent();
  auto& dst = parent->_children;
  if (index < 0 || index >= static_cast<int>(dst.size())) {
    parent->AppendChild(std::move(self));
  } else {
    _parent = parent;
    dst.insert(dst.begin() + index, std::move(self));
    parent->ReindexChildren(static_cast<std::size_t>(index));
  }
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  World& w = *_world;
  if (w.Walking()) {
    // The move waits until the walk is over, and either node may be gone by then. hadParent tells
    // a request for nullptr from a parent that has died: the first still makes a root, the second
    // drops the move.
    w.Defer([self = Weak<Node>(this), p = Weak<Node>(parent), hadParent = parent != nullptr, worldPositionStays] {
      if (self && (p || !hadParent)) self->SetParent(p.Get(), worldPositionStays);
    });
    return;
  }
  Node* target = parent;
  if (target == nullptr) target = _spawned ? w._sceneRoot.get() : w._builtRoot.get();
  if (target == _parent) return;
  if (target->IsChildOf(*this)) return;       // would make a cycle
  if (_spawned && !target->_spawned) return;  // a scene node cannot go back into a built tree

  // Read before the move, while the cached values and the parent chain still describe the old
  // place.
  const glm::vec3 worldPos = Position();
  const glm::quat worldRot = Rotation();
  const glm::vec3 worldScale = LossyScale();
  MoveToParent(target, -1);
  if (worldPositionStays) {
    if (target->_hiddenRoot) {
      _localPosition = worldPos;
      _localRotation = worldRot;
      _localScale = worldScale;
    } else {
      const glm::vec3 ps = target->LossyScale();
      const glm::quat pr = target->Rotation();
      _localPosition = SafeDiv(glm::inverse(pr) * (worldPos - target->Position()), ps);
      _localRotation = glm::normalize(glm::inverse(pr) * worldRot);
      _localScale = SafeDiv(worldScale, ps);
    }
  }
  _worldDirty = false;  // force the walk below
  MarkTransformDirty();

  const bool wasActive = _activeInHierarchy;
  const bool nowActive = _activeSelf && target->_activeInHierarchy;
  // A built tree enters the scene: it is marked spawned first, then its active flag is cleared so
  // that activation starts from an inactive node. If it stays inactive, only the flags are
  // refreshed.
  if (!_spawned && target->_spawned) {
    w.MarkSpawned(*this);
    _activeInHierarchy = false;
    if (nowActive) {
      w.ActivateSubtree(*this);
    } else {
      RefreshActiveInHierarchy(target->_activeInHierarchy);
    }
  } else if (_spawned && wasActive != nowActive) {
    if (nowActive) {
      w.ActivateSubtree(*this);
    } else {
      w.DeactivateSubtree(*this);
    }
  } else {
    RefreshActiveInHierarchy(target->_activeInHierarchy);
  }
}

// Writes flags only and makes no lifecycle calls; spawned nodes whose activity really changes go
// through the world's ActivateSubtree or DeactivateSubtree instead.
void Node::RefreshActiveInHierarchy(bool parentActive) {
  _activeInHierarchy = _activeSelf && parentActive;
  for (auto& c : _children) c->RefreshActiveInHierarchy(_activeInHierarchy);
}

void Node::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  const bool parentActive = _parent == nullptr || _parent->_activeInHierarchy;
  const bool now = active && parentActive;
  // Under an inactive parent only _activeSelf changes, since the node is inactive in the hierarchy
  // before and after.
  if (now == _activeInHierarchy) return;
  if (!_spawned) {
    RefreshActiveInHierarchy(parentActive);
  } else if (now) {
    _world->ActivateSubtree(*this);
  } else {
    _world->DeactivateSubtree(*this);
  }
}

Signal& Node::EnabledStream() {
  if (!_enabledStream) _enabledStream = std::make_unique<Signal>();
  return *_enabledStream;
}

Signal& Node::DisabledStream() {
  if (!_disabledStream) _disabledStream = std::make_unique<Signal>();
  return *_disabledStream;
}

// ---- components and lifetime --------------------------------------------------------------

Component& Node::AttachComponent(std::unique_ptr<Component> c, int executionOrder, unsigned callbacks) {
  Component& ref = *c;
  // The back pointer, order and hook mask must be set, and the node must own the component, before
  // AwakeAndEnable, because Awake may already use the node or look up its components.
  ref._node = this;
  ref._executionOrder = executionOrder;
  ref._callbacks = callbacks;
  _components.push_back(std::move(c));
  if (_spawned && _activeInHierarchy) {
    _world->AwakeAndEnable(ref);
  }
  return ref;
}

void Node::Destroy() { _world->QueueDestroy(*this); }

}  // namespace cs
