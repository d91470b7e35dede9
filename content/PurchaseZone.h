// PurchaseZone: builds one purchase zone of the shop — the floor marking, the trigger the player
// stands in, the camera-facing label with the addition's name and its remaining price, and the
// AdditiveObject that takes the money and unlocks `target`.
//
// PurchaseZoneLook keeps the "can't afford yet" look: while the purse holds less than the
// remaining price the marking is grey and the price red on grey (paying what there is still
// works); once the purse covers it the marking and the label turn green. It follows every change
// of the money and of the price; its subscriptions end with its node.
#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace cs {

class AdditiveObject;
class Image;
class LevelValue;
class MeshRenderer;
class Node;
class Text;
class World;

class PurchaseZoneLook : public Component {
 public:
  static constexpr glm::vec4 kAffordable{0.30f, 0.82f, 0.36f, 1.0f};
  static constexpr glm::vec4 kShort{0.55f, 0.56f, 0.60f, 1.0f};

  // ---- editor-set ----
  LevelValue* needMoney = nullptr;
  std::vector<MeshRenderer*> marking;
  Image* labelBack = nullptr;
  Text* price = nullptr;

  /// The floor patch and the label that pulse while the zone is being paid.
  Node* pulseFloor = nullptr;
  Node* pulseLabel = nullptr;

  /// The purse covers the remaining price.
  bool IsAffordable() const { return _affordable; }
  /// True for a moment after each payment into the zone (its marking and label pulse meanwhile).
  bool IsPulsing() const { return _paying > 0.0f; }

  void Start() override;
  void Update() override;

 private:
  static constexpr float kPulseHold = 0.25f;  ///< seconds a payment keeps the pulse going
  void Refresh();

  bool _affordable = false;
  int _left = -1;
  float _paying = 0.0f;
  float _phase = 0.0f;
  float _scale = 1.0f;
};

class PurchaseZone {
 public:
  struct Spec {
    std::string name;
    std::string title;
    /// The zone's centre on the floor (world).
    glm::vec3 at{0.0f};
    glm::vec2 size{2.4f, 2.4f};
    LevelValue* activeFlag = nullptr;
    LevelValue* needMoney = nullptr;
    Node* target = nullptr;
    std::vector<Node*> enableObjects;
    std::vector<Node*> disableObjects;
  };

  /// Builds the zone on a new child of `parent` (a built tree) placed at spec.at in the world
  /// (parent's placement taken into account).
  static AdditiveObject& Build(World& world, Node& parent, const Spec& spec);
};

}  // namespace cs
