// DiskFaults: the disk troubles a player's machine can have, made for one test.
//
//   PrivateMounts::Enter()  moves this thread (and the processes it starts) into a mount
//                           namespace of its own, so the mounts below are seen by nobody else and
//                           vanish with the process. As root it needs nothing more; otherwise it
//                           goes through a user namespace. Returns why not when it cannot.
//   ReadOnlyBind            binds a folder over itself, read-only or writable on demand (EROFS).
//   SmallDisk               mounts a tmpfs of a few kilobytes over a folder (ENOSPC when full).
//   NoRootOverride          drops, for this thread and while it lives, the capabilities that let
//                           root write into a folder whose permissions say no; so a read-only
//                           folder means the same to root as to everybody else. Processes started
//                           meanwhile keep none of root's powers either (ChildWithoutRootPowers).
//
// Linux only. Every call checks its result; a test skips (with the reason) only when the kernel
// or the sandbox refuses namespaces, never because it runs as root.
#pragma once
#include <fcntl.h>
#include <linux/capability.h>
#include <linux/securebits.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>

namespace cs::test {

class PrivateMounts {
 public:
  /// Empty when this thread now has a mount namespace of its own; else the reason it has not.
  static std::string Enter() {
    static std::string result = EnterOnce();
    return result;
  }

 private:
  static std::string EnterOnce() {
    if (::geteuid() == 0) {
      if (::unshare(CLONE_NEWNS) != 0) return fmt::format("unshare(CLONE_NEWNS): {}", std::strerror(errno));
    } else {
      const uid_t uid = ::getuid();
      const gid_t gid = ::getgid();
      if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        return fmt::format("unshare(CLONE_NEWUSER | CLONE_NEWNS): {}", std::strerror(errno));
      }
      std::ofstream("/proc/self/setgroups") << "deny";
      std::ofstream("/proc/self/uid_map") << fmt::format("0 {} 1", uid);
      std::ofstream("/proc/self/gid_map") << fmt::format("0 {} 1", gid);
    }
    // Keep what is mounted here from propagating back to the machine's own mounts.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      return fmt::format("making / private: {}", std::strerror(errno));
    }
    return {};
  }
};

class ReadOnlyBind {
 public:
  /// Binds `folder` over itself; `error` is set when that failed.
  ReadOnlyBind(const std::filesystem::path& folder, std::string& error) : _folder(folder) {
    error = PrivateMounts::Enter();
    if (!error.empty()) return;
    if (::mount(_folder.c_str(), _folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      error = fmt::format("bind mount of {}: {}", _folder.string(), std::strerror(errno));
      return;
    }
    _mounted = true;
  }
  ~ReadOnlyBind() {
    if (_mounted) ::umount2(_folder.c_str(), MNT_DETACH);
  }
  ReadOnlyBind(const ReadOnlyBind&) = delete;
  ReadOnlyBind& operator=(const ReadOnlyBind&) = delete;

  /// Remounts the folder read-only (true) or writable again; false when the kernel refused.
  bool SetReadOnly(bool readOnly) {
    return _mounted && ::mount(nullptr, _folder.c_str(), nullptr,
                               MS_BIND | MS_REMOUNT | (readOnly ? MS_RDONLY : 0), nullptr) == 0;
  }

 private:
  std::filesystem::path _folder;
  bool _mounted = false;
};

class SmallDisk {
 public:
  /// Mounts a tmpfs of `kilobytes` over `folder` (which must exist); `error` says why not.
  SmallDisk(const std::filesystem::path& folder, int kilobytes, std::string& error) : _folder(folder) {
    error = PrivateMounts::Enter();
    if (!error.empty()) return;
    const std::string options = fmt::format("size={}k,mode=0700", kilobytes);
    if (::mount("cornershop-test", _folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
      error = fmt::format("tmpfs on {}: {}", _folder.string(), std::strerror(errno));
      return;
    }
    _mounted = true;
  }
  ~SmallDisk() {
    if (_mounted) ::umount2(_folder.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  /// Fills the disk to the last byte with a file named `name`.
  void Fill(const std::string& name) const {
    const int fd = ::open((_folder / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    char block[4096] = {};
    while (::write(fd, block, sizeof block) > 0) {
    }
    while (::write(fd, block, 1) > 0) {
    }
    ::close(fd);
  }

 private:
  std::filesystem::path _folder;
  bool _mounted = false;
};

class NoRootOverride {
 public:
  NoRootOverride() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    if (::syscall(SYS_capget, &header, _saved) != 0) return;
    __user_cap_data_struct reduced[2] = {_saved[0], _saved[1]};
    reduced[0].effective &= ~(CapBit(CAP_DAC_OVERRIDE) | CapBit(CAP_DAC_READ_SEARCH) | CapBit(CAP_FOWNER));
    _dropped = ::syscall(SYS_capset, &header, reduced) == 0;
  }
  ~NoRootOverride() {
    if (!_dropped) return;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    ::syscall(SYS_capset, &header, _saved);
  }
  NoRootOverride(const NoRootOverride&) = delete;
  NoRootOverride& operator=(const NoRootOverride&) = delete;

  /// For a child between fork and exec: root's capabilities do not come back with the exec.
  static void ChildWithoutRootPowers() {
    if (::geteuid() != 0) return;
    ::prctl(PR_SET_SECUREBITS, SECBIT_NOROOT | SECBIT_NOROOT_LOCKED, 0, 0, 0);
  }

 private:
  static unsigned CapBit(int cap) { return 1u << cap; }

  __user_cap_data_struct _saved[2] = {};
  bool _dropped = false;
};

}  // namespace cs::test
