#include "core/PoolManager.h"

#include <map>
#include <utility>
#include <vector>

#include "core/TemplateRegistry.h"
#include "platform/context/ProcessContext.h"
#include "platform/scene/World.h"

namespace cs {

namespace {

bool Usable(const Node* n) { return n != nullptr && !n->IsDestroyPending(); }

// First in, first out over a ring buffer: once it has grown to the pool's working size, pushing
// and popping allocate nothing (a std::deque would allocate and free blocks as it cycles).
class IdleQueue {
 public:
  void Push(Node& n) {
    if (_size == _ring.size()) Grow();
    _ring[(_head + _size) % _ring.size()] = Weak<Node>(n);
    ++_size;
  }
  /// The oldest usable entry, or nullptr; dead entries on the way are dropped.
  Node* Pop() {
    while (_size > 0) {
      Weak<Node> w = std::move(_ring[_head]);
      _ring[_head].Reset();
      _head = (_head + 1) % _ring.size();
      --_size;
      if (Usable(w.Get())) return w.Get();
    }
    return nullptr;
  }
  bool Contains(const Node& n) const {
    for (std::size_t i = 0; i < _size; ++i) {
      if (_ring[(_head + i) % _ring.size()].Get() == &n) return true;
    }
    return false;
  }
  /// Drops dead entries, keeping the order of the others; returns how many remain.
  std::size_t Prune() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _size; ++i) {
      Weak<Node>& w = _ring[(_head + i) % _ring.size()];
      if (!Usable(w.Get())) continue;
      if (kept != i) _ring[(_head + kept) % _ring.size()] = std::move(w);
      ++kept;
    }
    for (std::size_t i = kept; i < _size; ++i) _ring[(_head + i) % _ring.size()].Reset();
    _size = kept;
    return _size;
  }
  void Clear() {
    for (auto& w : _ring) w.Reset();
    _head = 0;
    _size = 0;
  }

 private:
  void Grow() {
    std::vector<Weak<Node>> bigger(_ring.empty() ? 8 : _ring.size() * 2);
    for (std::size_t i = 0; i < _size; ++i) bigger[i] = std::move(_ring[(_head + i) % _ring.size()]);
    _ring = std::move(bigger);
    _head = 0;
  }

  std::vector<Weak<Node>> _ring;
  std::size_t _head = 0;
  std::size_t _size = 0;
};

}  // namespace

struct PoolManager::Pool {
  IdleQueue queue;  // the idle copies
  Weak<Node> view;  // the holder node
};

struct PoolManager::State {
  // One map for both per-pool tables (idle queue and holder), so their keys cannot drift apart.
  // std::less<> lets a node's name look its pool up without building a string.
  std::map<std::string, Pool, std::less<>> pools;
};

PoolManager::State& PoolManager::GetState() { return ProcessContext::Current().Get<State>(); }

PoolManager::Pool& PoolManager::Check(std::string_view queueName, World& world) {
  auto& pools = GetState().pools;
  auto it = pools.find(queueName);
  if (it == pools.end()) it = pools.try_emplace(std::string(queueName)).first;
  Pool& pool = it->second;
  Node* holder = pool.view.Get();
  if (!Usable(holder) || &holder->GetWorld() != &world) {
    // New pool, or its holder went with its world: whatever was queued went with it.
    pool.queue.Clear();
    Node& made = world.CreateNode(std::string(queueName));
    made.SetSurvivesSceneLoad(true);
    pool.view = Weak<Node>(made);
  }
  return pool;
}

Node& PoolManager::NewObject(std::string_view queueName, Pool& pool, bool active) {
  Node& holder = *pool.view;
  Node& copy = TemplateRegistry::Build(queueName, holder.GetWorld());
  copy.SetName(std::string(queueName));
  // Spawned as built (normally active, so Awake runs now as for any instantiated template), then
  // switched to the state asked for.
  holder.GetWorld().Spawn(copy, &holder);
  copy.SetActive(active);
  return copy;
}

Node* PoolManager::Dequeue(bool isAutoNew, Pool& pool, std::string_view queueName) {
  if (Node* idle = pool.queue.Pop()) return idle;
  if (!isAutoNew) return nullptr;
  return &NewObject(queueName, pool, false);
}

void PoolManager::InitQueueArray(const Node& original, int count) {
  const std::string_view name = original.Name();
  Pool& pool = Check(name, original.GetWorld());
  for (std::size_t have = pool.queue.Prune(); static_cast<long long>(have) < count; ++have) {
    pool.queue.Push(NewObject(name, pool, false));
  }
}

Node* PoolManager::InstantiateObject(const Node& original, bool active, bool isAutoNew) {
  const std::string_view name = original.Name();
  Pool& pool = Check(name, original.GetWorld());
  Node* result = Dequeue(isAutoNew, pool, name);
  if (result != nullptr) result->SetActive(active);
  return result;
}

void PoolManager::RePool(Node& obj) {
  if (obj.IsDestroyPending()) return;  // going away at the end of the frame: nothing to keep
  Pool& pool = Check(obj.Name(), obj.GetWorld());
  obj.SetParent(pool.view.Get());
  obj.SetActive(false);
  if (!pool.queue.Contains(obj)) pool.queue.Push(obj);
}

void PoolManager::ResetAllQueues() {
  for (auto& [name, pool] : GetState().pools) pool.queue.Clear();
}

std::size_t PoolManager::IdleCount(std::string_view poolName) {
  auto& pools = GetState().pools;
  const auto it = pools.find(poolName);
  return it == pools.end() ? 0 : it->second.queue.Prune();
}

Node* PoolManager::Holder(std::string_view poolName) {
  auto& pools = GetState().pools;
  const auto it = pools.find(poolName);
  if (it == pools.end()) return nullptr;
  Node* holder = it->second.view.Get();
  return Usable(holder) ? holder : nullptr;
}

}  // namespace cs
