/*
 * Turns shop events into particle bursts and popup numbers. Build makes the emitters, both popup
 * rows and the hookup while the scene is put together; the hookup's Start then attaches handlers
 * to the registers, money piles and purchase zones, and its LateUpdate polls PurchaseWatch for
 * hires and level-ups. The sale and pile handlers keep the last total they saw and show the
 * difference. RegisterTemplates has to run before Build, which asks the registry for the popup.
 */
#include "content/ShopEffects.h"

#include <algorithm>
#include <string>

#include "content/PopupTimeout.h"
#include "content/SceneParts.h"
#include "core/TemplateRegistry.h"
#include "goods/MoneyPool.h"
#include "upgrades/AdditiveObject.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/BillBoard.h"
#include "presentation/EffectManager.h"
#include "presentation/UIParticleEffectManager.h"
#include "progression/LevelValue.h"
#include "stations/Register.h"

namespace cs {

namespace {

using P = SceneParts;

constexpr glm::vec4 kGold{1.0f, 0.82f, 0.20f, 1};
constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr glm::vec3 kSaleAbove{0.0f, 2.9f, 0.0f};
constexpr glm::vec3 kPileAbove{0.0f, 1.4f, 0.0f};
constexpr glm::vec3 kTrayAbove{0.0f, 0.3f, 0.0f};
constexpr glm::vec3 kHeadAbove{0.0f, 2.0f, 0.0f};

// A world-space canvas of 220 by 80 units at 0.01 m each, so 2.2 by 0.8 m in the scene. The text
// starts empty.
Node& BuildPopup(World& world) {
  Node& n = world.NewNode(std::string(ShopEffects::kPopup));
  auto& canvas = n.AddComponent<Canvas>();
  canvas.renderMode = Canvas::RenderMode::WorldSpace;
  canvas.metresPerUnit = 0.01f;
  n.AddComponent<RectTransform>().sizeDelta = {220, 80};
  n.AddComponent<BillBoard>();
  Text& text = P::Label(world, n, "Text", "", 72, kGold);
  text.GetNode().GetComponent<RectTransform>()->Stretch();
  return n;
}

ParticleSystem& Emitter(World& world, Node& parent, const char* name) {
  return world.NewNode(name, &parent).AddComponent<ParticleSystem>();
}

// The timeout sits on the manager's own node, because the hookup's Start looks it up there. Both
// rows are given the same prefab.
UIParticleEffectManager& Popups(World& world, Node& parent, const char* name, Canvas& prefab) {
  Node& n = world.NewNode(name, &parent);
  auto& m = n.AddComponent<UIParticleEffectManager>();
  m.uiPrefab = &prefab;
  m.lifeTime = 0.45f;
  auto& timeout = n.AddComponent<PopupTimeout>();
  timeout.manager = &m;
  timeout.holdSeconds = ShopEffects::kPopupHoldSeconds;
  return m;
}

}  // namespace

void ShopEffects::RegisterTemplates() {
  TemplateRegistry::Register(std::string(kPopup), [](World& w) -> Node& { return BuildPopup(w); });
}

void ShopEffects::Build(World& world, Node& root, const Refs& refs) {
  Node& holder = world.NewNode("Effects", &root);
  effects = &holder.AddComponent<EffectManager>();

  ParticleSystem& confetti = Emitter(world, holder, "Confetti");
  confetti.burstCount = 48;
  // Room for two full bursts at once, 2 x 48; the sparkles and the stars below have room for
  // three.
  confetti.maxParticles = 96;
  confetti.lifetime = 1.6f;
  confetti.startSpeed = 6.5f;
  confetti.spreadAngle = 30.0f;
  confetti.gravity = {0, -7.0f, 0};
  confetti.drag = 1.2f;
  confetti.palette = {{0.95f, 0.26f, 0.30f, 1}, {0.20f, 0.62f, 0.95f, 1}, {1.0f, 0.82f, 0.16f, 1},
                      {0.30f, 0.82f, 0.40f, 1}, {0.75f, 0.38f, 0.92f, 1}};
  confetti.endTint = {1, 1, 1, 0.2f};
  confetti.startSize = 0.2f;
  confetti.endSize = 0.16f;
  confetti.meshScale = {1.0f, 0.12f, 0.6f};
  confetti.spinSpeed = 540.0f;
  confetti.seed = 11;

  ParticleSystem& sparkles = Emitter(world, holder, "Sparkles");
  sparkles.burstCount = 20;
  sparkles.maxParticles = 60;
  sparkles.lifetime = 0.7f;
  sparkles.startSpeed = 2.6f;
  sparkles.spreadAngle = 70.0f;
  sparkles.gravity = {0, 1.5f, 0};
  sparkles.drag = 2.0f;
  sparkles.palette = {kGold, kWhite, {1.0f, 0.95f, 0.55f, 1}};
  sparkles.endTint = {1, 1, 1, 0};
  sparkles.startSize = 0.13f;
  sparkles.endSize = 0.02f;
  sparkles.mesh = MeshKind::Sphere;
  sparkles.spinSpeed = 0.0f;
  sparkles.seed = 23;

  ParticleSystem& stars = Emitter(world, holder, "LevelUp");
  stars.burstCount = 28;
  stars.maxParticles = 84;
  stars.lifetime = 1.1f;
  stars.startSpeed = 4.0f;
  stars.spreadAngle = 22.0f;
  stars.gravity = {0, -2.5f, 0};
  stars.drag = 1.0f;
  stars.palette = {{0.35f, 0.90f, 0.45f, 1}, kGold, kWhite};
  stars.endTint = {1, 1, 1, 0};
  stars.startSize = 0.16f;
  stars.endSize = 0.04f;
  stars.spinSpeed = 360.0f;
  stars.seed = 37;
  // The order has to match the Effect enum, whose values are passed to Play: Confetti 0, Sparkles
  // 1, LevelUp 2. A new effect takes the same place in both.
  effects->_effects = {&confetti, &sparkles, &stars};

  Canvas& prefab = *TemplateRegistry::Build(kPopup, world).GetComponent<Canvas>();
  salePopups = &Popups(world, holder, "SalePopups", prefab);
  moneyPopups = &Popups(world, holder, "MoneyPopups", prefab);

  auto& hookup = holder.AddComponent<EffectHookup>();
  hookup.refs = refs;
  // A copy, so the three pointers must be set by now; later changes to this object don't reach the
  // hookup.
  hookup.owner = *this;
}

void ShopEffects::EffectHookup::Start() {
  // Subscribed once the saved values are bound (the builder runs before that).
  EffectManager* fx = owner.effects;
  UIParticleEffectManager* sales = owner.salePopups;
  UIParticleEffectManager* money = owner.moneyPopups;
  PopupTimeout* saleTimeout = sales->GetNode().GetComponent<PopupTimeout>();
  PopupTimeout* moneyTimeout = money->GetNode().GetComponent<PopupTimeout>();
  for (Register* reg : refs.registers) {
    if (reg == nullptr) continue;
    // A sale: sparkles over the tray and "+money" over the register, the sales since the last one.
    reg->OnSuccess.Add([reg, fx, sales, saleTimeout, last = reg->SoldMoney()]() mutable {
      // SoldMoney is a running total, so the sale is what it grew by: 120 and then 135 shows +15.
      // `last` starts at the total found in Start, which keeps earlier sales out of the first
      // popup.
      const long long sold = reg->SoldMoney();
      // Clamped before the cast, since a long long difference can exceed the int range.
      const int value = static_cast<int>(std::min<long long>(sold - last, 2147483647LL));
      last = sold;
      const Node* tray = reg->itemTray != nullptr ? reg->itemTray : &reg->GetNode();
      fx->Play(tray->Position() + kTrayAbove, Sparkles);
      sales->Combo(reg->GetNode().Position() + kSaleAbove, value, "+");
      saleTimeout->Touch();
    });
    // Collecting: "+money" over the pile for what left it into the purse.
    MoneyPool* pile = reg->myMoneyPool;
    if (pile == nullptr || pile->moneyValue == nullptr) continue;
    pile->moneyValue
        ->Subscribe([pile, money, moneyTimeout, last = -1](int value) mutable {
          // `last` starts at -1, so the first value received is stored and shows nothing.
          const int before = last;
          last = value;
          // A rise is money coming in, and a fall with no player at the pile isn't a collection;
          // both are remembered without a popup. With the player there, 50 falling to 30 shows
          // +20.
          if (before < 0 || value >= before || pile->CurrentPlayer() == nullptr) return;
          money->Combo(pile->GetNode().Position() + kPileAbove, before - value, "+");
          moneyTimeout->Touch();
        })
        .AddTo(pile->GetNode());
  }
  // The zone handlers capture this by reference, which binds to the World itself and not to the
  // local name, so they still work after Start returns.
  World& world = GetWorld();
  for (AdditiveObject* zone : refs.zones) {
    if (zone == nullptr) continue;
    // Bought additions are restored at start too: only a purchase in play celebrates.
    zone->OnActive.Add([zone, fx, &world] {
      if (world.Time() > 1.0) fx->Play(zone->GetNode().Position(), Confetti);
    });
  }
  _purchases.Watch(refs.money, refs.levels, refs.zones);
}

void ShopEffects::EffectHookup::LateUpdate() {
  // A zone's own confetti plays where it stood (above); a level it raises with it plays nothing.
  const PurchaseWatch::Frame bought = _purchases.Step();
  // Step has already run, so the watch keeps advancing even when there is no player to play an
  // effect over.
  if (refs.player == nullptr || owner.effects == nullptr) return;
  if (bought.hire) owner.effects->Play(refs.player->Position() + kHeadAbove, Confetti);
  if (bought.levelUp) owner.effects->Play(refs.player->Position() + kHeadAbove, LevelUp);
}

}  // namespace cs
