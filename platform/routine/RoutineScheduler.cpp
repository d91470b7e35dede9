#include "platform/routine/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "platform/log/Log.h"
#include "platform/scene/World.h"

namespace cs {

// Game time sums float frame steps; a due time within 10 µs of now counts as reached.
constexpr double kDueSlack = 1e-5;

void Routine::promise_type::DelayAwaiter::await_suspend(std::coroutine_handle<promise_type>) const {
  promise.scheduler->Schedule(promise.id, seconds);
}

RoutineScheduler::Id RoutineScheduler::Start(Routine routine, Node* owner) {
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  const Id id = _nextId++;
  h.promise().scheduler = this;
  h.promise().id = id;
  _live.emplace(id, Record{h});
  if (owner != nullptr) {
    owner->OnDestroyed([this, id] { Stop(id); });
  }
  Resume(id);
  return id;
}

void RoutineScheduler::Schedule(Id id, float seconds) {
  // A delay of zero still waits for the next frame: the due time is strictly in the future.
  const double due = _world.Time() + std::max(seconds, 0.0f);
  _heap.push_back({due, _seq++, id});
  std::push_heap(_heap.begin(), _heap.end(), Later);
}

void RoutineScheduler::Resume(Id id) {
  auto it = _live.find(id);
  if (it == _live.end()) return;
  Routine::Handle h = it->second.handle;
  const Id outer = _resuming;
  const bool outerStop = _stopResuming;
  _resuming = id;
  _stopResuming = false;
  h.resume();
  const bool stopNow = _stopResuming;
  _resuming = outer;
  _stopResuming = outerStop;
  if (stopNow && !h.done()) {
    _live.erase(id);
    h.destroy();
    return;
  }
  if (h.done()) {
    if (h.promise().error) {
      try {
        std::rethrow_exception(h.promise().error);
      } catch (const std::exception& e) {
        Log::Error("routine ended by an exception: {}", e.what());
      } catch (...) {
        Log::Error("routine ended by an unknown exception");
      }
    }
    _live.erase(id);
    h.destroy();
  }
}

void RoutineScheduler::Stop(Id id) {
  if (id == _resuming) {
    _stopResuming = true;  // a frame cannot be destroyed while it runs
    return;
  }
  auto it = _live.find(id);
  if (it == _live.end()) return;
  Routine::Handle h = it->second.handle;
  _live.erase(it);
  h.destroy();
}

void RoutineScheduler::Update(double now) {
  // Waits scheduled during this pass have due > now (they were made this frame), so the loop ends.
  const std::uint64_t seqLimit = _seq;
  while (!_heap.empty() && _heap.front().due <= now + kDueSlack && _heap.front().seq < seqLimit) {
    std::pop_heap(_heap.begin(), _heap.end(), Later);
    const Id id = _heap.back().id;
    _heap.pop_back();
    Resume(id);
  }
}

void RoutineScheduler::Clear() {
  for (auto& [id, rec] : _live) rec.handle.destroy();
  _live.clear();
  _heap.clear();
}

}  // namespace cs
