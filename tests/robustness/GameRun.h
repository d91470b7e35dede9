// GameRun: runs the built game binary as a player would and collects what it did.
//
// Run() starts the binary with the arguments, an environment of the test's own (the assets
// folder, no display) plus `extraEnv`, and no standard input; it waits at most `timeoutSeconds`
// (then kills it: a hang is a failure) and returns the exit status with stdout and stderr.
// `beforeExec` runs in the child between fork and exec (to drop root's powers, say).
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace cs::test {

struct GameResult {
  int status = -1;        ///< the exit status; -1 when killed by a signal
  int signal = 0;         ///< the signal that ended it, 0 if none
  bool timedOut = false;  ///< killed after the timeout
  std::string out;
  std::string err;
};

inline std::string GameBinary() { return CORNERSHOP_BINARY; }

inline GameResult RunGame(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                          double timeoutSeconds, const std::vector<std::string>& extraEnv = {},
                          const std::function<void()>& beforeExec = {}) {
  std::filesystem::create_directories(scratch);
  const std::string outPath = (scratch / "stdout.txt").string();
  const std::string errPath = (scratch / "stderr.txt").string();
  std::vector<std::string> env = {"CORNERSHOP_ASSETS=" CORNERSHOP_SOURCE_ASSETS_DIR, "PATH=/usr/bin:/bin",
                                  "XDG_DATA_HOME=" + (scratch / "xdg").string(), "SDL_VIDEODRIVER=dummy"};
  for (const char* keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(keep)) env.push_back(std::string(keep) + "=" + value);
  }
  for (const std::string& extra : extraEnv) {  // replaces a variable of the same name
    const std::string name = extra.substr(0, extra.find('=') + 1);
    std::erase_if(env, [&name](const std::string& e) { return e.starts_with(name); });
    env.push_back(extra);
  }

  std::vector<std::string> argv = {GameBinary()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> argvPtrs;
  for (std::string& a : argv) argvPtrs.push_back(a.data());
  argvPtrs.push_back(nullptr);
  std::vector<char*> envPtrs;
  for (std::string& e : env) envPtrs.push_back(e.data());
  envPtrs.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (beforeExec) beforeExec();
    ::execve(argvPtrs[0], argvPtrs.data(), envPtrs.data());
    ::_exit(127);
  }
  GameResult result;
  if (pid < 0) return result;
  int wstatus = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  for (;;) {
    const pid_t done = ::waitpid(pid, &wstatus, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &wstatus, 0);
      result.timedOut = true;
      break;
    }
    // Polling a child process: real time, not game time, is what a hang is measured in.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) result.signal = WTERMSIG(wstatus);
  const auto slurp = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  result.out = slurp(outPath);
  result.err = slurp(errPath);
  return result;
}

}  // namespace cs::test
