// AnimatorParameters: an animator's named float, int, bool and trigger values.
//
// A parameter is known by its id, StringToHash(name) (FNV-1a, 32 bits, read as int), which is
// stable across runs and builds, so game code computes ids once and scene data may store them.
// Setting a parameter that does not exist yet creates it (the one allocation it ever costs);
// reading one that does not exist gives 0 / false. Each parameter has one slot per kind; a
// trigger is a bool that stays set until something consumes it (Consume, an animator transition)
// or it is reset. The store is a small flat vector searched linearly: animators have a handful
// of parameters and the search beats hashing at that size.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cs {

class AnimatorParameters {
 public:
  /// FNV-1a of the name's bytes, as a signed int.
  static constexpr int StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (const char c : name) {
      h ^= static_cast<unsigned char>(c);
      h *= 16777619u;
    }
    return static_cast<int>(h);
  }

  struct Entry {
    int id = 0;
    std::string name;  ///< empty when only ever set by id
    float floatValue = 0.0f;
    int intValue = 0;
    bool boolValue = false;
    bool trigger = false;
  };

  float GetFloat(int id) const;
  int GetInteger(int id) const;
  bool GetBool(int id) const;
  bool GetTrigger(int id) const;
  /// `name`, when given, is remembered for a parameter that has none yet; it must hash to `id`.
  void SetFloat(int id, float v, std::string_view name = {}) { Slot(id, name).floatValue = v; }
  void SetInteger(int id, int v, std::string_view name = {}) { Slot(id, name).intValue = v; }
  void SetBool(int id, bool v, std::string_view name = {}) { Slot(id, name).boolValue = v; }
  void SetTrigger(int id, std::string_view name = {}) { Slot(id, name).trigger = true; }
  void ResetTrigger(int id);
  /// True if the trigger was set; it is cleared.
  bool ConsumeTrigger(int id);

  /// Makes sure the parameter exists and remembers its name (for dumps and messages).
  void Declare(std::string_view name);
  bool Has(int id) const { return Find(id) != nullptr; }
  const std::vector<Entry>& Entries() const { return _entries; }

 private:
  const Entry* Find(int id) const;
  Entry& Slot(int id, std::string_view name);

  std::vector<Entry> _entries;
};

}  // namespace cs
