/*
 * Turns pointer drags or keyboard axes into a velocity and a facing for a rigid body. Update reads
 * the input each frame and leaves a drag's speed and heading in spd and radian, which FixedUpdate
 * applies at every physics step while mouseON is set; keyboard motion goes straight from Update to
 * the body. Start has to find the body first, as both return at once without it.
 */
#include "characters/CharacterMove.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"

namespace cs {

namespace {
constexpr float kDeadZonePixels = 0.5f;
constexpr float kDragSpeedDivisor = 100.0f;
constexpr float kMinDragSpeed = 1.0f;
// The drag heading is reached at once (an interpolation factor above 1 clamps to the target).
constexpr float kTurnToHeading = 10.0f;
constexpr float kTurnToMotion = 0.1f;
constexpr float kMotionEpsilon = 0.001f;
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), kUp); }

glm::quat Slerp(const glm::quat& from, const glm::quat& to, float t) {
  return glm::normalize(glm::slerp(from, to, std::clamp(t, 0.0f, 1.0f)));
}
}  // namespace

void CharacterMove::Start() {
  rb = GetComponent<Rigidbody>();
  _input = GetWorld().GetSystem<Input>();
  latestPos = GetNode().Position();
}

void CharacterMove::Update() {
  if (rb == nullptr || _input == nullptr) return;
  const Input& input = *_input;
  if (input.PointerDown()) {
    startPos = input.PointerPosition();
    mouseON = true;
  }
  if (input.PointerHeld()) DragControl(input);
  if (input.PointerUp()) {
    mouseON = false;
    spd = 0.0f;
    KeyboardControl(input);
  } else if (!mouseON) {
    KeyboardControl(input);
  }
}

void CharacterMove::DragControl(const Input& input) {
  nowPos = input.PointerPosition();
  differenceDisVector2 = nowPos - startPos;
  const glm::vec2 d = differenceDisVector2;
  if (std::abs(d.x) < kDeadZonePixels && std::abs(d.y) < kDeadZonePixels) return;
  // The product of both offsets sets the speed: (10, 20) gives 200 / 100 = 2, (30, 40) gives 12
  // and is cut to speed (5 by default), and a straight drag such as (0, 80) gives 0 and is raised
  // to 1.
  float s = std::abs(d.x * d.y / kDragSpeedDivisor);
  if (s > speed) s = std::max(speed, kMinDragSpeed);
  if (s < kMinDragSpeed) s = kMinDragSpeed;
  differenceDisFloat = s;
  spd = differenceDisFloat;
  radian = glm::degrees(std::atan2(d.x, d.y));
}

void CharacterMove::KeyboardControl(const Input& input) {
  const glm::vec3 axes(input.GetAxisRaw("Horizontal"), 0.0f, input.GetAxisRaw("Vertical"));
  const float length = glm::length(axes);
  // Dividing by the length keeps diagonals as fast as straight moves; the test avoids 0 / 0 with
  // no key down.
  moving = length > 0.0f ? axes / length * speed : glm::vec3(0.0f);
  rb->SetVelocity(moving);
}

void CharacterMove::FixedUpdate() {
  if (rb == nullptr) return;
  Node& node = GetNode();
  if (mouseON) {
    // Uses the facing from before this step's turn, so a new heading steers the body from the next
    // step.
    rb->SetVelocity(node.Forward() * spd);
    node.SetRotation(Slerp(node.Rotation(), Yaw(radian), kTurnToHeading));
  }
  const glm::vec3 position = node.Position();
  const glm::vec3 d(position.x - latestPos.x, 0.0f, position.z - latestPos.z);
  latestPos = position;
  if (std::abs(d.x) > kMotionEpsilon || std::abs(d.z) > kMotionEpsilon) {
    const glm::quat lookAlong = Yaw(glm::degrees(std::atan2(d.x, d.z)));
    node.SetRotation(Slerp(node.Rotation(), lookAlong, kTurnToMotion));
  }
}

}  // namespace cs
