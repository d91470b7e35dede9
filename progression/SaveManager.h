// SaveManager: observable holders in front of the settings store.
//
// Ask once for the holder of a key and get one that already carries the stored value (or the
// given default when the store has none); from then on every change of the holder is written to
// the store by itself. The writer is attached with the observable's call-at-subscription, so the
// loaded value (or the default) is written back the moment the holder is made: after the first
// request the store always holds the key. Setting a holder to the value it has writes nothing.
//
// Forms in the store:
//   int, float, string  – the store's own typed entry; written without a flush (the store
//                         persists those on its own schedule and on every flush).
//   any other T         – the compact JSON text of the value in a string entry, written and then
//                         flushed at once (a flush also carries every pending int/float/string).
// Unreadable or absent JSON yields the default, which then replaces the text and is flushed.
//
// A saved value of another type than the holder's (an edited save, or one from another build) is
// converted when that loses nothing: a float or a string holding a whole number in range becomes
// that integer (12345.0 gives 12345), an integer that a float holds exactly becomes that float, a
// string holding a number becomes that float, and a number becomes the text of itself for a
// string holder. Anything else, and JSON text that cannot be read, resets only that value to the
// default: the store first keeps a copy of the save as it was loaded (beside it, named like a
// damaged file) and a warning names the key, what was found, and where the copy is. Messages quote
// saved keys and values cut short, never whole. JSON text nested deeper than kMaxJsonDepth is
// not parsed at all.
//
// One holder per key and type for the whole run; a second request ignores its default. The
// registry lives in the process context (a test starts from nothing with ProcessContext::Reset);
// holders are shared, so a reference kept past a reset stays valid but is no longer listed.
// Writers look the store up at each write (Settings::Store()). Main thread only.
#pragma once
#include <string>
#include <string_view>

#include "platform/storage/Settings.h"
#include "progression/PropertyList.h"

namespace cs {

class SaveManager {
 public:
  SaveManager() = delete;

  /// The deepest nesting of a JSON value's saved text that is read (the saved states are flat).
  static constexpr int kMaxJsonDepth = 16;

  static PropertyList<int>::Holder GetIntProperty(std::string_view id, int defaultValue = 0);
  static PropertyList<float>::Holder GetFloatProperty(std::string_view id, float defaultValue = 0.0f);
  static PropertyList<std::string>::Holder GetStringProperty(std::string_view id, std::string defaultValue = {});

  /// A holder of any JSON-serialisable T in a list the caller owns, stored as compact JSON.
  /// Defined in progression/SaveManagerAny.h (which brings in the JSON library): include that
  /// where you call it.
  template <class T>
  static typename PropertyList<T>::Holder GetAnyProperty(PropertyList<T>& propertyList, std::string_view id,
                                                         T defaultValue);

  /// Every float, then int, then string holder, each in creation order, one per line as
  /// "key:\tvalue\n". Floats use the shortest text that reads back to the same value.
  static std::string GetLogString();

 private:
  static PropertyList<int>::Holder CreateInt(std::string_view id, int defaultValue);
  static PropertyList<float>::Holder CreateFloat(std::string_view id, float defaultValue);
  static PropertyList<std::string>::Holder CreateString(std::string_view id, std::string defaultValue);

  template <class T>
  static typename PropertyList<T>::Holder CreateAny(PropertyList<T>& propertyList, std::string_view id,
                                                    T defaultValue);
  template <class T>
  static T LoadAny(std::string_view id, T defaultValue);

  /// The saved text of a JSON value; empty when it is absent or was reset (already reported).
  static std::string LoadJsonText(std::string_view id);
  /// Keeps a copy of the save and warns that `id` is reset to its default; `problem` completes
  /// "saved value <id> ..." ("holds JSON text that ...").
  static void ResetUnreadable(std::string_view id, std::string_view problem);

  template <class T>
  static void SaveAny(std::string_view id, const T& value);
};

}  // namespace cs
