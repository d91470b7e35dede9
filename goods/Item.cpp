#include "goods/Item.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <utility>

#include "core/PoolManager.h"
#include "goods/ItemBox.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenManager.h"

namespace cs {

namespace {
constexpr float kSortMoveTime = 0.1f;
constexpr float kRotateJumpPower = 3.0f;
// Completion steps may start new motions of the same item; a handful of rounds settles any
// sensible chain (landing → stack into the next box), and bounds one that never settles.
constexpr int kMaxCompleteRounds = 8;
}  // namespace

void Item::Init() { _defaultLocalScale = GetNode().LocalScale(); }

void Item::Awake() {
  Init();
  OnAwakeItem();
}

void Item::OnDestroy() {
  OnDestroyItem();
  _squash.Kill();
  // The completion steps point at this component: stop them with it.
  for (Channel& c : _channels) {
    c.tween.Kill();
    c.tween = Tween();
    c.action = nullptr;
    c.landing = {};
  }
  if (ItemBox* box = _listedIn.Get()) box->Forget(*this);
  _listedIn.Reset();
}

void Item::DoComplete() {
  static constexpr ChannelId kOrder[] = {kRotate, kJump, kMove, kScale};
  for (int round = 0; round < kMaxCompleteRounds; ++round) {
    bool any = false;
    for (ChannelId id : kOrder) {
      Channel& c = _channels[id];
      if (!c.tween.IsActive()) continue;
      any = true;
      Tween t = c.tween;  // the completion step may replace the channel's handle
      t.Complete();
    }
    if (!any) return;
  }
  for (Channel& c : _channels) {
    c.tween.Kill();
    c.tween = Tween();
    c.action = nullptr;
    c.landing = {};
  }
}

void Item::Begin(ChannelId id, Tween tween, Action action, Landing landing) {
  Channel& c = _channels[id];
  // A handle that went inactive without our completion step (killed from outside) leaves its
  // action behind; it is simply replaced.
  const std::uint32_t generation = ++c.generation;
  c.action = std::move(action);
  c.landing = std::move(landing);
  c.tween = tween;
  // Pointer plus two small integers: fits std::function's local buffer, so no allocation.
  tween.SetLink(GetNode()).OnComplete([this, generation, id] { FinishChannel(id, generation); });
}

void Item::FinishChannel(ChannelId id, std::uint32_t generation) {
  Channel& c = _channels[id];
  if (c.generation != generation) return;
  // Take the step out before running it: the action may start the next move on this channel,
  // which must not find (or overwrite) the finished one.
  c.tween = Tween();
  Action action = std::move(c.action);
  c.action = nullptr;
  Landing landing = std::move(c.landing);
  c.landing = {};
  // A jump that ends in the box that accepted it is a landing.
  if (id == kJump && !landing.rePool && landing.box) Squash();
  if (action) action();
  if (landing.rePool) PoolManager::RePool(*this);
  if (ItemBox* box = landing.box.Get()) box->_onMoveItem.Invoke();
}

void Item::Squash() {
  if (look == nullptr) return;
  _squash.Kill();
  Node* target = look;
  // One pointer captured: the callback fits std::function's own buffer, so nothing is allocated.
  _squash = GetNode()
                .GetWorld()
                .Tweens()
                .Float(0.0f, 1.0f, kSquashTime,
                       [target](float t) {
                         const float s = std::sin(glm::pi<float>() * t);
                         const float wide = 1.0f + 0.5f * kSquashDepth * s;
                         target->SetLocalScale({wide, 1.0f - kSquashDepth * s, wide});
                       })
                .SetEase(Ease::Linear)
                .SetLink(*target)
                .OnComplete([target] { target->SetLocalScale(glm::vec3(1.0f)); });
  // Float tweens call back from their next step; the look starts at rest for a restart.
  target->SetLocalScale(glm::vec3(1.0f));
}

void Item::StartLocalJump(float animationTime, float jumpPower, Action action, const glm::vec3& targetPos,
                          Landing landing) {
  DoComplete();
  Node& node = GetNode();
  Begin(kJump, node.GetWorld().Tweens().LocalJump(node, targetPos, jumpPower, 1, animationTime), std::move(action),
        std::move(landing));
}

void Item::StartLocalMove(float animationTime, Action action, const glm::vec3& targetPos, Landing landing) {
  DoComplete();
  Node& node = GetNode();
  Begin(kMove, node.GetWorld().Tweens().LocalMove(node, targetPos, animationTime), std::move(action),
        std::move(landing));
}

void Item::LocalJumpMove(float animationTime, float jumpPower, Action action, const glm::vec3& targetPos) {
  StartLocalJump(animationTime, jumpPower, std::move(action), targetPos, {});
}

void Item::WorldJumpMove(float animationTime, float jumpPower, Action action, const glm::vec3& targetPos) {
  DoComplete();
  Node& node = GetNode();
  Begin(kJump, node.GetWorld().Tweens().Jump(node, targetPos, jumpPower, 1, animationTime), std::move(action));
}

void Item::LocalMove(float animationTime, Action action, const glm::vec3& targetPos) {
  StartLocalMove(animationTime, std::move(action), targetPos, {});
}

bool Item::IsIdle() const {
  for (const Channel& c : _channels) {
    if (c.tween.IsActive()) return false;
  }
  return true;
}

void Item::SortLocalMove(int num, float itemHeight) {
  StartLocalMove(kSortMoveTime, nullptr, glm::vec3(0.0f, itemHeight * static_cast<float>(num), 0.0f), {});
}

void Item::LocalScaleMove(const glm::vec3& scale, float duration, Action action) {
  DoComplete();
  Node& node = GetNode();
  Begin(kScale, node.GetWorld().Tweens().LocalScale(node, scale, duration), std::move(action));
}

void Item::LocalScaleAndMove(const glm::vec3& scale, const glm::vec3& pos, Action action, float duration) {
  DoComplete();
  Node& node = GetNode();
  TweenManager& tweens = node.GetWorld().Tweens();
  Begin(kScale, tweens.LocalScale(node, scale, duration), nullptr);
  Begin(kMove, tweens.LocalMove(node, pos, duration), std::move(action));
}

void Item::LocalRotateAndJump(const glm::vec3& position, const glm::vec3& euler, float duration, Action action) {
  DoComplete();
  Node& node = GetNode();
  TweenManager& tweens = node.GetWorld().Tweens();
  Begin(kRotate, tweens.Rotate(node, euler, duration), nullptr);
  Begin(kJump, tweens.Jump(node, position, kRotateJumpPower, 1, duration), std::move(action));
}

}  // namespace cs
