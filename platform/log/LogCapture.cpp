/*
 * Records log traffic in memory by hooking a private sink into the shared logger. The constructor
 * opens the logger to trace and the destructor undoes that; in between, logging threads append to
 * the sink's list under its mutex. The queries take a locked copy first and search the copy, so
 * the lock is not held while text is compared.
 */
#include "platform/log/LogCapture.h"

#include <algorithm>
#include <mutex>

#include <spdlog/sinks/base_sink.h>

#include "platform/log/Log.h"

namespace cs {

class LogCapture::Sink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<LogMessage> Snapshot() {
    std::lock_guard lock(mutex_);
    return _messages;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    _messages.clear();
  }

 protected:
  // base_sink holds mutex_ around both calls.
  void sink_it_(const spdlog::details::log_msg& msg) override {
    // The payload is a view that is good only for the duration of the log call, so the text is
    // copied into a string.
    _messages.push_back({msg.level, std::string(msg.payload.data(), msg.payload.size())});
  }
  void flush_() override {}

 private:
  std::vector<LogMessage> _messages;
};

LogCapture::LogCapture() : _sink(std::make_shared<Sink>()) {
  spdlog::logger& logger = Log::Logger();
  _previousLevel = logger.level();
  // A message must pass the logger's level and then the sink's. With the logger at info, a console
  // sink at trace is raised to info, while one at warn is already stricter and stays as it is. A
  // nested capture finds the logger at trace, so it raises nothing.
  for (const spdlog::sink_ptr& sink : logger.sinks()) {
    if (sink->level() < _previousLevel) {
      _raisedSinks.emplace_back(sink, sink->level());
      sink->set_level(_previousLevel);
    }
  }
  _sink->set_level(spdlog::level::trace);
  logger.sinks().push_back(_sink);
  logger.set_level(spdlog::level::trace);
}

LogCapture::~LogCapture() {
  spdlog::logger& logger = Log::Logger();
  auto& sinks = logger.sinks();
  sinks.erase(std::remove(sinks.begin(), sinks.end(), _sink), sinks.end());
  for (auto& [sink, level] : _raisedSinks) sink->set_level(level);
  logger.set_level(_previousLevel);
}

std::vector<LogMessage> LogCapture::Messages() const { return _sink->Snapshot(); }

// An empty `text` matches as soon as one message has been recorded.
bool LogCapture::Contains(std::string_view text) const {
  const auto messages = _sink->Snapshot();
  return std::any_of(messages.begin(), messages.end(),
                     [&](const LogMessage& m) { return m.text.find(text) != std::string::npos; });
}

bool LogCapture::Contains(spdlog::level::level_enum level, std::string_view text) const {
  const auto messages = _sink->Snapshot();
  return std::any_of(messages.begin(), messages.end(), [&](const LogMessage& m) {
    return m.level == level && m.text.find(text) != std::string::npos;
  });
}

std::size_t LogCapture::Count(spdlog::level::level_enum level) const {
  const auto messages = _sink->Snapshot();
  return static_cast<std::size_t>(
      std::count_if(messages.begin(), messages.end(), [&](const LogMessage& m) { return m.level == level; }));
}

void LogCapture::Clear() { _sink->Clear(); }

}  // namespace cs
