/*
 * Checks that DefaultSaveFolder() follows XDG_DATA_HOME when that holds an absolute path, and uses
 * .local/share under HOME when it is relative, empty or unset.
 */
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/storage/SaveFolder.h"

namespace cs {
namespace {

/// Sets or unsets an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : _name(name) {
    // The old value is copied because the text getenv returns may be changed or freed by the
    // setenv or unsetenv below.
    if (const char* old = std::getenv(name)) _old = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (_old) ::setenv(_name, _old->c_str(), 1);
    else ::unsetenv(_name);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Held as a bare pointer, so the name must outlive the guard; the string literals passed here
  // do.
  const char* _name;
  std::optional<std::string> _old;
};

TEST(SettingsStoreSaveFolderTest, FollowsXdgDataHomeOnlyWhenAbsolute) {
  struct Case {
    const char* xdgDataHome;  // nullptr: unset
    const char* expected;
  };
  const Case cases[] = {
      {"/data/xdg", "/data/xdg/cornershop"},
      {"relative/xdg", "/home/player/.local/share/cornershop"},
      {"", "/home/player/.local/share/cornershop"},
      {nullptr, "/home/player/.local/share/cornershop"},
  };
  // Declared outside the loop so that HOME stays fixed while XDG_DATA_HOME changes from case to
  // case.
  ScopedEnv home("HOME", "/home/player");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdgDataHome ? c.xdgDataHome : "(unset)");
    ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
    EXPECT_EQ(DefaultSaveFolder(), std::filesystem::path(c.expected));
  }
}

}  // namespace
}  // namespace cs
