// RegisterManagerSetup: what the game root needs of the register manager.
//
// The register manager derives from this and is handed to the root as its registerManager
// reference; the root calls Init() first of all managers, since the register manager chains the
// additions found below neighbouring registers before the additions manager detaches them.
#pragma once

namespace cs {

class RegisterManagerSetup {
 public:
  virtual ~RegisterManagerSetup() = default;
  virtual void Init() = 0;
};

}  // namespace cs
