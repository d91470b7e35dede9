// The JSON-stored holders of SaveManager (GetAnyProperty): include this where GetAnyProperty is
// called; it brings in the JSON library, which SaveManager.h keeps out of its many includers.
#pragma once
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "progression/SaveManager.h"

namespace cs {

template <class T>
typename PropertyList<T>::Holder SaveManager::GetAnyProperty(PropertyList<T>& propertyList, std::string_view id,
                                                             T defaultValue) {
  if (auto found = propertyList.Find(id)) return found;
  return CreateAny<T>(propertyList, id, std::move(defaultValue));
}

template <class T>
typename PropertyList<T>::Holder SaveManager::CreateAny(PropertyList<T>& propertyList, std::string_view id,
                                                        T defaultValue) {
  auto holder = std::make_shared<ObservableValue<T>>(defaultValue);
  propertyList.Add(std::string(id), holder);
  holder->SetValue(LoadAny<T>(id, std::move(defaultValue)));
  holder->Subscribe([key = std::string(id)](const T& value) { SaveAny<T>(key, value); });
  return holder;
}

template <class T>
T SaveManager::LoadAny(std::string_view id, T defaultValue) {
  const std::string text = LoadJsonText(id);
  if (text.empty()) return defaultValue;
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_discarded()) {
    try {
      return parsed.get<T>();
    } catch (const std::exception&) {
    }
  }
  ResetUnreadable(id, "holds JSON text that does not read as this kind of value");
  return defaultValue;
}

template <class T>
void SaveManager::SaveAny(std::string_view id, const T& value) {
  SettingsStore& store = Settings::Store();
  // A type that writes its own compact JSON in place (the same text as the library's dump) saves
  // without allocating, which matters for the values saved every frame.
  if constexpr (requires { CompactJson(value).View(); }) {
    const auto text = CompactJson(value);
    store.SetString(id, text.View());
  } else {
    store.SetString(id, nlohmann::json(value).dump());
  }
  // A failed flush keeps the values in memory and the previous save intact; the store retries
  // on its next flush, so there is nothing better to do here.
  (void)store.Flush();
}

}  // namespace cs
