/*
 * Drives a shopper's visit through handlers registered once on the state machine. Enter handlers
 * start a walk, a grab or a hand-over, and stay handlers poll for arrival, a restocked shelf or an
 * idle register and then change the mode. NextEntry is the hub: it moves on through the list, then
 * picks the queue or the exit. SetUp has to reset the per-visit state, because the same object is
 * used again after LeaveShop has pooled it.
 */
#include "characters/Customer.h"

#include <algorithm>

#include "characters/AnimationProperty.h"
#include "characters/CustomerManager.h"
#include "characters/CustomerPopup.h"
#include "characters/CustomerQueue.h"
#include "characters/CustomerRegister.h"
#include "characters/RegisterService.h"
#include "core/PoolManager.h"
#include "core/StateMachineMove.h"
#include "goods/ItemBox.h"
#include "goods/ItemShelves.h"
#include "goods/ShelvesManager.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/random/GlobalRandom.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenManager.h"

namespace cs {

namespace {
// The world's right axis: a shopper at a register faces along it.
constexpr glm::vec3 kFacingAtRegister{0.0f, 90.0f, 0.0f};
}  // namespace

// NextEntry stops the index at the last entry, so the fallback to 0 is met with an empty list; 0
// is also a real kind, so callers can't tell the two apart.
int Customer::CurrentLookingItem() const {
  if (_lookingCount < 0 || static_cast<std::size_t>(_lookingCount) >= _lookingItems.size()) return 0;
  return _lookingItems[static_cast<std::size_t>(_lookingCount)];
}

void Customer::OnAwakeHuman() { Init(); }

// The agent's speeds are read before any mode can raise them, and the modes are registered before
// the first ChangeMode.
void Customer::Init() {
  _lookingItems.reserve(ReservedItems);
  UpdateRandomAvatar();
  if (nav != nullptr) {
    _defaultNavSpeed = nav->speed;
    _defaultNavAccel = nav->acceleration;
  }
  RegisterModes();
  ChangeMode(Mode::Disable);
}

// Shows the chosen body without hiding the one before it, so SetUp hides them all first. The
// animation properties must follow the choice, or they would go on driving a hidden animator.
void Customer::UpdateRandomAvatar() {
  if (myAvatars.empty()) return;
  _avatarIndex = GlobalRandom::Range(0, static_cast<int>(myAvatars.size()));
  Animator* avatar = myAvatars[static_cast<std::size_t>(_avatarIndex)];
  if (avatar == nullptr) return;
  avatar->GetNode().SetActive(true);
  for (AnimationProperty* p : {walkProperty, carryProperty, modeNumber}) {
    if (p != nullptr) p->SetAnimator(avatar);
  }
}

void Customer::RegisterModes() {
  StateMachineMove& m = *stateMachine;
  // Every mode counts its standing still from zero. Registered first, so it runs before the mode's
  // own enter. A mode entered from outside (the register assignment's BuyReady) would otherwise
  // see, in its first stay, the still time of the wait before and count as arrived at once.
  for (int mode = static_cast<int>(Mode::FirstMove); mode <= static_cast<int>(Mode::Disable); ++mode) {
    m.AddEvents(mode, [this] { _stillTimer = 0.0f; }, {}, {});
  }
  m.AddEvents(Mode::FirstMove, {}, [this] {
    if (IsArrived()) ChangeMode(Mode::Looking);
  }, {});
  m.AddEvents(Mode::Looking, [this] { WalkToTargetItem(); }, [this] {
    if (IsArrived()) ChangeMode(Mode::Get);
  }, {});
  m.AddEvents(Mode::Get, [this] {
    FindAndGetTargetItem();
    _searchTimer = 0.0f;
  }, [this] {
    _searchTimer += DeltaTime();
    // Subtracting the interval keeps the overshoot: at 1.02 s an attempt is made and 0.02 s counts
    // towards the next.
    if (_searchTimer >= SearchInterval) {
      _searchTimer -= SearchInterval;
      FindAndGetTargetItem();
    }
  }, {});
  m.AddEvents(Mode::LineUp, {}, [this] {
    if (IsArrived()) ChangeMode(Mode::LineUpWait);
  }, {});
  m.AddEvents(Mode::LineUpWait, [this] {
    if (CustomerQueue* queue = Queue()) queue->Dequeue();
  }, {}, {});
  // The raised speeds last through Buy and any return to the line; entering Left puts the defaults
  // back.
  m.AddEvents(Mode::BuyReady, [this] {
    if (nav != nullptr) {
      nav->speed = BuyReadySpeed;
      nav->acceleration = BuyReadyAcceleration;
    }
  }, [this] {
    if (IsArrived()) ChangeMode(Mode::Buy);
  }, {});
  m.AddEvents(Mode::Buy, [this] { HandOver(); }, [this] { CheckRegister(); }, {});
  m.AddEvents(Mode::Left, [this] {
    if (nav != nullptr) {
      nav->speed = _defaultNavSpeed;
      nav->acceleration = _defaultNavAccel;
    }
    SetNav(_startPoint);
  }, [this] {
    if (IsArrived()) LeaveShop();
  }, {});
  m.AddEvents(Mode::Disable, {}, {}, {});
  m.AddConstantEvents({}, [this] {
    const float speed = nav != nullptr ? glm::length(nav->Velocity()) : 0.0f;
    ApplyWalkAnimation(speed);
    // Standing still counts from the end of the settle time of each mode.
    _stillTimer = (DurationTimer() > 0.0f || speed > StillSpeed) ? 0.0f : _stillTimer + DeltaTime();
  }, {});
}

void Customer::SetUp(std::span<const int> lookingItems, const glm::vec3& position, const glm::vec3& firstTarget) {
  for (Animator* avatar : myAvatars) {
    if (avatar != nullptr) avatar->GetNode().SetActive(false);
  }
  UpdateRandomAvatar();
  GetNode().SetActive(true);
  _lookingCount = 0;
  _startPoint = position;
  WarpNav(position);
  _lookingItems.assign(lookingItems.begin(), lookingItems.end());
  _isTaking = false;
  _stillTimer = 0.0f;
  _myRegister = nullptr;
  // A turn still running from the last visit would go on rotating the reused shopper.
  _turn.Kill();
  if (popup != nullptr) popup->SetView(false);
  SetNav(firstTarget);
  ChangeMode(Mode::FirstMove);
}

bool Customer::IsArrived() const { return IsNavGoal() || _stillTimer >= StuckTime; }

CustomerQueue* Customer::Queue() const {
  const RegisterService* service = MyRegisterService();
  return service != nullptr ? service->CustomerLine() : nullptr;
}

bool Customer::HasOpenShelf(int kind) const {
  const ShelvesManager* shelves = MyShelvesManager();
  if (shelves == nullptr) return false;
  const ItemShelves* shelf = shelves->GetAnyShelves(kind);
  return shelf != nullptr && shelf->GetNode().ActiveInHierarchy();
}

// Matches the kind of the piece, not of the shelf, and takes the first hit in shelf order. The
// shelf is written only on a hit, so callers have to test the returned piece first.
Item* Customer::FindShelvesItem(int kind, ItemShelves** shelf) const {
  const ShelvesManager* shelves = MyShelvesManager();
  if (shelves == nullptr) return nullptr;
  for (ItemShelves* s : shelves->shelves) {
    if (s == nullptr) continue;
    for (Item* item : s->MyItems()) {
      if (item != nullptr && item->myID == kind) {
        if (shelf != nullptr) *shelf = s;
        return item;
      }
    }
  }
  return nullptr;
}

void Customer::WalkToTargetItem() {
  const int kind = CurrentLookingItem();
  if (!HasOpenShelf(kind)) {
    // Asks for Looking again with the next entry, so a run of kinds without open shelves is passed
    // over one by one until one is open or the list ends.
    NextEntry();
    return;
  }
  if (const Item* item = FindShelvesItem(kind, nullptr)) {
    SetNav(item->GetNode().Position());
    return;
  }
  // The manager can't be null here, since HasOpenShelf has already returned false without one.
  if (const Node* point = MyShelvesManager()->GetAnyShelvesPoint(kind)) SetNav(point->Position());
}

void Customer::FindAndGetTargetItem() {
  if (_isTaking) return;
  const int kind = CurrentLookingItem();
  ItemShelves* shelf = nullptr;
  Item* item = FindShelvesItem(kind, &shelf);
  if (item == nullptr) {
    if (!HasOpenShelf(kind)) {
      if (popup != nullptr) popup->SetView(false);
      NextEntry();
      return;
    }
    ShowPopup();
    return;
  }
  if (popup != nullptr) popup->SetView(false);
  shelf->ItemPop(item);
  // Set before StackItem, whose landing callback clears it; until then the guard at the top turns
  // away further attempts.
  _isTaking = true;
  StackItem(item, [this] { OnItemLanded(); }, TakeTime);
}

void Customer::OnItemLanded() {
  _isTaking = false;
  NextEntry();
}

// With three entries the index goes 0, 1, 2, and the call after that picks the queue or the exit.
// Add comes before LineUp, as that mode's own handlers set no destination.
void Customer::NextEntry() {
  if (_lookingCount < static_cast<int>(_lookingItems.size()) - 1) {
    ++_lookingCount;
    ChangeMode(Mode::Looking);
    return;
  }
  CustomerQueue* queue = Queue();
  if (MyItemCount() > 0 && queue != nullptr) {
    queue->Add(this);
    ChangeMode(Mode::LineUp);
    return;
  }
  // Nothing to pay for, or nowhere to queue: out again.
  ChangeMode(Mode::Left);
}

// Counts only the unbroken run of equal kinds around the current entry, taking the earlier ones as
// already in the box. For the list 1, 1, 1 at index 1, wanted is 2 and have is 1, so the popup
// gets 3 and 1; for 1, 2, 1 at index 2 it gets 1 and 0.
void Customer::ShowPopup() {
  if (popup == nullptr) return;
  const int kind = CurrentLookingItem();
  const int n = static_cast<int>(_lookingItems.size());
  int wanted = 0;
  for (int i = _lookingCount; i < n && _lookingItems[static_cast<std::size_t>(i)] == kind; ++i) ++wanted;
  int have = 0;
  for (int i = _lookingCount - 1; i >= 0 && i < n && _lookingItems[static_cast<std::size_t>(i)] == kind; --i) ++have;
  popup->SetView(true);
  popup->SetUI(kind, wanted + have, have);
}

// Runs on every entry into Buy, once per piece, so the turn from the previous piece is killed
// before a new one starts. An empty box means everything has been handed over, and the register is
// then ended and let go.
void Customer::HandOver() {
  _turn.Kill();
  _turn = GetWorld().Tweens().Rotate(GetNode(), kFacingAtRegister, TurnTime).SetLink(GetNode());
  CustomerRegister* reg = _myRegister;
  if (reg == nullptr) {
    // Not assigned after all: back to the line with the goods, or out without any.
    if (MyItemCount() > 0 && Queue() != nullptr) {
      Queue()->Back(this);
      ChangeMode(Mode::LineUp);
    } else {
      ChangeMode(Mode::Left);
    }
    return;
  }
  if (MyItemCount() <= 0) {
    reg->End();
    _myRegister = nullptr;
    ChangeMode(Mode::Left);
    return;
  }
  reg->SetItem(myBox->ItemPop());
}

void Customer::CheckRegister() {
  CustomerRegister* reg = _myRegister;
  if (reg == nullptr || reg->IsRegisterActive()) return;
  StackItem(reg->ReleaseItem(), nullptr, TakeTime);
  if (MyItemCount() <= 0) {
    // Entering Buy again runs HandOver, whose empty-box branch ends the register and sends the
    // shopper out.
    ChangeMode(Mode::Buy);  // ends the purchase
    return;
  }
  if (CustomerQueue* queue = Queue()) {
    queue->Back(this);
    ChangeMode(Mode::LineUp);
  } else {
    _myRegister = nullptr;
    ChangeMode(Mode::Left);
  }
}

// Goods can still be in the box when there was no queue to join; they go back to the pool one by
// one so that the next visit starts empty. The manager's RePool also takes the shopper off its
// active list, which the direct call can't do.
void Customer::LeaveShop() {
  while (myBox != nullptr && myBox->MyItemCount() > 0) {
    if (Item* item = myBox->ItemPop()) PoolManager::RePool(*item);
  }
  ChangeMode(Mode::Disable);
  GetNode().SetActive(false);
  if (CustomerManager* manager = MyCustomerManager()) {
    manager->RePool(this);
  } else {
    PoolManager::RePool(*this);
  }
}

}  // namespace cs
