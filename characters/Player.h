// Player: the worker the person playing steers by dragging.
//
// Its one mode of its own is Worker::Mode::Move: every frame in it, the SwipeInput vector v (see
// SwipeInput) becomes the agent's destination v ahead of the character, so it walks while the
// finger is held away from the anchor and stops where it stands when the drag ends (its velocity
// is dropped then, whatever the agent's acceleration, instead of braking to a halt). A vector
// shorter than 0.01 m does not count (isMoved false, the destination is the character itself).
// The character faces along the last steering vector (one frame behind, kept when it stops);
// the player, not the agent, turns the character, so Awake clears the agent's updateRotation.
// The walk animation speeds up with the drag's length. The player is the one MoneyCollector:
// standing in a money pile collects it into `homingTarget`.
//
// Stations take the player out of Move while a station game runs; then nothing steers or turns
// it and `isMoved` keeps its last value, while the SwipeInput keeps sampling. Worker::GameEnd
// puts it back into Move.
//
// At wake: Worker::Init, the Move mode, then the agent's maximum speed is the tuning table's
// playerWalkSpeed (a later change of the speed level sets WalkSpeed again). A SwipeInput on the
// player's node is used when the scene sets none (one is added when the node has none).
#pragma once
#include <glm/glm.hpp>

#include "characters/Worker.h"
#include "goods/MoneyCollector.h"

namespace cs {

class Node;
class SwipeInput;

class Player : public Worker, public MoneyCollector {
 public:
  /// Steering vectors shorter than this (m) count as no steering.
  static constexpr float MoveThreshold = 0.01f;

  // ---- editor-set ----
  /// The input component on the player's node.
  SwipeInput* input = nullptr;
  /// The point on the player that collected money flies to.
  Node* homingTarget = nullptr;

  /// True in frames in which the player steers (read by the purchase zones).
  bool isMoved = false;

  Node* HomingTarget() const override { return homingTarget; }
  /// The player's `col`: the collider a money pile reacts to.
  const Collider* CollectorCollider() const override { return col; }
  /// The tuning table's player walking speed, m/s.
  float PlayerWalkSpeed() const;
  /// The direction the character faces (the last non-zero steering vector).
  const glm::vec3& LastVel() const { return _lastVel; }

 protected:
  /// Takes (or adds) the node's SwipeInput when none is set, registers Mode::Move and enters it.
  void OnAwakeWorker() override;

 private:
  void ManualMove();

  glm::vec3 _lastVel{0.0f, 0.0f, 1.0f};
};

}  // namespace cs
