/*
 * Takes a scene tree through its life: nodes are attached, their components woken and enabled,
 * called frame by frame and finally torn down. Activation queues components for Start and for the
 * frame lists, and RunPendingStarts drains both queues at set points in Step. Destruction requests
 * wait in two more queues that RunDestruction empties after LateUpdate. Callbacks may change the
 * scene while it is being walked, so walks over components hold weak handles and recheck state
 * before calling in. Tree changes deferred during a guarded walk run when the outermost guard
 * ends.
 */
#include "platform/scene/World.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "platform/reactive/TimerQueue.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/tween/TweenManager.h"

namespace cs {

// The counter is shared by all worlds and a system type draws from it once, so its slot is the
// same in any world's lookup table.
std::size_t detail::NextSystemTypeSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

World::World()
    : _sceneRoot(std::make_unique<Node>(*this, "<scene>")),
      _builtRoot(std::make_unique<Node>(*this, "<built>")),
      _tweens(std::make_unique<TweenManager>(*this)),
      _routines(std::make_unique<RoutineScheduler>(*this)),
      _timers(std::make_unique<TimerQueue>(*this)) {
  // QueueDestroy ignores hidden roots. Only the scene root is marked spawned, so NewNode activates
  // nodes added under it and leaves those under the built root dormant.
  _sceneRoot->_hiddenRoot = true;
  _sceneRoot->_spawned = true;
  _builtRoot->_hiddenRoot = true;
}

// Clearing here, while the members still exist, lets OnDisable and OnDestroy callbacks reach
// tweens, timers and systems.
World::~World() { Clear(); }

void World::Clear() {
  // Built trees first (they have no lifecycle), then every scene root including survivors.
  _builtRoot->_children.clear();
  while (!_sceneRoot->_children.empty()) DestroySubtreeNow(*_sceneRoot->_children.back());
  RunDestruction();
  _routines->Clear();
  _tweens->KillAll();
  _timers->Clear();
  _pendingStart.clear();
  _newlyRegistered.clear();
}

World::Guard::~Guard() {
  // A nested walk only lowers the depth; the step from 1 to 0 releases the deferred work.
  if (--world._walkDepth == 0) world.RunDeferredTreeOps();
}

void World::RunDeferredTreeOps() {
  while (!_deferredTreeOps.empty()) {
    // The batch is moved out first because an op may defer more work or end a guard of its own,
    // which enters this method again. Neither case can then run an op twice.
    auto ops = std::move(_deferredTreeOps);
    _deferredTreeOps.clear();
    for (auto& op : ops) op();
  }
}

// ---- nodes --------------------------------------------------------------------------------

Node& World::NewNode(std::string name, Node* parent) {
  auto node = std::make_unique<Node>(*this, std::move(name));
  Node& ref = *node;
  Node* holder = parent != nullptr ? parent : _builtRoot.get();
  holder->AppendChild(std::move(node));
  if (holder->_spawned) {
    MarkSpawned(ref);
    // Set to false so that ActivateSubtree sees a change to active and takes its normal path.
    ref._activeInHierarchy = false;
    if (holder->_activeInHierarchy) {
      ActivateSubtree(ref);
    }
  } else {
    ref._activeInHierarchy = holder->_activeInHierarchy;
  }
  return ref;
}

Node& World::CreateNode(std::string name, Node* parent) {
  return NewNode(std::move(name), parent != nullptr ? parent : _sceneRoot.get());
}

Node& World::Spawn(Node& builtRoot, Node* parent, bool worldPositionStays) {
  builtRoot.SetParent(parent != nullptr ? parent : _sceneRoot.get(), worldPositionStays);
  return builtRoot;
}

std::size_t World::RootCount() const { return _sceneRoot->_children.size(); }
Node* World::Root(std::size_t i) const { return _sceneRoot->_children[i].get(); }

namespace {
Node* FindIn(const Node& n, std::string_view name) {
  for (std::size_t i = 0; i < n.ChildCount(); ++i) {
    Node* c = n.Child(i);
    if (c->Name() == name) return c;
    if (Node* found = FindIn(*c, name)) return found;
  }
  return nullptr;
}
Node* FindTagIn(const Node& n, std::string_view tag) {
  for (std::size_t i = 0; i < n.ChildCount(); ++i) {
    Node* c = n.Child(i);
    // An inactive node has no active descendants, so the whole branch can be skipped.
    if (!c->ActiveInHierarchy()) continue;
    if (c->CompareTag(tag)) return c;
    if (Node* found = FindTagIn(*c, tag)) return found;
  }
  return nullptr;
}
}  // namespace

Node* World::FindNode(std::string_view name) const { return FindIn(*_sceneRoot, name); }
Node* World::FindWithTag(std::string_view tag) const { return FindTagIn(*_sceneRoot, tag); }

void World::MarkSpawned(Node& node) {
  node._spawned = true;
  for (auto& c : node._children) MarkSpawned(*c);
}

// ---- lifecycle ----------------------------------------------------------------------------

void World::CollectAwake(Node& node, std::vector<Component*>& out) {
  // Flags must be right before the call, since an inactive node ends the walk for its branch. A
  // parent's components come out before those of its children.
  if (!node._activeInHierarchy) return;
  for (auto& c : node._components) {
    if (!c->_destroyPending) out.push_back(c.get());
  }
  for (auto& child : node._children) CollectAwake(*child, out);
}

namespace {
void SetActiveFlags(Node& node, bool parentActive, std::vector<Node*>& changed) {
  const bool now = node.ActiveSelf() && parentActive;
  // The new value is passed down the recursion, not read back from the parent, because the stored
  // flags stay old until the caller flips them.
  if (now != node.ActiveInHierarchy()) changed.push_back(&node);
  // Node's flag is private; World is a friend, so the caller assigns (see below).
  for (std::size_t i = 0; i < node.ChildCount(); ++i) SetActiveFlags(*node.Child(i), now, changed);
}
}  // namespace

void World::ActivateSubtree(Node& node) {
  ScratchStack<Node*>::Lease changed(_scratchNodes);
  const bool parentActive = node._parent == nullptr || node._parent->_activeInHierarchy;
  SetActiveFlags(node, parentActive, *changed);
  // Each listed node holds the opposite of its new value, so flipping equals assigning.
  // CollectAwake below depends on the new flags.
  for (Node* n : *changed) n->_activeInHierarchy = !n->_activeInHierarchy;
  ScratchStack<Component*>::Lease comps(_scratchComponents);
  CollectAwake(node, *comps);
  // Weak handles, because Awake and OnEnable run before the streams fire and may leave a node
  // deleted or inactive again.
  ScratchStack<Weak<Node>>::Lease streams(_scratchWeakNodes);
  for (Node* n : *changed) {
    if (n->_enabledStream) streams->emplace_back(n);
  }
  AwakeAndEnable(*comps);
  for (auto& n : *streams) {
    if (n && n->_activeInHierarchy) n->_enabledStream->Fire();
  }
}

void World::DeactivateSubtree(Node& node) {
  ScratchStack<Node*>::Lease changed(_scratchNodes);
  const bool parentActive = node._parent == nullptr || node._parent->_activeInHierarchy;
  // Collect the live components before the flags flip, in tree order.
  ScratchStack<Component*>::Lease comps(_scratchComponents);
  CollectAwake(node, *comps);
  SetActiveFlags(node, parentActive, *changed);
  for (Node* n : *changed) n->_activeInHierarchy = !n->_activeInHierarchy;
  ScratchStack<Weak<Component>>::Lease live(_scratchWeakComponents);
  for (Component* c : *comps) {
    if (c->_live) live->emplace_back(c);
  }
  for (auto& c : *live) {
    // An OnDisable earlier in this loop may have deleted or disabled this component, or made its
    // node active again.
    if (c && c->_live && !c->_node->_activeInHierarchy) DisableComponent(*c);
  }
  for (Node* n : *changed) {
    if (n->_disabledStream) n->_disabledStream->Fire();
  }
}

void World::AwakeAndEnable(Component& one) {
  ScratchStack<Component*>::Lease comps(_scratchComponents);
  comps->push_back(&one);
  AwakeAndEnable(*comps);
}

void World::AwakeAndEnable(std::vector<Component*>& comps) {
  const auto byOrder = [](const Component* a, const Component* b) { return a->_executionOrder < b->_executionOrder; };
  // Nearly every walk is already in order (most classes keep the default), and a stable sort
  // of a sorted range would still allocate its buffer.
  if (!std::is_sorted(comps.begin(), comps.end(), byOrder)) std::stable_sort(comps.begin(), comps.end(), byOrder);
  ScratchStack<Weak<Component>>::Lease lease(_scratchWeakComponents);
  auto& handles = *lease;
  handles.assign(comps.begin(), comps.end());
  // The whole batch is woken before the first OnEnable, so OnEnable can find its neighbours awake.
  // _awoken is set before the call to keep a nested activation from waking the component twice. On
  // a later reactivation this pass skips it and only the second pass acts.
  for (auto& h : handles) {
    Component* c = h.Get();
    if (c == nullptr || c->_awoken || c->_destroyPending || !c->_node->_activeInHierarchy) continue;
    c->_awoken = true;
    Register(*c);
    c->Awake();
  }
  for (auto& h : handles) {
    Component* c = h.Get();
    if (c == nullptr || !c->_awoken || c->_live || !c->_enabled || c->_destroyPending) continue;
    if (!c->_node->_activeInHierarchy) continue;
    EnableComponent(*c);
  }
}

void World::EnableComponent(Component& c) {
  c._live = true;
  // _started is never reset, so enabling a component again after its Start does not queue another.
  if (!c._started && !c._startQueued) QueueStart(c);
  c.OnEnable();
}

void World::DisableComponent(Component& c) {
  // Cleared first so that a nested walk begun by OnDisable skips this component instead of
  // disabling it twice.
  c._live = false;
  c.OnDisable();
}

void World::Register(Component& c) {
  // These are raw pointers, so both destruction paths erase them from here before a component is
  // freed.
  if (c._callbacks != 0) _newlyRegistered.push_back(&c);
}

// Keeps the list sorted, with equal orders in order of insertion. Into 0, 0, 100 a new 0 goes just
// before the 100, while a new 100 is appended without a search.
void World::InsertSlot(std::vector<Slot>& list, Component& c) {
  const Slot s{&c, c._executionOrder};
  if (list.empty() || list.back().order <= s.order) {
    list.push_back(s);
  } else {
    auto it = std::upper_bound(list.begin(), list.end(), s.order, [](int o, const Slot& x) { return o < x.order; });
    list.insert(it, s);
  }
}

// Reads the flag through the slot's raw pointer, so it must run after components are marked and
// before they are freed.
void World::Compact(std::vector<Slot>& list) {
  std::erase_if(list, [](const Slot& s) { return s.component->_destroyPending; });
}

void World::QueueStart(Component& c) {
  c._startQueued = true;
  _pendingStart.emplace_back(&c);
}

void World::RunPendingStarts() {
  // Merge components registered since the last merge into the frame lists first, so a component
  // whose Start runs now also gets this frame's Update.
  if (!_newlyRegistered.empty()) {
    for (Component* c : _newlyRegistered) {
      if (c->_destroyPending) continue;
      if (c->_callbacks & Component::kFixedUpdate) InsertSlot(_fixedUpdaters, *c);
      if (c->_callbacks & Component::kUpdate) InsertSlot(_updaters, *c);
      if (c->_callbacks & Component::kLateUpdate) InsertSlot(_lateUpdaters, *c);
    }
    _newlyRegistered.clear();
  }
  while (!_pendingStart.empty()) {
    // A Start that enables other components adds to _pendingStart, not to the buffer being walked;
    // the outer loop picks those up in its next round.
    _startBuffer.swap(_pendingStart);
    std::stable_sort(_startBuffer.begin(), _startBuffer.end(), [](const Weak<Component>& a, const Weak<Component>& b) {
      const int oa = a ? a->_executionOrder : 0;
      const int ob = b ? b->_executionOrder : 0;
      return oa < ob;
    });
    for (auto& h : _startBuffer) {
      Component* c = h.Get();
      if (c == nullptr) continue;
      // Cleared even if Start is not called: a component disabled before its Start leaves the
      // queue here, and EnableComponent can queue it again.
      c->_startQueued = false;
      if (c->_started || !c->_live || c->_destroyPending) continue;
      c->_started = true;
      c->Start();
    }
    _startBuffer.clear();
    // Components made by a Start are merged and started in the same pass.
    for (Component* c : _newlyRegistered) {
      if (c->_destroyPending) continue;
      if (c->_callbacks & Component::kFixedUpdate) InsertSlot(_fixedUpdaters, *c);
      if (c->_callbacks & Component::kUpdate) InsertSlot(_updaters, *c);
      if (c->_callbacks & Component::kLateUpdate) InsertSlot(_lateUpdaters, *c);
    }
    _newlyRegistered.clear();
  }
}

// ---- destruction --------------------------------------------------------------------------

void World::QueueDestroy(Node& node) {
  if (node._destroyPending || node._hiddenRoot) return;
  // Marking at once stops a second request from queuing the node again. Its components are marked
  // only in DestroySubtreeNow, so they keep their frame callbacks until then.
  node._destroyPending = true;
  _destroyNodes.emplace_back(&node);
}

void World::QueueDestroy(Component& c) {
  if (c._destroyPending) return;
  // The flag stays unset on purpose, because RunDestruction skips components that already carry
  // it. A component queued twice is harmless: after the first removal the other handle reads
  // empty.
  _destroyComponents.emplace_back(&c);
}

namespace {
void CollectSubtree(Node& node, std::vector<Node*>& nodes) {
  nodes.push_back(&node);
  for (std::size_t i = 0; i < node.ChildCount(); ++i) CollectSubtree(*node.Child(i), nodes);
}
}  // namespace

// Works in passes over the whole subtree: disable the live components, call OnDestroy on those
// that were woken, then notify each node's listeners. No OnDestroy therefore runs while a
// collected component has yet to be disabled. Memory is freed last, once the frame lists no longer
// point into the subtree.
void World::DestroySubtreeNow(Node& root) {
  Guard guard(*this);
  ++_destroyingNow;
  std::vector<Node*> nodes;
  CollectSubtree(root, nodes);
  std::vector<Weak<Component>> comps;
  for (Node* n : nodes) {
    n->_destroyPending = true;
    for (auto& c : n->_components) comps.emplace_back(c.get());
  }
  for (auto& h : comps) {
    if (h && h->_live) DisableComponent(*h);
  }
  for (auto& h : comps) {
    if (!h) continue;
    h->_destroyPending = true;
    if (h->_awoken) h->OnDestroy();
  }
  for (Node* n : nodes) {
    if (n->_activeInHierarchy && n->_spawned && n->_disabledStream) n->_disabledStream->Fire();
    // Moved out so that a callback which binds to this node or clears its list does not alter the
    // list being invoked.
    CallbackList bound = std::move(n->_onDestroyed);
    n->_onDestroyed.Clear();
    bound.Invoke();
  }
  // Components created by the callbacks above on dying nodes die too.
  for (Node* n : nodes) {
    for (auto& c : n->_components) c->_destroyPending = true;
  }
  Compact(_fixedUpdaters);
  Compact(_updaters);
  Compact(_lateUpdaters);
  std::erase_if(_newlyRegistered, [](Component* c) { return c->_destroyPending; });
  root.DetachFromParent().reset();
  --_destroyingNow;
}

void World::RunDestruction() {
  // Repeats because callbacks may queue further destruction. If a node and its ancestor are both
  // queued and the ancestor goes first, the node's handle reads empty and is skipped.
  while (!_destroyNodes.empty() || !_destroyComponents.empty()) {
    auto comps = std::move(_destroyComponents);
    _destroyComponents.clear();
    for (auto& h : comps) {
      Component* c = h.Get();
      if (c == nullptr || c->_destroyPending) continue;
      {
        Guard guard(*this);
        if (c->_live) DisableComponent(*c);
        c->_destroyPending = true;
        if (c->_awoken) c->OnDestroy();
      }
      Compact(_fixedUpdaters);
      Compact(_updaters);
      Compact(_lateUpdaters);
      std::erase_if(_newlyRegistered, [](Component* x) { return x->_destroyPending; });
      auto& list = c->_node->_components;
      std::erase_if(list, [c](const std::unique_ptr<Component>& x) { return x.get() == c; });
    }
    auto nodes = std::move(_destroyNodes);
    _destroyNodes.clear();
    for (auto& h : nodes) {
      if (Node* n = h.Get()) DestroySubtreeNow(*n);
    }
  }
}

// ---- frame loop ---------------------------------------------------------------------------

void World::Step(float realDt) {
  if (realDt < 0) realDt = 0;
  _inStep = true;
  _unscaledDeltaTime = realDt;
  _deltaTime = realDt * _timeScale;
  _unscaledTime += realDt;
  _time += _deltaTime;
  ++_frameCount;

  for (auto& s : _systems) s->OnFrameStart(*this);
  RunPendingStarts();

  _fixedAccumulator += _deltaTime;
  // A little slack so that steps of exactly the fixed size never lose a step to rounding.
  while (_fixedAccumulator + 1e-7 >= _fixedDeltaTime) {
    _fixedAccumulator -= _fixedDeltaTime;
    _inFixed = true;
    // New components wait in _newlyRegistered until RunPendingStarts, so registration does not
    // shift the slots during this loop. _live is read per component because an earlier callback
    // may have disabled it.
    for (std::size_t i = 0, n = _fixedUpdaters.size(); i < n; ++i) {
      Component* c = _fixedUpdaters[i].component;
      if (c->_live) c->FixedUpdate();
    }
    for (auto& s : _systems) s->OnFixedStep(*this, _fixedDeltaTime);
    _inFixed = false;
    RunPendingStarts();
  }
  // The slack can let a step run slightly early and leave a tiny negative remainder, which is
  // dropped.
  if (_fixedAccumulator < 0) _fixedAccumulator = 0;

  RunPendingStarts();
  for (std::size_t i = 0, n = _updaters.size(); i < n; ++i) {
    Component* c = _updaters[i].component;
    if (c->_live) c->Update();
  }
  for (auto& s : _systems) s->OnAfterUpdate(*this, _deltaTime);
  _tweens->Update(_deltaTime);
  _timers->Update(_time);
  _routines->Update(_time);
  for (std::size_t i = 0, n = _lateUpdaters.size(); i < n; ++i) {
    Component* c = _lateUpdaters[i].component;
    if (c->_live) c->LateUpdate();
  }
  for (auto& s : _systems) s->OnLateFrame(*this, _deltaTime);
  RunDestruction();
  // Cleared before the load, so a LoadScene made by the scene builder runs at once instead of
  // waiting for another frame.
  _inStep = false;
  if (_sceneLoadPending) {
    _sceneLoadPending = false;
    DoLoadScene(_pendingScene);
  }
}

void World::StepFrames(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Step(dt);
}

void World::Advance(float seconds, float dt) {
  // The margin keeps rounding in the summed time from costing an extra step.
  const double end = _time + seconds - 1e-6;
  while (_time < end) Step(dt);
}

// ---- scenes -------------------------------------------------------------------------------

void World::RegisterScene(std::string name, SceneBuilder builder) { _scenes[std::move(name)] = std::move(builder); }

bool World::HasScene(std::string_view name) const { return _scenes.find(name) != _scenes.end(); }

void World::LoadScene(std::string_view name) {
  // Checked at the call, so an unknown name throws even inside a frame, and DoLoadScene can use
  // its lookup without a test.
  if (!HasScene(name)) throw std::invalid_argument("unknown scene \"" + std::string(name) + "\"");
  if (_inStep) {
    // A later request in the same frame replaces this one.
    _pendingScene = std::string(name);
    _sceneLoadPending = true;
    return;
  }
  DoLoadScene(std::string(name));
}

void World::DoLoadScene(const std::string& name) {
  for (std::size_t i = _sceneRoot->_children.size(); i-- > 0;) {
    Node& root = *_sceneRoot->_children[i];
    if (!root._survivesSceneLoad) QueueDestroy(root);
  }
  // The old roots go before the builder runs, so its lookups find only survivors and what it has
  // built itself.
  RunDestruction();
  _sceneName = name;
  const auto it = _scenes.find(name);
  it->second(*this);
  for (auto& s : _systems) s->OnSceneLoaded(*this);
  OnSceneLoaded.Invoke();
}

}  // namespace cs
