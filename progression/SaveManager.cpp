#include "progression/SaveManager.h"

#include <fmt/format.h>

#include "platform/context/ProcessContext.h"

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

}  // namespace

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

PropertyList<int>::Holder SaveManager::CreateInt(std::string_view id, int defaultValue) {
  auto holder = std::make_shared<ObservableValue<int>>(defaultValue);
  State().IntsData.Add(std::string(id), holder);
  holder->SetValue(Settings::Store().GetInt(id, holder->Value()));
  holder->Subscribe([key = std::string(id)](const int& value) { Settings::Store().SetInt(key, value); });
  return holder;
}

PropertyList<float>::Holder SaveManager::CreateFloat(std::string_view id, float defaultValue) {
  auto holder = std::make_shared<ObservableValue<float>>(defaultValue);
  State().FloatsData.Add(std::string(id), holder);
  holder->SetValue(Settings::Store().GetFloat(id, holder->Value()));
  holder->Subscribe([key = std::string(id)](const float& value) { Settings::Store().SetFloat(key, value); });
  return holder;
}

PropertyList<std::string>::Holder SaveManager::CreateString(std::string_view id, std::string defaultValue) {
  auto holder = std::make_shared<ObservableValue<std::string>>(std::move(defaultValue));
  State().StringsData.Add(std::string(id), holder);
  holder->SetValue(Settings::Store().GetString(id, holder->Value()));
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
