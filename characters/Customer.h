// Customer: the shopper. It enters the shop with a shopping list of goods kinds, walks to the
// shelves and takes the goods one by one into its own box, joins the register queue, hands its
// goods over one at a time at a staffed register, and walks back out to where it appeared, after
// which it goes back to the object pool. Its whole behaviour is one state machine over Mode.
//
// The cycle: FirstMove → (Looking → Get) once per list entry → LineUp → LineUpWait →
// (BuyReady → Buy) once per item, back to LineUp when the register loses its worker → Left →
// Disable. Arrival is Human::IsNavGoal (never within 0.3 s of a mode change).
//   Looking   walks to the first piece of the wanted kind on the shelves, else to a standing
//             point at that kind's shelf.
//   Get       takes the first such piece (0.5 s jump into its box); without one it shows the want
//             popup and tries again every second, for as long as it takes.
//   LineUp    walks to its spot in the queue; LineUpWait asks the queue to serve its head.
//   BuyReady  (speed 10, acceleration 100) walks to the register the assignment chose.
//   Buy       turns to face +x and hands its last piece to the register; when the register's
//             worker goes away it takes that piece back and returns to the head of the line.
//   Left      (speeds as found at creation) walks out and returns itself to the pool.
//
// A goods kind without an open shelf. The shop may offer fewer shelves than goods kinds (B and C
// are bought later). A list entry whose kind has no open shelf is skipped at once — the shopper
// never waits at a shelf that is not there, and never walks to a point it cannot reach — and a
// shopper whose whole list is skipped and who holds nothing walks straight out again. A shelf
// that is open but empty is waited at, as long as it takes (the player will stock it).
//
// Crowding. Many shoppers walk to the same piece or spot; one that the others keep from getting
// within arrival distance would wait there for ever. So a shopper that has stood still
// (below 0.1 m/s) for StuckTime seconds, after the settle time of its mode, counts as arrived.
// The still time starts afresh with every mode, whoever changes it: the head of the line, sent to
// its register after a long wait, walks there before it hands anything over.
//
// A piece on its way into the box is not taken twice: while it flies, further attempts (the retry,
// or the manager's AddAnyShelvesItem) do nothing.
//
// The shopper reaches the queue and its register through the interfaces CustomerQueue and
// CustomerRegister (the stations implement them). Bodies: one of `myAvatars` (animators) is shown,
// chosen with the global random generator (not a keyed stream) at creation and at every SetUp.
// Steady play allocates nothing: the list is kept in a reserved vector and every callback is
// registered once.
#pragma once
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "characters/Human.h"
#include "platform/tween/Tween.h"

namespace cs {

class Animator;
class CustomerPopup;
class CustomerQueue;
class CustomerRegister;
class ItemShelves;

class Customer : public Human {
 public:
  /// The shopper's modes: its state ids and the animator's mode number.
  enum class Mode : int {
    FirstMove = 0,
    Looking = 1,
    Get = 2,
    LineUp = 3,
    LineUpWait = 4,
    BuyReady = 5,
    Buy = 6,
    Left = 7,
    Disable = 8,
  };

  /// Seconds between two attempts at an empty shelf.
  static constexpr float SearchInterval = 1.0f;
  /// Seconds a piece flies into the shopper's box (and back from the register).
  static constexpr float TakeTime = 0.5f;
  /// Speed (m/s) and acceleration (m/s²) of the short walk to the register.
  static constexpr float BuyReadySpeed = 10.0f;
  static constexpr float BuyReadyAcceleration = 100.0f;
  /// Seconds of the turn towards +x at the register.
  static constexpr float TurnTime = 0.5f;
  /// Seconds of standing still after which a shopper counts as arrived, and the speed (m/s)
  /// below which it stands still.
  static constexpr float StuckTime = 3.0f;
  static constexpr float StillSpeed = 0.1f;
  /// The longest shopping list kept without allocating.
  static constexpr std::size_t ReservedItems = 8;

  // ---- editor-set ----
  /// The alternative bodies; exactly one is shown.
  std::vector<Animator*> myAvatars;
  /// The want popup.
  CustomerPopup* popup = nullptr;

  // ---- properties ----
  /// Marks a shopper that wants the best-stocked goods (set by the customer manager).
  bool BananaFlag() const { return _bananaFlag; }
  void SetBananaFlag(bool flag) { _bananaFlag = flag; }
  /// The register serving this shopper (set by the register assignment), or nullptr.
  CustomerRegister* MyRegister() const { return _myRegister; }
  void SetMyRegister(CustomerRegister* reg) { _myRegister = reg; }
  Mode CurrentMode() const { return static_cast<Mode>(CurrentModeId()); }
  /// The shopping list, and the index of the entry being looked for.
  const std::vector<int>& LookingItems() const { return _lookingItems; }
  int LookingCount() const { return _lookingCount; }
  /// Where the shopper appeared; it leaves towards it.
  const glm::vec3& StartPoint() const { return _startPoint; }
  /// The index of the body shown.
  int AvatarIndex() const { return _avatarIndex; }

  // ---- operations ----
  /// (Re)starts the shopper at `position` with `lookingItems`, walking first to `firstTarget`.
  void SetUp(std::span<const int> lookingItems, const glm::vec3& position, const glm::vec3& firstTarget);
  /// The goods kind looked for now (0 once the list is done or empty).
  int GetNeedItem() const { return CurrentLookingItem(); }
  /// One attempt to take the wanted goods from a shelf.
  void FindAndGetTargetItem();

  using Human::ChangeMode;
  void ChangeMode(Mode mode) { Human::ChangeMode(static_cast<int>(mode)); }

  void OnAwakeHuman() override;

 private:
  int CurrentLookingItem() const;
  /// Arrived (Human::IsNavGoal), or held up by others for StuckTime.
  bool IsArrived() const;
  void Init();
  void UpdateRandomAvatar();
  void RegisterModes();
  void WalkToTargetItem();
  void OnItemLanded();
  void NextEntry();
  void ShowPopup();
  void HandOver();
  void CheckRegister();
  void LeaveShop();
  CustomerQueue* Queue() const;
  /// The first piece of `kind` on the shelves, and the shelf holding it.
  Item* FindShelvesItem(int kind, ItemShelves** shelf) const;
  /// Whether an open shelf takes `kind`.
  bool HasOpenShelf(int kind) const;

  std::vector<int> _lookingItems;
  int _lookingCount = 0;
  glm::vec3 _startPoint{0.0f};
  float _defaultNavSpeed = 0.0f;
  float _defaultNavAccel = 0.0f;
  float _searchTimer = 0.0f;
  float _stillTimer = 0.0f;
  bool _bananaFlag = false;
  bool _isTaking = false;
  int _avatarIndex = 0;
  CustomerRegister* _myRegister = nullptr;
  Tween _turn;
};

}  // namespace cs
