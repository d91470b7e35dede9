// MoneyPool: the money pile beside a register. Every sale pays into it — a money piece flies in
// and the pile's stored value grows — and the player collects it by standing in it: one piece
// every 0.1 s flies to the player, and each piece carries its share of the stored value into the
// player's money (DataStore::currentMoney).
//
// Value and pieces. `moneyValue` (money not yet collected) and `moneyItemCount` (pieces shown)
// are saved level values, one pair per pile, so an uncollected pile is rebuilt after a restart:
// at Start the saved number of pieces jump into their slots from the pile's centre. The pile's
// capacity (`maxItemCount`) limits the pieces shown, not the value: a full pile turns a new piece
// away (it returns to its pool) but still takes its value, so the pieces left are worth more.
// Collecting one piece moves value ÷ pieces (integer division, computed before the piece leaves)
// from the pile to the player; the last piece carries the whole remainder, so collecting every
// piece moves exactly the stored value. Invariant after every operation: `moneyItemCount` equals
// the pieces held — except right after Start when more were saved than the pile holds (the extra
// ones are not rebuilt and the saved count stays).
//
// A saved value with no saved piece (a save written by hand, or cut short) would be money nobody
// could ever collect: Start then shows one piece for it.
//
// Collection. Only a MoneyCollector (the player) entering the pile's trigger area starts it, and
// the first piece goes in the first frame after entering; leaving stops it at once (pieces in
// flight still land; their value was already paid). An empty pile pays nothing.
//
// Set-up: `moneyPrefab` and both level values are scene data; a pile without one of them is a
// SceneDataError at Start. Money pieces come from the
// object pool of `moneyPrefab`. Units: seconds of scaled game time. Steady play allocates nothing.
#pragma once
#include <glm/glm.hpp>

#include "goods/ItemBox.h"
#include "platform/scene/Object.h"

namespace cs {

class Collider;
class LevelValue;
class MoneyCollector;

class MoneyPool : public ItemBox {
 public:
  /// Seconds between two collected pieces.
  static constexpr float EmitDuration = 0.1f;
  /// Seconds of a piece's jump into the pile and to the player (power 3).
  static constexpr float MoveTime = 0.5f;
  static constexpr float JumpPower = 3.0f;

  // ---- editor-set ----
  /// The money piece template (names its pool).
  Item* moneyPrefab = nullptr;
  /// Saved money stored in this pile, not yet collected.
  LevelValue* moneyValue = nullptr;
  /// Saved number of pieces in this pile.
  LevelValue* moneyItemCount = nullptr;

  /// Pays one piece of `value` into the pile; the piece flies in from the world position
  /// `emitPoint`. The value is added even when the pile is full.
  void AddMoney(int value, const glm::vec3& emitPoint);

  /// The saved value (0 without the level value).
  int MoneyValue() const;
  /// The saved piece count (0 without the level value).
  int MoneyItemCount() const;
  /// The collector standing in the pile, or nullptr.
  MoneyCollector* CurrentPlayer() const;
  /// Book-keeping since this start, for checks of the money: the saved value found at Start, the
  /// value paid in since, and the value handed to the player since. Always
  /// StartValue + PaidIn = MoneyValue + Collected.
  long long StartValue() const { return _startValue; }
  long long PaidIn() const { return _paidIn; }
  long long Collected() const { return _collected; }

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void EmitMoney(const glm::vec3& emitPoint, bool valueUpdate);
  void GetMoney();

  Weak<Component> _currentPlayerNode;
  MoneyCollector* _currentPlayer = nullptr;
  float _emitTimer = 0.0f;
  long long _startValue = 0;
  long long _paidIn = 0;
  long long _collected = 0;
};

}  // namespace cs
