// MeshButton: taps through the main camera within 100 units press it once per pointer-down;
// misses, far hits and held pointers do not; the press animation follows every click.
#include <string>

#include <gtest/gtest.h>

#include "stations/MeshButton.h"
#include "stations/StationScene.h"

namespace cs::test {
namespace {

class MeshButtonTest : public StationScene {
 protected:
  /// A 1 m button `distance` units in front of the main camera, on its line of sight.
  MeshButton& MakeButton(float distance, bool withAnimator = true) {
    Node& root = world.NewNode("Button");
    root.SetPosition(camera->GetNode().Position() + camera->GetNode().Forward() * distance);
    auto& hit = root.AddComponent<BoxCollider>();
    auto& button = root.AddComponent<MeshButton>();
    button.myCollider = &hit;
    if (withAnimator) button.animator = AnimatorRef(&root.AddComponent<Animator>());
    world.Spawn(root);
    button.OnClick.Subscribe([this] { ++clicks; });
    Step();  // the physics picks the collider up
    return button;
  }
  glm::vec2 Centre() const { return ScreenOf(camera->GetNode().Position() + camera->GetNode().Forward() * 10.0f); }

  int clicks = 0;
};

struct TapCase {
  const char* name;
  float distance;
  glm::vec2 offset;  // from the screen centre, pixels
  int presses;
};

class MeshButtonTaps : public MeshButtonTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(MeshButtonTaps, APointerDownOnTheColliderWithinReachPressesOnce) {
  const TapCase& c = GetParam();
  MeshButton& button = MakeButton(c.distance);
  Press(Centre() + c.offset);
  Seconds(0.3f);  // held: no further presses
  Release();
  EXPECT_EQ(clicks, c.presses);
  EXPECT_EQ(button.animator.Get()->GetTrigger(MeshButton::AnimationIDPush), c.presses > 0);
}

INSTANTIATE_TEST_SUITE_P(Stations, MeshButtonTaps,
                         ::testing::Values(TapCase{"Near", 5.0f, {0, 0}, 1}, TapCase{"Within", 98.0f, {0, 0}, 1},
                                           TapCase{"Beyond", 102.0f, {0, 0}, 0},
                                           TapCase{"Missed", 5.0f, {300, 300}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MeshButtonTest, EachPointerDownIsOnePress) {
  MakeButton(8.0f);
  for (int i = 0; i < 3; ++i) Tap(Centre());
  EXPECT_EQ(clicks, 3);
}

TEST_F(MeshButtonTest, AButtonBehindAnotherIsNotPressedThroughIt) {
  MeshButton& front = MakeButton(5.0f);
  MeshButton& back = MakeButton(9.0f);
  int frontClicks = 0, backClicks = 0;
  front.OnClick.Subscribe([&] { ++frontClicks; });
  back.OnClick.Subscribe([&] { ++backClicks; });
  Tap(Centre());
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(backClicks, 0);
}

TEST_F(MeshButtonTest, PushClicksFromCodeAndWorksWithoutAnAnimator) {
  MeshButton& button = MakeButton(5.0f, false);
  button.Push();
  Tap(Centre());
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace cs::test
