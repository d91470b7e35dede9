// Reloader: a development key: Q reloads the active scene by its name (at the end of the frame).
// The desktop game adds one only when it runs with --dev; a world with no scene loaded yet has
// nothing to reload.
#pragma once
#include "platform/scene/Component.h"

namespace cs {

class Input;

class Reloader final : public Component {
 public:
  void Update() override;

 private:
  Input* _input = nullptr;
};

}  // namespace cs
