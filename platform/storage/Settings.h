// Settings: the settings store the game's saved values write to, kept in the process context.
//
// The application installs the file store of its save folder at start; a test installs a
// MemorySettingsStore (or gets one by default, since a fresh context has none).
#pragma once
#include <memory>

#include "platform/storage/SettingsStore.h"

namespace cs {

class Settings {
 public:
  /// The store in use; a fresh process context gets an in-memory store.
  static SettingsStore& Store();
  static void Install(std::shared_ptr<SettingsStore> store);
};

}  // namespace cs
