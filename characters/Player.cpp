#include "characters/Player.h"

#include <algorithm>

#include "characters/SwipeInput.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/Node.h"
#include "progression/LevelDesigner.h"

namespace cs {

float Player::PlayerWalkSpeed() const { return LevelDesigner::Instance().playerWalkSpeed; }

void Player::OnAwakeWorker() {
  if (input == nullptr) {
    input = GetNode().GetComponent<SwipeInput>();
    if (input == nullptr) input = &GetNode().AddComponent<SwipeInput>();
  }
  AddEvent(Mode::Move, {}, [this] { ManualMove(); }, {});
  ChangeMode(Mode::Move);
  if (nav != nullptr) {
    nav->speed = PlayerWalkSpeed();
    // The player faces where it is steered, not where the agent happens to drift.
    nav->updateRotation = false;
  }
}

void Player::ManualMove() {
  glm::vec3 v = input != nullptr ? input->InputVectorXZ() : glm::vec3(0.0f);
  const float length = glm::length(v);
  const bool wasMoved = isMoved;
  isMoved = length >= MoveThreshold;
  if (!isMoved) {
    v = glm::vec3(0.0f);
    // The end of a drag stops the character where it stands. Without this it would brake at the
    // agent's acceleration and slide on past every destination set at its own feet.
    if (wasMoved && nav != nullptr) nav->SetVelocity(glm::vec3(0.0f));
  }

  SetNav(GetNode().Position() + v);
  const float c = ApplyWalkAnimation(isMoved ? length : 0.0f);
  GetNode().LookAt(GetNode().Position() + _lastVel, glm::vec3(0.0f, 1.0f, 0.0f));
  if (c > 0.0f) _lastVel = v;
}

}  // namespace cs
