// Animator: parameters, triggers and transitions, clip events in scaled time, tracks, pose steps.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/animation/AnimationEventReceiver.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorRef.h"
#include "platform/scene/World.h"

namespace cs {
namespace {

constexpr float kDt = 0.05f;

// Compares each component within 1e-4, because repeated 0.05 steps and interpolation don't land
// exactly on the round numbers the tests expect.
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

// Records the events it hears, with the game time they came at.
class Listener : public Component, public AnimationEventReceiver {
 public:
  // Kept in order of arrival, so the tests can check the sequence as well as the count.
  std::vector<std::pair<std::string, double>> heard;
  void OnAnimationEvent(std::string_view name) override { heard.emplace_back(std::string(name), GetWorld().Time()); }
  // Joins the names without a separator, so one string comparison checks order, count and repeats
  // at once: two loops and a bit read as "ABCABCA".
  std::string Names() const {
    std::string s;
    for (const auto& h : heard) s += h.first;
    return s;
  }
};

// Members initialize in declaration order, and each line uses those above it: the world must exist
// before its nodes, and a parent before its child. The listener sits on the animator's own node,
// and the children give tracks the paths "Arm" and "Arm/Hand" below it.
struct AnimatorFixture : ::testing::Test {
  World world;
  Node& node = world.CreateNode("body");
  Node& arm = world.CreateNode("Arm", &node);
  Node& hand = world.CreateNode("Hand", &arm);
  Listener& listener = node.AddComponent<Listener>();
  Animator& animator = node.AddComponent<Animator>();
};

// ---- parameters ---------------------------------------------------------------------------

TEST_F(AnimatorFixture, ParametersByNameAndByIdAgree) {
  // Being static_asserts, these also prove that the hash can be computed at compile time. The
  // offset basis is above the largest int, so the cast turns it into a negative id; ids may have
  // any sign.
  static_assert(Animator::StringToHash("") == static_cast<int>(2166136261u), "FNV-1a offset basis");
  static_assert(Animator::StringToHash("a") == static_cast<int>(0xe40c292cu), "FNV-1a of \"a\"");
  const int time = Animator::StringToHash("Time");
  const int mode = Animator::StringToHash("Mode");
  const int stay = Animator::StringToHash("IsStay");
  EXPECT_NE(time, mode);

  animator.SetFloat("Time", 0.25f);
  // The first use of this parameter is by id, so its entry is the second one made and has no name
  // yet. The entry checks below depend on this order.
  animator.SetInteger(mode, 7);
  animator.SetBool("IsStay", true);
  EXPECT_EQ(animator.GetFloat(time), 0.25f);
  EXPECT_EQ(animator.GetInteger("Mode"), 7);
  EXPECT_TRUE(animator.GetBool(stay));
  animator.SetFloat(time, 0.75f);
  EXPECT_EQ(animator.GetFloat("Time"), 0.75f);
  animator.SetBool(stay, false);
  EXPECT_FALSE(animator.GetBool("IsStay"));
  // Unknown parameters read as defaults; kinds are separate slots of one parameter.
  EXPECT_EQ(animator.GetFloat("Nope"), 0.0f);
  // "Time" holds 0.75 as a float at this point, but its integer slot was not written and still
  // reads 0.
  EXPECT_EQ(animator.GetInteger("Time"), 0);
  EXPECT_FALSE(animator.GetTrigger("Time"));
  // Only Time, Mode and IsStay count: reading "Nope" made no entry. The earlier GetInteger("Mode")
  // didn't teach the entry its name either; in this test it is the SetInteger by name further down
  // that does.
  EXPECT_EQ(animator.Parameters().Entries().size(), 3u);
  EXPECT_EQ(animator.Parameters().Entries()[1].name, "") << "set by id only";
  animator.SetInteger("Mode", 8);
  EXPECT_EQ(animator.Parameters().Entries()[1].name, "Mode") << "the name is learnt when first used";
}

TEST_F(AnimatorFixture, TriggerStaysSetUntilConsumedOrReset) {
  // Idle loops, so it never ends by itself and a change of clip can only come from the transition
  // or from Play.
  animator.AddClip({"Idle", 1.0f, true});
  animator.AddClip({"Push", 0.5f});
  animator.AddTransition("Idle", "Push", "PushTrigger");
  world.Step(kDt);
  ASSERT_EQ(animator.CurrentClip()->name, "Idle") << "the first clip plays at Start";

  animator.SetTrigger("Other");
  world.StepFrames(3, kDt);
  EXPECT_TRUE(animator.GetTrigger("Other")) << "no transition listens: it stays set";
  animator.ResetTrigger(Animator::StringToHash("Other"));
  EXPECT_FALSE(animator.GetTrigger("Other"));

  animator.SetTrigger(Animator::StringToHash("PushTrigger"));
  EXPECT_TRUE(animator.GetTrigger("PushTrigger"));
  world.Step(kDt);
  EXPECT_FALSE(animator.GetTrigger("PushTrigger")) << "the transition consumed it";
  EXPECT_EQ(animator.CurrentClip()->name, "Push");

  // Set and reset within a frame: nothing happens (the register's failure answer).
  animator.Play("Idle");
  // Setting a trigger switches nothing by itself; transitions are looked at during the world step.
  // A reset that comes before the step therefore cancels the request completely.
  animator.SetTrigger("PushTrigger");
  animator.ResetTrigger("PushTrigger");
  world.Step(kDt);
  EXPECT_EQ(animator.CurrentClip()->name, "Idle");

  // A transition only fires from its source clip; from Push the trigger waits.
  animator.Play("Push");
  // The only transition starts at Idle, so with Push playing nothing consumes the trigger and it
  // stays set for later.
  animator.SetTrigger("PushTrigger");
  world.Step(kDt);
  EXPECT_EQ(animator.CurrentClip()->name, "Push");
  EXPECT_TRUE(animator.GetTrigger("PushTrigger"));
}

TEST_F(AnimatorFixture, PoseStepReadsParametersAndConsumesTriggers) {
  const int press = Animator::StringToHash("PushTrigger");
  int presses = 0;
  float lastDt = -1;
  // No clip is added in this test: pose steps run on every world step even when there is nothing
  // to play. The lambda holds references to locals, so the world may only be stepped while this
  // test body is alive.
  animator.AddPoseStep([&](Animator& a, float dt) {
    lastDt = dt;
    // ConsumeTrigger answers true and clears the trigger in the same call, which is why two world
    // steps count a single press.
    if (a.ConsumeTrigger(press)) ++presses;
    arm.SetLocalPosition({0, a.GetFloat("Bob"), 0});
  });
  animator.SetFloat("Bob", 0.5f);
  animator.SetTrigger(press);
  world.Step(kDt);
  world.Step(kDt);
  EXPECT_EQ(presses, 1);
  EXPECT_FALSE(animator.GetTrigger(press));
  EXPECT_EQ(arm.LocalPosition().y, 0.5f);
  EXPECT_FLOAT_EQ(lastDt, kDt);
  // The step receives frame time multiplied by speed, here 0.05 x 2 = 0.1, so procedural motion
  // keeps pace with the clips.
  animator.speed = 2.0f;
  world.Step(kDt);
  EXPECT_FLOAT_EQ(lastDt, 2 * kDt) << "pose steps get animation time";
}

// ---- events -------------------------------------------------------------------------------

TEST_F(AnimatorFixture, EventsFireAtClipTimesScaledBySpeed) {
  struct Case {
    float speed;
    int firings;  // within 2 s of game time
  };
  // The clip doesn't loop, so higher speeds still give two firings. At 0.5 the later event is due
  // at 0.75 / 0.5 = 1.5 s, inside the 2 s run; at 0.25 it is due at 3 s and only the first, due at
  // 1 s, is heard.
  for (const Case c : {Case{1.0f, 2}, Case{2.0f, 2}, Case{0.5f, 2}, Case{0.25f, 1}, Case{4.0f, 2}, Case{0.0f, 0}}) {
    World w;
    Node& n = w.CreateNode("truck");
    auto& rec = n.AddComponent<Listener>();
    auto& a = n.AddComponent<Animator>();
    AnimationClip drive("Drive", 1.0f);
    // Added latest first on purpose: the events must be heard in order of clip time, not in the
    // order they were added.
    drive.AddEvent(0.75f, "ItemAddStart").AddEvent(0.25f, "ItemInit");
    a.AddClip(drive);
    std::vector<double> handled;
    a.SetEventHandler("ItemInit", [&] { handled.push_back(w.Time()); });
    a.speed = c.speed;
    w.Advance(2.0f, kDt);

    ASSERT_EQ(static_cast<int>(rec.heard.size()), c.firings) << "speed " << c.speed;
    const float times[] = {0.25f, 0.75f};
    const char* names[] = {"ItemInit", "ItemAddStart"};
    for (int i = 0; i < c.firings; ++i) {
      // Speed 0 expects no firings, so the loop body doesn't run and nothing is divided by zero.
      const double due = times[i] / c.speed;
      EXPECT_EQ(rec.heard[i].first, names[i]);
      // An event fires in the first frame that reaches its time, so it is heard at the due time or
      // less than one frame later. At speed 2 the 0.25 event is due at 0.125 s and heard at 0.15
      // s. The 1e-5 absorbs rounding in the summed time.
      EXPECT_GE(rec.heard[i].second, due - 1e-5) << "speed " << c.speed << " " << names[i];
      EXPECT_LT(rec.heard[i].second, due + kDt - 1e-5) << "speed " << c.speed << " " << names[i];
    }
    EXPECT_EQ(handled.size(), c.firings > 0 ? 1u : 0u) << "the per-name handler hears its event";
    if (c.speed == 0.0f) {
      EXPECT_EQ(a.NormalizedTime(), 0.0f) << "speed 0 holds the clip";
    }
  }
}

TEST_F(AnimatorFixture, LoopingClipFiresOncePerLoopAndLongFramesFireAllInOrder) {
  AnimationClip walk("Walk", 0.4f, true);
  walk.AddEvent(0.3f, "C").AddEvent(0.1f, "A").AddEvent(0.2f, "B");
  animator.AddClip(walk);
  // 1.2 s is exactly three loops of 0.4 s, so the clip is back at its start when the long frame
  // below begins.
  world.Advance(1.2f, kDt);
  EXPECT_EQ(listener.Names(), "ABCABCABC");
  EXPECT_EQ(animator.LoopCount(), 3);

  listener.heard.clear();
  // 0.95 s is two loops of 0.4 s plus 0.15 s. The remainder passes A at 0.1 but not B at 0.2, the
  // loop count goes from 3 to 5, and 0.15 / 0.4 gives the normalized 0.375.
  world.Step(0.95f);  // crosses two loops and more in one frame
  EXPECT_EQ(listener.Names(), "ABCABCA");
  EXPECT_EQ(animator.LoopCount(), 5);
  EXPECT_NEAR(animator.NormalizedTime(), 0.375f, 1e-4f);
}

TEST_F(AnimatorFixture, HandlerThatPlaysAnotherClipEndsTheOldClipsFrame) {
  AnimationClip a("A", 1.0f);
  a.AddEvent(0.1f, "Switch").AddEvent(0.2f, "Late");
  animator.AddClip(a);
  AnimationClip b("B", 1.0f);
  b.AddEvent(0.0f, "BStart");
  animator.AddClip(b);
  // The handler changes the clip while the animator is still working through the old clip's
  // events, the re-entrant case this test is about.
  animator.SetEventHandler("Switch", [&] { animator.Play("B"); });
  // The frame covers both of A's events, but once the handler has played B the rest of it is
  // dropped: "Late" is not heard, and B gets none of the leftover time. B's event at 0.0 therefore
  // waits for the next step.
  world.Step(0.5f);
  EXPECT_EQ(listener.Names(), "Switch");
  EXPECT_EQ(animator.CurrentClip()->name, "B");
  world.Step(kDt);
  EXPECT_EQ(listener.Names(), "SwitchBStart");
  // An empty function removes the handler, so A now runs undisturbed.
  animator.SetEventHandler("Switch", {});
  animator.Play("A");
  world.Step(0.5f);
  EXPECT_EQ(listener.Names(), "SwitchBStartSwitchLate") << "without the handler both events fire";
}

TEST_F(AnimatorFixture, EndingClipHandsItsRemainingTimeToTheNextClip) {
  AnimationClip in("In", 0.5f);
  // The follow-up is given by name and "Stay" is added only later, so AddClip accepts a name it
  // doesn't know yet. AddTransition is stricter and needs both clips to be there.
  in.next = "Stay";
  in.AddEvent(0.5f, "Arrived");
  animator.AddClip(in);
  AnimationClip stay("Stay", 1.0f);
  stay.AddEvent(0.1f, "Drop");
  animator.AddClip(stay);
  AnimationClip out("Out", 0.5f);
  animator.AddClip(out);
  // In takes 0.5 s of the 0.7 s and fires the event lying exactly on its end. The remaining 0.2 s
  // goes to Stay, passing its event at 0.1.
  world.Step(0.7f);
  EXPECT_EQ(listener.Names(), "ArrivedDrop");
  EXPECT_EQ(animator.CurrentClip()->name, "Stay");
  EXPECT_NEAR(animator.ClipTime(), 0.2f, 1e-5f);

  animator.Play("Out");
  // Out neither loops nor names a next clip, so the extra half second is discarded and the clip
  // stops at its end.
  world.Step(1.0f);
  EXPECT_TRUE(animator.IsFinished());
  EXPECT_EQ(animator.NormalizedTime(), 1.0f);
}

TEST_F(AnimatorFixture, PlayFromTheMiddleSkipsEarlierEvents) {
  AnimationClip c("C", 1.0f);
  c.AddEvent(0.2f, "Early").AddEvent(0.5f, "Mid").AddEvent(0.8f, "End");
  animator.AddClip(c);
  // The start point is inclusive: "Mid" lies exactly at 0.5 and still fires, while "Early" counts
  // as already past.
  EXPECT_TRUE(animator.Play("C", 0.5f));
  // An unknown name is reported by the return value, and the clip being played carries on.
  EXPECT_FALSE(animator.Play("Missing"));
  EXPECT_EQ(animator.CurrentClip()->name, "C");
  world.Step(0.5f);
  EXPECT_EQ(listener.Names(), "MidEnd");
}

// ---- tracks -------------------------------------------------------------------------------

TEST_F(AnimatorFixture, TracksMoveNamedChildrenWithLinearKeys) {
  AnimationClip flap("Flap", 1.0f);
  // The key at 1.0 comes before the one at 0.0, so the track must order its keys by time. The
  // empty path means the animator's own node, and a path that leads to no node is skipped without
  // an error.
  flap.AddKey("Arm/Hand", AnimationClip::Channel::LocalPosition, 1.0f, {2, 4, 0})
      .AddKey("Arm/Hand", AnimationClip::Channel::LocalPosition, 0.0f, {0, 0, 0})
      .AddKey("Arm", AnimationClip::Channel::LocalEuler, 0.0f, {0, 0, 0})
      .AddKey("Arm", AnimationClip::Channel::LocalEuler, 1.0f, {0, 90, 0})
      .AddKey("", AnimationClip::Channel::LocalScale, 0.5f, {2, 2, 2})
      .AddKey("Missing/Node", AnimationClip::Channel::LocalScale, 0.0f, {3, 3, 3});
  animator.AddClip(flap);
  // Half way between the keys: the hand is at half of (2, 4, 0) and the arm at half of 90 degrees.
  world.Advance(0.5f, kDt);
  EXPECT_TRUE(Near(hand.LocalPosition(), {1, 2, 0}));
  EXPECT_TRUE(Near(arm.LocalEulerAngles(), {0, 45, 0}));
  EXPECT_TRUE(Near(node.LocalScale(), {2, 2, 2})) << "held after its only key";
  world.Advance(1.0f, kDt);
  EXPECT_TRUE(Near(hand.LocalPosition(), {2, 4, 0})) << "a finished clip holds its last pose";
}

TEST_F(AnimatorFixture, ClipDrivenByAFloatParameter) {
  AnimationClip tape("Tape", 2.0f);
  // The parameter replaces the clock: it gives the position in the clip as a share of its length,
  // not in seconds.
  tape.timeParameter = "Time";
  tape.AddKey("Arm", AnimationClip::Channel::LocalPosition, 0.0f, {0, 0, 0})
      .AddKey("Arm", AnimationClip::Channel::LocalPosition, 2.0f, {0, 0, 10})
      .AddEvent(1.0f, "Ignored");
  animator.AddClip(tape);
  const int time = Animator::StringToHash("Time");
  animator.SetFloat(time, 0.3f);
  world.Step(kDt);
  // 0.3 of the 2 s clip is 0.6 s, and 10 x 0.6 / 2 gives 3.
  EXPECT_NEAR(arm.LocalPosition().z, 3.0f, 1e-4f);
  animator.SetFloat(time, 1.4f);
  world.Step(kDt);
  EXPECT_NEAR(arm.LocalPosition().z, 10.0f, 1e-4f) << "clamped to the end";
  // The clip went from 0.6 s to its end, across the event at 1.0, yet nothing fired: a clip driven
  // by a parameter only poses.
  EXPECT_TRUE(listener.heard.empty());
}

TEST_F(AnimatorFixture, BadClipDataIsRejected) {
  animator.AddClip({"Ok", 1.0f});
  EXPECT_THROW(animator.AddClip({"Ok", 1.0f}), std::invalid_argument);
  EXPECT_THROW(animator.AddClip({"", 1.0f}), std::invalid_argument);
  // A looping clip needs a length above zero, or a frame's time could never be used up by going
  // round it.
  EXPECT_THROW(animator.AddClip({"Zero", 0.0f, true}), std::invalid_argument);
  AnimationClip late("Late", 1.0f);
  // An event must lie within its clip; 1.5 s is beyond the 1 s length and could never be reached.
  late.AddEvent(1.5f, "After");
  EXPECT_THROW(animator.AddClip(late), std::invalid_argument);
  EXPECT_THROW(animator.AddTransition("Ok", "Nope", "T"), std::invalid_argument);
  EXPECT_THROW(animator.AddTransition("Nope", "Ok", "T"), std::invalid_argument);
}

// ---- absent animators ---------------------------------------------------------------------

TEST_F(AnimatorFixture, AnimatorRefDoesNothingWithoutAnAnimator) {
  // A reference with no animator accepts every setter, reads defaults and answers false to Play,
  // so callers need no check of their own.
  AnimatorRef none;
  none.SetTrigger("PushTrigger");
  none.SetFloat(Animator::StringToHash("Time"), 1.0f);
  none.SetBool("IsStay", true);
  none.SetInteger("Mode", 3);
  none.ResetTrigger("PushTrigger");
  none.SetSpeed(2.0f);
  EXPECT_FALSE(none.Play("Drive"));
  EXPECT_EQ(none.GetFloat("Time"), 0.0f);
  EXPECT_FALSE(none);

  Node& door = world.CreateNode("door");
  AnimatorRef ref(door.AddComponent<Animator>());
  ref.SetBool("IsStay", true);
  EXPECT_TRUE(ref.GetBool("IsStay"));
  door.Destroy();
  world.Step(kDt);
  EXPECT_FALSE(ref) << "the reference reads empty once the animator is gone";
  // This call goes through a reference whose animator no longer exists; it must do nothing rather
  // than reach for it.
  ref.SetBool("IsStay", false);
  EXPECT_FALSE(ref.GetBool("IsStay"));
}

}  // namespace
}  // namespace cs
