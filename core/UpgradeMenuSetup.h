// UpgradeMenuSetup: what the game root needs of the upgrade menu.
//
// SetViewEnable(active) closes the upgrade panel in either case and shows its open button only
// when `active` is true; the root hides the button for the length of a station game.
#pragma once

namespace cs {

class UpgradeMenuSetup {
 public:
  virtual ~UpgradeMenuSetup() = default;
  virtual void Init() = 0;
  virtual void SetViewEnable(bool active) = 0;
};

}  // namespace cs
