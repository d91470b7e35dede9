// LogCapture: records what the game logs, for tests.
//
// While a LogCapture is alive it adds one sink to Log::Logger() that keeps every message (its
// level and its formatted text, without the time stamp or level decoration) in memory. The
// destructor removes that sink again.
//
// So that a test sees Debug lines too, a capture lowers the logger's level to trace for its
// lifetime; the other sinks are raised to the logger's previous level meanwhile, so the console
// prints exactly what it printed before. Both are restored in the destructor. Captures may nest
// as long as they end in reverse order of creation (which scoped objects do).
//
// Create and destroy captures on the main thread while nothing else is logging (spdlog's sink
// list is not guarded); the recorded messages themselves are guarded, so other threads may log
// while a capture is alive.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <spdlog/common.h>

namespace cs {

struct LogMessage {
  spdlog::level::level_enum level;
  std::string text;
};

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  /// A copy of everything recorded so far, oldest first.
  std::vector<LogMessage> Messages() const;
  /// Whether any recorded message contains `text`.
  bool Contains(std::string_view text) const;
  /// Whether any recorded message of `level` contains `text`.
  bool Contains(spdlog::level::level_enum level, std::string_view text) const;
  /// Number of recorded messages of `level`.
  std::size_t Count(spdlog::level::level_enum level) const;
  /// Forgets what has been recorded; keeps recording.
  void Clear();

 private:
  class Sink;
  std::shared_ptr<Sink> _sink;
  spdlog::level::level_enum _previousLevel;
  std::vector<std::pair<spdlog::sink_ptr, spdlog::level::level_enum>> _raisedSinks;
};

}  // namespace cs
