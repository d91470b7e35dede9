// The window taken away from outside, on a real X server (an Xvfb of the test's own): destroyed by
// another client it counts as closed and the window shuts down without Xlib ending the process;
// with the whole connection cut, the connection-lost hook runs and the process exits with 0.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "DriverLeaks.h"
#include "app/desktop/DesktopWindow.h"
#include "support/TempFolder.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;

// Upper bounds for things that take milliseconds on an idle machine: generous enough for a loaded
// two-core machine and a sanitizer build; the waits poll and end as soon as the condition holds.
constexpr auto kServerStart = std::chrono::seconds(30);
constexpr auto kWindowShows = std::chrono::seconds(30);
constexpr auto kChildEnds = std::chrono::seconds(30);
constexpr auto kPoll = std::chrono::milliseconds(10);

/// Waits for `done()`, polling, at most `limit`; true when it held.
template <class Done>
bool WaitFor(Done done, Clock::duration limit) {
  const auto end = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(kPoll);
  }
  return true;
}

/// In a forked child before exec or a long life of its own: it ends with its parent, and holds no
/// descriptor of the parent's beyond the standard ones (and `keep`).
void DetachFromParent(int keep) {
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  for (int fd = 3; fd < 1024; ++fd) {
    if (fd != keep) close(fd);
  }
}

/// Another client's windows come and go between listing them and asking for their names (SDL's
/// probe window for GL): Xlib's default handler would end the test process on that error.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

/// One line from `fd` (without its end), or "" when none came whole within `limit`.
std::string ReadLine(int fd, Clock::duration limit) {
  std::string line;
  const auto end = Clock::now() + limit;
  while (Clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    const int got = poll(&p, 1, static_cast<int>(std::max<long long>(left, 1)));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    char c = 0;
    if (read(fd, &c, 1) != 1) break;  // the server ended before it was ready
    if (c == '\n') return line;
    line += c;
  }
  return {};
}

class WindowTakenAway : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "no Xvfb here";
    // The server picks a free display number itself and writes it to the pipe once it accepts
    // connections: no guessed number that another server on the machine could have.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    server = fork();
    ASSERT_GE(server, 0);
    if (server == 0) {
      close(ready[0]);
      if (ready[1] != 3) {
        dup2(ready[1], 3);
        close(ready[1]);
      }
      DetachFromParent(3);
      // Its own output must not hold the test's pipes open.
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      if (null > 3) close(null);
      execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "320x240x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ready[1]);
    const std::string number = ReadLine(ready[0], kServerStart);
    close(ready[0]);
    if (number.empty()) GTEST_SKIP() << "Xvfb did not start within " << kServerStart.count() << " s";
    display = ":" + number;
    setenv("DISPLAY", display.c_str(), 1);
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
    const XErrorHandler previous = XSetErrorHandler(IgnoreXError);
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
    XSync(x, False);
    XSetErrorHandler(previous);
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
  WaitFor(
      [&] {
        open = window->PumpEvents(nullptr);
        if (open) window->Swap();
        return !open;
      },
      kWindowShows);
  EXPECT_FALSE(open) << "the loop sees the window as closed";
  EXPECT_TRUE(window->IsLost());
  window.reset();  // Xlib would end the process here on the errors about the lost window
  SUCCEED();
}

TEST_F(WindowTakenAway, LostConnectionRunsTheHookAndExitsWithZero) {
  const test::TempFolder folder("cornershop-connection-lost");
  const fs::path marker = folder / "saved";
  const fs::path ready = folder / "ready";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the test
    static std::string path = marker.string();
    WindowConfig config;
    config.width = 160;
    config.height = 120;
    config.title = "cut-off";
    std::string error;
    DesktopWindow::SetConnectionLostHook([](void*) { std::ofstream(path) << "saved"; }, nullptr);
    auto window = DesktopWindow::Open(config, error);
    if (!window) _exit(3);
    std::ofstream(ready) << "open";
    const auto end = Clock::now() + kWindowShows + kChildEnds;
    while (Clock::now() < end) {
      window->PumpEvents(nullptr);
      window->Swap();
      std::this_thread::sleep_for(kPoll);
    }
    _exit(4);  // never cut off
  }
  int status = -1;
  bool ended = false;
  auto childEnded = [&] { return ended || (ended = waitpid(child, &status, WNOHANG) == child); };
  auto stopChild = [&] {
    if (ended) return;
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  };
  Display* other = XOpenDisplay(display.c_str());
  if (other == nullptr) stopChild();
  ASSERT_NE(other, nullptr);
  Window id = 0;
  const bool shown = WaitFor(
      [&] {
        id = FindWindow(other, "cut-off");
        return childEnded() || (id != 0 && fs::exists(ready));
      },
      kWindowShows);
  if (ended) {
    XCloseDisplay(other);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) GTEST_SKIP() << "no window with GL ES 3.0 here";
    FAIL() << "the child ended before it was cut off, status " << status;
  }
  if (!shown) {
    stopChild();
    XCloseDisplay(other);
    FAIL() << "the child's window did not appear within " << kWindowShows.count() << " s";
  }
  XKillClient(other, id);
  XSync(other, False);
  XCloseDisplay(other);
  if (!WaitFor(childEnded, kChildEnds)) {
    stopChild();
    FAIL() << "the child went on for " << kChildEnds.count() << " s after its connection was cut";
  }
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::string text;
  std::ifstream(marker) >> text;
  EXPECT_EQ(text, "saved");
}

}  // namespace
}  // namespace cs
