// SimpleAnalyticsInitializer: a fixed sequence of publisher events for a scene.
//
// Before its first frame it sends game start, then level start (level 1, attempt 1, no score),
// and ten seconds of game time later level complete (level 1, attempt 1, no score, no data:
// SendComplete). An SDK failure in any of the three is logged as "[{0}] Exception:{1}" — the
// step's name ("SimpleAnalyticsInitializer", "SendPhase1ProgressEvent", "SendComplete") and the
// failure's text — and the sequence goes on: analytics never stop the game. The pending
// completion ends with the component.
//
// Every creation sends game start again, independently of GameInfoManager's once-per-process
// event: a scene with both sends it twice.
#pragma once
#include "platform/reactive/Subscription.h"
#include "platform/scene/Component.h"

namespace cs {

class SimpleAnalyticsInitializer : public Component {
 public:
  static constexpr float kCompleteDelay = 10.0f;

  void Start() override;
  void OnDestroy() override;
  /// Sends the level-complete event of level 1.
  void SendComplete();

 private:
  Subscription _completeTimer;
};

}  // namespace cs
