// Node: one object of the scene tree.
//
// A node has a name, a tag, a layer, its own active flag, an ordered list of children (sibling
// order matters: later siblings draw on top and are hit first) and a local position, rotation and
// scale. World placement is derived from the parents and cached; it is recomputed lazily when a
// node or one of its ancestors moved.
//
// Lifetime: a node is owned by its parent (roots by the world). Nodes made with World::NewNode
// form a "built" tree that is not yet in the scene: components added there get their fields set
// but no lifecycle calls. World::Spawn (or parenting the tree under a spawned node) puts the whole
// tree into the scene at once and runs Awake in tree order. Destroy() is deferred to the end of
// the frame; then every binding made with OnDestroyed() runs, components get OnDisable/OnDestroy,
// and weak handles to the node and its components read empty.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reactive/CallbackList.h"
#include "platform/reactive/Signal.h"
#include "platform/scene/Object.h"

namespace cs {

class Component;
class World;

class Node final : public Object {
 public:
  Node(World& world, std::string name);
  ~Node() override;

  World& GetWorld() const { return *_world; }

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& Tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return _tag == tag; }
  int Layer() const { return _layer; }
  void SetLayer(int layer);
  /// Sets the layer of this node and all its descendants.
  void SetLayerRecursive(int layer);

  // ---- activity -------------------------------------------------------------------------
  bool ActiveSelf() const { return _activeSelf; }
  /// True when this node and every ancestor are active (and the node is in the scene or a built tree).
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);
  /// True once the node is part of the running scene (spawned), false for built trees.
  bool IsSpawned() const { return _spawned; }
  bool IsDestroyPending() const { return _destroyPending; }

  // ---- hierarchy ------------------------------------------------------------------------
  /// The parent, or nullptr for a root of the scene or of a built tree.
  Node* Parent() const;
  std::size_t ChildCount() const { return _children.size(); }
  Node* Child(std::size_t index) const { return _children[index].get(); }
  /// Place among the parent's children (0 for a root); kept up to date, no search.
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  /// Re-parents; nullptr makes it a root. With worldPositionStays the world placement is kept;
  /// on an axis where the new parent's world scale is zero the local scale becomes zero (never NaN).
  void SetParent(Node* parent, bool worldPositionStays = true);
  /// Finds a descendant by a slash-separated path of child names ("Tray/Slot0").
  Node* Find(std::string_view path) const;
  bool IsChildOf(const Node& ancestor) const;

  // ---- transform ------------------------------------------------------------------------
  const glm::vec3& LocalPosition() const { return _localPosition; }
  void SetLocalPosition(const glm::vec3& p);
  const glm::quat& LocalRotation() const { return _localRotation; }
  void SetLocalRotation(const glm::quat& q);
  glm::vec3 LocalEulerAngles() const;  ///< degrees
  void SetLocalEulerAngles(const glm::vec3& degrees);
  const glm::vec3& LocalScale() const { return _localScale; }
  void SetLocalScale(const glm::vec3& s);

  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& world);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& world);
  glm::vec3 EulerAngles() const;  ///< degrees
  void SetEulerAngles(const glm::vec3& degrees);
  /// The world scale, ignoring shear.
  glm::vec3 LossyScale() const;
  const glm::mat4& LocalToWorld() const;
  glm::mat4 WorldToLocal() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;
  glm::vec3 Forward() const;  ///< +Z of the node in world space
  glm::vec3 Right() const;    ///< +X
  glm::vec3 Up() const;       ///< +Y
  /// Turns the node so that its forward axis points at the target.
  void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

  // ---- components -----------------------------------------------------------------------
  /// Adds a component. On a spawned, active node its Awake and OnEnable run at once; in a built
  /// tree they wait for the spawn, so the caller sets its fields first.
  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  /// Depth-first, this node first. Inactive nodes are skipped unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  std::size_t ComponentCount() const { return _components.size(); }
  Component* ComponentAt(std::size_t i) const { return _components[i].get(); }

  // ---- lifetime -------------------------------------------------------------------------
  /// Destroys this node and its subtree at the end of the frame.
  void Destroy();
  /// Keeps this root node (and its subtree) when another scene loads.
  void SetSurvivesSceneLoad(bool survives) { _survivesSceneLoad = survives; }
  bool SurvivesSceneLoad() const { return _survivesSceneLoad; }
  /// Runs when the node is really destroyed: subscriptions added to the node, linked tweens and
  /// routines end through this.
  void OnDestroyed(std::function<void()> fn) { _onDestroyed.Add(std::move(fn)); }
  /// Fired whenever the node becomes active / inactive in the hierarchy (while spawned).
  Signal& EnabledStream();
  Signal& DisabledStream();

 private:
  friend class World;
  friend class Component;

  Component& AttachComponent(std::unique_ptr<Component> c, int executionOrder, unsigned callbacks);
  void MarkTransformDirty();
  void UpdateWorldCache() const;
  void RefreshActiveInHierarchy(bool parentActive);
  void MoveToParent(Node* parent, int index);
  /// Takes this node out of its parent's children (the caller owns it then).
  std::unique_ptr<Node> DetachFromParent();
  /// Renumbers children from `first` on after an insertion or removal.
  void ReindexChildren(std::size_t first);
  void AppendChild(std::unique_ptr<Node> child);

  World* _world;
  std::string _name;
  std::string _tag = "Untagged";
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _spawned = false;
  bool _destroyPending = false;
  bool _survivesSceneLoad = false;
  bool _hiddenRoot = false;  // the world's invisible holder of scene roots or built trees
  mutable bool _worldDirty = true;

  Node* _parent = nullptr;
  std::size_t _siblingIndex = 0;  // place in _parent->_children, kept by every change of that list
  std::vector<std::unique_ptr<Node>> _children;
  std::vector<std::unique_ptr<Component>> _components;

  glm::vec3 _localPosition{0.0f};
  glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 _localScale{1.0f};
  mutable glm::mat4 _localToWorld{1.0f};
  mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 _lossyScale{1.0f};

  CallbackList _onDestroyed;
  std::unique_ptr<Signal> _enabledStream;
  std::unique_ptr<Signal> _disabledStream;
};

}  // namespace cs

#include "platform/scene/NodeInl.h"
