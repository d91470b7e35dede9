// Steering the player through the input path, as a finger would: the end-to-end tests' one way of
// walking. The pointer goes down at the screen's centre and is dragged toward the next waypoint
// every frame (turned into the follow camera's ground axes), then released at the last one.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include <glm/glm.hpp>

#include "characters/Player.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"

namespace cs::test {

/// Distance on the ground plane.
inline float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

/// Drags the player through `waypoints` (ground points): inner ones count as passed within 0.8 m,
/// the last within `tolerance`. `step` advances the world one frame. A waypoint not reached within
/// 20 game seconds fails the test (naming where the player stopped) and returns false.
template <class StepFn>
bool DragPlayerThrough(World& world, Input& input, const Player& player, const std::vector<glm::vec3>& waypoints,
                       float tolerance, StepFn step) {
  const glm::vec2 anchor{640, 360};
  input.QueuePointerDown(anchor);
  step();
  const float pixelsPerMetre = static_cast<float>(input.ScreenSize().x) / 6.0f;  // 2 x inputScale per width
  for (std::size_t i = 0; i < waypoints.size(); ++i) {
    const bool last = i + 1 == waypoints.size();
    const glm::vec3 target = waypoints[i];
    const double end = world.Time() + 20.0;
    bool reached = false;
    for (;;) {
      const glm::vec3 at = player.GetNode().Position();
      const float left = FlatDistance(at, target);
      if (left < (last ? tolerance : 0.8f)) {
        reached = true;
        break;
      }
      const Node& eye = Camera::Main(world)->GetNode();
      glm::vec3 right = eye.Right(), ahead = eye.Forward();
      right.y = ahead.y = 0;
      right = glm::normalize(right);
      ahead = glm::normalize(ahead);
      const glm::vec3 d = glm::normalize(glm::vec3(target.x - at.x, 0, target.z - at.z));
      const float metres = glm::clamp(left, 0.1f, 1.5f);
      input.QueuePointerMove(anchor + glm::vec2(glm::dot(d, right), glm::dot(d, ahead)) * metres * pixelsPerMetre);
      if (world.Time() > end) break;
      step();
    }
    if (!reached) {
      const glm::vec3 at = player.GetNode().Position();
      ADD_FAILURE() << "steering to (" << target.x << ", " << target.z << ") stopped at (" << at.x << ", " << at.z << ")";
      input.QueuePointerUp(anchor);
      step();
      return false;
    }
  }
  input.QueuePointerUp(anchor);
  step();
  return true;
}

}  // namespace cs::test
