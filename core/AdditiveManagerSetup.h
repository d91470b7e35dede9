// AdditiveManagerSetup: what the game root needs of the additions manager.
#pragma once

namespace cs {

class UpgradeMenuSetup;

class AdditiveManagerSetup {
 public:
  virtual ~AdditiveManagerSetup() = default;
  virtual void Init(UpgradeMenuSetup* upgradeMenu) = 0;
};

}  // namespace cs
