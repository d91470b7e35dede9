/*
 * Loads saved settings into observable holders and writes their changes back. A request first
 * looks in the registry kept in the process context; on a miss a Create method registers a holder,
 * fills it through the matching Load function and only then attaches the writer. The Load
 * functions check the stored type, convert when the value survives it, and otherwise return the
 * default after ReportReset has kept a copy of the save. JSON values share that reset path, but
 * their holders live in lists the caller owns.
 */
#include "progression/SaveManager.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "platform/context/ProcessContext.h"
#include "platform/json/JsonText.h"
#include "platform/log/Log.h"

namespace cs {

namespace {

struct SaveManagerState {
  PropertyList<float> FloatsData;
  PropertyList<int> IntsData;
  PropertyList<std::string> StringsData;
};

SaveManagerState& State() { return ProcessContext::Current().Get<SaveManagerState>(); }

template <class T>
void AppendLines(std::string& out, const PropertyList<T>& list) {
  for (const auto& [key, holder] : list) {
    out += key;
    out += ":\t";
    out += fmt::format("{}", holder->Value());
    out += '\n';
  }
}

using Type = SettingsStore::Type;

std::string Found(const SettingsStore& store, std::string_view id, Type type) {
  switch (type) {
    case Type::Int: return fmt::format("the integer {}", store.GetInt(id));
    case Type::Float: return fmt::format("the number {}", store.GetFloat(id));
    case Type::String: return "the string " + JsonText::Excerpt(store.GetString(id));
  }
  return {};
}

/// The whole of `text` as T, or nothing (no sign, space or trailing characters allowed around it).
template <class T>
std::optional<T> ParseWhole(std::string_view text) {
  T value{};
  // from_chars stops at the first character it cannot use, so the end check is what refuses
  // "12abc", and ec refuses "99999999999" for an int. A leading minus is read, a leading plus is
  // not.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<int> IntFromDouble(double value) {
  // 2^31 is exact in a double; a whole number in [-2^31, 2^31) is an int with nothing lost.
  if (!std::isfinite(value) || value != std::trunc(value) || value < -2147483648.0 || value >= 2147483648.0) {
    return std::nullopt;
  }
  // The checks above must come first: casting a double outside int's range is undefined behaviour.
  // 12.5 and 2147483648.0 never get here; -3.0 gives -3.
  return static_cast<int>(value);
}

void NoteConverted(std::string_view id, const std::string& found, std::string_view as) {
  Log::Info("Settings: saved value {} was {}; read it as {}", JsonText::Excerpt(id), found, as);
}

/// `problem` completes "saved value <key> ...", e.g. "is the string \"x\", not an integer".
void ReportReset(SettingsStore& store, std::string_view id, std::string_view problem, std::string_view defaultText) {
  // The copy is taken before the default reaches the holder, because the writer attached
  // afterwards overwrites the bad entry.
  const std::string copy = store.KeepCopyOfSave();
  Log::Warn("Settings: saved value {} {}; reset it to {}{}", JsonText::Excerpt(id), problem, defaultText,
            copy.empty() ? std::string() : fmt::format(" (the save as it was is kept in {})", copy));
}

int LoadInt(std::string_view id, int fallback) {
  SettingsStore& store = Settings::Store();
  const std::optional<Type> type = store.TypeOf(id);
  if (!type || *type == Type::Int) return store.GetInt(id, fallback);
  std::optional<int> converted;
  if (*type == Type::Float) {
    converted = IntFromDouble(store.GetFloat(id));
  } else {
    const std::string text = store.GetString(id);
    converted = ParseWhole<int>(text);
    if (!converted) {
      // Text such as "12345.0" stops the integer parse at the point, so it is read again as a
      // double and gives 12345. "2147483648" overflows an int, passes as a double and is then
      // refused by IntFromDouble, which ends in a reset.
      if (const auto number = ParseWhole<double>(text)) converted = IntFromDouble(*number);
    }
  }
  const std::string found = Found(store, id, *type);
  if (converted) {
    NoteConverted(id, found, fmt::format("the integer {}", *converted));
    return *converted;
  }
  ReportReset(store, id, fmt::format("is {}, not an integer", found), fmt::format("{}", fallback));
  return fallback;
}

float LoadFloat(std::string_view id, float fallback) {
  SettingsStore& store = Settings::Store();
  const std::optional<Type> type = store.TypeOf(id);
  if (!type || *type == Type::Float) return store.GetFloat(id, fallback);
  std::optional<float> converted;
  if (*type == Type::Int) {
    const int value = store.GetInt(id);
    const float asFloat = static_cast<float>(value);
    // Compared as doubles, which hold every int and float exactly. 16777217 becomes the float
    // 16777216 and is refused; a comparison in float would round both sides alike and let it
    // through.
    if (static_cast<double>(asFloat) == static_cast<double>(value)) converted = asFloat;
  } else {
    // Text is rounded to the nearest float, so "0.1" is accepted though no float equals it;
    // "1e50", too large for a float, is refused.
    converted = ParseWhole<float>(store.GetString(id));
  }
  const std::string found = Found(store, id, *type);
  if (converted) {
    NoteConverted(id, found, fmt::format("the number {}", *converted));
    return *converted;
  }
  ReportReset(store, id, fmt::format("is {}, not a number", found), fmt::format("{}", fallback));
  return fallback;
}

// A number always has a text, so this load has no reset path and uses the fallback only for an
// absent key.
std::string LoadString(std::string_view id, const std::string& fallback) {
  SettingsStore& store = Settings::Store();
  const std::optional<Type> type = store.TypeOf(id);
  if (!type || *type == Type::String) return store.GetString(id, fallback);
  // Every int and float has a text that reads back as exactly itself.
  const std::string text =
      *type == Type::Int ? fmt::format("{}", store.GetInt(id)) : fmt::format("{}", store.GetFloat(id));
  NoteConverted(id, Found(store, id, *type), "the string " + JsonText::Excerpt(text));
  return text;
}

}  // namespace

std::string SaveManager::LoadJsonText(std::string_view id) {
  SettingsStore& store = Settings::Store();
  const std::optional<Type> type = store.TypeOf(id);
  // An absent key is normal on a first run, so it returns without a warning or a copy of the save.
  if (!type) return {};
  if (*type != Type::String) {
    ReportReset(store, id, fmt::format("is {}, not JSON text", Found(store, id, *type)), "its default");
    return {};
  }
  std::string text = store.GetString(id);
  if (const auto problem = JsonText::Check(text, kMaxJsonDepth)) {
    ResetUnreadable(id, fmt::format("holds JSON text with {}", problem->what));
    return {};
  }
  return text;
}

void SaveManager::ResetUnreadable(std::string_view id, std::string_view problem) {
  ReportReset(Settings::Store(), id, problem, "its default");
}

PropertyList<int>::Holder SaveManager::GetIntProperty(std::string_view id, int defaultValue) {
  if (auto found = State().IntsData.Find(id)) return found;
  return CreateInt(id, defaultValue);
}

PropertyList<float>::Holder SaveManager::GetFloatProperty(std::string_view id, float defaultValue) {
  if (auto found = State().FloatsData.Find(id)) return found;
  return CreateFloat(id, defaultValue);
}

PropertyList<std::string>::Holder SaveManager::GetStringProperty(std::string_view id, std::string defaultValue) {
  if (auto found = State().StringsData.Find(id)) return found;
  return CreateString(id, std::move(defaultValue));
}

// Loading happens before the writer is attached, so SetValue stores nothing by itself. Subscribe
// then calls the writer at once with the loaded value: a saved string "7" goes back to the store
// as the integer 7.
PropertyList<int>::Holder SaveManager::CreateInt(std::string_view id, int defaultValue) {
  auto holder = std::make_shared<ObservableValue<int>>(defaultValue);
  State().IntsData.Add(std::string(id), holder);
  holder->SetValue(LoadInt(id, holder->Value()));
  // The writer owns a copy of the key because `id` is only a view and may be gone by a later
  // change. It does not capture the holder, which would then keep itself alive through its own
  // subscription.
  holder->Subscribe([key = std::string(id)](const int& value) { Settings::Store().SetInt(key, value); });
  return holder;
}

PropertyList<float>::Holder SaveManager::CreateFloat(std::string_view id, float defaultValue) {
  auto holder = std::make_shared<ObservableValue<float>>(defaultValue);
  State().FloatsData.Add(std::string(id), holder);
  holder->SetValue(LoadFloat(id, holder->Value()));
  holder->Subscribe([key = std::string(id)](const float& value) { Settings::Store().SetFloat(key, value); });
  return holder;
}

PropertyList<std::string>::Holder SaveManager::CreateString(std::string_view id, std::string defaultValue) {
  auto holder = std::make_shared<ObservableValue<std::string>>(std::move(defaultValue));
  State().StringsData.Add(std::string(id), holder);
  holder->SetValue(LoadString(id, holder->Value()));
  holder->Subscribe([key = std::string(id)](const std::string& value) { Settings::Store().SetString(key, value); });
  return holder;
}

std::string SaveManager::GetLogString() {
  const SaveManagerState& state = State();
  std::string out;
  AppendLines(out, state.FloatsData);
  AppendLines(out, state.IntsData);
  AppendLines(out, state.StringsData);
  return out;
}

}  // namespace cs
