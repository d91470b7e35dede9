/*
 * Works out the default save path from the environment, falling back to the account entry and at
 * last to a relative path.
 */
#include "platform/storage/SaveFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace cs {

namespace {

constexpr const char* kGameFolder = "cornershop";

std::filesystem::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && *found->pw_dir != '\0') {
    // pw_dir points into buffer, so the text has to be copied into the returned path before buffer
    // is destroyed.
    return found->pw_dir;
  }
  return {};
}

}  // namespace

std::filesystem::path DefaultSaveFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr) {
    const std::filesystem::path dataHome(xdg);
    // An empty XDG_DATA_HOME is not absolute either, so it falls through to the home folder.
    if (dataHome.is_absolute()) return dataHome / kGameFolder;
  }
  const std::filesystem::path home = HomeFolder();
  if (home.empty()) {
    Log::Warn("Save folder: neither XDG_DATA_HOME nor HOME is usable; saving under the current folder");
    return std::filesystem::path(".local") / "share" / kGameFolder;
  }
  return home / ".local" / "share" / kGameFolder;
}

}  // namespace cs
