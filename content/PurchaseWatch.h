// PurchaseWatch: what the player bought in a frame, told apart from what the shop does by itself.
// Stepped once a frame, it compares the watched values with the frame before:
//   - a purchase zone became bought: a zone;
//   - a watched upgrade level rose from below 0 while money left the purse: a hire;
//   - a watched upgrade level rose from 0 or more while money left the purse: a level-up.
// A level bought is a level that rises in the same frame its price leaves the purse; a level the
// shop raises by itself (the shopper level follows the zones) is no purchase. One purchase per
// frame: a zone or a hire that raises a level with it is that zone or hire, not a level-up.
// The first Step takes the starting values and reports nothing (restored purchases are no news).
// Sized by Watch; Step allocates nothing.
#pragma once
#include <vector>

namespace cs {

class AdditiveObject;
class LevelValue;

class PurchaseWatch {
 public:
  struct Frame {
    bool zone = false;
    bool hire = false;
    bool levelUp = false;
    bool Any() const { return zone || hire || levelUp; }
  };

  void Watch(LevelValue* money, const std::vector<LevelValue*>& levels, const std::vector<AdditiveObject*>& zones);
  Frame Step();

 private:
  LevelValue* _moneyValue = nullptr;
  std::vector<LevelValue*> _levelValues;
  std::vector<AdditiveObject*> _zoneObjects;
  bool _seen = false;
  int _money = 0;
  std::vector<int> _levels;
  std::vector<bool> _bought;
};

}  // namespace cs
