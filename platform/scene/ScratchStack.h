// ScratchStack<T>: reusable vectors for tree walks that may nest.
//
// A walk takes a lease, fills the vector and lets the lease go when done; a walk started from a
// callback of another walk gets the next vector down the stack. The vectors keep their capacity,
// so steady-state activation and deactivation allocate nothing. The deque keeps references to
// leased vectors valid while deeper leases grow the stack.
#pragma once
#include <deque>
#include <vector>

namespace cs {

template <class T>
class ScratchStack {
 public:
  class Lease {
   public:
    explicit Lease(ScratchStack& s) : _stack(s), _vector(s.Push()) {}
    ~Lease() {
      _vector.clear();
      --_stack._depth;
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    std::vector<T>& operator*() { return _vector; }
    std::vector<T>* operator->() { return &_vector; }

   private:
    ScratchStack& _stack;
    std::vector<T>& _vector;
  };

 private:
  std::vector<T>& Push() {
    if (_depth == _buffers.size()) _buffers.emplace_back();
    return _buffers[_depth++];
  }
  std::deque<std::vector<T>> _buffers;
  std::size_t _depth = 0;
};

}  // namespace cs
