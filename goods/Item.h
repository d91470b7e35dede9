// Item: every physical thing handed from place to place in the shop — a piece of goods, a money
// piece, and every container (ItemBox and its kinds derive from it).
//
// An item carries its goods kind (`myID`: 0, 1, 2 for kinds A, B, C; containers carry the kind
// they hold), remembers the local scale it was built with, knows the shelf that last received it,
// and moves itself with short tweens of the world's tween system. Every motion of an item goes
// through the seven move operations below. Each keeps at most one running tween per channel —
// rotation, jump, straight move, scale — and every move first finishes whatever the item is
// doing: all running channels are completed, in the order rotation, jump, straight move, scale,
// each jumping to its end and running its completion step synchronously. So the previous move's
// callback (returning the item to its pool, stacking it into the next box) has run before the
// new tween starts. If those callbacks start new motions, those are completed too (a few rounds
// at most; anything still running after that is stopped), so a new move never runs alongside an
// older one.
//
// Landing squash. An item whose `look` names the child carrying its meshes squashes a little
// when a jump into a box ends (not when the box turns it away, and not when it is placed at once
// or slides within its box): the look flattens by kSquashDepth and widens by half that, from its
// base, and springs back to scale 1 within kSquashTime. A new landing restarts it; moves do not
// wait for it. The look's own scale is 1 at rest.
//
// Units: positions in the parent's local space unless a move says world; times in seconds of
// scaled game time; Euler angles in degrees. Tweens use the tween system's default ease.
//
// Lifetimes: every tween is linked to the item's node and dies with it (its callback is dropped).
// The completion steps refer to this component, so destroying the component alone stops its
// tweens too.
//
// Lifecycle: Awake and OnDestroy are Item's own (final). A subclass sets up in OnAwakeItem (after
// the default scale is recorded) and cleans up in OnDestroyItem (before the tweens are stopped).
// An action passed to a move is kept by the item until its tween ends; moves themselves allocate
// nothing beyond what the caller's action needs.
#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/tween/Tween.h"

namespace cs {

class ItemBox;
class ItemShelves;

class Item : public Component {
 public:
  using Action = std::function<void()>;

  // ---- editor-set ----
  /// Goods kind of this item (for a container: the kind it holds or accepts). No code writes it.
  int myID = 0;
  /// The child that carries the item's meshes, squashed on landing; nullptr: no squash.
  Node* look = nullptr;

  /// Seconds of the landing squash, and how much it flattens the look at its deepest.
  static constexpr float kSquashTime = 0.12f;
  static constexpr float kSquashDepth = 0.22f;

  // ---- properties ----
  /// The node's local scale as it was at creation (a pooled item keeps its template's scale).
  const glm::vec3& DefaultLocalScale() const { return _defaultLocalScale; }
  void SetDefaultLocalScale(const glm::vec3& scale) { _defaultLocalScale = scale; }

  /// The shelf that last received this item, or nullptr (also once that shelf is gone).
  ItemShelves* MyShelves() const { return _myShelves.Get(); }
  /// A template only so that the shelf class need not be known here.
  template <class Shelves>
  requires std::derived_from<Shelves, ItemShelves>
  void SetMyShelves(Shelves* shelves) { _myShelves = Weak<ItemShelves>(static_cast<ItemShelves*>(shelves)); }
  void SetMyShelves(std::nullptr_t) { _myShelves.Reset(); }

  /// The running tween of each channel; an inactive handle when the channel is idle.
  const Tween& CurrentDoJump() const { return _channels[kJump].tween; }
  const Tween& CurrentDoMove() const { return _channels[kMove].tween; }
  const Tween& CurrentDoScale() const { return _channels[kScale].tween; }
  const Tween& CurrentDoRotate() const { return _channels[kRotate].tween; }
  /// The running landing squash; an inactive handle at rest.
  const Tween& CurrentSquash() const { return _squash; }

  // ---- moves ----
  /// Jumps (one arc `jumpPower` high) to the local position `targetPos`; then runs `action`.
  void LocalJumpMove(float animationTime, float jumpPower, Action action, const glm::vec3& targetPos);
  /// The same jump to a world position.
  void WorldJumpMove(float animationTime, float jumpPower, Action action, const glm::vec3& targetPos);
  /// Slides straight to the local position `targetPos`; then runs `action`.
  void LocalMove(float animationTime, Action action, const glm::vec3& targetPos);
  /// Slides in 0.1 s to local height num × itemHeight above the parent's origin (no callback).
  void SortLocalMove(int num, float itemHeight);
  /// Scales to the local scale `scale`; then runs `action`.
  void LocalScaleMove(const glm::vec3& scale, float duration, Action action);
  /// Scales to `scale` and slides to the local position `pos` together; `action` runs when the
  /// slide ends (the scale tween has no callback of its own).
  void LocalScaleAndMove(const glm::vec3& scale, const glm::vec3& pos, Action action, float duration);
  /// Turns the world orientation to the Euler angles `euler` the shortest way and jumps (power 3)
  /// to the world position `position` together; `action` runs when the jump ends. Both targets
  /// are in world space despite the name.
  void LocalRotateAndJump(const glm::vec3& position, const glm::vec3& euler, float duration, Action action);

  void Awake() final;
  void OnDestroy() final;

 protected:
  /// The subclass's set-up, run by Awake after the default scale is recorded.
  virtual void OnAwakeItem() {}
  /// The subclass's clean-up, run by OnDestroy before the item's tweens are stopped.
  virtual void OnDestroyItem() {}
  /// Records the node's current local scale as the default one (Awake does it; a container's
  /// own set-up may do it again).
  void Init();

 private:
  friend class ItemBox;

  enum ChannelId : std::uint8_t { kRotate, kJump, kMove, kScale, kChannelCount };
  // What a box asks for after its own landing callback: tell it the item moved (and, for an item
  // it turned away, first return the item to its pool). Kept here, not in a wrapping closure, so
  // that stacking builds no std::function.
  struct Landing {
    Weak<ItemBox> box;
    bool rePool;  // no initialiser here: `Landing{}` is used as a default argument inside Item
  };
  struct Channel {
    Tween tween;
    Action action;
    Landing landing;
    std::uint32_t generation = 0;
  };

  /// Completes every running channel, in the order rotation, jump, straight move, scale.
  void DoComplete();
  /// No channel is running.
  bool IsIdle() const;
  /// Stores `tween` in the channel and hooks up its completion step.
  void Begin(ChannelId id, Tween tween, Action action, Landing landing = {});
  void FinishChannel(ChannelId id, std::uint32_t generation);
  void StartLocalJump(float animationTime, float jumpPower, Action action, const glm::vec3& targetPos, Landing landing);
  void StartLocalMove(float animationTime, Action action, const glm::vec3& targetPos, Landing landing);
  /// Starts (or restarts) the landing squash of `look`.
  void Squash();

  glm::vec3 _defaultLocalScale{1.0f};
  Weak<ItemShelves> _myShelves;
  Channel _channels[kChannelCount];
  Tween _squash;
  // The box whose list holds this item, so the list forgets it if the item is destroyed.
  Weak<ItemBox> _listedIn;
};

}  // namespace cs
