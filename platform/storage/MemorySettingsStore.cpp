/*
 * Holds typed settings in an ordered map and tracks whether it has changed since the last flush.
 * Setters and deletes count the call first, then raise _unflushed only when the map really
 * changes, while Flush merely lowers it again. Getters look the key up once and hand back the
 * fallback when it is absent or holds another type, so no conversion takes place between int,
 * float and string.
 */
#include "platform/storage/MemorySettingsStore.h"

#include <bit>
#include <cstdint>
#include <utility>

namespace cs {

namespace {

// Bitwise for floats: -0.0 replacing 0.0 is a change worth saving, and a NaN equals itself.
bool SameValue(const MemorySettingsStore::Value& a, const MemorySettingsStore::Value& b) {
  // A change of type counts as a change, so int 1 and float 1.0 differ; equal indexes also mean
  // the std::get below cannot throw.
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

}  // namespace

MemorySettingsStore::MemorySettingsStore(ValueMap values) : _values(std::move(values)) {}

int MemorySettingsStore::GetInt(std::string_view key, int fallback) const {
  auto it = _values.find(key);
  if (it == _values.end()) return fallback;
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : fallback;
}

float MemorySettingsStore::GetFloat(std::string_view key, float fallback) const {
  auto it = _values.find(key);
  if (it == _values.end()) return fallback;
  const float* value = std::get_if<float>(&it->second);
  return value ? *value : fallback;
}

std::string MemorySettingsStore::GetString(std::string_view key, std::string_view fallback) const {
  auto it = _values.find(key);
  if (it != _values.end()) {
    if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
  }
  return std::string(fallback);
}

template <class T, class Arg>
void MemorySettingsStore::Set(std::string_view key, Arg&& value) {
  ++_writeCount;
  // The alternative is named outright because a string_view does not convert to std::string
  // implicitly, and so the stored type is the one the setter asked for.
  Value next(std::in_place_type<T>, std::forward<Arg>(value));
  auto it = _values.find(key);
  if (it == _values.end()) {
    _values.emplace(std::string(key), std::move(next));
    _unflushed = true;
  } else if (!SameValue(it->second, next)) {
    it->second = std::move(next);
    _unflushed = true;
  }
}

void MemorySettingsStore::SetInt(std::string_view key, int value) { Set<int>(key, value); }

void MemorySettingsStore::SetFloat(std::string_view key, float value) { Set<float>(key, value); }

void MemorySettingsStore::SetString(std::string_view key, std::string_view value) {
  // In place when the key already holds a string: the entry keeps its buffer, so re-saving a
  // value of the same length or shorter allocates nothing.
  auto it = _values.find(key);
  if (it != _values.end()) {
    if (std::string* held = std::get_if<std::string>(&it->second)) {
      ++_writeCount;
      if (*held != value) {
        held->assign(value);
        _unflushed = true;
      }
      return;
    }
  }
  // Absent keys and keys of another type end up here; the write is counted inside Set, so neither
  // path counts it twice.
  Set<std::string>(key, value);
}

bool MemorySettingsStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

std::optional<SettingsStore::Type> MemorySettingsStore::TypeOf(std::string_view key) const {
  const auto it = _values.find(key);
  if (it == _values.end()) return std::nullopt;
  if (std::holds_alternative<int>(it->second)) return Type::Int;
  if (std::holds_alternative<float>(it->second)) return Type::Float;
  return Type::String;
}

std::string MemorySettingsStore::KeepCopyOfSave() {
  ++_copyRequests;
  return {};
}

void MemorySettingsStore::DeleteKey(std::string_view key) {
  ++_writeCount;
  auto it = _values.find(key);
  if (it == _values.end()) return;
  _values.erase(it);
  _unflushed = true;
}

void MemorySettingsStore::DeleteAll() {
  ++_writeCount;
  // Emptying an empty store is no change, and a flag left by earlier edits stays up.
  if (_values.empty()) return;
  _values.clear();
  _unflushed = true;
}

bool MemorySettingsStore::Flush() {
  ++_flushCount;
  _unflushed = false;
  return true;
}

// Leaves _copyRequests, _unflushed and the values alone, so pending changes are still reported
// after a reset.
void MemorySettingsStore::ResetCounts() {
  _writeCount = 0;
  _flushCount = 0;
}

}  // namespace cs
