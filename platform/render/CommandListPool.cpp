/*
 * Lends out command lists from slots in the process context. Get takes a slot and notes it in
 * inUse; Release finds the slot again by the list's address, clears the list and frees the slot.
 */
#include "platform/render/CommandListPool.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/container/SlotList.h"
#include "platform/context/ProcessContext.h"

namespace cs {

namespace {
struct PoolState {
  // Held by pointer, so a list keeps its address when the slot storage grows.
  SlotList<std::unique_ptr<CommandList>> lists;
  std::vector<std::uint32_t> inUse;  // slots handed out and not released yet
};
PoolState& State() { return ProcessContext::Current().Get<PoolState>(); }
}  // namespace

CommandList& CommandListPool::Get(std::string_view name) {
  PoolState& s = State();
  const std::uint32_t slot = s.lists.Acquire();
  std::unique_ptr<CommandList>& list = s.lists[slot];
  // A slot used before still has its list, with its grown capacity.
  if (list == nullptr) list = std::make_unique<CommandList>();
  list->SetName(name);
  s.inUse.push_back(slot);
  return *list;
}

void CommandListPool::Release(CommandList& list) {
  PoolState& s = State();
  const auto it =
      std::find_if(s.inUse.begin(), s.inUse.end(), [&](std::uint32_t slot) { return s.lists[slot].get() == &list; });
  // A list already released is no longer in inUse, so a second release ends here.
  if (it == s.inUse.end()) return;
  const std::uint32_t slot = *it;
  s.inUse.erase(it);
  list.Clear();
  s.lists.Release(slot);
}

std::size_t CommandListPool::InUse() { return State().inUse.size(); }

}  // namespace cs
