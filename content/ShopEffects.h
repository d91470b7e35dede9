// ShopEffects: what the shop shows when something good happens — the particle effects (confetti
// for a purchase or a hire, sparkles for a sale, rising stars for a level-up) in one
// EffectManager, and the "+N" popups in two UIParticleEffectManagers: over a register for each
// sale, and over a money pile for what the player collects from it. Both popup rows use the
// combo rule: a sale or a collection while the last popup still shows adds to its number; a
// popup row hides itself once nothing new came for kPopupHoldSeconds. Everything is made with the
// scene (the popups at creation, from the "Popup" template): playing creates nothing.
#pragma once
#include <string_view>
#include <vector>

#include "content/PurchaseWatch.h"
#include "platform/scene/Component.h"

namespace cs {

class AdditiveObject;
class EffectManager;
class LevelValue;
class MoneyPool;
class Node;
class Register;
class UIParticleEffectManager;
class World;

class ShopEffects {
 public:
  static constexpr std::string_view kPopup = "Popup";
  static constexpr float kPopupHoldSeconds = 1.2f;
  /// The effects' numbers in the EffectManager.
  enum Effect { Confetti, Sparkles, LevelUp };

  struct Refs {
    std::vector<Register*> registers;
    Node* player = nullptr;
    /// The purse and the upgrade levels: a level bought (PurchaseWatch's rule, the sounds' too)
    /// plays the level-up stars over the player, a hire confetti; a level the shop raises by
    /// itself plays nothing.
    LevelValue* money = nullptr;
    std::vector<LevelValue*> levels;
    /// Purchase zones: buying one plays confetti where it stood.
    std::vector<AdditiveObject*> zones;
  };

  /// Subscribes the effects to the shop's events when the scene starts.
  class EffectHookup;

  EffectManager* effects = nullptr;
  UIParticleEffectManager* salePopups = nullptr;
  UIParticleEffectManager* moneyPopups = nullptr;

  /// Registers the popup template.
  static void RegisterTemplates();
  void Build(World& world, Node& root, const Refs& refs);
};

class ShopEffects::EffectHookup : public Component {
 public:
  Refs refs;
  ShopEffects owner;
  void Start() override;
  void LateUpdate() override;

 private:
  PurchaseWatch _purchases;
};

}  // namespace cs
