/*
 * Binds the listed level values to their saved keys in list order and reports their changes as
 * analytics events. A tag in the value's name chooses the way: no event, one event after a quiet
 * period, or an event for each change. The delayed ones pass through _waitTimers, which
 * subscriptions restart and Update counts down.
 */
#include "progression/LevelValueManager.h"

#include <charconv>
#include <memory>
#include <string_view>

#include "platform/scene/Node.h"
#include "platform/sdk/Sdks.h"
#include "progression/LevelValue.h"
#include "progression/SceneDataError.h"

namespace cs {

namespace {

constexpr std::string_view kUnPushTag = "_UnPushGA_";
constexpr std::string_view kWaitTag = "_ExWait_";
constexpr std::string_view kWaitPiece = "ExWait";

void SendDesignEvent(const std::string& key, int value) {
  Sdks::Current().analytics->NewDesignEvent(key, static_cast<float>(value));
}

}  // namespace

// Splits the key at '_' and reads the piece after the first "ExWait": "Gold_ExWait_5_id2" gives 5.
int LevelValueManager::ParseWaitSeconds(const std::string& key) {
  // The key always ends in "_id<n>", so a tag at the end of the editor name is still closed by '_'.
  const std::string_view text = key;
  std::size_t start = 0;
  bool afterTag = false;
  while (start <= text.size()) {
    std::size_t end = text.find('_', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view piece = text.substr(start, end - start);
    if (afterTag) {
      int seconds = 0;
      const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), seconds);
      // The whole piece must be used up, so "5s" is refused, as are an empty piece and a number
      // too large for an int.
      const bool whole = !piece.empty() && ec == std::errc() && ptr == piece.data() + piece.size();
      if (!whole || seconds < 1) {
        throw SceneDataError("level value \"" + key + "\": the \"" + std::string(kWaitTag) +
                             "\" tag must be followed by a whole number of seconds of at least 1 and '_', found \"" +
                             std::string(piece) + "\"");
      }
      return seconds;
    }
    if (piece == kWaitPiece) afterTag = true;
    start = end + 1;
  }
  throw SceneDataError("level value \"" + key + "\": the \"" + std::string(kWaitTag) +
                       "\" tag is not followed by a number of seconds");
}

void LevelValueManager::Awake() { SetUp(); }

void LevelValueManager::OnDestroy() {
  // The wait callbacks hold this, so they must not outlive the component.
  for (Subscription& subscription : _subscriptions) subscription.Dispose();
  _subscriptions.clear();
}

void LevelValueManager::SetUp() {
  const Node& node = GetNode();
  int counter = 0;
  _subscriptions.reserve(levelValues.size());
  for (LevelValue* levelValue : levelValues) {
    if (levelValue == nullptr) {
      throw SceneDataError("LevelValueManager on \"" + node.Name() + "\": levelValues[" + std::to_string(counter) +
                           "] is empty");
    }
    // Comes before the name is read below, because Init completes it into the full key used for
    // tags and events.
    levelValue->Init(counter);
    ++counter;

    const std::string& key = levelValue->SampleName();
    if (key.find(kUnPushTag) != std::string::npos) continue;

    if (key.find(kWaitTag) != std::string::npos) {
      const float wait = static_cast<float>(ParseWaitSeconds(key));
      // The timer must exist before Subscribe, which runs the callback at once and so starts the
      // first wait during set-up.
      _waitTimers.push_back({key, levelValue->LevelHolder(), 0.0f, wait});
      const std::size_t index = _waitTimers.size() - 1;
      // Index, not pointer: the vector may still grow while the list is walked.
      _subscriptions.push_back(
          levelValue->Subscribe([this, index](int) { _waitTimers[index].remaining = _waitTimers[index].wait; }));
      continue;
    }

    // The key is captured by copy. An event with the current value goes out right here, as
    // Subscribe reports it immediately.
    _subscriptions.push_back(levelValue->Subscribe([key](int value) { SendDesignEvent(key, value); }));
  }
}

void LevelValueManager::Update() {
  const float dt = DeltaTime();
  for (WaitTimer& timer : _waitTimers) {
    if (timer.remaining <= 0) continue;
    timer.remaining -= dt;
    // Sent once, in the frame where the timer runs out, with the latest value. With a wait of 5,
    // changes at 0 and 3 seconds give one event at about 8 seconds.
    if (timer.remaining <= 0) SendDesignEvent(timer.key, timer.level->Value());
  }
}

}  // namespace cs
