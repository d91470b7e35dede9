// SettingsStore: the device's typed key-value store, where all of the player's progress lives.
//
// Contract:
//   - A key holds exactly one value of one type: int, float or string. Reading a key as another
//     type (or a missing key) returns the caller's fallback. Setting a key with another type
//     replaces the old entry, type and all.
//   - Ints are 32-bit and stay ints. Floats come back bit for bit, -0.0 included; infinities and
//     NaN are kept too (a NaN comes back as a NaN, not necessarily with the same payload).
//     Strings are UTF-8 and may hold any text: quotes, backslashes, newlines, control characters.
//   - Set*/Delete* change the values at once; they reach durable storage only on Flush (and
//     whenever an implementation chooses to flush by itself, e.g. on a timer or at exit).
//     Flush returns false when it could not write; the previous save then stays as it was and
//     the values stay in memory, so a later Flush may still succeed.
//   - HasUnflushedChanges is true while some change has not been written yet. Setting a key to
//     the value and type it already holds, or deleting a key that is absent, is no change.
//   - TypeOf tells which type a key holds, so a reader that finds another type than it expects
//     can convert it or, before it resets the value, ask KeepCopyOfSave to keep the evidence.
//
// Keys are case-sensitive byte strings. Everything runs on the main thread; nothing is locked.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace cs {

class SettingsStore {
 public:
  enum class Type { Int, Float, String };

  virtual ~SettingsStore() = default;

  virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
  virtual float GetFloat(std::string_view key, float fallback = 0.0f) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;

  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;

  /// True when the key holds a value of any type.
  virtual bool HasKey(std::string_view key) const = 0;
  /// The type the key holds; nullopt when it is absent.
  virtual std::optional<Type> TypeOf(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;

  /// Writes every pending change durably; false when it could not (the previous save stays intact).
  virtual bool Flush() = 0;
  virtual bool HasUnflushedChanges() const = 0;

  /// Keeps a copy of the save as it was when the store was opened, because one of its values is
  /// about to be reset. The file store writes it beside the save under a damaged file's name, once
  /// per run (later calls return the same copy). Returns where the copy is; empty when there was
  /// nothing loaded to copy, the copy could not be written (a warning says why), or the store
  /// keeps no copies.
  virtual std::string KeepCopyOfSave() = 0;
};

}  // namespace cs
