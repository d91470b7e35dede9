// LinkedAddition: a purchasable addition as the register manager chains it. The additions of the
// shop's growth derive from it; buying one offers the next (`SetNextObject`). The register manager
// links the additions found below neighbouring registers, so that buying a register unlocks the
// offer for the one after it.
#pragma once

namespace cs {

class LinkedAddition {
 public:
  virtual ~LinkedAddition() = default;

  /// The addition offered once this one is bought (nullptr: none).
  virtual void SetNextObject(LinkedAddition* next) = 0;
};

}  // namespace cs
