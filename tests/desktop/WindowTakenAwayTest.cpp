// The window taken away from outside, on a real X server (an Xvfb of the test's own): destroyed by
// another client it counts as closed and the window shuts down without Xlib ending the process;
// with the whole connection cut, the connection-lost hook runs and the process exits with 0.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "DriverLeaks.h"
#include "app/desktop/DesktopWindow.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

class WindowTakenAway : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "no Xvfb here";
    const int number = 60 + static_cast<int>(getpid() % 200);
    display = ":" + std::to_string(number);
    const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(number);
    server = fork();
    if (server == 0) {
      // Its own output must not hold the test's pipes open.
      freopen("/dev/null", "w", stdout);
      freopen("/dev/null", "w", stderr);
      execl("/usr/bin/Xvfb", "Xvfb", display.c_str(), "-screen", "0", "320x240x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 100 && !fs::exists(socket); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!fs::exists(socket)) GTEST_SKIP() << "Xvfb did not start";
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    setenv("SDL_VIDEODRIVER", "x11", 1);
  }
  void TearDown() override {
    if (server > 0) {
      kill(server, SIGTERM);
      waitpid(server, nullptr, 0);
    }
    unsetenv("DISPLAY");
  }

  /// The X id of the one top-level window of `title` on the display, or 0.
  static Window FindWindow(Display* x, const char* title) {
    Window root = DefaultRootWindow(x), parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(x, root, &root, &parent, &children, &count) != 0) {
      for (unsigned i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        if (XFetchName(x, children[i], &name) != 0 && name != nullptr) {
          if (std::string(name) == title) found = children[i];
          XFree(name);
        }
      }
      if (children != nullptr) XFree(children);
    }
    return found;
  }

  std::string display;
  pid_t server = -1;
};

TEST_F(WindowTakenAway, DestroyedByAnotherClientCountsAsClosed) {
  WindowConfig config;
  config.width = 160;
  config.height = 120;
  config.title = "taken-away";
  std::string error;
  auto window = DesktopWindow::Open(config, error);
  if (!window) GTEST_SKIP() << error;
  test::KeepLibrariesLoaded();
  ASSERT_TRUE(window->PumpEvents(nullptr));

  Display* other = XOpenDisplay(display.c_str());
  ASSERT_NE(other, nullptr);
  const Window id = FindWindow(other, "taken-away");
  ASSERT_NE(id, 0u);
  XDestroyWindow(other, id);
  XSync(other, False);
  XCloseDisplay(other);

  bool open = true;
  for (int i = 0; i < 50 && open; ++i) {
    open = window->PumpEvents(nullptr);
    window->Swap();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(open) << "the loop sees the window as closed";
  EXPECT_TRUE(window->IsLost());
  window.reset();  // Xlib would end the process here on the errors about the lost window
  SUCCEED();
}

TEST_F(WindowTakenAway, LostConnectionRunsTheHookAndExitsWithZero) {
  const fs::path marker = fs::temp_directory_path() / ("cornershop_connection_lost_" + std::to_string(getpid()));
  fs::remove(marker);
  const pid_t child = fork();
  if (child == 0) {
    static std::string path = marker.string();
    WindowConfig config;
    config.width = 160;
    config.height = 120;
    config.title = "cut-off";
    std::string error;
    DesktopWindow::SetConnectionLostHook([](void*) { std::ofstream(path) << "saved"; }, nullptr);
    auto window = DesktopWindow::Open(config, error);
    if (!window) _exit(3);
    std::ofstream(path + ".ready") << "open";
    for (int i = 0; i < 1000; ++i) {
      window->PumpEvents(nullptr);
      window->Swap();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    _exit(4);  // never cut off
  }
  Display* other = XOpenDisplay(display.c_str());
  ASSERT_NE(other, nullptr);
  Window id = 0;
  const fs::path ready = marker.string() + ".ready";
  for (int i = 0; i < 200 && (id == 0 || !fs::exists(ready)); ++i) {
    id = FindWindow(other, "cut-off");
    if (id == 0 || !fs::exists(ready)) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  int status = -1;
  if (id == 0 || !fs::exists(ready)) {
    waitpid(child, &status, WNOHANG);
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    XCloseDisplay(other);
    GTEST_SKIP() << "the child's window did not appear";
  }
  XKillClient(other, id);
  XSync(other, False);
  XCloseDisplay(other);
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::string text;
  std::ifstream(marker) >> text;
  EXPECT_EQ(text, "saved");
  fs::remove(marker);
  fs::remove(ready);
}

}  // namespace
}  // namespace cs
