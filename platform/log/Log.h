// Log: the game's one process-wide logger.
//
// Everything the game and the engine layer report goes through the spdlog logger named
// "cornershop", made on first use with a coloured stderr sink and registered with spdlog so
// that spdlog::get("cornershop") finds the same object. The logger lives until process exit;
// the reference Logger() returns never dangles.
//
// The helpers take fmt-style format strings checked at compile time (fmt::format_string), so a
// mismatched placeholder is a build error, not a garbled line at run time. Formatting happens
// only when the level is enabled (the default level is info, so Debug lines cost a level check).
//
// Never pass secrets (ads ids, tokens, user data) to these helpers; there is deliberately no
// "dump everything" entry point.
//
// Thread safety: the sinks are the thread-safe (_mt) kind, so logging from any thread is fine;
// changing the sink list (LogCapture) is main-thread only, while nothing else is logging.
#pragma once

#include <utility>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace cs {

class Log {
 public:
  /// Name under which the logger is registered with spdlog.
  static constexpr const char* kName = "cornershop";

  /// The process-wide logger; created on the first call.
  static spdlog::logger& Logger();

  template <class... Args>
  static void Debug(fmt::format_string<Args...> format, Args&&... args) {
    Logger().debug(format, std::forward<Args>(args)...);
  }
  template <class... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    Logger().info(format, std::forward<Args>(args)...);
  }
  template <class... Args>
  static void Warn(fmt::format_string<Args...> format, Args&&... args) {
    Logger().warn(format, std::forward<Args>(args)...);
  }
  template <class... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    Logger().error(format, std::forward<Args>(args)...);
  }
};

}  // namespace cs
