// TweenManager: runs every tween of a world, once per frame in the tween phase.
//
// Start values are taken when a tween starts playing (after its delay), so a tween made while
// another still moves the same node starts from where the node then is. Tweens made during the
// tween phase (from a completion callback) start playing in the next frame. A completion
// callback may complete, kill or start any tween, itself included.
// Storage is a slot array reused through a free list, so a steady state allocates nothing.
#pragma once
#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/container/SlotList.h"
#include "platform/scene/Object.h"
#include "platform/tween/Tween.h"

namespace cs {

class World;
class Node;

class TweenManager {
 public:
  explicit TweenManager(World& world);
  ~TweenManager();

  Tween LocalMove(Node& node, const glm::vec3& to, float duration);
  Tween Move(Node& node, const glm::vec3& worldTo, float duration);
  /// Arc to `to` (local space): `jumps` hops of height `power`, landing exactly on `to`.
  Tween LocalJump(Node& node, const glm::vec3& to, float power, int jumps, float duration);
  Tween Jump(Node& node, const glm::vec3& worldTo, float power, int jumps, float duration);
  Tween LocalScale(Node& node, const glm::vec3& to, float duration);
  /// Rotates the local rotation to Euler angles (degrees) the shortest way.
  Tween LocalRotate(Node& node, const glm::vec3& eulerDegrees, float duration);
  Tween Rotate(Node& node, const glm::vec3& worldEulerDegrees, float duration);
  Tween Color(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter, const glm::vec4& to,
              float duration);
  Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
  Tween Int(int from, int to, float duration, std::function<void(int)> onValue);
  /// A tween with no value: calls fn after `seconds` (kill it to cancel).
  Tween DelayedCall(float seconds, std::function<void()> fn);

  void Update(float dt);
  void KillAll();
  /// Kills every tween whose target is this node (optionally completing them).
  int Kill(Node& target, bool complete = false);
  std::size_t ActiveCount() const { return _active.size(); }

 private:
  friend class Tween;
  enum class Kind : std::uint8_t {
    LocalMove,
    Move,
    LocalJump,
    Jump,
    LocalScale,
    LocalRotate,
    Rotate,
    Color,
    Float,
    Int,
    Delay
  };
  struct Data {
    std::uint32_t generation = 1;
    bool inUse = false;
    bool started = false;
    bool finished = false;
    bool hasLink = false;
    bool hasTarget = false;
    bool playable = false;  // false for tweens made during this frame's tween phase
    Kind kind = Kind::Delay;
    Ease ease = kDefaultEase;
    int jumps = 1;
    float power = 0;
    float duration = 0;
    float delay = 0;
    float elapsed = 0;
    Weak<Node> target;
    Weak<Node> link;
    glm::vec3 from{0}, to{0};
    glm::quat qFrom{1, 0, 0, 0}, qTo{1, 0, 0, 0};
    glm::vec4 cFrom{0}, cTo{0};
    std::function<glm::vec4()> getColor;
    std::function<void(const glm::vec4&)> setColor;
    std::function<void(float)> onFloat;
    std::function<void(int)> onInt;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
  };

  Tween Make(Kind kind, Node* target, float duration);
  Data* Resolve(std::uint32_t slot, std::uint32_t gen);
  void Begin(Data& d);
  void Apply(std::uint32_t slot, float t);
  void Finish(std::uint32_t slot, bool runCompletion);
  void Release(std::uint32_t slot);

  World& _world;
  SlotList<Data, std::deque<Data>> _slots;  // a deque: references stay valid while callbacks add tweens
  std::vector<std::uint32_t> _active;
  bool _updating = false;
};

}  // namespace cs
