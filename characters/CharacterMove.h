// CharacterMove: a stand-alone rigid-body character controller, steered by dragging the primary
// pointer or by the keyboard's "Horizontal" / "Vertical" axes.
//
// Frame (Update): a press starts a drag at the pointer; while the pointer is held the drag sets
// the heading and the drag speed; on release the drag speed drops to 0 and the keyboard takes
// over at once. While a drag is in progress the keyboard is ignored; otherwise the body's velocity
// is the normalised axes times `speed` every frame (zero when no key is held, which also holds
// the body against gravity — this controller walks on flat floors).
//
// Drag: d = pointer − drag start, in screen pixels. Below half a pixel on both axes nothing
// changes. Otherwise the drag speed is |d.x × d.y| ÷ 100, at most `speed` (but never below 1 when
// clamped) and at least 1; the heading is atan2(d.x, d.y) in degrees: 0 for a drag up the screen,
// 90 for a drag to the right. A 30 × 40 pixel drag gives 12; a drag along one axis only gives 1.
//
// Physics step (FixedUpdate): during a drag the body moves along the node's forward axis at the
// drag speed and turns to the drag heading (yaw about world up). In every step the node then turns
// a tenth of the way towards the direction it moved on the ground since the last step (ignoring
// moves of a millimetre or less).
//
// Set-up: `rb` is looked up on the same node before the first frame; input comes from the world's
// Input system. Without a body or without input the component does nothing. `latestPos` starts at
// the node's position, so the first step does not turn the character towards the origin.
// Units: pixels for the drag, metres and m/s for the body, degrees for the heading.
#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace cs {

class Input;
class Rigidbody;

class CharacterMove : public Component {
 public:
  /// The body moved; found on the same node before the first frame.
  Rigidbody* rb = nullptr;
  /// Keyboard velocity (m/s).
  glm::vec3 moving{0.0f};
  /// Position at the previous physics step.
  glm::vec3 latestPos{0.0f};
  /// Keyboard speed and upper clamp of the drag speed (m/s).
  float speed = 5.0f;
  /// Current drag speed (m/s).
  float spd = 0.0f;
  /// Drag start, current pointer position and their difference, in pixels.
  glm::vec2 startPos{0.0f};
  glm::vec2 nowPos{0.0f};
  glm::vec2 differenceDisVector2{0.0f};

  /// A drag is in progress.
  bool MouseOn() const { return mouseON; }
  /// Heading of the drag in degrees, clockwise from the screen's up direction.
  float Heading() const { return radian; }

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void DragControl(const Input& input);
  void KeyboardControl(const Input& input);

  Input* _input = nullptr;
  bool mouseON = false;
  float radian = 0.0f;  // degrees, despite the name
  float differenceDisFloat = 0.0f;
};

}  // namespace cs
