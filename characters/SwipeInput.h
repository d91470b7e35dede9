// SwipeInput: turns the primary pointer (a finger, or the primary mouse button) into a walking
// vector on the ground, relative to the main camera.
//
// Sampling, once a frame before the characters update: pointer positions are measured in units
// of the screen's longer side, scaled so that a drag across that side measures 2 × inputScale.
// Mode::Swipe keeps the anchor where the finger came down (a floating stick) until release;
// Mode::Track moves the anchor to the previous frame's point every frame, so the vector is the
// last frame's drag. After a release both read zero until the next drag; the first frame of a
// press reads zero too.
//
// InputVectorXZ maps the drag onto the ground: screen right becomes the camera's right, screen up
// the camera's heading (the horizontal part of where it looks; the top of the screen when it looks
// straight down), so a drag up the screen walks away from the camera and a diagonal drag keeps its
// angle, whatever the camera's tilt. Its length is the drag's, at most LimitDistance. Without a
// main camera the world axes stand in for the camera's; without an Input system nothing is held.
// Units: world units (metres) after scaling. No allocation per frame.
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace cs {

class SwipeInput : public Component {
 public:
  /// Sample before the state machines (default order 0) steer from the vector.
  static constexpr int kExecutionOrder = -10;

  enum class Mode : int { Swipe = 0, Track = 1 };

  // ---- editor-set ----
  Mode mode = Mode::Swipe;
  /// Scale from normalised screen units to world units.
  float inputScale = 3.0f;
  /// Maximum length of the movement vector, world units.
  float LimitDistance = 3.0f;

  /// The movement vector on the ground plane (y = 0), at most LimitDistance long.
  glm::vec3 InputVectorXZ() const;
  /// Held now and not in the previous frame.
  bool TapEnter() const { return _currentTap && !_prevTap; }
  /// Held now.
  bool TapStay() const { return _currentTap; }
  /// Not held now but held in the previous frame.
  bool TapExit() const { return !_currentTap && _prevTap; }
  /// Moves the anchor to the current point: the vector reads zero until the pointer moves.
  void ResetInputVector() { _startInputPoint = _currentInputPoint; }

  /// The drag's anchor and current point, in scaled screen units.
  const glm::vec3& StartInputPoint() const { return _startInputPoint; }
  const glm::vec3& CurrentInputPoint() const { return _currentInputPoint; }

  void Update() override;

 private:
  glm::vec3 _startInputPoint{0.0f};
  glm::vec3 _currentInputPoint{0.0f};
  bool _currentTap = false;
  bool _prevTap = false;
};

}  // namespace cs
