// StockBoxManagerSetup: what the game root needs of the back-yard stock-box manager.
#pragma once

namespace cs {

class StockBoxManagerSetup {
 public:
  virtual ~StockBoxManagerSetup() = default;
  virtual void Init() = 0;
};

}  // namespace cs
