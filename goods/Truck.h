// Truck: brings the goods into the shop. It drives in carrying one cardboard box (TruckBox) per
// goods kind that is unlocked (its stock box's node is active) and whose unpacking queue has room,
// drops them one after another into the unpacking station's queues (DeliveryQueues) and drives out.
//
// The drive is a clip of the truck's animator; its events call ItemInit ("ItemInit", before the
// truck reaches the station: mode In, the cargo is loaded) and ItemAddStart ("ItemAddStart", when
// it stands there: mode Stay, loading again if the truck came empty). In Stay the first box drops
// itemDropDuration / _speed seconds after the cargo was loaded, the next ones itemDropDuration
// apart, last loaded first (C before B before A); each grows back to full scale and jumps into its
// queue in 0.5 s. Once the truck is empty it switches to Out and the clip drives it away.
//
// Speed: _speed = 10 / the tuning table's truck value for the saved truck level (`Level`), so a
// higher level plays the drive faster; it follows every level change from the next frame. The
// animator plays at _speed in every frame in which some kind can be delivered, and a load that
// found nothing to deliver stops it (speed 0), so the truck stands still while every unlocked
// queue is full and goes on as soon as one has room. A level beyond the table's levelMaxTruck
// reads as levelMaxTruck (the asset keeps that value positive); a table value that is still not
// positive leaves the speed as it was.
//
// Pools: at start the pool prepares instantiateItemCount copies of each goods and box template.
// A box is taken from the pool (made anew when it is empty) and filled with its kind's piece
// count (boxInItem{A,B,C}Count) from the goods pool; a box that gets no piece goes straight back.
// Lifetimes: the templates are built, unspawned template trees (see TemplateRegistry); the other
// references are scene objects living as long as the truck. The drop step allocates nothing; a
// load allocates its list of pieces.
#pragma once
#include "goods/ItemBox.h"
#include "platform/animation/AnimatorRef.h"

namespace cs {

class DeliveryQueues;
class LevelValue;
class StateMachineMove;
class StockBox;
class TruckBox;

class Truck : public ItemBox {
 public:
  /// The truck's modes: the state ids of its machine.
  enum class TruckMode : int {
    In = 0,
    Stay = 1,
    Out = 2,
  };

  /// Seconds a dropped box takes to grow back and to jump into its queue.
  static constexpr float DropMoveTime = 0.5f;

  // ---- editor-set ----
  /// How many copies of each template the pool prepares at start.
  int instantiateItemCount = 3;
  /// Goods piece templates of kinds A, B, C.
  Item* itemPrefabA = nullptr;
  Item* itemPrefabB = nullptr;
  Item* itemPrefabC = nullptr;
  /// Cardboard box templates of kinds A, B, C.
  TruckBox* truckBoxPrefabA = nullptr;
  TruckBox* truckBoxPrefabB = nullptr;
  TruckBox* truckBoxPrefabC = nullptr;
  /// The stock boxes of kinds A, B, C; a kind is delivered only while its stock box's node is active.
  StockBox* stockA = nullptr;
  StockBox* stockB = nullptr;
  StockBox* stockC = nullptr;
  /// The A, B, C fields above by goods kind (0 .. kGoodsKinds - 1); std::out_of_range otherwise.
  Item*& ItemPrefab(int kind);
  Item* ItemPrefab(int kind) const;
  TruckBox*& TruckBoxPrefab(int kind);
  TruckBox* TruckBoxPrefab(int kind) const;
  StockBox*& Stock(int kind);
  StockBox* Stock(int kind) const;
  /// Plays the drive (in, stay, out); its events call ItemInit and ItemAddStart.
  AnimatorRef animator;
  /// The station that receives the boxes (the unpacking station's queues).
  DeliveryQueues* unpackTarget = nullptr;
  /// The saved truck level.
  LevelValue* Level = nullptr;
  /// Seconds between drops.
  float itemDropDuration = 0.3f;

  /// Mode In. Raised by the drive's animation before the truck reaches the station.
  void ItemInit();
  /// Mode Stay. Raised by the drive's animation when the truck stands at the station.
  void ItemAddStart();

  /// The current mode (the machine's dummy id, -1, before the first event).
  int CurrentModeId() const;
  /// Animation speed factor: 10 / the truck's tuning value.
  float Speed() const { return _speed; }

  void Update() override;

 protected:
  void OnAwakeItem() override;

 private:
  void ChangeModeTruck(TruckMode mode);
  void SetSpeed(int level);
  void LoadCargo();
  void DropStep();
  bool CanDeliver(int kind) const;
  static TruckBox* ReloadTruckBox(const Item* itemPrefab, const TruckBox* truckBox, int itemCount);

  StateMachineMove* _stateMachineTruck = nullptr;
  float _speed = 1.0f;
  float _itemDropTimer = 0.0f;
};

}  // namespace cs
