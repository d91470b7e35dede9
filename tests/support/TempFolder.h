// A fresh folder under the system temp folder, removed with the object. Its name carries the
// process id and a per-process counter, so tests that run at the same moment (ctest -j, other
// checkouts on the same machine) never share a path.
#pragma once
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <fmt/format.h>

namespace cs::test {

class TempFolder {
 public:
  explicit TempFolder(std::string_view prefix = "cornershop") {
    static std::atomic<int> counter{0};
    _path = std::filesystem::temp_directory_path() / fmt::format("{}-{}-{}", prefix, ::getpid(), counter++);
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
    std::filesystem::create_directories(_path);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return _path; }
  std::filesystem::path operator/(std::string_view name) const { return _path / name; }

 private:
  std::filesystem::path _path;
};

}  // namespace cs::test
