// Assets: data assets (JSON files) loaded by name, checked, and cached.
//
// `Assets::Load<T>("LevelDesigner")` reads `<Folder()>/LevelDesigner.json`, hands an
// AssetReader over it to `T::FromAsset(AssetReader&)`, then calls Finish() on the reader so an
// asset struct cannot forget to reject unknown fields. The result is cached by (type, name):
// later loads return the same object without touching the disk. Every problem with the file is
// an AssetError naming the file (and the field); nothing is cached for a failed load, so the
// next request tries again.
//
// The folder is found once, on first use, in this order: the CORNERSHOP_ASSETS environment
// variable when set (taken as given, even if it does not exist, because someone asked for it);
// `assets/` beside the executable; `../assets` and `../../assets` relative to the executable's
// folder; the source tree's assets folder recorded at build time. A missing file's error names
// the path tried and how the folder was chosen.
//
// Lifetimes: references returned by Load stay valid until ClearCache() or SetFolder(), both of
// which drop every cached asset; only tests and tools should call them. The state is process
// wide and guarded by a mutex, but no lock is held while FromAsset runs, so one asset may load
// another.
#pragma once

#include <concepts>
#include <filesystem>
#include <memory>
#include <string_view>
#include <typeindex>
#include <utility>

#include "platform/assets/AssetReader.h"

namespace cs {

template <class T>
concept LoadableAsset = std::move_constructible<T> && requires(AssetReader& reader) {
  { T::FromAsset(reader) } -> std::convertible_to<T>;
};

class Assets {
 public:
  /// The assets folder in use (searched for on the first call).
  static std::filesystem::path Folder();
  /// Uses `folder` from now on; an empty path goes back to the automatic search. Drops the cache,
  /// since what it holds came from the old folder.
  static void SetFolder(std::filesystem::path folder);
  /// The file an asset of this name is read from.
  static std::filesystem::path PathOf(std::string_view name);

  /// Reads and parses the asset file without caching it (AssetError when missing or malformed).
  static AssetReader Read(std::string_view name);

  /// The cached asset `name` of type T, loading it on the first request.
  template <LoadableAsset T>
  static const T& Load(std::string_view name) {
    if (const void* hit = Find(typeid(T), name)) return *static_cast<const T*>(hit);
    AssetReader reader = Read(name);
    auto loaded = std::make_shared<const T>(T::FromAsset(reader));
    reader.Finish();
    return *static_cast<const T*>(Store(typeid(T), name, std::move(loaded)));
  }

  /// Forgets every cached asset; references returned earlier dangle afterwards.
  static void ClearCache();

 private:
  static const void* Find(std::type_index type, std::string_view name);
  /// Keeps `value` unless another load of the same key won the race; returns the kept one.
  static const void* Store(std::type_index type, std::string_view name, std::shared_ptr<const void> value);
};

}  // namespace cs
