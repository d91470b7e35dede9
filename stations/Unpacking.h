// Unpacking: the station where delivered cardboard boxes are opened and their goods moved into the
// back-yard stock. There is one; it registers itself as Unpacking::main() when it wakes, and staff
// logic and the tutorial reach it there (the registration lives in the process context).
//
// The truck drops boxes into three queues, one per goods kind (AddBox). A worker occupies the
// station as at every PlayerStand; then, box by box:
//   choosing  the player taps a waiting box (a ray from the main camera through the pointer, 100
//             units, against the "TruckBox" layer only); a box whose stock box is full restarts
//             the stock-full notice (`fullUI` switched off and on) and stays. Staff take, in the
//             first frame a box waits, the last box of the kind whose stock box holds the fewest
//             pieces (ties: A before B before C), whether that stock is full or not.
//   flying    the box leaves its queue, goes to the "Default" layer (no longer tappable) and jumps
//             onto `itemTray` in 0.5 s; the close-up camera `exVCam` is live for the player.
//   playing   the worker's event timer is the tape-cutting progress: staff fill it at
//             UnpackSpeed per second and open the box at 0.7 (after 0.7 / UnpackSpeed s); the
//             player fills it while holding the pointer, it drains at the same rate while
//             released, and the box opens on the release once it has passed 0.7 (a release
//             before that replays the too-early notice `earlyUI`). The gauge
//             (`gaugeBase`, marker `gaugePoint` between `gaugeLeft` and `gaugeRight`) is shown to
//             the player only, while a box is on the tray.
//   emptying  the box opens ("OpenTrigger") and a routine sends its pieces, last stacked first,
//             0.1 s apart, into the stock box of their kind (each grows back to full size while
//             rising 2 units in 0.5 s, then jumps into its slot in 0.5 s); 0.1 s after the last
//             piece the box shrinks to nothing in 0.5 s and goes back to the pool. A new box may be
//             chosen meanwhile; the one still emptying then slides 3 units aside.
// The station's mini-game does not run during the player's invite second: the station game has
// not begun yet, and the invite timer owns the event timer then.
//
// When the occupant leaves or is displaced (OnCancel) the gauge is hidden and a box on the tray
// jumps back into its queue in 0.5 s (to the "TruckBox" layer, tape reset). A full stock box turns
// arriving pieces away into their pool; a full queue turns a box away into the pool. A box with
// nothing left in it is never put back: it goes to the pool.
//
// Lifetimes: the emptying routine is owned by the station's node and ends with it; boxes and
// workers are held weakly. `itemTray` and the three queues are required (SceneDataError at set-up
// otherwise); the stock boxes, gauge nodes, cameras and notice are optional. The steady frame
// allocates nothing; a tap costs one ray cast.
#pragma once
#include <cstdint>

#include "characters/UnpackingService.h"
#include "goods/DeliveryQueues.h"
#include "platform/reactive/CallbackList.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Object.h"
#include "stations/PlayerStand.h"

namespace cs {

class Input;
class Item;
class ItemBox;
class Node;
class StockBox;
class TruckBox;

class Unpacking : public PlayerStand, public DeliveryQueues, public UnpackingService {
 public:
  /// Farthest distance (world units) at which a tap reaches a box.
  static constexpr float TapDistance = 100.0f;
  /// Seconds of each hand-off (box to tray, back to its queue, piece growth and jump, box shrink).
  static constexpr float MoveTime = 0.5f;
  /// Seconds between two pieces leaving an opened box.
  static constexpr float ItemPopInterval = 0.1f;
  /// How far a piece rises above the stock box before jumping in, in the stock box's units.
  static constexpr float ItemRise = 2.0f;
  /// How far a box still being emptied slides aside (along local -x) when a new one comes.
  static constexpr float PrevBoxSlide = 3.0f;

  /// The station, or nullptr while there is none.
  static Unpacking* main();

  // ---- editor-set ----
  /// Where the chosen box is placed for the mini-game.
  Node* itemTray = nullptr;
  /// The queues of delivered boxes of kinds A, B, C.
  ItemBox* selfBoxA = nullptr;
  ItemBox* selfBoxB = nullptr;
  ItemBox* selfBoxC = nullptr;
  /// The stock boxes of kinds A, B, C.
  StockBox* stockA = nullptr;
  StockBox* stockB = nullptr;
  StockBox* stockC = nullptr;
  /// The A, B, C fields above by goods kind; nullptr for a kind without a field.
  ItemBox* SelfBox(int kind) const;
  StockBox* Stock(int kind) const;
  /// The field of kind `kind` itself (for builders); std::out_of_range for a kind without one.
  ItemBox*& SelfBoxField(int kind);
  StockBox*& StockField(int kind);
  /// Where staff walk to when they come to unpack.
  Node* entryPoint = nullptr;
  /// The tape-cutting gauge shown to the player, its marker and the marker's ends (progress 0, 1).
  Node* gaugeBase = nullptr;
  Node* gaugePoint = nullptr;
  Node* gaugeLeft = nullptr;
  Node* gaugeRight = nullptr;
  /// Close-up camera (a VirtualCamera node), live while the player plays a box.
  Node* exVCam = nullptr;
  /// The stock-full notice; its animation plays when its node becomes active.
  Node* fullUI = nullptr;
  /// The too-early notice, replayed (switched off and on) when the player lets go before the
  /// gauge reaches the green; optional.
  Node* earlyUI = nullptr;

  /// Attached at set-up to each queue's count change (entries added later are not attached).
  CallbackList OnChangeBoxCount;

  /// Mask of the layer "TruckBox", set at set-up.
  std::uint32_t boxLayer = 0;

  // ---- properties ----
  /// A queue is full (a missing queue counts as full: nothing fits into it).
  bool IsMaxA() const;
  bool IsMaxB() const;
  bool IsMaxC() const;
  /// The queue of kind `kind` is full (DeliveryQueues; an unknown kind counts as full).
  bool IsQueueFull(int kind) const override;
  /// Boxes waiting in the three queues together.
  int MyItemCount() const override;
  /// A box is on the tray.
  bool IsSelectItem() const override { return CurrentBox() != nullptr; }
  /// A box is on the tray and the stock box of its kind is full (or missing).
  bool IsSelectItemFull() const override;
  Node* EntryPoint() const override { return entryPoint; }

  // ---- the stand as the staff see it (UnpackingService) ----
  Worker* CurrentWorker() const override { return PlayerStand::CurrentWorker(); }
  Worker* ReserveWorker() const override { return PlayerStand::ReserveWorker(); }
  void SetReserveWorker(Worker* worker) override { PlayerStand::SetReserveWorker(worker); }
  detail::LifeToken* Token() const override { return Component::Token(); }
  /// The box on the tray, or nullptr.
  TruckBox* CurrentBox() const { return _currentBox.Get(); }
  /// The box opened last while it is being emptied, or nullptr.
  TruckBox* PrevBox() const { return _prevBox.Get(); }
  /// The box on the tray may be cut (it has landed).
  bool IsPlayNow() const { return _isPlayNow; }

  /// Stacks `item` into the queue of its kind in `duration` seconds (jump power 3); when it lands
  /// the queue re-lays its boxes. An item of no known kind goes back to its pool.
  void AddBox(Item* item, float duration) override;

  void Update() override;

 protected:
  void OnAwakeStand() override;
  void OnDestroyStand() override;

 private:
  void SetCurrentBox(TruckBox* box);
  bool GameMain();
  void SelectBox();
  void SelectBoxByTap();
  void SelectBoxForStaff();
  void SetBox(TruckBox& box);
  void Playing();
  void TapeSplit();
  void UnPack();
  Routine ItemPop(Weak<TruckBox> box);
  void BoxRePool(TruckBox& box);
  void Cancel();
  void RestartFullNotice();
  static void RestartNotice(Node* notice);
  bool PointerHeld();
  Input* GetInput();

  Weak<TruckBox> _currentBox;
  Weak<TruckBox> _prevBox;
  bool _isPlayNow = false;
  bool _wasHeld = false;  ///< the player held the pointer in the last frame of play
  int _defaultLayer = 0;
  int _truckBoxLayer = 0;
  Input* _input = nullptr;
};

}  // namespace cs
