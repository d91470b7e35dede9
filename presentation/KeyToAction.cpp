/*
 * Polls one key each update, retrying the input lookup until it succeeds.
 */
#include "presentation/KeyToAction.h"

#include "platform/scene/World.h"

namespace cs {

void KeyToAction::Update() {
  if (_input == nullptr) _input = GetWorld().GetSystem<Input>();
  if (_input != nullptr && _input->GetKeyDown(key)) events.Invoke();
}

}  // namespace cs
