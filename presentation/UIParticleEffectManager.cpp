/*
 * Recycles a fixed ring of popups, with uis and _running as parallel arrays sharing one index.
 * Play advances currentNum and starts a new total, while Combo keeps working on the popup at
 * currentNum. currentComboValue is the total being counted towards and viewValue the number
 * displayed so far, so an interrupted count can resume from what is on screen.
 */
#include "presentation/UIParticleEffectManager.h"

#include "core/TemplateRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace cs {

namespace {
constexpr float kDropHeight = 3.0f;
constexpr float kStartScale = 0.5f;
}  // namespace

void UIParticleEffectManager::Awake() {
  // Leaves uis empty, which makes Play and Combo return at once.
  if (uiPrefab == nullptr || pool <= 0) return;
  World& world = GetWorld();
  // The prefab's node name is the key under which the registry builds each copy.
  const std::string name = uiPrefab->GetNode().Name();
  uis.reserve(static_cast<std::size_t>(pool));
  _running.resize(static_cast<std::size_t>(pool));
  for (int i = 0; i < pool; ++i) {
    Node& copy = TemplateRegistry::Build(name, world);
    copy.SetParent(&GetNode(), false);
    uis.emplace_back(copy.GetComponent<Canvas>(), copy.GetComponentInChildren<Text>(true));
    _running[static_cast<std::size_t>(i)].header.reserve(16);
  }
  for (UIData& ui : uis) {
    if (ui._canvas != nullptr) ui._canvas->GetNode().SetActive(false);
    if (ui._text != nullptr) {
      ui._text->text.reserve(24);
      ui._text->text.clear();
    }
  }
}

void UIParticleEffectManager::Play(const glm::vec3& pos, int value, std::string_view headerText) {
  if (uis.empty()) return;
  currentComboValue = value;
  viewValue = value;
  // Advances before use, so the first Play takes popup 1; with 30 popups, index 29 is followed by
  // 0.
  currentNum = (currentNum + 1) % static_cast<int>(uis.size());
  UIData& ui = uis[static_cast<std::size_t>(currentNum)];
  Running& running = _running[static_cast<std::size_t>(currentNum)];
  // Stops an old count before the header and number change, or its next step would overwrite the
  // new text.
  running.count.Kill();
  running.header.assign(headerText);
  if (ui._canvas == nullptr) return;
  Node& node = ui._canvas->GetNode();
  TweenManager& tweens = GetWorld().Tweens();
  // Ends the drop and growth of the previous use, which would otherwise compete with the new ones
  // for the same node.
  tweens.Kill(node);
  node.SetActive(true);
  node.SetPosition(pos + glm::vec3(0.0f, kDropHeight, 0.0f));
  node.SetLocalScale(glm::vec3(kStartScale));
  tweens.Move(node, pos, lifeTime).SetEase(Ease::OutBounce);
  tweens.LocalScale(node, glm::vec3(1.0f), lifeTime).SetEase(Ease::OutBounce);
  if (ui._text != nullptr) ui._text->SetText(headerText, value);
}

void UIParticleEffectManager::Combo(const glm::vec3& pos, int value, std::string_view headerText) {
  if (uis.empty()) return;
  const std::size_t index = static_cast<std::size_t>(currentNum);
  UIData& ui = uis[index];
  // With no visible popup to add to, the value starts a new total in Play.
  if (ui._canvas == nullptr || !ui._canvas->GetNode().ActiveSelf()) {
    Play(pos, value, headerText);
    return;
  }
  // For example, Play with 25 then Combo with 10 counts from 25 to 35; another Combo with 5 while
  // 30 is shown counts from 30 to 40.
  currentComboValue += value;
  Running& running = _running[index];
  running.header.assign(headerText);
  running.count.Kill();
  // Two words of capture: the step function fits the callback's own buffer (no allocation).
  running.count = GetWorld()
                      .Tweens()
                      .Int(viewValue, currentComboValue, lifeTime * 0.5f,
                           [this, index](int v) {
                             viewValue = v;
                             if (Text* text = uis[index]._text) text->SetText(_running[index].header, v);
                           })
                      .SetEase(Ease::Linear)
                      .SetLink(ui._canvas->GetNode());
}

void UIParticleEffectManager::HideAll() {
  // Leaves currentNum and the totals alone; the next Combo finds its popup inactive and goes
  // through Play, which resets them.
  for (UIData& ui : uis) {
    if (ui._canvas != nullptr) ui._canvas->GetNode().SetActive(false);
  }
}

}  // namespace cs
