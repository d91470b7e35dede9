// LevelValueManager: binds every level value of the scene to its saved key and reports the values
// to the analytics SDK as design events.
//
// At creation (before every other component: kExecutionOrder) it calls Init(position) on each
// entry of `levelValues` in list order, so the list order is the save format. Reporting, by tags in
// the full key: "_UnPushGA_" never (wins over a wait tag); "_ExWait_<N>_" once, N seconds of game
// time after the last change, with the value then; otherwise at creation and on every change. The
// event id is the full key, its value the integer as a float. N (the piece after "ExWait" when the
// key is split at '_') must be a whole number ≥ 1; another form, or an empty entry, is a
// SceneDataError naming the key or position. Subscriptions end with the component; per frame it
// only counts down its timers.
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
