#include "content/ShopGrowth.h"

#include <string>

#include "content/LevelValues.h"
#include "content/PurchaseZone.h"
#include "content/SceneParts.h"
#include "content/ShopLayout.h"
#include "goods/ItemShelves.h"
#include "platform/navigation/NavObstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/World.h"
#include "progression/CustomerLevelTuner.h"
#include "progression/LevelValue.h"
#include "upgrades/AdditiveManager.h"
#include "upgrades/AdditiveObject.h"
#include "upgrades/JobBoard.h"
#include "upgrades/UpgradeMenu.h"

namespace cs {

namespace {

using L = ShopLayout;

using P = SceneParts;
using E = LevelValues::Entry;

constexpr glm::vec4 kWood{0.66f, 0.47f, 0.28f, 1};
constexpr glm::vec4 kBoard{0.95f, 0.95f, 0.93f, 1};
constexpr glm::vec4 kPot{0.72f, 0.38f, 0.24f, 1};
constexpr glm::vec4 kLeaves{0.22f, 0.55f, 0.25f, 1};
constexpr glm::vec4 kAwning{0.90f, 0.30f, 0.28f, 1};
constexpr glm::vec4 kFruit[] = {{0.98f, 0.85f, 0.20f, 1}, {0.85f, 0.15f, 0.15f, 1}, {0.98f, 0.55f, 0.10f, 1}};
constexpr glm::vec4 kCork{0.78f, 0.62f, 0.42f, 1};
constexpr glm::vec4 kNote{1.0f, 0.95f, 0.55f, 1};

// Zone centres (world) and sizes: on the aisle in front of what each one unlocks.
constexpr glm::vec3 kShelfBZone{-4.0f, 0.0f, -12.25f};
constexpr glm::vec3 kShelfCZone{-4.0f, 0.0f, -15.8f};
constexpr glm::vec3 kRegisterZone{1.5f, 0.0f, 0.0f};  // local to the register: where its worker stands
constexpr glm::vec3 kShelfATopZone{-7.2f, 0.0f, -8.3f};
constexpr glm::vec3 kPlantsZone{-7.5f, 0.0f, -3.8f};
constexpr glm::vec3 kFruitStand{-8.1f, 0.0f, -14.0f};
constexpr glm::vec3 kFruitStandZone{-8.1f, 0.0f, -16.0f};

struct Flags {
  LevelValue* active;
  LevelValue* price;
};

Flags FlagsOf(const LevelValues& v, ShopGrowth::Zone zone) {
  static constexpr E kEntries[ShopGrowth::ZoneCount][2] = {
      {E::ShelfBActive, E::ShelfBPrice},         {E::ShelfCActive, E::ShelfCPrice},
      {E::Register2Active, E::Register2Price},   {E::Register3Active, E::Register3Price},
      {E::ShelfA2Active, E::ShelfA2Price},       {E::PlantsActive, E::PlantsPrice},
      {E::ShopExtensionActive, E::ShopExtensionPrice},
  };
  return {v.Get(kEntries[zone][0]), v.Get(kEntries[zone][1])};
}

/// A top board over shelf A (a third layer of goods): its top is where the third layer of the
/// shelf's columns stands, so the two layers below fit under it and the third rests on it.
Node& BuildTopBoard(World& world, ItemShelves& shelf) {
  constexpr float kThickness = 0.03f;
  const float bottom = L::Shelves::kPointHeight - 0.03f;  // the shelf's own board
  const float top = L::Shelves::kPointHeight + 2.0f * L::Shelves::kItemHeight;
  const float post = top - bottom;
  Node& n = world.NewNode("TopBoard", &shelf.GetNode());
  P::Mesh(world, n, "Board", MeshKind::Box, {0, top - 0.5f * kThickness, 0}, {3.0f, kThickness, 0.65f}, kBoard);
  P::Mesh(world, n, "PostWest", MeshKind::Box, {-1.47f, bottom + 0.5f * post, 0}, {0.06f, post, 0.65f}, kWood);
  P::Mesh(world, n, "PostEast", MeshKind::Box, {1.47f, bottom + 0.5f * post, 0}, {0.06f, post, 0.65f}, kWood);
  return n;
}

/// Two potted plants along the shop's back wall, west of the doorway.
Node& BuildPlants(World& world, Node& root) {
  Node& n = world.NewNode("Plants", &root);
  for (int i = 0; i < 2; ++i) {
    Node& pot = world.NewNode("Plant" + std::to_string(i), &n);
    pot.SetPosition({i == 0 ? -8.9f : -6.1f, 0, -2.75f});
    // One shadow per plant, as wide as its leaves (the pot's own would sit inside it).
    MeshRenderer& body = P::Mesh(world, pot, "Pot", MeshKind::Cylinder, {0, 0.25f, 0}, {0.6f, 0.5f, 0.6f}, kPot, true);
    body.shadowRadius = 0.55f;
    body.segments = 12;
    P::Mesh(world, pot, "Leaves", MeshKind::Sphere, {0, 0.9f, 0}, {0.9f, 0.9f, 0.9f}, kLeaves).segments = 12;
    P::Mesh(world, pot, "Top", MeshKind::Sphere, {0, 1.35f, 0}, {0.55f, 0.55f, 0.55f}, kLeaves).segments = 12;
    pot.AddComponent<NavObstacle>().size = {0.7f, 1.0f, 0.7f};
  }
  return n;
}

/// A fruit stand with an awning, west of shelf C.
Node& BuildFruitStand(World& world, Node& root) {
  Node& n = world.NewNode("FruitStand", &root);
  n.SetPosition(kFruitStand);
  P::Mesh(world, n, "Table", MeshKind::Box, {0, 0.4f, 0}, {1.8f, 0.8f, 1.0f}, kWood, true);
  for (int i = 0; i < 3; ++i) {
    P::Mesh(world, n, "Fruit" + std::to_string(i), MeshKind::Sphere, {-0.55f + 0.55f * static_cast<float>(i), 0.9f, 0},
            {0.45f, 0.25f, 0.7f}, kFruit[i])
        .segments = 12;
  }
  P::Mesh(world, n, "PoleWest", MeshKind::Box, {-0.85f, 1.1f, 0.45f}, {0.06f, 2.2f, 0.06f}, kWood);
  P::Mesh(world, n, "PoleEast", MeshKind::Box, {0.85f, 1.1f, 0.45f}, {0.06f, 2.2f, 0.06f}, kWood);
  // The table's shadow is the stand's; the awning high above it would smear a second, wider one.
  P::Mesh(world, n, "Awning", MeshKind::Box, {0, 2.2f, 0.1f}, {2.0f, 0.08f, 1.2f}, kAwning);
  n.AddComponent<NavObstacle>().size = {1.8f, 1.0f, 1.0f};
  return n;
}

JobBoard& BuildJobBoard(World& world, Node& root, UpgradeMenu* menu) {
  Node& n = world.NewNode("JobBoard", &root);
  n.SetPosition(ShopGrowth::kJobBoard);
  auto& area = n.AddComponent<BoxCollider>();
  area.isTrigger = true;
  area.center = {0, 1, -0.9f};
  area.size = {1.8f, 2, 1.6f};
  auto& board = n.AddComponent<JobBoard>();
  board.isAdditiveObject = true;
  board.menu = menu;
  // A cork board on two legs with notes pinned to it, facing the camera (south).
  P::Mesh(world, n, "LegWest", MeshKind::Box, {-0.7f, 0.7f, 0}, {0.08f, 1.4f, 0.08f}, kWood, true);
  P::Mesh(world, n, "LegEast", MeshKind::Box, {0.7f, 0.7f, 0}, {0.08f, 1.4f, 0.08f}, kWood, true);
  P::Mesh(world, n, "Board", MeshKind::Box, {0, 1.5f, 0}, {1.6f, 1.0f, 0.08f}, kCork, true);
  for (int i = 0; i < 3; ++i) {
    P::Mesh(world, n, "Note" + std::to_string(i), MeshKind::Box,
            {-0.45f + 0.45f * static_cast<float>(i), 1.55f + (i == 1 ? 0.12f : -0.05f), -0.05f}, {0.32f, 0.38f, 0.01f},
            kNote);
  }
  P::Mesh(world, n, "Mat", MeshKind::Box, {0, 0.012f, -0.9f}, {1.4f, 0.02f, 1.2f}, {0.30f, 0.55f, 0.85f, 1});
  n.AddComponent<NavObstacle>().size = {1.6f, 1.0f, 0.3f};
  return board;
}

}  // namespace

void ShopGrowth::Build(World& world, Node& root, const LevelValues& values, const Refs& refs) {
  Node& growth = world.NewNode("Growth", &root);
  auto zone = [&](Zone z, Node& parent, PurchaseZone::Spec spec) {
    const Flags f = FlagsOf(values, z);
    spec.activeFlag = f.active;
    spec.needMoney = f.price;
    zones[z] = &PurchaseZone::Build(world, parent, spec);
    return zones[z];
  };

  // Built first so the earlier zones can show them.
  if (refs.shelfC != nullptr) {
    zone(ShelfC, growth, {"ShelfCZone", "Milk shelf", kShelfCZone, {2.6f, 2.4f}, nullptr, nullptr, refs.shelfC,
                          {refs.stockC}, {}});
  }
  if (refs.shelfA != nullptr) {
    zone(ShelfATop, growth, {"ShelfATopZone", "More bananas", kShelfATopZone, {2.0f, 2.0f}, nullptr, nullptr,
                             &BuildTopBoard(world, *refs.shelfA), {}, {}});
    ItemShelves* shelf = refs.shelfA;
    zones[ShelfATop]->OnActive.Add([shelf] { shelf->maxItemCount.SetValue(kShelfATopCapacity); });
  }
  zone(FruitStand, growth, {"FruitStandZone", "Fruit stand", kFruitStandZone, {2.0f, 2.0f}, nullptr, nullptr,
                            &BuildFruitStand(world, growth), {}, {}});
  if (refs.shelfB != nullptr) {
    std::vector<Node*> next{refs.stockB};
    if (zones[ShelfC] != nullptr) next.push_back(&zones[ShelfC]->GetNode());
    if (zones[ShelfATop] != nullptr) next.push_back(&zones[ShelfATop]->GetNode());
    zone(ShelfB, growth, {"ShelfBZone", "Apple shelf", kShelfBZone, {2.6f, 2.4f}, nullptr, nullptr, refs.shelfB,
                          next, {}});
  }
  if (zones[ShelfC] != nullptr) zones[ShelfC]->enableObjects.push_back(&zones[FruitStand]->GetNode());
  if (refs.register2 != nullptr) {
    AdditiveObject* z = zone(Register2, *refs.register2, {"Register2Zone", "Register 2", {}, {2.0f, 2.0f}, nullptr,
                                                          nullptr, refs.register2, {refs.pile2}, {}});
    z->GetNode().SetLocalPosition(kRegisterZone);
  }
  if (refs.register3 != nullptr) {
    AdditiveObject* z = zone(Register3, *refs.register3, {"Register3Zone", "Register 3", {}, {2.0f, 2.0f}, nullptr,
                                                          nullptr, refs.register3, {refs.pile3}, {}});
    z->GetNode().SetLocalPosition(kRegisterZone);
    // Offered once register 2 is bought. It must stay active until the register manager has
    // chained it (it looks for active additions only): register 2's zone hides it with its
    // enableObjects at start instead.
    if (zones[Register2] != nullptr) zones[Register2]->enableObjects.push_back(&z->GetNode());
  }
  zone(Plants, growth, {"PlantsZone", "Plants", kPlantsZone, {2.0f, 2.0f}, nullptr, nullptr,
                        &BuildPlants(world, growth), {}, {}});
  LevelValue* plantsFlag = values.Get(E::PlantsShoppers);
  zones[Plants]->OnActive.Add([plantsFlag] { plantsFlag->SetValue(0); });
  LevelValue* standFlag = values.Get(E::ShopExtensionShoppers);
  zones[FruitStand]->OnActive.Add([standFlag] { standFlag->SetValue(0); });

  // Zones offered later wait hidden for their predecessor.
  for (Zone later : {ShelfC, ShelfATop, FruitStand}) {
    if (zones[later] != nullptr) zones[later]->GetNode().SetActive(false);
  }

  Node& managers = world.NewNode("GrowthManagers", &growth);
  additiveManager = &managers.AddComponent<AdditiveManager>();
  for (AdditiveObject* z : zones) {
    if (z != nullptr) additiveManager->additives.push_back(z);
  }

  tuner = &managers.AddComponent<CustomerLevelTuner>();
  tuner->customerCapacityValue = values.Get(E::CustomerCount);
  tuner->targetValues = {values.Get(E::TruckLevel), values.Get(E::BoxStockCount), values.Get(E::CustomerPriceRate)};
  tuner->targetValuesFlag = {values.Get(E::PlantsShoppers), values.Get(E::ShopExtensionShoppers)};
  for (E staff : {E::BackWorker1Work, E::BackWorker2Work, E::BackWorker3Work, E::FrontWorker1Work,
                  E::FrontWorker2Work}) {
    tuner->targetValues.push_back(values.Get(staff));
    tuner->targetValuesFlag.push_back(values.Get(staff));
  }
  for (int z = 0; z < ZoneCount; ++z) tuner->targetValues.push_back(FlagsOf(values, static_cast<Zone>(z)).active);

  jobBoard = &BuildJobBoard(world, growth, refs.menu);
}

}  // namespace cs
