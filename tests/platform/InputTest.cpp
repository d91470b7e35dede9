// Input snapshot: pointer and key edges over frames, raw axes, key names.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "platform/input/Input.h"
#include "platform/scene/World.h"

namespace cs {
namespace {

// Queued events take effect only when the next Frame() steps the world, so each test queues first,
// steps, then checks.
struct InputFixture : ::testing::Test {
  World world;
  Input& input = world.AddSystem<Input>();
  void Frame() { world.Step(1.0f / 60.0f); }
};

struct PointerFrame {
  bool down, held, up;
};

// The checks are non-fatal, so one call reports every flag that differs, each labelled with the
// frame's description.
void ExpectPointer(const Input& in, PointerFrame want, const std::string& when) {
  EXPECT_EQ(in.PointerDown(), want.down) << when;
  EXPECT_EQ(in.PointerHeld(), want.held) << when;
  EXPECT_EQ(in.PointerUp(), want.up) << when;
}

TEST_F(InputFixture, PointerDownHeldUpOverFrames) {
  input.QueuePointerDown({10, 20});
  EXPECT_FALSE(input.PointerDown()) << "nothing shows before the frame folds the queue";
  Frame();
  ExpectPointer(input, {true, true, false}, "press frame");
  EXPECT_EQ(input.PointerPosition(), glm::vec2(10, 20));
  input.QueuePointerMove({30, 40});
  Frame();
  ExpectPointer(input, {false, true, false}, "held frame");
  EXPECT_EQ(input.PointerPosition(), glm::vec2(30, 40));
  input.QueuePointerUp({35, 45});
  Frame();
  ExpectPointer(input, {false, false, true}, "release frame");
  EXPECT_EQ(input.PointerPosition(), glm::vec2(35, 45));
  Frame();
  ExpectPointer(input, {false, false, false}, "idle frame");
}

// Both edges must survive when press and release fall between two steps, or a quick tap would be
// lost. Held reads false because it reflects the state after the last event.
TEST_F(InputFixture, PressAndReleaseInOneFrameBothShow) {
  input.QueuePointerDown({1, 1});
  input.QueuePointerUp({2, 2});
  input.QueueKeyDown(Key::Space);
  input.QueueKeyUp(Key::Space);
  Frame();
  ExpectPointer(input, {true, false, true}, "press+release frame");
  EXPECT_TRUE(input.GetKeyDown(Key::Space));
  EXPECT_TRUE(input.GetKeyUp(Key::Space));
  EXPECT_FALSE(input.GetKey(Key::Space));
}

// Edges come from changes of state, not from events: a second down for a held key and an up for a
// key that isn't held change nothing. A true release shows its up edge for one frame only.
TEST_F(InputFixture, KeyRepeatIsNoNewPressAndStrayReleaseIsIgnored) {
  input.QueueKeyDown(Key::A);
  Frame();
  EXPECT_TRUE(input.GetKeyDown(Key::A));
  input.QueueKeyDown(Key::A);  // the window system's key repeat
  input.QueueKeyUp(Key::B);    // never pressed
  Frame();
  EXPECT_FALSE(input.GetKeyDown(Key::A));
  EXPECT_TRUE(input.GetKey(Key::A));
  EXPECT_FALSE(input.GetKeyUp(Key::B));
  input.QueueKeyUp(Key::A);
  Frame();
  EXPECT_TRUE(input.GetKeyUp(Key::A));
  EXPECT_FALSE(input.GetKey(Key::A));
  Frame();
  EXPECT_FALSE(input.GetKeyUp(Key::A));
}

// Letting go counts as a real release: the pointer and W both show their up edge in the next
// frame, and the vertical axis, driven by W, falls back to 0.
TEST_F(InputFixture, ReleaseAllLetsGoOfEverythingHeld) {
  input.QueuePointerDown({5, 5});
  input.QueueKeyDown(Key::W);
  Frame();
  input.ReleaseAll();
  Frame();
  ExpectPointer(input, {false, false, true}, "after ReleaseAll");
  EXPECT_TRUE(input.GetKeyUp(Key::W));
  EXPECT_FALSE(input.GetKey(Key::W));
  EXPECT_EQ(input.GetAxisRaw("Vertical"), 0.0f);
}

// The list doesn't own its keys, so a case must not outlive the braces it was built from.
struct AxisCase {
  std::initializer_list<Key> held;
  float horizontal, vertical;
};

// Opposite directions cancel even across the two key sets (A with Right gives 0), and two keys for
// the same direction still give 1, not 2.
TEST_F(InputFixture, RawAxesFromArrowsAndWasd) {
  const AxisCase cases[] = {
      {{}, 0, 0},
      {{Key::Right}, 1, 0},
      {{Key::D}, 1, 0},
      {{Key::Left}, -1, 0},
      {{Key::A}, -1, 0},
      {{Key::Left, Key::Right}, 0, 0},
      {{Key::A, Key::Right}, 0, 0},
      {{Key::D, Key::Right}, 1, 0},
      {{Key::Up}, 0, 1},
      {{Key::W}, 0, 1},
      {{Key::Down, Key::S}, 0, -1},
      {{Key::Up, Key::S}, 0, 0},
      {{Key::D, Key::W}, 1, 1},
      {{Key::X, Key::Space}, 0, 0},
  };
  for (const AxisCase& c : cases) {
    // Drops the keys of the previous case. A key that both cases use is released and pressed again
    // before the same step, and must end up held.
    input.ReleaseAll();
    for (Key k : c.held) input.QueueKeyDown(k);
    Frame();
    std::string keys;
    for (Key k : c.held) keys += std::string(KeyName(k)) + " ";
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), c.horizontal) << "held: " << keys;
    EXPECT_EQ(input.GetAxisRaw("Vertical"), c.vertical) << "held: " << keys;
    // An axis name that no key drives reads 0.
    EXPECT_EQ(input.GetAxisRaw("Mouse X"), 0.0f);
  }
}

TEST(KeyNames, EveryKeyRoundTripsAndUnknownNamesAreNone) {
  // Starts at 1 to leave out None, whose name is empty. A key added before Count without a name
  // fails here.
  for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
    const Key k = static_cast<Key>(i);
    ASSERT_FALSE(KeyName(k).empty()) << i;
    EXPECT_EQ(KeyFromName(KeyName(k)), k) << KeyName(k);
  }
  // The round trip alone would accept any consistent spelling, so a few names are pinned exactly.
  EXPECT_EQ(KeyName(Key::A), "a");
  EXPECT_EQ(KeyName(Key::Num7), "7");
  EXPECT_EQ(KeyName(Key::F11), "f11");
  EXPECT_EQ(KeyFromName("Escape"), Key::Escape) << "names read case-insensitively";
  // Neither abbreviations nor the word "none" are key names; every unknown name gives Key::None.
  for (const char* bad : {"", "none", "f13", "esc", "shift", "aa"}) EXPECT_EQ(KeyFromName(bad), Key::None) << bad;
  EXPECT_EQ(KeyName(Key::None), "");
  // Count is one past the last key, and asking for its name must give an empty one.
  EXPECT_EQ(KeyName(Key::Count), "");
}

}  // namespace
}  // namespace cs
