// TruckBox: a delivered cardboard box, an ItemBox whose `myID` is the kind of goods inside.
//
// The truck takes boxes from the object pool and fills them with Reload; the unpacking station
// cuts their tape (SetPlayTime drives the "Time" parameter of the box's animator, the normalised
// progress of the tape-cutting animation) and opens them (Open fires "OpenTrigger"), then empties
// them and returns them to the pool.
//
// Reload shrinks each piece to a local scale of 0.3 and stacks it at once; pieces beyond the box's
// capacity are turned away into their pool. A box that comes back from the pool still holding
// pieces (a box that was turned away by a full queue goes to the pool with its goods) first
// returns those to their pools, so a reloaded box holds exactly the pieces it was given. A box
// back from the pool may still be at scale 0 from its last emptying; its pieces then sit at scale
// 0 inside it and grow to full size as they are unpacked.
//
// The animator is optional (a weak reference): without one the parameters go nowhere.
#pragma once
#include <span>
#include <string_view>

#include "goods/ItemBox.h"
#include "platform/animation/AnimatorRef.h"

namespace cs {

class TruckBox : public ItemBox {
 public:
  /// Parameter id of the float "Time" (normalised tape-cutting progress).
  static constexpr int AnimationIDTime = Animator::StringToHash("Time");
  /// Parameter id of the trigger "OpenTrigger".
  static constexpr int AnimationIDOpen = Animator::StringToHash("OpenTrigger");
  /// Local scale of a piece inside a box.
  static constexpr float PieceScale = 0.3f;
  /// The physics layer of a box waiting to be tapped (the unpacking station's tap ray sees only it).
  static constexpr std::string_view LayerName = "TruckBox";

  // ---- editor-set ----
  AnimatorRef animator;

  /// Fills the box with `items`, in order (nullptr entries are skipped).
  void Reload(std::span<Item* const> items);
  /// Sets "Time" to `normalizeTime` clamped to [0, 1] (NaN reads 0).
  void SetPlayTime(float normalizeTime);
  /// Fires "OpenTrigger".
  void Open();
};

}  // namespace cs
