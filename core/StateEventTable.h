// StateEventTable<List>: the per-state callback slots of a state machine.
//
// Maps a state id to its three slots (enter, stay, exit; see TriggerType), each a multicast list
// of the machine's callback type. It is made holding the do-nothing state −1 with three empty
// slots, and entries are only ever added, never removed, so a pointer to one state's slots stays
// valid for the table's whole life (the machines cache the current state's slots for the frame
// loop).
#pragma once
#include <array>
#include <unordered_map>

#include "core/TriggerType.h"

namespace cs {

template <class List>
class StateEventTable {
 public:
  static constexpr int kDummyID = -1;
  static constexpr int kSlotCount = 3;
  using Slots = std::array<List, kSlotCount>;

  StateEventTable() { _events[kDummyID]; }

  /// The slots of `id`, made empty when the id is new.
  Slots& Ensure(int id) { return _events[id]; }
  /// The slots of `id`, or nullptr when it was never registered.
  const Slots* Find(int id) const {
    const auto it = _events.find(id);
    return it == _events.end() ? nullptr : &it->second;
  }
  bool Contains(int id) const { return _events.contains(id); }

  static const List& Slot(const Slots& slots, TriggerType type) { return slots[static_cast<int>(type)]; }
  static List& Slot(Slots& slots, TriggerType type) { return slots[static_cast<int>(type)]; }

 private:
  std::unordered_map<int, Slots> _events;
};

}  // namespace cs
