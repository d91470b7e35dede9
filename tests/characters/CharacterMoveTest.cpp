// CharacterMove: drag speed and heading, the hand-over between drag and keyboard, and the body's
// motion and turning in the physics step.
#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "characters/CharacterMove.h"
#include "platform/context/ProcessContext.h"
#include "platform/input/Input.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

namespace cs {
namespace {

constexpr float kStep = 0.02f;  // one frame holding exactly one physics step
const glm::vec2 kPress{400, 300};

bool Near(const glm::vec3& a, const glm::vec3& b, float eps) { return glm::length(a - b) <= eps; }

// A floating capsule body with the controller, fed by the world's input.
class CharacterMoveScene : public ::testing::Test {
 protected:
  void SetUp() override {
    ProcessContext::Reset();
    input = &world.AddSystem<Input>();
    // Without gravity the floating capsule does not fall, so the velocity and position checks see
    // the controller's motion alone.
    world.AddSystem<PhysicsWorld>().SetGravity({0, 0, 0});
    Node& node = world.NewNode("Walker");
    node.SetPosition({2, 0, 3});
    body = &node.AddComponent<Rigidbody>();
    body->constraints = Rigidbody::Constraints::FreezeRotation;
    node.AddComponent<CapsuleCollider>();
    move = &node.AddComponent<CharacterMove>();
    // The speed is copied here once, so a derived fixture has to set its own value before calling
    // this SetUp.
    move->speed = speed;
    world.Spawn(node);
    Step();  // Start finds the body
  }
  void TearDown() override {
    // The world is emptied before the process-wide context is reset, so the components go while
    // the context they ran with is still in place.
    world.Clear();
    ProcessContext::Reset();
  }

  void Step(int frames = 1) { world.StepFrames(frames, kStep); }
  /// Presses at kPress in one frame and drags by `offset` in the next.
  void Drag(glm::vec2 offset) {
    input->QueuePointerDown(kPress);
    Step();
    input->QueuePointerMove(kPress + offset);
    Step();
  }
  // Degrees are measured from +Z towards +X: 0 gives (0, 0, 1) and 90 gives (1, 0, 0). This
  // matches the sine and cosine order and the headings in the drag cases.
  static glm::vec3 Heading(float degrees) {
    const float r = glm::radians(degrees);
    return {std::sin(r), 0.0f, std::cos(r)};
  }
  Node& Walker() const { return move->GetNode(); }

  float speed = 20.0f;
  World world;
  Input* input = nullptr;
  Rigidbody* body = nullptr;
  CharacterMove* move = nullptr;
};

struct DragCase {
  const char* name;
  float speed;
  glm::vec2 offset;
  float dragSpeed;
  float heading;  // degrees
};

class CharacterMoveDrag : public CharacterMoveScene, public ::testing::WithParamInterface<DragCase> {
 protected:
  void SetUp() override {
    // Must come before the base SetUp, which hands the speed to the component.
    speed = GetParam().speed;
    CharacterMoveScene::SetUp();
  }
};

// The drag speed is x times y over 100, not the length of the drag: (30, 40) gives 1200 / 100 =
// 12. With a speed of 5 it is cut to 5. A drag along one axis has area 0 and is raised to 1, and
// the minimum of 1 also wins when the speed itself is only 0.5. The heading is the angle of (x, y)
// from +Y, so (30, 40) gives 36.87 degrees and (-30, -40) gives -143.13.
TEST_P(CharacterMoveDrag, SpeedIsTheDragAreaOverAHundredClampedToOneAndSpeed) {
  const DragCase& c = GetParam();
  Drag(c.offset);
  EXPECT_TRUE(move->MouseOn());
  EXPECT_FLOAT_EQ(move->spd, c.dragSpeed);
  EXPECT_NEAR(move->Heading(), c.heading, 1e-3f);
  // The raw offset is stored in each case, even for the half-pixel drag that leaves speed and
  // heading at 0.
  EXPECT_LT(glm::length(move->differenceDisVector2 - c.offset), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Drags, CharacterMoveDrag,
                         ::testing::Values(DragCase{"ThirtyByForty", 20.0f, {30, 40}, 12.0f, 36.8699f},
                                           DragCase{"ClampedToSpeed", 5.0f, {30, 40}, 5.0f, 36.8699f},
                                           DragCase{"SpeedBelowOneClampsToOne", 0.5f, {30, 40}, 1.0f, 36.8699f},
                                           DragCase{"OneAxisOnlyGivesTheMinimum", 20.0f, {100, 0}, 1.0f, 90.0f},
                                           DragCase{"DownAndLeft", 20.0f, {-30, -40}, 12.0f, -143.1301f},
                                           DragCase{"StraightDown", 20.0f, {0, -80}, 1.0f, 180.0f},
                                           DragCase{
                                               "WithinHalfAPixelChangesNothing", 20.0f, {0.3f, -0.4f}, 0.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterMoveScene, ADragDrivesTheBodyAlongTheHeadingAndTheReleaseStopsIt) {
  const glm::vec3 start = Walker().Position();
  Drag({30, 40});
  Step(20);
  const glm::vec3 heading = Heading(36.8699f);
  EXPECT_TRUE(Near(Walker().Forward(), heading, 1e-3f));
  EXPECT_TRUE(Near(body->Velocity(), heading * 12.0f, 1e-2f));
  const glm::vec3 travelled = Walker().Position() - start;
  // The direction is compared through a dot product, which leaves a little room for the first
  // steps, before the body has settled on its course.
  EXPECT_GT(glm::dot(glm::normalize(travelled), heading), 0.99f);

  // Released at the point where the drag ended, so the release adds no movement of its own.
  input->QueuePointerUp(kPress + glm::vec2(30, 40));
  Step();
  EXPECT_FALSE(move->MouseOn());
  EXPECT_EQ(move->spd, 0.0f);
  EXPECT_EQ(body->Velocity(), glm::vec3(0.0f)) << "the keyboard takes over at once";
  const glm::vec3 stopped = Walker().Position();
  Step(5);
  EXPECT_TRUE(Near(Walker().Position(), stopped, 1e-4f));
}

TEST_F(CharacterMoveScene, KeysMoveAtSpeedDiagonalsNormalisedAndTurnTheWalkerAlong) {
  input->QueueKeyDown(Key::D);
  input->QueueKeyDown(Key::W);
  Step();
  const glm::vec3 diagonal = glm::normalize(glm::vec3(1, 0, 1));
  // The diagonal is normalised before scaling, so two keys together give a speed of 20, not about
  // 28.3.
  EXPECT_TRUE(Near(move->moving, diagonal * speed, 1e-4f));
  EXPECT_TRUE(Near(body->Velocity(), diagonal * speed, 1e-4f));

  // Each step turns a tenth of the way towards the motion.
  Step(80);
  // After 81 steps about 0.9^81, or 0.0002, of the 45 degree turn is left, far within the
  // tolerance. Far fewer steps would fail here although the turning works.
  EXPECT_TRUE(Near(Walker().Forward(), diagonal, 1e-2f));

  input->QueueKeyUp(Key::D);
  input->QueueKeyUp(Key::W);
  Step();
  EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));
}

TEST_F(CharacterMoveScene, KeysAreIgnoredWhileADragIsInProgress) {
  Drag({100, 0});
  input->QueueKeyDown(Key::W);
  Step(10);
  // A sideways drag of (100, 0) has area 0, so the body moves at the minimum of 1 along +X. If the
  // held W key leaked in, there would be a large Z part.
  EXPECT_TRUE(Near(body->Velocity(), Heading(90.0f) * 1.0f, 1e-2f));
  input->QueuePointerUp(kPress + glm::vec2(100, 0));
  Step();
  // W was pressed during the drag and is still held, so it takes effect on release without a new
  // key press: full speed along +Z.
  EXPECT_TRUE(Near(body->Velocity(), glm::vec3(0, 0, speed), 1e-4f));
}

TEST_F(CharacterMoveScene, StandingStillDoesNotTurnTheWalker) {
  const glm::quat before = Walker().Rotation();
  Step(10);
  // Compared exactly, because even a slight turn while there is no motion would be wrong.
  EXPECT_EQ(Walker().Rotation(), before) << "no turn towards the origin on the first step";
}

TEST(CharacterMove, WithoutABodyOrInputDoesNothing) {
  ProcessContext::Reset();
  {
    // The inner scope destroys the world before the second context reset. There is no Input system
    // and no Rigidbody, so the component has to get through three frames with neither.
    World world;
    auto& move = world.CreateNode("Walker").AddComponent<CharacterMove>();
    world.StepFrames(3, kStep);
    EXPECT_EQ(move.rb, nullptr);
  }
  ProcessContext::Reset();
}

}  // namespace
}  // namespace cs
