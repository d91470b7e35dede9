// A fresh folder under the system temp folder for one settings-store test, removed afterwards,
// and small helpers to read and plant files the way a crash would leave them.
#pragma once
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace cs::test {

class SettingsStoreTestFolder {
 public:
  SettingsStoreTestFolder() {
    static std::atomic<int> counter{0};
    _path = std::filesystem::temp_directory_path() /
            fmt::format("cornershop-settings-test-{}-{}", ::getpid(), counter++);
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
  }
  ~SettingsStoreTestFolder() {
    std::error_code ec;
    std::filesystem::permissions(_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(_path, ec);
  }
  SettingsStoreTestFolder(const SettingsStoreTestFolder&) = delete;
  SettingsStoreTestFolder& operator=(const SettingsStoreTestFolder&) = delete;

  const std::filesystem::path& Path() const { return _path; }
  std::filesystem::path operator/(std::string_view name) const { return _path / name; }

 private:
  std::filesystem::path _path;
};

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A save file around `entries` (the JSON text of the entries object, taken as it is) with a
/// correct checksum: what someone who knows the format could craft.
inline std::string SignedSave(std::string_view entries) {
  std::string text = R"({"format":"cornershop-settings","version":1,"entries":)";
  text += entries;
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a, 64 bits
  for (const unsigned char byte : text) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  return text + fmt::format(R"(,"checksum":"{:016x}"}})", hash) + "\n";
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace cs::test
