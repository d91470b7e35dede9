// StageInitializer: a placeholder the scenes carry for stage set-up: a list of environment names
// that nothing reads yet, and no behaviour.
#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace cs {

class StageInitializer final : public Component {
 public:
  std::vector<std::string> environment;
};

}  // namespace cs
