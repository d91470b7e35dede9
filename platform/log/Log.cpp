#include "platform/log/Log.h"

#include <memory>

#include <spdlog/sinks/stdout_color_sinks.h>

namespace cs {

spdlog::logger& Log::Logger() {
  // Held here as well as in spdlog's registry, so spdlog::drop_all() cannot pull it away from us.
  static const std::shared_ptr<spdlog::logger> logger = [] {
    if (auto existing = spdlog::get(kName)) return existing;
    auto made = std::make_shared<spdlog::logger>(kName, std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    made->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    made->set_level(spdlog::level::info);
    spdlog::register_logger(made);
    return made;
  }();
  return *logger;
}

}  // namespace cs
