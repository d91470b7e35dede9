// The colour-check key: C steps the mode 0 → 4 → 0, and a sign on screen names the mode while one
// is on (the check itself gives no other hint which one it is).
#include <gtest/gtest.h>

#include <string>

#include "app/desktop/ColorCheckControl.h"
#include "platform/context/ProcessContext.h"
#include "platform/input/Input.h"
#include "platform/render/RenderPipeline.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"

namespace cs {
namespace {

TEST(ColorCheckControl, TheKeyStepsTheModeAndASignNamesItWhileItIsOn) {
  ProcessContext::Reset();
  {
    World world;
    Input& input = world.AddSystem<Input>();
    world.AddSystem<RenderPipeline>();
    ColorCheckControl& control = ColorCheckControl::Install(world, 0);
    ASSERT_NE(control.Sign(), nullptr);
    world.StepFrames(1);
    EXPECT_FALSE(control.Sign()->GetNode().ActiveInHierarchy()) << "no sign while off";

    const char* const names[] = {"A (protanopia)", "B (deuteranopia)", "C (tritanopia)", "Mono (greyscale)"};
    for (int mode = 1; mode <= 4; ++mode) {
      input.QueueKeyDown(Key::C);
      world.StepFrames(1);
      input.QueueKeyUp(Key::C);
      world.StepFrames(1);
      EXPECT_EQ(control.Mode(), mode);
      EXPECT_TRUE(control.Sign()->GetNode().ActiveInHierarchy()) << "mode " << mode;
      EXPECT_EQ(control.Sign()->text, std::string("Colour check: ") + names[mode - 1]);
    }
    input.QueueKeyDown(Key::C);
    world.StepFrames(1);
    EXPECT_EQ(control.Mode(), 0);
    EXPECT_FALSE(control.Sign()->GetNode().ActiveInHierarchy()) << "gone once off again";
    world.Clear();
  }
  ProcessContext::Reset();
}

}  // namespace
}  // namespace cs
