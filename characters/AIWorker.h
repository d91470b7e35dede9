// AIWorker: a hired staff member — a Worker that runs the shop's chores without input.
//
// Back staff (Type::Back) keep the shelves filled: they fetch goods from the back-yard stock boxes
// and carry them to the emptiest open shelf of those goods, and when there is nothing useful to
// carry they go and unpack cardboard boxes at the unpacking station. Front staff (Type::Front)
// take a free register and stay there. The work itself (handing out at a stock box, taking in at
// a shelf, cutting boxes, checkout) is paced by those places through the event timer; the staff
// only decide where to go, by a few rules bound to their modes and to their own box:
//
//   Idle                  walk to the standby spot (where the worker stood when it woke), then
//                         decide once a second while standing there;
//   Search                decide; then, once arrived, decide again once a second;
//   Shelves               walk to a standing point of the target shelf; decide once a second
//                         once arrived;
//   Unpacking             throw the carried goods away (into their pool), claim the station
//                         (`ReserveWorker`) and walk to its entry point — or go Idle at once when
//                         the station is taken, claimed, or has no box waiting;
//   PlayUnpacking         (the station's work mode) as Unpacking's stay: leave once the box on the
//                         tray has no room in its stock box, every stock box is full, or nothing
//                         is left to unpack;
//   UnpackingDurationEnd  one second later, Search (whatever the mode is by then);
//   Register              front staff: the agent is off while waiting; every frame ask the
//                         register manager for a register without a worker; on again on leaving.
//
// Decide. With goods in its box and a target shelf that has room: Shelves. Otherwise, with no
// goods in the back yard, or none that an open shelf takes: Unpacking. Otherwise with a full box:
// Idle; else walk to the stock box of the kind the emptiest open shelf needs (the mode stays).
// Every item added to its box decides again (so a staff member handed its first piece leaves for
// a shelf with room at once); every item taken out heads for the shelf again (empty box: Search;
// no shelf with room: Unpacking). The target shelf is, among the open shelves of the kinds in the
// box, the one holding the fewest items, the earliest in the shelves manager's list on a tie.
//
// Rules of this shop beyond the design's table, for staff that must run unattended for hours:
//   - A staff member leaving Unpacking before the station took it in (all stock full, hidden, ...)
//     drops its claim on the station; a claim left behind would keep every staff member away.
//   - When no open shelf takes any goods kind in stock (FindMaxNeedItemID answers -1) there is
//     nothing to fetch: the staff member turns to unpacking, which sends it to its standby spot
//     when there is no unpacking work. It never walks to a stock box it could not use.
//   - Front staff decide only one thing: take a register. So a front staff member displaced from
//     its register by the player (sent Idle) walks to its standby spot and, a second later, asks
//     for a free register again — the same one once the player has left it.
//   - Goods thrown away when turning to unpack go back to their pool; the box callbacks do not
//     run for them.
//
// Hire state. Below work level 0 the staff member is hidden (Worker) and does nothing: a pending
// UnpackingDurationEnd timer does not fire into it, and hiding drops its claim on the station.
// Raising the level to 0 or above from below brings it in at its standby spot, in its first mode
// (Idle for back staff, Register for front staff).
//
// Per frame: the walk animation follows the agent's speed and the one-second timers of
// UnpackingDurationEnd count down (each entry into that mode starts one; they are kept in a small
// ring, so a burst beyond its size drops the oldest). Nothing allocates once the two query buffers
// have grown.
#pragma once
#include <array>
#include <vector>

#include "characters/Worker.h"

namespace cs {

class ItemShelves;
class UnpackingService;

class AIWorker : public Worker {
 public:
  /// Seconds between two decisions of an arrived staff member.
  static constexpr float DecideInterval = 1.0f;
  /// Seconds from the end of unpacking to the next search.
  static constexpr float UnpackingEndDelay = 1.0f;

  /// Seconds left before an arrived staff member decides again.
  float idleTimer = 0.0f;

  void Update() override;

 protected:
  void OnAwakeWorker() override;
  void OnDisable() override;

 private:
  void RegisterModes();
  void EnterFirstMode();
  void OnHireLevel(int level);

  void Decide();
  void WaitAndDecide();
  void HeadForShelf();
  void HeadForUnpacking();
  void CheckUnpacking();
  void StartUnpackingEndTimer();
  void StepUnpackingEndTimers();
  void AskForRegister();
  void SetAgentEnabled(bool enabled);

  /// The open shelf of a kind in the carried box holding the fewest items, or nullptr.
  ItemShelves* TargetShelf();
  /// Returns every carried item to its pool, without the box callbacks.
  void DiscardCarried();
  /// Drops this worker's claim on the unpacking station, if it holds one.
  void DropReservation();

  std::vector<Item*> _backYardItems;
  std::vector<ItemShelves*> _activeShelves;
  /// Game times at which a pending UnpackingDurationEnd timer fires.
  std::array<double, 4> _searchAt{};
  int _pendingSearches = 0;
  bool _isDiscarding = false;
  bool _isHired = false;
};

}  // namespace cs
