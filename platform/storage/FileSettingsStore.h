// FileSettingsStore: the desktop settings store, one JSON file `settings.json` in the save folder.
//
// Durability. Flush writes the whole store to `settings.json.tmp` and syncs it to disk, keeps the
// previous `settings.json` as `settings.json.bak` (a hard link, or a copy where links are not
// possible), renames the temporary file over `settings.json`, syncs the folder and only then
// removes the backup. A crash at any point leaves either the old or the new save loadable.
//
// The file is one JSON object: a format tag, a version, the entries (each {"int": n},
// {"float": x} or {"string": "..."}; infinities and NaN as the strings "inf", "-inf", "nan") and,
// last, a checksum of every byte before it. The checksum is also the end marker: a truncated or
// damaged file fails it, so a half-written save is never mistaken for a good one. Strings that
// are not valid UTF-8 are written with U+FFFD in place of the bad bytes.
//
// Loading (in Open) takes `settings.json` when it is complete, else the backup, else starts
// empty. A file that cannot be read or fails the checks is renamed to
// `settings.json.corrupt-<UTC timestamp>` with a warning, never overwritten. A leftover
// `settings.json.tmp` is the trace of a crash before its rename and is deleted unread; a
// leftover backup beside a good main file (a crash after the rename) is removed once the main
// file and the folder are synced. Only a
// flat document is read (nesting deeper than the format's three levels, or a NUL byte, is
// damage), and messages quote the file's keys and values cut short, never whole.
//
// KeepCopyOfSave writes the bytes that were loaded (kept in memory, a few kilobytes) to a new
// `settings.json.corrupt-<UTC timestamp>`, so a value the game resets can still be recovered.
//
// Failure. Open never throws for I/O trouble: it warns and starts from what it could load. When
// the folder cannot be written, Flush returns false, keeps the values in memory and leaves the
// previous save as it was; the next Flush or Tick tries again. It warns once per kind of failure
// (the folder cannot be created, the damaged file cannot be moved aside, the temporary file cannot
// be written, the rename fails, the folder cannot be synced) until a flush succeeds again: the
// same trouble on every retry says nothing new, a different one does.
//
// Timing. Tick(realSeconds) is meant to be called once a frame with unscaled real time; every
// kAutoFlushSeconds of it, pending changes are flushed (so a failing folder is retried at that
// pace, not every frame). Tick allocates nothing unless it flushes. The destructor flushes what
// is pending, so a normal exit saves. Main thread only.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/storage/MemorySettingsStore.h"
#include "platform/storage/SettingsStore.h"

namespace cs {

class FileSettingsStore final : public SettingsStore {
 public:
  static constexpr double kAutoFlushSeconds = 5.0;
  static constexpr std::string_view kFileName = "settings.json";

  /// Opens (creating the folder if needed) and loads the store kept in `folder`.
  static std::unique_ptr<FileSettingsStore> Open(const std::filesystem::path& folder);

  ~FileSettingsStore() override;
  FileSettingsStore(const FileSettingsStore&) = delete;
  FileSettingsStore& operator=(const FileSettingsStore&) = delete;

  int GetInt(std::string_view key, int fallback = 0) const override;
  float GetFloat(std::string_view key, float fallback = 0.0f) const override;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const override;

  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;

  bool HasKey(std::string_view key) const override;
  std::optional<Type> TypeOf(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

  bool Flush() override;
  bool HasUnflushedChanges() const override { return _rewritePending || _values.HasUnflushedChanges(); }
  std::string KeepCopyOfSave() override;

  /// Advances the auto-flush clock by `realSeconds` of real (unscaled) time.
  void Tick(double realSeconds);

  /// True when the latest attempt to write failed (and no later one has succeeded).
  bool LastFlushFailed() const { return _lastFlushFailed; }
  const std::filesystem::path& Folder() const { return _folder; }
  /// The path of `settings.json`.
  const std::filesystem::path& FilePath() const { return _mainPath; }

 private:
  explicit FileSettingsStore(const std::filesystem::path& folder);

  void Load();
  /// Removes a backup that an interrupted save left beside a good main file (after syncing it).
  void DropLeftoverBackup();
  /// Renames a damaged `settings.json` out of the way; false when that failed.
  bool MoveAsideCorruptMain();
  /// What a failed write could not do; each kind is warned about once until a write works.
  enum class WriteFailure : unsigned {
    None = 0,
    CreateFolder = 1,
    MoveAside = 2,
    WriteTemporary = 4,
    Rename = 8,
    SyncFolder = 16,
  };

  /// Writes, syncs and swaps in the new file; on failure `error` says what went wrong.
  WriteFailure WriteDurably(std::string& error);

  std::filesystem::path _folder;
  std::filesystem::path _mainPath;
  std::filesystem::path _tmpPath;
  std::filesystem::path _backupPath;
  MemorySettingsStore _values;
  // The bytes of the file the values were loaded from, for KeepCopyOfSave (empty: nothing loaded).
  std::string _loadedText;
  std::filesystem::path _loadedFrom;
  std::string _keptCopy;
  double _sinceAutoFlush = 0.0;
  bool _lastFlushFailed = false;
  // The WriteFailure kinds warned about since the last successful write.
  unsigned _warnedFailures = 0;
  // Loaded from the backup: the main file must be written again even if nothing changes.
  bool _rewritePending = false;
  // A damaged main file that could not be renamed yet: no flush may replace it until it is.
  bool _corruptMainPending = false;
};

}  // namespace cs
