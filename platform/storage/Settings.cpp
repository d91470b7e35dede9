/*
 * Keeps the shared store in a slot of the current process context, filling it with an in-memory
 * store on first use.
 */
#include "platform/storage/Settings.h"

#include "platform/context/ProcessContext.h"
#include "platform/storage/MemorySettingsStore.h"

namespace cs {

namespace {
struct SettingsSlot {
  std::shared_ptr<SettingsStore> store;
};
}  // namespace

SettingsStore& Settings::Store() {
  auto& slot = ProcessContext::Current().Get<SettingsSlot>();
  // Also runs after Install(nullptr), which empties the slot.
  if (!slot.store) slot.store = std::make_shared<MemorySettingsStore>();
  return *slot.store;
}

void Settings::Install(std::shared_ptr<SettingsStore> store) {
  ProcessContext::Current().Get<SettingsSlot>().store = std::move(store);
}

}  // namespace cs
