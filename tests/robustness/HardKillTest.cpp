// A writer on the real file store, killed with SIGKILL at random moments, again and again. After
// every kill the next start must load, never go backwards past the last save the writer saw
// succeed, hold a save that is whole (its parts agree), and leave no stray file behind once it
// has closed. The kill moments come from a fixed seed; the writer runs in a forked child.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/SettingsStoreTestFolder.h"
#include "platform/log/Log.h"
#include "platform/storage/FileSettingsStore.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

constexpr int kKills = 200;

// The payload of save n: its length varies so that writes take different times, and every part
// of it depends on n, so a save mixed from two writes is caught.
std::string Payload(int n) { return std::string(static_cast<std::size_t>((n * 7919) % 20000), static_cast<char>('a' + n % 26)); }

/// The child: saves 1, 2, 3, ... after what it finds, reporting each success on `ack`.
[[noreturn]] void Writer(const fs::path& folder, int ack) {
  Log::Logger().set_level(spdlog::level::off);
  auto store = FileSettingsStore::Open(folder);
  int n = store->GetInt("counter");
  const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(20);  // never outlive the test
  while (std::chrono::steady_clock::now() < stop) {
    ++n;
    store->SetInt("counter", n);
    store->SetString("payload", Payload(n));
    store->SetInt("check", n * 3);
    if (!store->Flush()) ::_exit(3);
    if (::write(ack, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(4);
  }
  ::_exit(0);
}

TEST(HardKillTest, EveryRestartLoadsAWholeSaveThatNeverGoesBackwards) {
  test::SettingsStoreTestFolder folder;
  std::mt19937 random(20261224);
  int lastAcked = 0;
  int atMost = 0;  // the writer may have saved one past its last report
  int killsInsideAWrite = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE(fmt::format("kill {}", kill));
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(pipe[0]);
      Writer(folder.Path(), pipe[1]);
    }
    ::close(pipe[1]);
    // Let it save a few times, then kill it a random moment later: mostly in the middle of a write.
    const int acks = std::uniform_int_distribution<int>(0, 3)(random);
    for (int i = 0; i < acks; ++i) {
      int n = 0;
      if (::read(pipe[0], &n, sizeof n) != static_cast<ssize_t>(sizeof n)) break;
      lastAcked = n;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);
    int n = 0;
    while (::read(pipe[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) lastAcked = n;
    ::close(pipe[0]);
    atMost = lastAcked + 1;

    const bool tmpLeft = fs::exists(folder / "settings.json.tmp") || fs::exists(folder / "settings.json.bak");
    killsInsideAWrite += tmpLeft ? 1 : 0;
    {
      auto store = FileSettingsStore::Open(folder.Path());
      const int counter = store->GetInt("counter");
      ASSERT_GE(counter, lastAcked) << "the save went backwards";
      ASSERT_LE(counter, atMost);
      if (counter > 0) {
        ASSERT_EQ(store->GetInt("check"), counter * 3) << "a save mixed from two writes";
        ASSERT_EQ(store->GetString("payload"), Payload(counter));
      }
      lastAcked = counter;
    }
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder.Path())) files.insert(entry.path().filename().string());
    if (lastAcked > 0) {
      ASSERT_EQ(files, std::set<std::string>{"settings.json"}) << "stray files after a start";
    }
  }
  EXPECT_GT(lastAcked, kKills / 2) << "the writer hardly wrote";
  EXPECT_GT(killsInsideAWrite, kKills / 20) << "the kills never caught a save in the middle";
}

}  // namespace
}  // namespace cs
