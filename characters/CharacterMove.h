// CharacterMove: a stand-alone rigid-body character controller, steered by dragging the primary
// pointer or by the keyboard's "Horizontal" / "Vertical" axes.
//
// While the pointer is held, the drag d = pointer − press point (pixels) sets the heading,
// atan2(d.x, d.y) in degrees (0 up the screen, 90 right), and the speed |d.x × d.y| ÷ 100 clamped
// to [1, speed]; drags under half a pixel change nothing. Each physics step the body then moves
// along the node's forward at that speed and turns to the heading. Otherwise the velocity is the
// normalised axes times `speed` (zero with no key, which holds the body on flat floors). The node
// turns a tenth of the way toward its ground movement each step (moves of 1 mm or less ignored).
// Without a Rigidbody on its node or an Input system it does nothing. Pixels, metres, m/s, degrees.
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
