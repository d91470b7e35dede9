#include "platform/render/CommandListPool.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/context/ProcessContext.h"

namespace cs {

namespace {
struct PoolState {
  std::vector<std::unique_ptr<CommandList>> all;
  std::vector<CommandList*> free;
  std::vector<CommandList*> inUse;
};
PoolState& State() { return ProcessContext::Current().Get<PoolState>(); }
}  // namespace

CommandList& CommandListPool::Get(std::string_view name) {
  PoolState& s = State();
  CommandList* list = nullptr;
  if (!s.free.empty()) {
    list = s.free.back();
    s.free.pop_back();
  } else {
    list = s.all.emplace_back(std::make_unique<CommandList>()).get();
    s.free.reserve(s.all.size());
  }
  list->SetName(name);
  s.inUse.push_back(list);
  return *list;
}

void CommandListPool::Release(CommandList& list) {
  PoolState& s = State();
  const auto it = std::find(s.inUse.begin(), s.inUse.end(), &list);
  if (it == s.inUse.end()) return;
  s.inUse.erase(it);
  list.Clear();
  s.free.push_back(&list);
}

std::size_t CommandListPool::InUse() { return State().inUse.size(); }

}  // namespace cs
