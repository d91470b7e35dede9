// PointerMotion: makes a tutorial pointer marker catch the eye — a 3D marker bobs up and down
// (`bobHeight` metres at `speed` cycles a second), a UI highlight pulses its scale by `pulse`.
// It moves its own node only, from the local position and scale it had at creation; the time is
// the node's own, restarted whenever the marker is shown. Allocates nothing per frame.
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace cs {

class PointerMotion : public Component {
 public:
  float bobHeight = 0.25f;
  float pulse = 0.0f;
  float speed = 1.5f;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  glm::vec3 _home{0.0f};
  glm::vec3 _scale{1.0f};
  float _time = 0.0f;
};

}  // namespace cs
