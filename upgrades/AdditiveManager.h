// AdditiveManager: prepares every addition of the shop once at start.
//
// Init (called by the game root after the register manager has chained the additions below its
// registers) runs three passes over `additives`, in list order, each finished before the next:
// Hide every addition (which also detaches it from its parent), Init each with "Additive_" and its
// index, UpdateView every one. The menu argument is not read. An empty entry in the list is a
// SceneDataError naming its position.
#pragma once
#include <vector>

#include "core/AdditiveManagerSetup.h"
#include "platform/scene/Component.h"

namespace cs {

class AdditiveObject;

class AdditiveManager : public Component, public AdditiveManagerSetup {
 public:
  // ---- editor-set ----
  std::vector<AdditiveObject*> additives;

  void Init(UpgradeMenuSetup* upgradeMenu) override;
};

}  // namespace cs
