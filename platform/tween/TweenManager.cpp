/*
 * Plays tweens kept in reusable slots and reached through generation-checked handles. Creating one
 * takes a slot and lists it in _active; Update then counts down its delay, captures the start
 * value, applies the eased value and finishes it at the end. Finishing only marks a slot, and the
 * sweep at the end of Update, or KillAll between updates, gives it back. Callbacks run in the
 * middle of this and may create or kill tweens, so the state of a slot is checked again after they
 * return.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Node.h"
#include "platform/scene/World.h"

namespace cs {

// ---- handle -------------------------------------------------------------------------------

bool Tween::IsActive() const { return _manager != nullptr && _manager->Resolve(_slot, _generation) != nullptr; }

void Tween::Complete() {
  if (_manager == nullptr) return;
  auto* d = _manager->Resolve(_slot, _generation);
  if (d == nullptr) return;
  if (!d->started) _manager->Begin(*d);
  // Set before Apply, so an OnUpdate callback already reads the full duration from Elapsed().
  d->elapsed = d->duration;
  d->delay = 0;
  _manager->Apply(_slot, 1.0f);
  // Callbacks run by Apply may have killed this tween; resolving again keeps it from being
  // finished twice.
  if (_manager->Resolve(_slot, _generation) != nullptr) _manager->Finish(_slot, true);
}

void Tween::Kill(bool complete) {
  if (complete) {
    Complete();
    return;
  }
  if (_manager != nullptr && _manager->Resolve(_slot, _generation) != nullptr) _manager->Finish(_slot, false);
}

// Runs body with d bound to the live tween, or skips it on an inactive handle; either way the
// handle is returned, so chains keep working.
#define CS_TWEEN_SETTER(body)                              \
  if (_manager != nullptr) {                               \
    if (auto* d = _manager->Resolve(_slot, _generation)) { \
      body;                                                \
    }                                                      \
  }                                                        \
  return *this;

Tween& Tween::SetEase(Ease ease){CS_TWEEN_SETTER(d->ease = ease)} Tween& Tween::SetDelay(float seconds){
    // Update counts the delay down before it advances a tween, so a delay set on one already
    // playing pauses it.
    CS_TWEEN_SETTER(d->delay = std::max(0.0f, seconds))} Tween& Tween::SetLink(Node& node) {
  CS_TWEEN_SETTER(d->link = Weak<Node>(&node); d->hasLink = true)
}
Tween& Tween::OnComplete(std::function<void()> fn){
    // Replaces the earlier callback; on a DelayedCall handle that is the delayed function itself.
    CS_TWEEN_SETTER(d->onComplete = std::move(fn))} Tween& Tween::OnUpdate(std::function<void()> fn) {
  CS_TWEEN_SETTER(d->onUpdate = std::move(fn))
}
#undef CS_TWEEN_SETTER

float Tween::Duration() const {
  const auto* d = _manager != nullptr ? _manager->Resolve(_slot, _generation) : nullptr;
  return d != nullptr ? d->duration : 0.0f;
}

float Tween::Elapsed() const {
  const auto* d = _manager != nullptr ? _manager->Resolve(_slot, _generation) : nullptr;
  return d != nullptr ? d->elapsed : 0.0f;
}

// ---- manager ------------------------------------------------------------------------------

TweenManager::TweenManager(World& world) : _world(world) { _active.reserve(256); }
TweenManager::~TweenManager() = default;

// A finished tween stops resolving at once, though its slot waits for release; after that the
// raised generation rejects old handles even when the slot is in use again.
TweenManager::Data* TweenManager::Resolve(std::uint32_t slot, std::uint32_t gen) {
  if (slot >= _slots.size()) return nullptr;
  Data& d = _slots[slot];
  return (d.inUse && !d.finished && d.generation == gen) ? &d : nullptr;
}

Tween TweenManager::Make(Kind kind, Node* target, float duration) {
  const std::uint32_t slot = _slots.Acquire();
  Data& d = _slots[slot];
  d.inUse = true;
  d.started = d.finished = d.hasLink = false;
  d.playable = !_updating;
  d.kind = kind;
  d.ease = kDefaultEase;
  d.duration = std::max(0.0f, duration);
  d.delay = d.elapsed = 0;
  d.hasTarget = target != nullptr;
  d.target = Weak<Node>(target);
  _active.push_back(slot);
  return Tween(this, slot, d.generation);
}

Tween TweenManager::LocalMove(Node& node, const glm::vec3& to, float duration) {
  Tween t = Make(Kind::LocalMove, &node, duration);
  _slots[t._slot].to = to;
  return t;
}

Tween TweenManager::Move(Node& node, const glm::vec3& worldTo, float duration) {
  Tween t = Make(Kind::Move, &node, duration);
  _slots[t._slot].to = worldTo;
  return t;
}

Tween TweenManager::LocalJump(Node& node, const glm::vec3& to, float power, int jumps, float duration) {
  Tween t = Make(Kind::LocalJump, &node, duration);
  Data& d = _slots[t._slot];
  d.to = to;
  d.power = power;
  d.jumps = std::max(1, jumps);
  return t;
}

Tween TweenManager::Jump(Node& node, const glm::vec3& worldTo, float power, int jumps, float duration) {
  // Changing the kind afterwards works because the start position, local or world, is read only in
  // Begin.
  Tween t = LocalJump(node, worldTo, power, jumps, duration);
  _slots[t._slot].kind = Kind::Jump;
  return t;
}

Tween TweenManager::LocalScale(Node& node, const glm::vec3& to, float duration) {
  Tween t = Make(Kind::LocalScale, &node, duration);
  _slots[t._slot].to = to;
  return t;
}

Tween TweenManager::LocalRotate(Node& node, const glm::vec3& eulerDegrees, float duration) {
  Tween t = Make(Kind::LocalRotate, &node, duration);
  // glm::slerp takes the shorter arc to this rotation: from no rotation, (0, 270, 0) turns 90
  // degrees the other way, and (0, 360, 0) shows no turn.
  _slots[t._slot].qTo = glm::normalize(glm::quat(glm::radians(eulerDegrees)));
  return t;
}

Tween TweenManager::Rotate(Node& node, const glm::vec3& worldEulerDegrees, float duration) {
  Tween t = LocalRotate(node, worldEulerDegrees, duration);
  _slots[t._slot].kind = Kind::Rotate;
  return t;
}

Tween TweenManager::Color(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                          const glm::vec4& to, float duration) {
  Tween t = Make(Kind::Color, nullptr, duration);
  Data& d = _slots[t._slot];
  d.getColor = std::move(getter);
  d.setColor = std::move(setter);
  d.cTo = to;
  return t;
}

Tween TweenManager::Float(float from, float to, float duration, std::function<void(float)> onValue) {
  Tween t = Make(Kind::Float, nullptr, duration);
  Data& d = _slots[t._slot];
  d.from.x = from;
  d.to.x = to;
  d.onFloat = std::move(onValue);
  return t;
}

Tween TweenManager::Int(int from, int to, float duration, std::function<void(int)> onValue) {
  Tween t = Make(Kind::Int, nullptr, duration);
  Data& d = _slots[t._slot];
  // Endpoints travel as floats, which hold whole numbers exactly up to 16,777,216 in size.
  d.from.x = static_cast<float>(from);
  d.to.x = static_cast<float>(to);
  d.onInt = std::move(onValue);
  return t;
}

// The wait is the tween's duration: Apply changes nothing for this kind and Finish calls fn.
// Complete() therefore calls it early, and Kill() drops it uncalled.
Tween TweenManager::DelayedCall(float seconds, std::function<void()> fn) {
  Tween t = Make(Kind::Delay, nullptr, seconds);
  _slots[t._slot].onComplete = std::move(fn);
  return t;
}

// Start values are read when play begins, not at creation, so a delayed move sets out from
// wherever the node is once the delay has run out.
void TweenManager::Begin(Data& d) {
  d.started = true;
  Node* n = d.target.Get();
  switch (d.kind) {
    case Kind::LocalMove:
    case Kind::LocalJump:
      d.from = n->LocalPosition();
      break;
    case Kind::Move:
    case Kind::Jump:
      d.from = n->Position();
      break;
    case Kind::LocalScale:
      d.from = n->LocalScale();
      break;
    case Kind::LocalRotate:
      d.qFrom = n->LocalRotation();
      break;
    case Kind::Rotate:
      d.qFrom = n->Rotation();
      break;
    case Kind::Color:
      // Without a getter the start equals the end, so the setter receives the final colour at
      // every step.
      d.cFrom = d.getColor ? d.getColor() : d.cTo;
      break;
    case Kind::Float:
    case Kind::Int:
    case Kind::Delay:
      break;
  }
}

// t is linear progress and e its eased value. At t = 1 the stored end value is used directly, so
// neither the curve nor rounding can leave the target slightly off.
void TweenManager::Apply(std::uint32_t slot, float t) {
  Data& d = _slots[slot];
  const float e = Evaluate(d.ease, t);
  Node* n = d.target.Get();
  if (d.hasTarget && n == nullptr) return;
  switch (d.kind) {
    case Kind::LocalMove:
      n->SetLocalPosition(t >= 1.0f ? d.to : glm::mix(d.from, d.to, e));
      break;
    case Kind::Move:
      n->SetPosition(t >= 1.0f ? d.to : glm::mix(d.from, d.to, e));
      break;
    case Kind::LocalJump:
    case Kind::Jump: {
      glm::vec3 p = d.to;
      if (t < 1.0f) {
        p = glm::mix(d.from, d.to, e);
        // Each hop is a parabola over its share of the linear time; the last one ends at t = 1.
        const float hops = t * static_cast<float>(d.jumps);
        // h is the progress within the current hop, and 4h(1 - h) peaks at 1 halfway. With 2
        // jumps, power 3 and t = 0.25, hops is 0.5, h is 0.5 and y rises by 3; at t = 0.5, h is 0
        // and the node is back on its base path.
        const float h = hops - std::floor(hops);
        p.y += d.power * 4.0f * h * (1.0f - h);
      }
      if (d.kind == Kind::Jump) {
        n->SetPosition(p);
      } else {
        n->SetLocalPosition(p);
      }
      break;
    }
    case Kind::LocalScale:
      n->SetLocalScale(t >= 1.0f ? d.to : glm::mix(d.from, d.to, e));
      break;
    case Kind::LocalRotate:
      n->SetLocalRotation(t >= 1.0f ? d.qTo : glm::slerp(d.qFrom, d.qTo, e));
      break;
    case Kind::Rotate:
      n->SetRotation(t >= 1.0f ? d.qTo : glm::slerp(d.qFrom, d.qTo, e));
      break;
    case Kind::Color:
      if (d.setColor) d.setColor(t >= 1.0f ? d.cTo : glm::mix(d.cFrom, d.cTo, e));
      break;
    case Kind::Float:
      if (d.onFloat) d.onFloat(t >= 1.0f ? d.to.x : d.from.x + (d.to.x - d.from.x) * e);
      break;
    case Kind::Int:
      // Rounds to the nearest integer instead of truncating: from 0 to 10 at e = 0.26 gives 2.6,
      // reported as 3.
      if (d.onInt) d.onInt(static_cast<int>(std::lround(d.from.x + (d.to.x - d.from.x) * (t >= 1.0f ? 1.0f : e))));
      break;
    case Kind::Delay:
      break;
  }
  // d is still valid here: slots live in a deque and are only released by Update's sweep.
  if (d.onUpdate && d.inUse && !d.finished) d.onUpdate();
}

void TweenManager::Finish(std::uint32_t slot, bool runCompletion) {
  Data& d = _slots[slot];
  // Marked before the callback runs, so inside it the handle already reads inactive and another
  // Complete() does nothing.
  d.finished = true;
  d.getColor = nullptr;
  d.setColor = nullptr;
  if (runCompletion && d.onComplete) {
    // Moved to a local so the function outlives its slot: the callback may call KillAll, which can
    // release the slot while fn is still running.
    auto fn = std::move(d.onComplete);
    d.onComplete = nullptr;
    fn();
  }
}

void TweenManager::Release(std::uint32_t slot) {
  Data& d = _slots[slot];
  d.inUse = false;
  d.finished = false;
  // Invalidates the handles still pointing here before the slot can be acquired again.
  ++d.generation;
  d.target.Reset();
  d.link.Reset();
  d.onFloat = nullptr;
  d.onInt = nullptr;
  d.onComplete = nullptr;
  d.onUpdate = nullptr;
  d.getColor = nullptr;
  d.setColor = nullptr;
  _slots.Release(slot);
}

void TweenManager::Update(float dt) {
  _updating = true;
  // Callbacks may append to _active and reallocate it, so the loop goes by index and stops at the
  // count taken here.
  const std::size_t n = _active.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t slot = _active[i];
    Data& d = _slots[slot];
    if (!d.inUse || d.finished || !d.playable) continue;
    // An empty Weak could also mean that no node was ever given; the flags tell that apart from a
    // node that has been destroyed. This comes before Begin, which reads the target.
    if ((d.hasTarget && !d.target) || (d.hasLink && !d.link)) {
      Finish(slot, false);
      continue;
    }
    float step = dt;
    if (d.delay > 0.0f) {
      d.delay -= dt;
      if (d.delay > 0.0f) continue;
      // Time left over from the delay goes into play: with 0.1 s of delay left and dt = 0.25, the
      // tween advances 0.15 s in this frame.
      step = -d.delay;
      d.delay = 0.0f;
    }
    if (!d.started) Begin(d);
    d.elapsed = std::min(d.elapsed + step, d.duration);
    // A zero duration counts as complete, which avoids dividing by zero and ends the tween on its
    // first step.
    const float t = d.duration <= 0.0f ? 1.0f : d.elapsed / d.duration;
    Apply(slot, t);
    if (t >= 1.0f && d.inUse && !d.finished) Finish(slot, true);
  }
  _updating = false;
  // Sweep finished tweens; tweens made during the pass become playable from the next frame.
  std::size_t w = 0;
  // Covers the whole list, including entries added during the pass, and closes the gaps in place
  // so the survivors keep their order.
  for (std::size_t i = 0; i < _active.size(); ++i) {
    const std::uint32_t slot = _active[i];
    Data& d = _slots[slot];
    if (d.finished) {
      Release(slot);
      continue;
    }
    d.playable = true;
    _active[w++] = slot;
  }
  _active.resize(w);
}

void TweenManager::KillAll() {
  for (std::uint32_t slot : _active) {
    if (!_slots[slot].finished) Finish(slot, false);
  }
  // During Update the slots are only marked, because its loop is still using them and _active; its
  // sweep releases them.
  if (!_updating) {
    for (std::uint32_t slot : _active) Release(slot);
    _active.clear();
  }
}

int TweenManager::Kill(Node& target, bool complete) {
  int count = 0;
  // Completion callbacks can change _active, so the size is read again on each pass. Tweens match
  // by target only; a link to the node does not count.
  for (std::size_t i = 0; i < _active.size(); ++i) {
    const std::uint32_t slot = _active[i];
    Data& d = _slots[slot];
    if (!d.inUse || d.finished || d.target.Get() != &target) continue;
    Tween(this, slot, d.generation).Kill(complete);
    ++count;
  }
  return count;
}

}  // namespace cs
