// Callback lists, observable values, signals, subscriptions and timers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/reactive/CallbackList.h"
#include "platform/reactive/ObservableValue.h"
#include "platform/reactive/Signal.h"
#include "platform/reactive/TimerQueue.h"
#include "platform/scene/World.h"

namespace cs {
namespace {

TEST(CallbackList, RunsInOrderAndCopiesAreSnapshots) {
  std::string out;
  CallbackList a;
  a += [&] { out += "1"; };
  CallbackList b;
  b += [&] { out += "0"; };
  b += a;  // copies a's single entry now
  a += [&] { out += "2"; };
  b.Invoke();
  // b holds its own "0" followed by the entry copied from a. The "2" added to a afterwards does
  // not reach b.
  EXPECT_EQ(out, "01");
  out.clear();
  a.Invoke();
  EXPECT_EQ(out, "12");
  CallbackList empty;
  empty.Invoke();  // nothing happens

  out.clear();
  CallbackList self;
  self += [&] {
    out += "x";
    // Appending while the list is being invoked must neither disturb the running pass nor extend
    // it.
    self += [&] { out += "late"; };  // takes effect from the next Invoke
  };
  self.Invoke();
  EXPECT_EQ(out, "x");
}

TEST(ObservableValue, CallsAtSubscriptionThenOnlyOnChange) {
  ObservableValue<int> v(3);
  std::vector<int> seen;
  Subscription s = v.Subscribe([&](const int& x) { seen.push_back(x); });
  v.SetValue(3);
  v.SetValue(4);
  v.SetValue(4);
  // The 3 comes from subscribing. Setting 3 again and the second 4 report nothing, because the
  // value did not change.
  EXPECT_EQ(seen, (std::vector<int>{3, 4}));
  s.Dispose();
  v.SetValue(5);
  EXPECT_EQ(seen, (std::vector<int>{3, 4}));
}

TEST(ObservableValue, DroppingTheHandleKeepsTheSubscription) {
  ObservableValue<int> v;
  int calls = 0;
  { (void)v.Subscribe([&](const int&) { ++calls; }); }
  v.SetValue(1);
  // One call at subscription and one for the change to 1, although the returned handle was gone by
  // then.
  EXPECT_EQ(calls, 2);
}

TEST(Subscription, EndsWithTheNodeItWasAddedTo) {
  World world;
  Signal clicked;
  int calls = 0;
  Node& n = world.CreateNode("button");
  clicked.Subscribe([&] { ++calls; }).AddTo(n);
  clicked.Fire();
  n.Destroy();
  // Destroy takes effect at the end of the frame, so a step is needed before the second Fire can
  // show that the subscription ended.
  world.Step(0.01f);
  clicked.Fire();
  EXPECT_EQ(calls, 1);
}

TEST(Signal, DisposeDuringEmitSkipsLaterSubscriber) {
  Signal s;
  std::vector<int> order;
  // Declared before the first subscriber so that its lambda can capture it by reference; it is
  // assigned below, before Fire runs.
  Subscription second;
  s.Subscribe([&] {
    order.push_back(1);
    second.Dispose();
  });
  second = s.Subscribe([&] { order.push_back(2); });
  s.Fire();
  EXPECT_EQ(order, (std::vector<int>{1}));
  EXPECT_EQ(s.SubscriberCount(), 1u);
}

TEST(TimerQueue, FiresOnceInScaledTimeAndCanBeCancelled) {
  World world;
  // At double speed, 36 frames of 1/60 s make 1.2 game seconds. In unscaled time they would be 0.6
  // s and the timer would not have fired.
  world.SetTimeScale(2.0f);
  int fired = 0, cancelled = 0;
  world.Timers().After(1.0f, [&] { ++fired; });
  Subscription c = world.Timers().After(1.0f, [&] { ++cancelled; });
  c.Dispose();
  world.StepFrames(24, 1.0f / 60.0f);  // 0.8 game seconds
  EXPECT_EQ(fired, 0);
  world.StepFrames(12, 1.0f / 60.0f);  // 1.2
  EXPECT_EQ(fired, 1);
  world.StepFrames(60);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(cancelled, 0);
}

TEST(NodeStreams, EnableAndDisableFire) {
  World world;
  Node& n = world.CreateNode("n");
  int on = 0, off = 0;
  n.EnabledStream().Subscribe([&] { ++on; });
  n.DisabledStream().Subscribe([&] { ++off; });
  n.SetActive(false);
  n.SetActive(true);
  // Already active, so this is no change and the enabled stream stays quiet.
  n.SetActive(true);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(off, 1);
}

}  // namespace
}  // namespace cs
