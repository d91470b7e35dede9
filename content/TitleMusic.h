// TitleMusic: starts the background tune on the title screen (when the world has a SoundMixer),
// muted or not as the mixer's saved setting says. It leaves the tune playing when the title goes:
// the shop asks for the tune again as it starts, which carries on rather than starting over.
#pragma once
#include "platform/scene/Component.h"

namespace cs {

class TitleMusic final : public Component {
 public:
  void Start() override;
};

}  // namespace cs
