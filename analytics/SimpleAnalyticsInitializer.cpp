/*
 * Sends two publisher events at start and a third from a world timer. Each send runs inside
 * Guarded, so a throw from one neither skips the next nor leaves the component.
 */
#include "analytics/SimpleAnalyticsInitializer.h"

#include <exception>
#include <optional>

#include "platform/log/Log.h"
#include "platform/reactive/TimerQueue.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/sdk/Sdks.h"

namespace cs {

namespace {
template <class Send>
void Guarded(const char* step, Send send) {
  try {
    send();
  } catch (const std::exception& e) {
    Log::Error("[{0}] Exception:{1}", step, e.what());
  } catch (...) {
    Log::Error("[{0}] Exception:{1}", step, "unknown failure");
  }
}
}  // namespace

void SimpleAnalyticsInitializer::Start() {
  Guarded("SimpleAnalyticsInitializer", [] { Sdks::Current().publisher->GameStart(); });
  Guarded("SendPhase1ProgressEvent", [] { Sdks::Current().publisher->LevelStart(1, 1, std::nullopt); });
  // The callback holds only a weak reference, so it does not keep the component alive and does
  // nothing once the component is gone.
  _completeTimer = GetWorld().Timers().After(kCompleteDelay, [self = Weak<SimpleAnalyticsInitializer>(this)] {
    if (self) self->SendComplete();
  });
  _completeTimer.AddTo(GetNode());
}

// Ends the pending timer with the component itself, even if its node lives on.
void SimpleAnalyticsInitializer::OnDestroy() { _completeTimer.Dispose(); }

void SimpleAnalyticsInitializer::SendComplete() {
  Guarded("SendComplete", [] { Sdks::Current().publisher->LevelComplete(1, 1, std::nullopt, {}); });
}

}  // namespace cs
