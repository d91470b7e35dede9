#include "app/GameProcess.h"

#include "analytics/AnalyticsInitializer.h"
#include "platform/assets/AssetError.h"
#include "platform/log/Log.h"
#include "platform/sdk/JsonLinesSdks.h"
#include "platform/storage/FileSettingsStore.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/storage/SaveFolder.h"
#include "platform/storage/Settings.h"

namespace cs {

std::unique_ptr<GameProcess> GameProcess::Start(const CommandLineOptions& options, std::string& error) {
  // Made before the store, so the store's messages (and ours at shutdown) always have a logger.
  (void)Log::Logger();
  std::unique_ptr<GameProcess> process(new GameProcess());
  process->_folder = options.saveDir.empty() ? DefaultSaveFolder() : std::filesystem::path(options.saveDir);
  process->_store = FileSettingsStore::Open(process->_folder);
  Settings::Install(process->_store);
  JsonLinesSdks::SetFolder(process->_folder);
  try {
    Quillon::VelaAnalyticsIntegration::AnalyticsInitializer::Initialize();
  } catch (const AssetError& e) {
    error = e.what();
    process->Shutdown();
    return nullptr;
  }
  return process;
}

GameProcess::~GameProcess() { Shutdown(); }

void GameProcess::Tick(double realSeconds) {
  if (!_store) return;
  _ticked += realSeconds;
  _store->Tick(realSeconds);
}

bool GameProcess::Flush() { return _store ? _store->Flush() : true; }

void GameProcess::Shutdown() {
  if (!_store) return;
  // The store's destructor makes the last flush and warns when it fails (the previous save then
  // stays as it was). Nothing may write to a store that is gone; the saved values of a scene still alive (a test's)
  // go to memory from here on.
  Settings::Install(std::make_shared<MemorySettingsStore>());
  JsonLinesSdks::SetFolder({});
  _store.reset();
}

}  // namespace cs
