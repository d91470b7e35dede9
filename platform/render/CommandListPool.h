// CommandListPool: reusable command lists, taken by name and given back after execution.
//
// Get returns an empty list carrying the name; Release clears it and keeps it for the next Get.
// The lists belong to the pool (in the process context): a list is valid until it is released,
// and releasing one twice, or one the pool did not hand out, is ignored. Once the pool holds as
// many lists as a frame uses, a frame allocates nothing.
#pragma once
#include <cstddef>
#include <string_view>

#include "platform/render/CommandList.h"

namespace cs {

class CommandListPool {
 public:
  static CommandList& Get(std::string_view name);
  static void Release(CommandList& list);
  /// Lists handed out and not yet released.
  static std::size_t InUse();
};

}  // namespace cs
