// RoutineScheduler: owns started routines and resumes them when their delays are due.
// One per world (World::Routines()).
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/routine/Routine.h"
#include "platform/scene/Object.h"

namespace cs {

class World;
class Node;

class RoutineScheduler {
 public:
  using Id = std::uint64_t;
  explicit RoutineScheduler(World& world) : _world(world) {}
  ~RoutineScheduler() { Clear(); }

  /// Starts a routine; it runs at once up to its first co_await. With an owner it ends with it.
  Id Start(Routine routine, Node* owner = nullptr);
  /// Ends a routine without resuming it again. Unknown or finished ids are ignored.
  void Stop(Id id);
  bool IsRunning(Id id) const { return _live.contains(id); }
  std::size_t RunningCount() const { return _live.size(); }
  void Update(double now);
  void Clear();

 private:
  friend struct Routine::promise_type::DelayAwaiter;
  void Schedule(Id id, float seconds);
  void Resume(Id id);

  struct Record {
    Routine::Handle handle;
  };
  struct Wait {
    double due;
    std::uint64_t seq;
    Id id;
  };
  static bool Later(const Wait& a, const Wait& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }

  World& _world;
  std::unordered_map<Id, Record> _live;
  std::vector<Wait> _heap;
  std::uint64_t _seq = 0;
  Id _nextId = 1;
  Id _resuming = 0;        // the routine running now; stopping it waits until it suspends
  bool _stopResuming = false;
};

}  // namespace cs
