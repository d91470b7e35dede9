// Routine: a fire-and-forget coroutine resumed by the frame loop.
//
//   Routine Emptying(Unpacking& self) {
//     for (...) { ...; co_await Delay(0.1f); }
//   }
//   world.Routines().Start(Emptying(*this), &GetNode());
//
// A routine does not run until it is started; then it runs at once up to its first co_await.
// `co_await Delay(s)` resumes it in the routine phase of the first frame whose scaled game time
// has reached now + s; a routine never resumes twice in one routine phase. Routines due in the same frame resume in the
// order they became due. A routine started with an owner node is destroyed with that node (and
// all routines with the world) and is never resumed after. An exception thrown by a routine is
// logged and ends it.
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace cs {

class RoutineScheduler;

/// Awaitable pause in scaled game time.
struct Delay {
  float seconds;
};

class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    std::uint64_t id = 0;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    struct DelayAwaiter {
      promise_type& promise;
      float seconds;
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<promise_type> h) const;
      void await_resume() const noexcept {}
    };
    DelayAwaiter await_transform(Delay d) { return DelayAwaiter{*this, d.seconds}; }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (_handle) _handle.destroy();
      _handle = std::exchange(o._handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (_handle) _handle.destroy();
  }

 private:
  friend class RoutineScheduler;
  explicit Routine(Handle h) : _handle(h) {}
  Handle Release() { return std::exchange(_handle, {}); }
  Handle _handle;
};

}  // namespace cs
