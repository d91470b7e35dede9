/*
 * Records calls to outside services by appending one JSON object per call to a local file. The
 * service classes turn their arguments into fields and hand them to Write, which adds the service,
 * the call name and the time, then flushes the line. The file is opened by the first write after
 * SetFolder, and a failure silences recording until the folder is set again. Calls that take a
 * callback answer it before they return. The device class writes nothing and makes up a random
 * identifier.
 */
#include "platform/sdk/JsonLinesSdks.h"

#include <cerrno>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/context/ProcessContext.h"
#include "platform/log/Log.h"

namespace cs {

namespace {

// Owns the open file; copying is barred because two copies would close the same handle twice.
struct JsonLinesState {
  std::filesystem::path folder;
  std::FILE* file = nullptr;
  bool openFailed = false;  // warned once for this folder; retried when the folder changes

  JsonLinesState() = default;
  JsonLinesState(const JsonLinesState&) = delete;
  JsonLinesState& operator=(const JsonLinesState&) = delete;
  ~JsonLinesState() { Close(); }
  void Close() {
    if (file != nullptr) std::fclose(file);
    file = nullptr;
  }
};

JsonLinesState& State() { return ProcessContext::Current().Get<JsonLinesState>(); }

// Returns null without a warning when no folder is set or an earlier attempt failed, and Write
// then drops the event.
std::FILE* OpenFile(JsonLinesState& state) {
  if (state.file != nullptr || state.openFailed || state.folder.empty()) return state.file;
  std::error_code ec;
  // The error code is not examined, because a folder that could not be made also makes fopen fail,
  // which is reported below.
  std::filesystem::create_directories(state.folder, ec);
  const std::filesystem::path path = state.folder / JsonLinesSdks::kFileName;
  state.file = std::fopen(path.c_str(), "ab");
  if (state.file == nullptr) {
    state.openFailed = true;
    Log::Warn("analytics events: cannot open {} for appending ({}); events are not recorded", path.string(),
              std::strerror(errno));
  }
  return state.file;
}

// A missing score is written as null, not left out, so the level calls keep the same keys:
// {"attempt":1,"level":3,"score":null}.
nlohmann::json Score(std::optional<int> score) { return score ? nlohmann::json(*score) : nlohmann::json(nullptr); }

nlohmann::json LevelFields(int level, int attempt, std::optional<int> score) {
  return {{"level", level}, {"attempt", attempt}, {"score", Score(score)}};
}

}  // namespace

void JsonLinesSdks::SetFolder(std::filesystem::path folder) {
  auto& state = State();
  // Nothing is opened here. The next Write does that in the new folder, and clearing openFailed
  // gives it a fresh try.
  state.Close();
  state.openFailed = false;
  state.folder = std::move(folder);
}

std::filesystem::path JsonLinesSdks::Folder() { return State().folder; }

// Slots the caller has already filled are kept, so real and recording services can be mixed.
void JsonLinesSdks::FillMissing(Sdks& sdks) {
  if (!sdks.analytics) sdks.analytics = std::make_shared<JsonLinesAnalyticsSdk>();
  if (!sdks.publisher) sdks.publisher = std::make_shared<JsonLinesPublisherAnalytics>();
  if (!sdks.attribution) sdks.attribution = std::make_shared<JsonLinesAttribution>();
  if (!sdks.ads) sdks.ads = std::make_shared<JsonLinesAdsMediation>();
  if (!sdks.social) sdks.social = std::make_shared<JsonLinesSocial>();
  if (!sdks.device) sdks.device = std::make_shared<GeneratedDevice>();
}

void JsonLinesSdks::Write(std::string_view sdk, std::string_view call, nlohmann::json fields) {
  auto& state = State();
  std::FILE* file = OpenFile(state);
  if (file == nullptr) return;
  const double now =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  nlohmann::json line = {{"sdk", sdk}, {"call", call}, {"unixTime", now}};
  // Fields go in last, so one named sdk, call or unixTime would replace the standard value.
  // Anything other than an object is ignored.
  if (fields.is_object()) {
    for (auto& [key, value] : fields.items()) line[key] = std::move(value);
  }
  // The replace handler keeps a line valid JSON even when a caller passes broken UTF-8.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // Flushing each line moves it out of the stdio buffer, so a later crash of the process does not
  // lose it. After a failure, openFailed keeps further calls from trying and warning again.
  if (std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fflush(file) != 0) {
    Log::Warn("analytics events: writing to {} failed ({}); events are not recorded",
              (state.folder / kFileName).string(), std::strerror(errno));
    state.Close();
    state.openFailed = true;
  }
}

void JsonLinesSdks::Write(std::string_view sdk, std::string_view call) {
  Write(sdk, call, nlohmann::json::object());
}

nlohmann::json JsonLinesSdks::FloatNumber(float value) {
  // JSON has no NaN or infinity, so these become null. Widening 0.1f directly would print
  // 0.10000000149011612, while going through the text gives 0.1.
  if (!std::isfinite(value)) return nullptr;
  // fmt prints the shortest text that reads back to the same float; parsing it gives the double
  // nearest that text, which prints the same way again.
  return nlohmann::json::parse(fmt::format("{}", value));
}

// ---- analytics ------------------------------------------------------------------------------

void JsonLinesAnalyticsSdk::Initialize() { JsonLinesSdks::Write("analytics", "Initialize"); }

void JsonLinesAnalyticsSdk::NewDesignEvent(const std::string& eventId, float value) {
  JsonLinesSdks::Write("analytics", "NewDesignEvent", {{"eventId", eventId}, {"value", JsonLinesSdks::FloatNumber(value)}});
}

void JsonLinesAnalyticsSdk::RequestTrackingAuthorization(std::function<void(int outcome)> listener) {
  JsonLinesSdks::Write("analytics", "RequestTrackingAuthorization");
  // The listener runs before this method returns and gets outcome 0.
  if (listener) listener(0);
}

// ---- publisher ------------------------------------------------------------------------------

void JsonLinesPublisherAnalytics::GameStart() { JsonLinesSdks::Write("publisher", "GameStart"); }

void JsonLinesPublisherAnalytics::LevelStart(int level, int attempt, std::optional<int> score) {
  JsonLinesSdks::Write("publisher", "LevelStart", LevelFields(level, attempt, score));
}

void JsonLinesPublisherAnalytics::LevelComplete(int level, int attempt, std::optional<int> score,
                                                const std::map<std::string, std::string>& additionalData) {
  nlohmann::json fields = LevelFields(level, attempt, score);
  // Nested under its own key, so names chosen by the caller cannot collide with level, attempt or
  // score.
  fields["additionalData"] = additionalData;
  JsonLinesSdks::Write("publisher", "LevelComplete", std::move(fields));
}

void JsonLinesPublisherAnalytics::LevelFail(int level, int attempt, std::optional<int> score) {
  JsonLinesSdks::Write("publisher", "LevelFail", LevelFields(level, attempt, score));
}

void JsonLinesPublisherAnalytics::LevelRestart(int level, int attempt, std::optional<int> score) {
  JsonLinesSdks::Write("publisher", "LevelRestart", LevelFields(level, attempt, score));
}

void JsonLinesPublisherAnalytics::HideDebugger() { JsonLinesSdks::Write("publisher", "HideDebugger"); }

// ---- attribution, ads, social ---------------------------------------------------------------

void JsonLinesAttribution::Start(const AttributionConfig& config) {
  // Only whether a token was given is recorded, which keeps the token itself out of the file.
  JsonLinesSdks::Write("attribution", "Start",
                       {{"appTokenSet", !config.appToken.empty()},
                        {"environment", config.environment},
                        {"allowSuppressLogLevel", config.allowSuppressLogLevel},
                        {"logLevel", config.logLevel},
                        {"sendInBackground", config.sendInBackground}});
}

void JsonLinesAdsMediation::SetSdkKey(const std::string& key) {
  JsonLinesSdks::Write("ads", "SetSdkKey", {{"sdkKeySet", !key.empty()}});
}

void JsonLinesAdsMediation::SetUserId(const std::string& userId) {
  // As with the key above, the value is reduced to whether it is empty.
  JsonLinesSdks::Write("ads", "SetUserId", {{"userIdSet", !userId.empty()}});
}

void JsonLinesAdsMediation::Initialize() { JsonLinesSdks::Write("ads", "Initialize"); }

void JsonLinesSocial::Initialize(std::function<void()> onInitialized) {
  JsonLinesSdks::Write("social", "Initialize");
  // Set before the callback, so code it runs already finds this object initialized.
  _initialized = true;
  if (onInitialized) onInitialized();
}

void JsonLinesSocial::ActivateApp() { JsonLinesSdks::Write("social", "ActivateApp"); }

// ---- device ---------------------------------------------------------------------------------

GeneratedDevice::GeneratedDevice() {
  // Nothing is saved, so each new object gets a fresh identifier.
  std::random_device entropy;
  std::uint32_t words[4];
  for (auto& w : words) w = entropy();
  words[1] = (words[1] & 0xFFFF0FFFu) | 0x00004000u;  // version 4
  words[2] = (words[2] & 0x3FFFFFFFu) | 0x80000000u;  // RFC 4122 variant
  // Four words become 32 hex digits grouped 8-4-4-4-12. If words[1] was 0x12345678, the mask makes
  // it 0x12344678, printed as 1234-4678; a words[2] of 0xFFFF0001 becomes 0xBFFF0001, printed as
  // bfff-0001.
  _id = fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:04x}{:08x}", words[0], words[1] >> 16, words[1] & 0xFFFFu,
                    words[2] >> 16, words[2] & 0xFFFFu, words[3]);
}

// Chosen at compile time; a target that matches none of the three tests reports LinuxPlayer.
std::string GeneratedDevice::PlatformName() const {
#if defined(__ANDROID__)
  return "Android";
#elif defined(__APPLE__)
  return "OSXPlayer";
#elif defined(_WIN32)
  return "WindowsPlayer";
#else
  return "LinuxPlayer";
#endif
}

}  // namespace cs
