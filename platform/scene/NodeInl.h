// Template members of Node and Component (included at the end of Node.h).
#pragma once
#include "platform/scene/Component.h"

namespace cs {

// The order and hook mask come from T at compile time, as the base reference no longer shows them.
// The reference outlives the move because only the owning pointer moves, not the component.
template <class T, class... Args>
T& Node::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from cs::Component");
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *c;
  AttachComponent(std::move(c), detail::ExecutionOrderOf<T>(), detail::CallbacksOf<T>());
  return ref;
}

// Returns the first match in the order of attachment. T may also be a base class, and components
// waiting for destruction are skipped.
template <class T>
T* Node::GetComponent() const {
  for (const auto& c : _components) {
    if (c->_destroyPending) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

// Appends to out without clearing it, which lets GetComponentsInChildren gather a whole subtree in
// one list.
template <class T>
void Node::GetComponents(std::vector<T*>& out) const {
  for (const auto& c : _components) {
    if (c->_destroyPending) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
  // An inactive node ends the search of its whole subtree.
  if (!includeInactive && !_activeInHierarchy) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const auto& child : _children) {
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
void Node::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !_activeInHierarchy) return;
  GetComponents<T>(out);
  for (const auto& child : _children) child->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* Node::GetComponentInParent() const {
  // Starts at this node, ignores activity, and stops below the hidden root because Parent() hides
  // it.
  for (const Node* n = this; n != nullptr; n = n->Parent()) {
    if (T* t = n->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return _node->GetComponent<T>();
}

}  // namespace cs
