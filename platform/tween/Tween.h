// Tween: the handle of one running tween.
//
// A handle is a small value (manager, slot, generation); it reads inactive once the tween has
// finished or was killed, and every call on an inactive handle does nothing. Settings chain:
//   node.GetWorld().Tweens().LocalMove(node, to, 0.5f).SetEase(Ease::Linear).OnComplete(fn);
// Complete() jumps to the end value and runs the completion callback synchronously; Kill() stops
// without completing. SetLink(node) kills the tween when that node is destroyed; a tween whose
// target node is destroyed is killed too.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/tween/Ease.h"

namespace cs {

class TweenManager;
class Node;

class Tween {
 public:
  Tween() = default;

  bool IsActive() const;
  /// Jumps to the end, runs the completion callback now. Nothing on an inactive handle.
  void Complete();
  /// Stops without completing (complete = true behaves like Complete()).
  void Kill(bool complete = false);

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  Tween& SetLink(Node& node);
  Tween& OnComplete(std::function<void()> fn);
  /// Called after every step that changed the tween's value.
  Tween& OnUpdate(std::function<void()> fn);
  float Duration() const;
  /// Seconds played so far (without the delay).
  float Elapsed() const;

 private:
  friend class TweenManager;
  Tween(TweenManager* m, std::uint32_t slot, std::uint32_t gen) : _manager(m), _slot(slot), _generation(gen) {}
  TweenManager* _manager = nullptr;
  std::uint32_t _slot = 0;
  std::uint32_t _generation = 0;
};

}  // namespace cs
