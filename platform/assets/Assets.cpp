/*
 * Chooses the assets folder, reads files from it and keeps loaded assets, with folder and cache
 * behind one mutex in the process context. The folder is searched for under the lock, but files
 * are read and parsed outside it. A load calls Find, then Read, then Store; as the lock is free in
 * between, two threads may load the same asset, and Store settles which object stays.
 */
#include "platform/assets/Assets.h"

#include "platform/context/ProcessContext.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "platform/assets/AssetError.h"

#ifndef CORNERSHOP_SOURCE_ASSETS
#define CORNERSHOP_SOURCE_ASSETS ""
#endif

namespace cs {

namespace fs = std::filesystem;

namespace {

struct CacheKey {
  std::type_index type;
  std::string name;
};
// Lets Find look up a name without building a std::string.
struct CacheKeyView {
  std::type_index type;
  std::string_view name;
};
// Orders by type, then name, for stored keys and views alike; both must sort the same way or
// lookups would miss entries.
struct CacheKeyLess {
  using is_transparent = void;
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    if (a.type != b.type) return a.type < b.type;
    return std::string_view(a.name) < std::string_view(b.name);
  }
};

struct ChosenFolder {
  fs::path path;
  std::string how;  // for error messages: where this folder came from
};

// Everything Assets keeps; it lives in the process context, so a fresh context starts uncached.
struct AssetsState {
  std::mutex mutex;
  std::optional<ChosenFolder> folder;
  // The type in the key is what makes the cast from void in Load valid. Each shared_ptr still
  // destroys its value as the type it was made with.
  std::map<CacheKey, std::shared_ptr<const void>, CacheKeyLess> cache;
};

AssetsState& State() { return ProcessContext::Current().Get<AssetsState>(); }

ChosenFolder SearchFolder() {
  // A variable set to nothing counts as unset.
  if (const char* env = std::getenv("CORNERSHOP_ASSETS"); env != nullptr && *env != '\0') {
    return {env, "taken from CORNERSHOP_ASSETS"};
  }
  std::vector<ChosenFolder> candidates;
  std::error_code ec;
  // Where this link cannot be read, the candidates relative to the executable are left out.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path dir = exe.parent_path();
    candidates.push_back({dir / "assets", "found beside the executable"});
    // Removes the ".." textually: /opt/game/bin/../assets becomes /opt/game/assets.
    candidates.push_back({(dir / ".." / "assets").lexically_normal(), "found above the executable"});
    candidates.push_back({(dir / ".." / ".." / "assets").lexically_normal(), "found two levels above the executable"});
  }
  const fs::path source = CORNERSHOP_SOURCE_ASSETS;
  if (!source.empty()) candidates.push_back({source, "found in the source tree"});
  for (const ChosenFolder& candidate : candidates) {
    if (fs::is_directory(candidate.path, ec)) return candidate;
  }
  std::string searched;
  for (const ChosenFolder& candidate : candidates) {
    searched += (searched.empty() ? "" : ", ") + candidate.path.string();
  }
  // Returns a folder even when none exists, so the failure surfaces in Read, whose error then
  // lists the places searched.
  return {source.empty() ? fs::path("assets") : source,
          fmt::format("no assets folder exists, searched {}", searched.empty() ? "nothing" : searched)};
}

// The caller must hold state.mutex and use the reference only while holding it, since SetFolder
// can replace the folder. A failed search is remembered too.
const ChosenFolder& FolderLocked(AssetsState& state) {
  if (!state.folder) state.folder = SearchFolder();
  return *state.folder;
}

}  // namespace

fs::path Assets::Folder() {
  AssetsState& state = State();
  std::lock_guard lock(state.mutex);
  return FolderLocked(state).path;
}

void Assets::SetFolder(fs::path folder) {
  AssetsState& state = State();
  std::lock_guard lock(state.mutex);
  if (folder.empty()) {
    state.folder.reset();
  } else {
    state.folder = ChosenFolder{std::move(folder), "set by the program"};
  }
  state.cache.clear();
}

fs::path Assets::PathOf(std::string_view name) { return Folder() / (std::string(name) + ".json"); }

AssetReader Assets::Read(std::string_view name) {
  // Path and origin are copied together under the lock, so an error describes the folder really
  // used.
  ChosenFolder folder;
  {
    AssetsState& state = State();
    std::lock_guard lock(state.mutex);
    folder = FolderLocked(state);
  }
  const fs::path file = folder.path / (std::string(name) + ".json");
  const std::string label = file.string();

  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    throw AssetError(fmt::format("{}: asset \"{}\" not found (assets folder {}, {})", label, name,
                                 folder.path.string(), folder.how));
  }
  // Binary mode keeps the bytes as stored, so reported positions match the file.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw AssetError(fmt::format("{}: cannot open the file", label));
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw AssetError(fmt::format("{}: cannot read the file", label));
  return AssetReader::Parse(label, text);
}

void Assets::ClearCache() {
  AssetsState& state = State();
  std::lock_guard lock(state.mutex);
  state.cache.clear();
}

const void* Assets::Find(std::type_index type, std::string_view name) {
  AssetsState& state = State();
  std::lock_guard lock(state.mutex);
  const auto it = state.cache.find(CacheKeyView{type, name});
  return it == state.cache.end() ? nullptr : it->second.get();
}

const void* Assets::Store(std::type_index type, std::string_view name, std::shared_ptr<const void> value) {
  AssetsState& state = State();
  std::lock_guard lock(state.mutex);
  // try_emplace leaves an existing entry alone, so references already handed out stay valid and
  // the later value is discarded.
  return state.cache.try_emplace(CacheKey{type, std::string(name)}, std::move(value)).first->second.get();
}

}  // namespace cs
