// LevelValueManager: binds every level value of the scene to its saved key and reports the values
// to the analytics SDK as design events.
//
// At creation (it sets up before every other component: kExecutionOrder) it walks `levelValues`
// in list order and calls Init(position) on each, so the list order is the save format. Then,
// by tags in the full key:
//   "_UnPushGA_"        never reported (wins over a wait tag);
//   "_ExWait_<N>_"      reported once, N seconds of scaled game time after the last change, with
//                       the value of that moment (the countdown starts at creation);
//   neither             reported at creation with the loaded value and on every change.
// The event id is the full key, the event value the integer as a float.
//
// The wait is read from the piece after the "ExWait" piece of the key split at '_'; it must be a
// whole number of seconds, at least 1. Any other form, or an empty list entry, stops the set-up
// with a SceneDataError naming the key or the position.
//
// The saved holders outlive the scene, so every subscription made here ends when this component
// is destroyed. Per frame the manager only counts down its timers: no allocation.
#pragma once
#include <string>
#include <vector>

#include "platform/reactive/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "progression/PropertyList.h"

namespace cs {

class LevelValue;

class LevelValueManager : public Component {
 public:
  static constexpr int kExecutionOrder = -1000;

  /// Every level value of the scene, in saved-key order (editor-set).
  std::vector<LevelValue*> levelValues;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  /// The wait of an "_ExWait_" key in seconds; throws SceneDataError when it is malformed.
  static int ParseWaitSeconds(const std::string& key);

 private:
  struct WaitTimer {
    std::string key;
    PropertyList<int>::Holder level;
    float remaining = 0;
    float wait = 0;
  };

  void SetUp();

  // Countdown of each "_ExWait_" value, in seconds, in the order the values were bound.
  std::vector<WaitTimer> _waitTimers;
  std::vector<Subscription> _subscriptions;
};

}  // namespace cs
