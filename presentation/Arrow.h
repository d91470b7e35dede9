// Arrow: the guiding arrow that floats with the player and points along the walking path to its
// target.
//
// Every late frame, while it has a target, the arrow's node is put at `parent`'s position and its
// agent (`nav`, used only for path queries; it may stay disabled, out of the crowd) computes the
// path to the target. With fewer than two corners (no reachable path) `arrowObject` is hidden while
// the arrow's node stays active; otherwise the node turns to the path's second corner (the first
// bend, or the target on a straight path; turned about the vertical only, so the arrow stays
// level) and `arrowObject` is scaled to s = min(L − stopping distance, 1), L the path's length:
// full size while the target is more than one metre (plus the stopping distance) away, shrinking
// to nothing on the last metre.
//
// Visibility: the node is active exactly when a target is set and Hide() has not been called
// (Visible() lifts that). The corner buffer is reserved at creation: a frame allocates nothing.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace cs {

class NavMeshAgent;
class Node;

class Arrow : public Component {
 public:
  // ---- editor-set ----
  /// The node the arrow starts from each frame (the player).
  Node* parent = nullptr;
  /// The arrow's own agent, used to compute paths.
  NavMeshAgent* nav = nullptr;
  /// The visible arrow, scaled and shown or hidden.
  Node* arrowObject = nullptr;
  /// Forced hiding (Hide).
  bool hideFlag = false;

  /// Where the arrow points; nullptr hides it.
  Node* Target() const { return target; }
  void SetTarget(Node* value);
  /// Hides the arrow until Visible().
  void Hide();
  /// Lifts Hide(): the arrow shows again while it has a target.
  void Visible();

  /// The path length of the last frame (m); 0 without a path.
  float PathLength() const { return _pathLength; }

  void Awake() override;
  void LateUpdate() override;

  /// Set in the editor; use SetTarget at run time.
  Node* target = nullptr;

 private:
  void ShowObject(bool shown);

  std::vector<glm::vec3> _corners;
  float _pathLength = 0.0f;
};

}  // namespace cs
