// World: the scene, its frame loop and its clock.
//
// Frame order of Step(dt):
//   1. systems' OnFrameStart (input snapshot); pending Start calls
//   2. fixed steps at 50 Hz for the time accumulated: FixedUpdate, then systems' OnFixedStep
//      (physics, trigger and collision callbacks)
//   3. pending Start calls, then Update
//   4. systems' OnAfterUpdate (navigation agents)
//   5. tweens
//   6. routines and timers that are due, in the order they became due
//   7. LateUpdate, then systems' OnLateFrame
//   8. deferred destruction; then a scene load that was asked for during the frame
//
// Time: Step takes real seconds; the world scales them by TimeScale(). The caller is the clock:
// tests and the headless runner pass fixed amounts, the desktop loop passes measured time.
// Everything runs on one thread.
//
// Tree walks (spawning, activation, destruction) hold a guard; re-parenting or spawning asked
// for during a walk is queued and done when the walk ends, so no walk sees its tree change.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/ScratchStack.h"
#include "platform/scene/WorldSystem.h"

namespace cs {

class TweenManager;
class RoutineScheduler;
class TimerQueue;

namespace detail {
std::size_t NextSystemTypeSlot();
/// A small number per system type, handed out on first use: the slot of its cached lookup.
template <class T>
std::size_t SystemTypeSlot() {
  static const std::size_t slot = NextSystemTypeSlot();
  return slot;
}
}  // namespace detail

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- nodes ----------------------------------------------------------------------------
  /// Makes a node in a built tree (not yet in the scene). Add components, set fields, then Spawn.
  Node& NewNode(std::string name, Node* parent = nullptr);
  /// Makes a node directly in the scene (Awake runs as components are added).
  Node& CreateNode(std::string name, Node* parent = nullptr);
  /// Puts a built tree into the scene under `parent` (nullptr: a scene root): Awake in tree order
  /// (earlier execution order first), then OnEnable; Start comes before the next frame.
  Node& Spawn(Node& builtRoot, Node* parent = nullptr, bool worldPositionStays = false);
  std::size_t RootCount() const;
  Node* Root(std::size_t i) const;
  /// First node in the scene with this name (depth-first), or nullptr.
  Node* FindNode(std::string_view name) const;
  /// First active node with this tag, or nullptr.
  Node* FindWithTag(std::string_view tag) const;
  template <class T>
  T* FindComponent(bool includeInactive = false) const;
  template <class T>
  void FindComponents(std::vector<T*>& out, bool includeInactive = false) const;

  // ---- frame loop and time --------------------------------------------------------------
  void Step(float realDt);
  /// Steps `frames` times by dt.
  void StepFrames(int frames, float dt = 1.0f / 60.0f);
  /// Steps by dt until `seconds` of scaled game time have passed.
  void Advance(float seconds, float dt = 1.0f / 60.0f);
  float DeltaTime() const { return _inFixed ? _fixedDeltaTime : _deltaTime; }
  float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
  float FixedDeltaTime() const { return _fixedDeltaTime; }
  double Time() const { return _time; }
  double UnscaledTime() const { return _unscaledTime; }
  float TimeScale() const { return _timeScale; }
  void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
  std::uint64_t FrameCount() const { return _frameCount; }
  bool InStep() const { return _inStep; }
  /// Whether any node is marked for destruction (queued for the end of the frame, or being
  /// destroyed); while not, no node reports IsDestroyPending.
  bool HasPendingDestruction() const { return !_destroyNodes.empty() || _destroyingNow > 0; }

  // ---- services -------------------------------------------------------------------------
  TweenManager& Tweens() { return *_tweens; }
  RoutineScheduler& Routines() { return *_routines; }
  TimerQueue& Timers() { return *_timers; }
  template <class T, class... Args>
  T& AddSystem(Args&&... args);
  /// The first added system that is a T, or nullptr. The answer is cached per type until the
  /// next AddSystem, so lookups every frame cost an index, not a cast over all systems.
  template <class T>
  T* GetSystem() const;

  // ---- scenes ---------------------------------------------------------------------------
  using SceneBuilder = std::function<void(World&)>;
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  /// Destroys every root that does not survive scene loads and builds the named scene. Inside a
  /// frame the load happens at the end of the frame. Throws std::invalid_argument for an unknown name.
  void LoadScene(std::string_view name);
  const std::string& SceneName() const { return _sceneName; }
  /// Runs after every scene load.
  CallbackList OnSceneLoaded;

  /// Destroys everything now (used by the world's destructor and by tests).
  void Clear();

 private:
  friend class Node;
  friend class Component;

  struct Slot {
    Component* component;
    int order;
  };
  struct Guard {
    explicit Guard(World& w) : world(w) { ++world._walkDepth; }
    ~Guard();
    World& world;
  };

  void RunDeferredTreeOps();
  void Defer(std::function<void()> op) { _deferredTreeOps.push_back(std::move(op)); }
  bool Walking() const { return _walkDepth > 0; }

  // lifecycle plumbing used by Node and Component
  void ActivateSubtree(Node& node);    // node became active in the spawned scene
  void DeactivateSubtree(Node& node);  // node became inactive
  void CollectAwake(Node& node, std::vector<Component*>& out);
  void AwakeAndEnable(std::vector<Component*>& comps);
  void AwakeAndEnable(Component& one);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void Register(Component& c);
  void Unregister(Component& c);
  void QueueStart(Component& c);
  void RunPendingStarts();
  void QueueDestroy(Node& node);
  void QueueDestroy(Component& c);
  void RunDestruction();
  void DestroySubtreeNow(Node& node);
  void DoLoadScene(const std::string& name);
  void MarkSpawned(Node& node);
  static void InsertSlot(std::vector<Slot>& list, Component& c);
  static void Compact(std::vector<Slot>& list);

  std::unique_ptr<Node> _sceneRoot;
  std::unique_ptr<Node> _builtRoot;

  std::vector<Slot> _fixedUpdaters, _updaters, _lateUpdaters;
  std::vector<Component*> _newlyRegistered;
  bool _slotsDirty = false;
  std::vector<Weak<Component>> _pendingStart;
  std::vector<Weak<Component>> _startBuffer;
  std::vector<Weak<Node>> _destroyNodes;
  int _destroyingNow = 0;  // DestroySubtreeNow calls under way
  std::vector<Weak<Component>> _destroyComponents;
  std::vector<std::function<void()>> _deferredTreeOps;
  ScratchStack<Node*> _scratchNodes;
  ScratchStack<Component*> _scratchComponents;
  ScratchStack<Weak<Node>> _scratchWeakNodes;
  ScratchStack<Weak<Component>> _scratchWeakComponents;
  int _walkDepth = 0;

  std::vector<std::unique_ptr<WorldSystem>> _systems;
  struct SystemLookup {
    void* system = nullptr;  // the T* found (nullptr: none)
    bool resolved = false;
  };
  mutable std::vector<SystemLookup> _systemLookups;  // by detail::SystemTypeSlot<T>()
  std::unique_ptr<TweenManager> _tweens;
  std::unique_ptr<RoutineScheduler> _routines;
  std::unique_ptr<TimerQueue> _timers;

  std::map<std::string, SceneBuilder, std::less<>> _scenes;
  std::string _sceneName;
  std::string _pendingScene;
  bool _sceneLoadPending = false;

  float _deltaTime = 0, _unscaledDeltaTime = 0, _fixedDeltaTime = 0.02f, _timeScale = 1;
  double _time = 0, _unscaledTime = 0, _fixedAccumulator = 0;
  std::uint64_t _frameCount = 0;
  bool _inFixed = false, _inStep = false;
};

template <class T, class... Args>
T& World::AddSystem(Args&&... args) {
  auto s = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *s;
  _systems.push_back(std::move(s));
  _systemLookups.clear();  // a type that had no system may have one now
  return ref;
}

template <class T>
T* World::GetSystem() const {
  const std::size_t slot = detail::SystemTypeSlot<T>();
  if (slot < _systemLookups.size() && _systemLookups[slot].resolved)
    return static_cast<T*>(_systemLookups[slot].system);
  T* found = nullptr;
  for (const auto& s : _systems) {
    if ((found = dynamic_cast<T*>(s.get())) != nullptr) break;
  }
  if (slot >= _systemLookups.size()) _systemLookups.resize(slot + 1);
  _systemLookups[slot] = {found, true};
  return found;
}

template <class T>
T* World::FindComponent(bool includeInactive) const {
  return _sceneRoot->GetComponentInChildren<T>(includeInactive);
}

template <class T>
void World::FindComponents(std::vector<T*>& out, bool includeInactive) const {
  _sceneRoot->GetComponentsInChildren<T>(out, includeInactive);
}

}  // namespace cs
