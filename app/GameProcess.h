// GameProcess: what every run of the game sets up once per process, the window and the headless
// runner alike, and takes down again in the right order.
//
// Start(options):
//   1. opens the save folder's FileSettingsStore (--save-dir, else DefaultSaveFolder(): the XDG
//      data folder, ~/.local/share/cornershop when XDG_DATA_HOME is unset) and installs it as the
//      settings store the saved values write to;
//   2. points the outside SDKs' event log (analytics.jsonl) at the same folder;
//   3. runs the SDK start-up (AnalyticsInitializer, once per process).
// A damaged or missing SDK settings asset stops the start: Start returns nullptr and `error` holds
// the asset's message, which names the file and the field; the caller prints it and exits with
// status 1. The store opened meanwhile is closed cleanly (nothing was changed in it).
//
// While the game runs, Tick(realSeconds) is called once a frame with that frame's real (unscaled)
// seconds, so the store flushes at its own cadence (and a failing folder is retried at that pace,
// not every frame); Flush() saves at once (the window calls it when it loses focus).
//
// Shutdown() (also run by the destructor) flushes, reports a failed last flush as a warning,
// uninstalls the store and closes it — all while the logger is still alive, so nothing logs from
// a static destructor after logging is gone. A failed last flush keeps the previous save on disk
// as it was; the exit status stays the caller's (0 for a normal run). Call it before main()
// returns; it is idempotent.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "app/CommandLine.h"

namespace cs {

class FileSettingsStore;

class GameProcess {
 public:
  static std::unique_ptr<GameProcess> Start(const CommandLineOptions& options, std::string& error);
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  /// Advances the store's auto-flush clock by one frame's real seconds.
  void Tick(double realSeconds);
  /// Saves every pending change now; false when the folder could not be written.
  bool Flush();
  /// Flushes, uninstalls and closes the store; later calls do nothing.
  void Shutdown();

  /// Real seconds the store's clock has been advanced by (the sum of every Tick).
  double TickedSeconds() const { return _ticked; }
  const std::filesystem::path& SaveFolder() const { return _folder; }
  /// The store, until Shutdown().
  FileSettingsStore* Store() const { return _store.get(); }

 private:
  GameProcess() = default;

  std::filesystem::path _folder;
  std::shared_ptr<FileSettingsStore> _store;
  double _ticked = 0;
};

}  // namespace cs
