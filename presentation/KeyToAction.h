// KeyToAction: runs a list of actions when a key goes down, the way a button runs its click
// listeners — so a key (Escape) can do what a button on screen does (the back button). The
// actions run in the order they were added, in the frame the key went down.
#pragma once
#include "platform/input/Input.h"
#include "platform/reactive/CallbackList.h"
#include "platform/scene/Component.h"

namespace cs {

class KeyToAction final : public Component {
 public:
  Key key = Key::None;
  CallbackList events;

  void Update() override;

 private:
  Input* _input = nullptr;
};

}  // namespace cs
