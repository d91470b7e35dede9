// MemorySettingsStore: a SettingsStore that keeps its values in memory only.
//
// Tests use it in place of the device store and check how a component talks to it:
// WriteCount() counts every Set*/Delete* call (also those that change nothing, so a test can
// tell "did not write" from "wrote the same value"), FlushCount() counts every Flush() call.
// Flush always succeeds and only clears HasUnflushedChanges.
//
// FileSettingsStore keeps its values in one of these and persists Values() when it flushes.
// Values() is ordered by key, so anything written from it comes out in a stable order.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/storage/SettingsStore.h"

namespace cs {

class MemorySettingsStore final : public SettingsStore {
 public:
  using Value = std::variant<int, float, std::string>;
  using ValueMap = std::map<std::string, Value, std::less<>>;

  MemorySettingsStore() = default;
  /// Starts with these values and no unflushed changes.
  explicit MemorySettingsStore(ValueMap values);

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
  bool HasUnflushedChanges() const override { return _unflushed; }
  /// Keeps nothing (there is no file); counts the call.
  std::string KeepCopyOfSave() override;

  const ValueMap& Values() const { return _values; }

  /// Set*/Delete* calls since construction or the last ResetCounts().
  std::uint64_t WriteCount() const { return _writeCount; }
  /// Flush() calls since construction or the last ResetCounts().
  std::uint64_t FlushCount() const { return _flushCount; }
  /// KeepCopyOfSave() calls since construction.
  std::uint64_t CopyRequests() const { return _copyRequests; }
  void ResetCounts();

 private:
  template <class T, class Arg>
  void Set(std::string_view key, Arg&& value);

  ValueMap _values;
  bool _unflushed = false;
  std::uint64_t _writeCount = 0;
  std::uint64_t _flushCount = 0;
  std::uint64_t _copyRequests = 0;
};

}  // namespace cs
