/*
 * Keeps the current context in a function-local static, built on first use.
 */
#include "platform/context/ProcessContext.h"

namespace cs {

namespace {
std::unique_ptr<ProcessContext>& Slot() {
  static std::unique_ptr<ProcessContext> current = std::make_unique<ProcessContext>();
  return current;
}
}  // namespace

ProcessContext& ProcessContext::Current() { return *Slot(); }

// References obtained from the old context dangle after this.
void ProcessContext::Reset() { Slot() = std::make_unique<ProcessContext>(); }

}  // namespace cs
