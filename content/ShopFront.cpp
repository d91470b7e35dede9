/*
 * Puts together the customers' side of the shop: the entrance, the registers with their buttons,
 * monitors and money piles, the queue and the shopper spawner. Build runs the local builders and
 * wires the results: registers go into the RegisterManager, which is linked both ways with the
 * queue, and the CustomerManager shares its shopper limit with the tuner. The door, button caps
 * and screens move or change colour through pose steps, closures on an Animator that keep their
 * own timers and read its flags and triggers. The money and shopper templates must be registered
 * before Build.
 */
#include "content/ShopFront.h"

#include <cmath>
#include <string>

#include "characters/AutoDoor.h"
#include "characters/Customer.h"
#include "characters/CustomerManager.h"
#include "content/CheckoutCounter.h"
#include "content/LevelValues.h"
#include "content/SceneParts.h"
#include "content/ShopFrontTemplates.h"
#include "content/ShopLayout.h"
#include "core/TemplateRegistry.h"
#include "goods/GoodsKinds.h"
#include "goods/MoneyPool.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavFloor.h"
#include "platform/navigation/NavObstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/BillBoard.h"
#include "progression/CustomerLevelTuner.h"
#include "stations/MeshButton.h"
#include "stations/Register.h"
#include "stations/RegisterManager.h"
#include "stations/RegisterQueue.h"

namespace cs {

namespace {

using P = SceneParts;
using F = ShopLayout::Front;

constexpr glm::vec4 kPavement{0.58f, 0.58f, 0.60f, 1};
constexpr glm::vec4 kWall{0.93f, 0.90f, 0.84f, 1};
constexpr glm::vec4 kWallTop{0.55f, 0.36f, 0.25f, 1};
constexpr glm::vec4 kScreen{0.12f, 0.22f, 0.34f, 1};
constexpr glm::vec4 kScreenRight{0.25f, 0.75f, 0.30f, 1};
constexpr glm::vec4 kScreenWrong{0.85f, 0.22f, 0.18f, 1};
constexpr glm::vec4 kButtonCap{0.96f, 0.58f, 0.14f, 1};
constexpr glm::vec4 kButtonBase{0.25f, 0.25f, 0.28f, 1};
constexpr glm::vec4 kStandMat{0.95f, 0.78f, 0.20f, 1};
// Slate, so the green bundles stand out on it.
constexpr glm::vec4 kPileMat{0.34f, 0.37f, 0.43f, 1};
constexpr glm::vec4 kPileRim{0.86f, 0.80f, 0.52f, 1};
constexpr glm::vec4 kPanel{0.08f, 0.09f, 0.12f, 0.85f};
constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr glm::vec4 kGlassDoor{0.60f, 0.82f, 0.95f, 0.9f};
constexpr glm::vec4 kDoorFrame{0.40f, 0.42f, 0.46f, 1};

// The cap rests at height 0.07 and drops to 0.02 for the 0.15 s of a press.
constexpr float kPressDepth = 0.05f, kPressTime = 0.15f;
constexpr float kFlashTime = 0.4f;
constexpr int kPileCapacity = 40;
constexpr float kDoorOpenTime = 0.3f;

/// An axis-aligned wall from (x0, z0) to (x1, z1), drawn and carved from the mesh.
void Wall(World& world, Node& parent, const char* name, float x0, float z0, float x1, float z1, float height) {
  // Added on both axes, so a wall given as a line (z0 equal to z1) still gets 0.3 m of depth; it
  // also runs 0.15 m past each end. The ends must come in rising order, since the size is a plain
  // difference.
  constexpr float kThickness = 0.3f;
  const glm::vec3 size{x1 - x0 + kThickness, height, z1 - z0 + kThickness};
  auto& mesh = P::Mesh(world, parent, name, MeshKind::Box, {(x0 + x1) * 0.5f, height * 0.5f, (z0 + z1) * 0.5f}, size, kWall);
  // The wall's node is at the middle of the box, so the upper face lies half a height up in local
  // space. The extra 0.02 m keeps the sides of the top from coinciding with the wall's.
  P::Mesh(world, mesh.GetNode(), "Top", MeshKind::Box, {0, height * 0.5f, 0}, {size.x + 0.02f, 0.06f, size.z + 0.02f},
          kWallTop);
  // Centred on the same node with the same size, so the carved box matches the drawn one.
  mesh.GetNode().AddComponent<NavObstacle>().size = size;
}

// `size` is in canvas units of 0.01 m: the register display's 190 by 90 comes to 1.9 by 0.9 m. The
// BillBoard turns the node to the camera, so callers give a place but no rotation.
Canvas& WorldCanvas(World& world, Node& parent, const char* name, glm::vec3 at, glm::vec2 size) {
  Node& n = world.NewNode(name, &parent);
  n.SetLocalPosition(at);
  auto& canvas = n.AddComponent<Canvas>();
  canvas.renderMode = Canvas::RenderMode::WorldSpace;
  canvas.metresPerUnit = 0.01f;
  n.AddComponent<RectTransform>().sizeDelta = size;
  n.AddComponent<BillBoard>();
  return canvas;
}

/// The front wall with the doorway, the pavement outside and the sliding door.
void BuildEntrance(World& world, Node& root) {
  const float doorWest = F::kDoor.x - F::kDoorWidth * 0.5f;
  const float doorEast = F::kDoor.x + F::kDoorWidth * 0.5f;
  Wall(world, root, "FrontWallWest", -10, ShopLayout::Ground::kFrontWallZ, doorWest, ShopLayout::Ground::kFrontWallZ, 1.2f);
  Wall(world, root, "FrontWallEast", doorEast, ShopLayout::Ground::kFrontWallZ, 10, ShopLayout::Ground::kFrontWallZ, 1.2f);
  P::Mesh(world, root, "Pavement", MeshKind::Box, {F::kDoor.x, -0.045f, -25.0f}, {8, 0.1f, 6}, kPavement);
  // The walkable ground is set apart from the drawn slab. It is 6 m wide against 8, which leaves 1
  // m free along either side, and runs from z -27.3 to -21.9, so it reaches 0.1 m past the slab's
  // edge at -22.
  auto& outside = world.NewNode("NavPavement", &root).AddComponent<NavFloor>();
  outside.center = {F::kDoor.x, -0.05f, -24.6f};
  outside.size = {6.0f, 0.1f, 5.4f};

  Node& door = world.NewNode("Entrance", &root);
  door.SetLocalPosition(F::kDoor);
  auto& area = door.AddComponent<BoxCollider>();
  area.isTrigger = true;
  area.center = {0, 1, 0};
  // Reaches 2 m to either side of the door line, so the trigger covers the approach from the
  // street as well as from inside.
  area.size = {F::kDoorWidth + 0.6f, 2, 4.0f};
  // Half of one panel's width, a quarter of the doorway. For a 4 m doorway this is 1: the panels
  // stand at -1 and 1, each 1.96 m wide, with a gap of 0.04 m between them.
  const float half = F::kDoorWidth * 0.25f;
  P::Mesh(world, door, "Lintel", MeshKind::Box, {0, 2.3f, 0}, {F::kDoorWidth + 0.4f, 0.2f, 0.32f}, kDoorFrame);
  Node* panels[2];
  for (int i = 0; i < 2; ++i) {
    panels[i] = &world.NewNode(i == 0 ? "PanelWest" : "PanelEast", &door);
    panels[i]->SetLocalPosition({i == 0 ? -half : half, 0, 0});
    P::Mesh(world, *panels[i], "Glass", MeshKind::Box, {0, 1.1f, 0}, {half * 2 - 0.04f, 2.2f, 0.06f}, kGlassDoor);
  }
  auto& animator = door.AddComponent<Animator>();
  // The closure holds copies of the panel pointers and its own `open`, from 0 for shut to 1 for
  // open. It uses the panels without a null check, so they must live as long as the animator; both
  // hang under the same door node.
  animator.AddPoseStep([panels, half, open = 0.0f](Animator& a, float dt) mutable {
    const float target = a.GetBool("IsStay") ? 1.0f : 0.0f;
    const float step = dt / kDoorOpenTime;
    // Moves at a fixed speed, the full travel in 0.3 s, and stops at the target so that a long
    // frame can't overshoot. If the flag changes midway, the panels turn back from where they are.
    open = target > open ? std::min(target, open + step) : std::max(target, open - step);
    // With the 4 m doorway, a panel's centre goes from 1 to 2.9. Its inner edge then stands at
    // 1.92, almost clear of the opening, which ends at 2.
    const float slide = half + open * half * 1.9f;
    panels[0]->SetLocalPosition({-slide, 0, 0});
    panels[1]->SetLocalPosition({slide, 0, 0});
  });
  door.AddComponent<AutoDoor>().animator = AnimatorRef(&animator);
}

// `index` counts from 0 and picks the place in kButtonX, while the node's name and the painted
// number are one higher. The trigger box is a little wider than the base, 0.52 m against 0.46.
MeshButton& BuildButton(World& world, Node& reg, int index) {
  Node& n = world.NewNode("Button" + std::to_string(index + 1), &reg);
  n.SetLayer(F::kButtonLayer);
  n.SetLocalPosition({F::kButtonX[static_cast<std::size_t>(index)], F::kButtonY, F::kButtonZ});
  P::Mesh(world, n, "Base", MeshKind::Cylinder, {0, 0.02f, 0}, {0.46f, 0.04f, 0.46f}, kButtonBase);
  Node& cap = P::Mesh(world, n, "Cap", MeshKind::Cylinder, {0, 0.07f, 0}, {0.38f, 0.08f, 0.38f}, kButtonCap).GetNode();
  auto& hit = n.AddComponent<BoxCollider>();
  hit.isTrigger = true;
  hit.center = {0, 0.1f, 0};
  hit.size = {0.52f, 0.3f, 0.52f};
  auto& animator = n.AddComponent<Animator>();
  // The captured reference is to the cap's node and not to a local, so it outlives this function.
  // A new push sets the timer back to its full time instead of adding to it.
  animator.AddPoseStep([&cap, pressed = 0.0f](Animator& a, float dt) mutable {
    if (a.ConsumeTrigger(MeshButton::AnimationIDPush)) pressed = kPressTime;
    pressed = std::max(0.0f, pressed - dt);
    cap.SetLocalPosition({0, pressed > 0.0f ? 0.07f - kPressDepth : 0.07f, 0});
  });
  auto& button = n.AddComponent<MeshButton>();
  button.myCollider = &hit;
  button.animator = AnimatorRef(&animator);
  // The number, large and facing the camera, just above the button.
  Canvas& label = WorldCanvas(world, n, "Number", {0, 0.5f, -0.05f}, {70, 70});
  Image& back = P::Panel(world, label.GetNode(), "Back", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {70, 70}, kPanel, "Circle");
  // Takes the plate out of UI hit tests, so it doesn't catch a press meant for the button.
  back.raycastTarget = false;
  P::Label(world, back.GetNode(), "Text", std::to_string(index + 1), 60, kWhite);
  return button;
}

MoneyPool& BuildPile(World& world, Node& root, const std::string& name, glm::vec3 at, LevelValue* value,
                     LevelValue* count, Item* money) {
  Node& n = world.NewNode(name, &root);
  n.SetLocalPosition(at);
  auto& pile = n.AddComponent<MoneyPool>();
  pile.moneyPrefab = money;
  pile.moneyValue = value;
  pile.moneyItemCount = count;
  pile.itemHeight = ShopFrontTemplates::kMoneyHeight;
  // Spread over the four columns below, 40 bundles make ten layers.
  pile.maxItemCount.SetValue(kPileCapacity);
  for (int i = 0; i < 4; ++i) {
    Node& point = world.NewNode("ItemPoint" + std::to_string(i), &n);
    // Points 0 and 1 lie at z -0.15 and points 2 and 3 at 0.15, with x alternating between -0.24
    // and 0.24. The height of 0.025 is just above the mat, whose top is at 0.022.
    point.SetLocalPosition({i % 2 == 0 ? -0.24f : 0.24f, 0.025f, i < 2 ? -0.15f : 0.15f});
    pile.itemPoints.push_back(&point);
  }
  auto& area = n.AddComponent<BoxCollider>();
  area.isTrigger = true;
  area.center = {0, 1, 0};
  area.size = {1.8f, 2, 1.8f};
  // The bundles pile in four columns, a block of notes that rises a layer every four sales.
  P::Mesh(world, n, "Rim", MeshKind::Box, {0, 0.008f, 0}, {1.6f, 0.016f, 1.6f}, kPileRim);
  // Its top is at 0.022 against the rim's 0.016, so the two faces don't flicker where they overlap
  // and the rim shows as a border.
  P::Mesh(world, n, "Mat", MeshKind::Box, {0, 0.012f, 0}, {1.45f, 0.02f, 1.45f}, kPileMat);
  return pile;
}

Register& BuildRegister(World& world, Node& root, int index, LevelValue* value, LevelValue* count, Item* money) {
  const std::string name = "Register" + std::to_string(index + 1);
  const glm::vec3 at = F::kRegister[static_cast<std::size_t>(index)];
  Node& n = world.NewNode(name, &root);
  n.SetLocalPosition(at);
  auto& area = n.AddComponent<BoxCollider>();
  area.isTrigger = true;
  // Centred over the stand point and not over the counter, so the trigger is entered where the
  // worker is to stand.
  area.center = F::kStandOffset + glm::vec3(0, 1, 0);
  area.size = {1.4f, 2, 1.6f};
  auto& reg = n.AddComponent<Register>();
  reg.eventMode = Worker::Mode::PlayRegister;
  reg.standPoint = &world.NewNode("StandPoint", &n);
  reg.standPoint->SetLocalPosition(F::kStandOffset);
  // The worker faces the answer buttons at the counter's front corner rather than the counter's
  // end, so the follow camera sees a cashier at work (face and both hands) and not a profile with
  // the arms held out flat; the mat stays square to the floor.
  reg.standPoint->SetLocalEulerAngles({0, F::kStandYaw, 0});
  // The mat is a child of the turned stand point, so its own yaw takes that turn out again:
  // kStandYaw + (-90 - kStandYaw) leaves -90 for whatever yaw is set.
  P::Mesh(world, *reg.standPoint, "Mat", MeshKind::Box, {0, 0.01f, 0}, {1.1f, 0.02f, 1.1f}, kStandMat)
      .GetNode()
      .SetLocalEulerAngles({0, -90.0f - F::kStandYaw, 0});

  // Used for both the counter and the screen, so they stay in line when it is moved; the post
  // takes its x and z from it too.
  constexpr glm::vec3 kMonitor{0.5f, 1.45f, 0.5f};
  CheckoutCounter::Build(world, n, kMonitor).GetNode().AddComponent<NavObstacle>().size = {
      CheckoutCounter::kWidth, CheckoutCounter::kHeight, CheckoutCounter::kDepth};
  reg.itemTray = &world.NewNode("ItemTray", &n);
  reg.itemTray->SetLocalPosition({-0.7f, CheckoutCounter::kWorktop, 0.2f});

  // The monitor: a screen on a post that flashes green on a right answer and red on a wrong
  // one, and over it the goods picture and the number to press, facing the camera.
  P::Mesh(world, n, "Post", MeshKind::Box, {kMonitor.x, 1.15f, kMonitor.z + 0.05f}, {0.08f, 0.5f, 0.08f}, kButtonBase);
  MeshRenderer& screen = P::Mesh(world, n, "Screen", MeshKind::Box, kMonitor, {0.8f, 0.5f, 0.06f}, kScreen);
  auto& monitor = n.AddComponent<Animator>();
  // `right` keeps the colour of the last answer while `flash` runs down. If both triggers arrive
  // in one step the wrong answer shows, as it is consumed last.
  monitor.AddPoseStep([&screen, flash = 0.0f, right = true](Animator& a, float dt) mutable {
    if (a.ConsumeTrigger(Register::AnimIDSuccess)) flash = kFlashTime, right = true;
    if (a.ConsumeTrigger(Register::AnimIDFailed)) flash = kFlashTime, right = false;
    flash = std::max(0.0f, flash - dt);
    screen.color = flash > 0.0f ? (right ? kScreenRight : kScreenWrong) : kScreen;
  });
  reg.monitorAnimator = AnimatorRef(&monitor);
  Canvas& display = WorldCanvas(world, n, "Display", {0.3f, 2.3f, 0.5f}, {190, 90});
  Image& back = P::Panel(world, display.GetNode(), "Back", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {190, 90}, kPanel,
                         "RoundedRect");
  back.raycastTarget = false;
  // Anchor and pivot are both on the left edge, which makes the 8 a margin; the price does the
  // same from the right with -6. On the 190-unit plate the picture takes 8 to 82 and the price 84
  // to 184.
  reg.displayImage = &P::Panel(world, back.GetNode(), "Goods", {0, 0.5f}, {0, 0.5f}, {8, 0}, {74, 74}, kWhite);
  reg.displayImage->raycastTarget = false;
  RectTransform& price = P::Rect(world, back.GetNode(), "Price", {1, 0.5f}, {1, 0.5f}, {-6, 0}, {100, 86});
  reg.priceText = &P::Label(world, price.GetNode(), "Text", "-", 72, kWhite);
  // Pushed in kind order, so a goods kind is also the index of its sprite.
  for (int k = 0; k < kGoodsKinds; ++k) reg.itemImages.push_back(ShopFrontTemplates::GoodsSprite(k));
  // Position i in the list holds the button painted i + 1, so the order must stay.
  for (int i = 0; i < 3; ++i) reg.buttons.push_back(&BuildButton(world, n, i));

  // Built under `root` and not under the register, so the pile can be shown or hidden apart from
  // it, as Build does for the later registers. That is also why the register's own place is added
  // to the offset.
  reg.myMoneyPool = &BuildPile(world, root, name + "Pile", at + F::kPileOffset, value, count, money);
  return reg;
}

}  // namespace

ShopFront ShopFront::Build(World& world, Node& root, const LevelValues& values) {
  Layers::SetName(F::kButtonLayer, "RegisterButton");
  // The loop takes in the button layer itself, so the buttons' trigger boxes collide with nothing,
  // whatever layer a body is on.
  for (int layer = 0; layer < Layers::kCount; ++layer) Layers::SetCollision(F::kButtonLayer, layer, false);

  BuildEntrance(world, root);

  // Built once here and handed to the piles as their shared prefab.
  Item* money = TemplateRegistry::Build(std::string(ShopFrontTemplates::kMoney), world).GetComponent<Item>();
  // Row i belongs to register i, with the money value first and the bundle count second. A larger
  // kRegisters needs a row added here: the compiler accepts missing rows and fills them with
  // default values.
  const LevelValues::Entry pileValues[F::kRegisters][2] = {
      {LevelValues::MoneyPool1Value, LevelValues::MoneyPool1Count},
      {LevelValues::MoneyPool2Value, LevelValues::MoneyPool2Count},
      {LevelValues::MoneyPool3Value, LevelValues::MoneyPool3Count},
  };
  ShopFront front;
  Node& managers = world.NewNode("Checkout", &root);
  front.registerManager = &managers.AddComponent<RegisterManager>();
  for (int i = 0; i < F::kRegisters; ++i) {
    Register& reg = BuildRegister(world, root, i, values.Get(pileValues[i][0]), values.Get(pileValues[i][1]), money);
    front.registerManager->registers.push_back(&reg);
    // Registers 2 and 3 (and their piles) stand ready for the purchases that open them. The
    // registers stay active here: their purchase zones are built below them (ShopGrowth) so that
    // the register manager can chain them, and the zones hide them at start.
    if (i > 0) reg.myMoneyPool->GetNode().SetActive(false);
  }
  Node& queueNode = world.NewNode("RegisterQueue", &managers);
  queueNode.SetLocalPosition(F::kQueue);
  auto& queue = queueNode.AddComponent<RegisterQueue>();
  queue.myRegisterManager = front.registerManager;
  front.registerManager->registerQueue = &queue;

  Node& spawn = world.NewNode("Customers", &root);
  spawn.SetLocalPosition(F::kSpawn);
  auto& customers = spawn.AddComponent<CustomerManager>();
  customers.customerPrefab = TemplateRegistry::Build(std::string(ShopFrontTemplates::kShopper), world).GetComponent<Customer>();
  // The tuner below is given this same LevelValue, so a change of the shopper level needs no
  // further wiring to reach the spawner.
  customers.maxCustomerCount = values.Get(LevelValues::CustomerCount);
  customers.customerRate = F::kCustomerRate;
  customers.firstTarget = &world.NewNode("FirstTarget", &spawn);
  // Set as a world position although the node is a child of the spawn point; a local one would add
  // the spawn point's own place to it.
  customers.firstTarget->SetPosition(F::kFirstTarget);
  front.customerManager = &customers;

  // The shopper level grows with the shop: from the tuning table's minimum as the other levels rise.
  auto& tuner = managers.AddComponent<CustomerLevelTuner>();
  tuner.customerCapacityValue = values.Get(LevelValues::CustomerCount);
  tuner.targetValues = {values.Get(LevelValues::TruckLevel), values.Get(LevelValues::BoxStockCount),
                        values.Get(LevelValues::CustomerPriceRate)};
  tuner.targetValuesFlag = {values.Get(LevelValues::PlantsShoppers), values.Get(LevelValues::ShopExtensionShoppers)};
  return front;
}

}  // namespace cs
