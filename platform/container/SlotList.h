// SlotList: an array of slots addressed by a stable index, whose released slots are reused before
// the array grows, so a steady state of adds and removals allocates nothing.
//
// Acquire() hands out the most recently released index (or appends a default-made slot);
// Release(i) only marks the index free: the caller resets the slot's contents, and a handle that
// must not reach a reused slot carries a generation of its own. Indices stay valid for the list's
// life; with a std::deque as storage references to slots stay valid while slots are added too.
// Iteration walks every slot, free ones included.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cs {

template <class T, class Storage = std::vector<T>>
class SlotList {
 public:
  /// A free index (the most recently released), or a new slot at the end.
  std::uint32_t Acquire() {
    if (!_free.empty()) {
      const std::uint32_t slot = _free.back();
      _free.pop_back();
      return slot;
    }
    _slots.emplace_back();
    _free.reserve(_slots.size());  // so that Release never allocates
    return static_cast<std::uint32_t>(_slots.size() - 1);
  }
  /// Makes `slot` the next one Acquire hands out.
  void Release(std::uint32_t slot) { _free.push_back(slot); }
  /// Drops every slot and every free index.
  void Clear() {
    _slots.clear();
    _free.clear();
  }

  T& operator[](std::uint32_t slot) { return _slots[slot]; }
  const T& operator[](std::uint32_t slot) const { return _slots[slot]; }
  /// Slots made so far, free ones included.
  std::size_t size() const { return _slots.size(); }
  std::size_t FreeCount() const { return _free.size(); }
  std::size_t InUseCount() const { return _slots.size() - _free.size(); }

  auto begin() { return _slots.begin(); }
  auto end() { return _slots.end(); }
  auto begin() const { return _slots.begin(); }
  auto end() const { return _slots.end(); }

 private:
  Storage _slots;
  std::vector<std::uint32_t> _free;
};

}  // namespace cs
