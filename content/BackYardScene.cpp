/*
 * Builds the whole shop as a node tree under one root and connects its parts by pointers. The
 * helpers each make one piece and return the component that later steps refer to, so
 * BackYardScene::Build calls them in order of need: stock boxes before the station, the station
 * before the truck, the player before the cameras, and the managers after the objects they list.
 * Places and sizes come largely from ShopLayout. The tree is spawned once the connections are
 * made, and hiring the whole staff, if asked for, comes last.
 */
#include "content/BackYardScene.h"

#include <array>
#include <cmath>
#include <iterator>
#include <string>

#include "analytics/GameInfoManager.h"
#include "content/AppSetup.h"
#include "content/CharacterRig.h"
#include "characters/AnimationProperty.h"
#include "characters/Player.h"
#include "characters/PlayerUIManager.h"
#include "characters/SwipeInput.h"
#include "characters/WorkerManager.h"
#include "content/LevelValues.h"
#include "content/SceneParts.h"
#include "content/ShopDecor.h"
#include "content/ShopWalls.h"
#include "content/ShopSounds.h"
#include "characters/CustomerManager.h"
#include "content/ShopEffects.h"
#include "content/ShopFront.h"
#include "content/ShopGrowth.h"
#include "content/ShopGuide.h"
#include "upgrades/AdditiveManager.h"
#include "goods/MoneyPool.h"
#include "stations/RegisterManager.h"
#include "content/ShopHud.h"
#include "content/ShopStaff.h"
#include "characters/AIWorker.h"
#include "content/UpgradeMenuScreen.h"
#include "upgrades/JobBoard.h"
#include "upgrades/LevelUpButton.h"
#include "upgrades/UpgradeMenu.h"
#include "upgrades/WorkerUpGradeModel.h"
#include "upgrades/WorkerUpgradePresenter.h"
#include "platform/ui/Button.h"
#include "stations/Register.h"
#include "stations/RegisterQueue.h"
#include "content/ShopLayout.h"
#include "content/Templates.h"
#include "core/GamePresenter.h"
#include "core/TemplateRegistry.h"
#include "goods/BoxCapacityManager.h"
#include "goods/GoodsKinds.h"
#include "goods/ItemShelves.h"
#include "goods/ShelvesManager.h"
#include "goods/StockBox.h"
#include "goods/StockBoxManager.h"
#include "goods/Truck.h"
#include "goods/TruckBox.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/camera/FollowRig.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/graphics/DirectionalLight.h"
#include "platform/navigation/NavFloor.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavObstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/BoxStateUI.h"
#include "progression/LevelDesigner.h"
#include "stations/RegisterManager.h"
#include "stations/Unpacking.h"

namespace cs {

namespace {

using P = SceneParts;
using StockBoxes = std::array<StockBox*, kGoodsKinds>;
using L = ShopLayout;

// Colours are red, green, blue and alpha from 0 to 1. Only kFullTag has an alpha below 1, so that
// tag lets a little of the scene through.
constexpr glm::vec4 kGrass{0.47f, 0.64f, 0.36f, 1};
constexpr glm::vec4 kConcrete{0.66f, 0.66f, 0.64f, 1};
constexpr glm::vec4 kAsphalt{0.27f, 0.27f, 0.30f, 1};
constexpr glm::vec4 kLine{0.95f, 0.95f, 0.90f, 1};
constexpr glm::vec4 kWall{0.93f, 0.90f, 0.84f, 1};
constexpr glm::vec4 kWallTop{0.55f, 0.36f, 0.25f, 1};
constexpr glm::vec4 kWood{0.66f, 0.47f, 0.28f, 1};
constexpr glm::vec4 kWoodDark{0.50f, 0.34f, 0.19f, 1};
constexpr glm::vec4 kSteel{0.55f, 0.60f, 0.66f, 1};
constexpr glm::vec4 kShelfBlue{0.26f, 0.48f, 0.72f, 1};
constexpr glm::vec4 kTruckRed{0.84f, 0.24f, 0.20f, 1};
constexpr glm::vec4 kTruckWhite{0.95f, 0.95f, 0.93f, 1};
constexpr glm::vec4 kTyre{0.12f, 0.12f, 0.13f, 1};
constexpr glm::vec4 kGlass{0.55f, 0.78f, 0.92f, 1};
constexpr glm::vec4 kShirt{0.16f, 0.50f, 0.86f, 1};
constexpr glm::vec4 kApron{0.18f, 0.62f, 0.34f, 1};
constexpr glm::vec4 kSkin{0.96f, 0.78f, 0.62f, 1};
constexpr glm::vec4 kCap{0.90f, 0.26f, 0.22f, 1};
constexpr glm::vec4 kTrousers{0.22f, 0.24f, 0.34f, 1};
constexpr glm::vec4 kHair{0.30f, 0.20f, 0.12f, 1};
constexpr glm::vec4 kGaugeBack{0.12f, 0.12f, 0.14f, 1};
constexpr glm::vec4 kFullTag{0.86f, 0.20f, 0.16f, 0.9f};
constexpr glm::vec4 kGaugeBacking{0.97f, 0.96f, 0.92f, 1};
constexpr glm::vec4 kGaugeGood{0.30f, 0.80f, 0.32f, 1};
constexpr glm::vec4 kGaugeMarker{0.95f, 0.20f, 0.15f, 1};

/// A wall segment from (x0, z0) to (x1, z1) (axis-aligned), drawn and carved from the mesh.
void Wall(World& world, Node& parent, const L::Ground::Wall& w) {
  constexpr float kThickness = L::Ground::kWallThickness;
  // Adding the thickness to both axes makes one formula serve both directions: with a thickness of
  // 0.2, a wall from x 0 to 10 at a single z becomes 10.2 by 0.2, and walls meeting at a corner
  // overlap there instead of leaving a notch. The ends must be given in ascending order, or the
  // size shrinks and can go negative.
  const glm::vec3 size{w.x1 - w.x0 + kThickness, w.height, w.z1 - w.z0 + kThickness};
  const glm::vec3 centre{(w.x0 + w.x1) * 0.5f, w.height * 0.5f, (w.z0 + w.z1) * 0.5f};
  auto& mesh = P::Mesh(world, parent, w.name, MeshKind::Box, centre, size, kWall);
  // The cap is a child of the wall's mesh, whose origin is the wall's centre, so half the height
  // puts it on the top edge. The extra 0.02 lets it stand out 0.01 on each side, which keeps its
  // faces off the wall's own.
  P::Mesh(world, mesh.GetNode(), "Top", MeshKind::Box, {0, w.height * 0.5f, 0}, {size.x + 0.02f, 0.06f, size.z + 0.02f},
          kWallTop);
  mesh.GetNode().AddComponent<NavObstacle>().size = size;
}

void BuildGround(World& world, Node& root) {
  // Grass wide enough to reach the horizon of every view (the close-up looks far along the road),
  // laid around the paved ground rather than under it: a software rasteriser pays for every
  // hidden pixel it draws, and under the shop that is most of the picture. The shop's own floor
  // is its tiles (ShopDecor).
  const glm::vec2 pavedLo{-L::Ground::kYardFloorSize.x * 0.5f, ShopLayout::Decor::kShopFloorZ0};
  // In these corner pairs y holds the world z. The near edge comes from the shop floor and the far
  // edge from the yard floor, so the rectangle spans both; its width uses half the yard's size on
  // either side and thus takes the yard to be centred on x = 0.
  const glm::vec2 pavedHi{L::Ground::kYardFloorSize.x * 0.5f,
                          L::Ground::kYardFloorCentre.z + L::Ground::kYardFloorSize.z * 0.5f};
  constexpr float kGrassHalf = 300.0f;
  const auto grass = [&](glm::vec2 lo, glm::vec2 hi) {
    P::Mesh(world, root, "Grass", MeshKind::Plane, {(lo.x + hi.x) * 0.5f, -0.02f, (lo.y + hi.y) * 0.5f},
            {hi.x - lo.x, 1, hi.y - lo.y}, kGrass);
  };
  // Two strips run the full width south and north of the paved rectangle, and the next two fill
  // only its depth at the west and east. The four therefore meet at the corners without
  // overlapping.
  grass({-kGrassHalf, -kGrassHalf}, {kGrassHalf, pavedLo.y});
  grass({-kGrassHalf, pavedHi.y}, {kGrassHalf, kGrassHalf});
  grass({-kGrassHalf, pavedLo.y}, {pavedLo.x, pavedHi.y});
  grass({pavedHi.x, pavedLo.y}, {kGrassHalf, pavedHi.y});
  P::Mesh(world, root, "YardFloor", MeshKind::Box, L::Ground::kYardFloorCentre, L::Ground::kYardFloorSize, kConcrete);
  Node& floor = world.NewNode("NavFloor", &root);
  // The walkable area has its own centre and size, so changing a drawn floor does not change where
  // characters can go. Obstacles on the walls and furniture are then cut out of it.
  auto& nav = floor.AddComponent<NavFloor>();
  nav.center = L::Ground::kNavFloorCentre;
  nav.size = L::Ground::kNavFloorSize;

  P::Mesh(world, root, "Road", MeshKind::Box, {0, -0.04f, L::Ground::kRoadZ}, {80, 0.1f, L::Ground::kRoadWidth}, kAsphalt);
  // Seventeen dashes run from x = -32 to 32, each 2 long on a pitch of 4, so the gaps are 2 as
  // well. The road's top lies at -0.04 + 0.05 = 0.01, which is exactly where the underside of a
  // dash sits.
  for (int i = -8; i <= 8; ++i) {
    P::Mesh(world, root, "RoadLine", MeshKind::Box, {static_cast<float>(i) * 4.0f, 0.02f, L::Ground::kRoadZ},
            {2.0f, 0.02f, 0.16f}, kLine);
  }
  for (const L::Ground::Wall& wall : L::Ground::kWalls) Wall(world, root, wall);
}

// ---- back-yard stock -------------------------------------------------------------------------

StockBox& BuildStockBox(World& world, Node& root, int kind, glm::vec3 at) {
  Node& n = world.NewNode(std::string("StockBox") + static_cast<char>('A' + kind), &root);
  n.SetLocalPosition(at);
  auto& box = n.AddComponent<StockBox>();
  // The goods kind serves as the id throughout: shelves and station queues get the same number,
  // and Worker::FindMaxNeedItemID returns a shelf's myID as the kind to fetch. Kind 0 is the box
  // named StockBoxA.
  box.myID = kind;
  box.itemHeight = L::Stock::kItemHeight;
  // Row by row from the front (the camera's side), left to right, so a part-filled layer fills the
  // front of the crate first.
  constexpr int g = L::Stock::kPointGrid;
  // Centres the grid on the crate: with a grid of 3 the first point is one spacing to the negative
  // side, and the others follow at 0 and plus one spacing. In the loop i % g is the column and i /
  // g the row, so point 5 is column 2 of row 1.
  constexpr float first = -0.5f * L::Stock::kPointSpacing * static_cast<float>(g - 1);
  for (int i = 0; i < g * g; ++i) {
    Node& point = world.NewNode("ItemPoint" + std::to_string(i), &n);
    point.SetLocalPosition({first + L::Stock::kPointSpacing * static_cast<float>(i % g), L::Stock::kPointHeight,
                            first + L::Stock::kPointSpacing * static_cast<float>(i / g)});
    box.itemPoints.push_back(&point);
  }
  auto& area = n.AddComponent<BoxCollider>();
  // The trigger only detects who stands near the crate. Keeping walkers out is the job of the
  // NavObstacle below, which has a size of its own, so the two can be tuned separately.
  area.isTrigger = true;
  area.center = L::Stock::kTriggerCentre;
  area.size = L::Stock::kTriggerSize;
  n.AddComponent<NavObstacle>().size = L::Stock::kObstacleSize;
  // An open crate: a floor and four low sides, with a stripe of the goods colour.
  P::Mesh(world, n, "CrateFloor", MeshKind::Box, {0, 0.05f, 0}, {1.4f, 0.1f, 1.4f}, kWoodDark, true);
  P::Mesh(world, n, "SideFront", MeshKind::Box, {0, 0.25f, -0.66f}, {1.4f, 0.5f, 0.08f}, kWood);
  P::Mesh(world, n, "SideBack", MeshKind::Box, {0, 0.25f, 0.66f}, {1.4f, 0.5f, 0.08f}, kWood);
  P::Mesh(world, n, "SideLeft", MeshKind::Box, {-0.66f, 0.25f, 0}, {0.08f, 0.5f, 1.4f}, kWood);
  P::Mesh(world, n, "SideRight", MeshKind::Box, {0.66f, 0.25f, 0}, {0.08f, 0.5f, 1.4f}, kWood);
  // The front side's outer face is at -0.66 - 0.04 = -0.70, and the stripe covers -0.72 to -0.70,
  // so it lies on the wood. Moving or thickening that side means moving the stripe too.
  P::Mesh(world, n, "Stripe", MeshKind::Box, {0, 0.32f, -0.71f}, {1.0f, 0.12f, 0.02f}, Templates::GoodsColor(kind));
  Node& area2 = world.NewNode("EventArea", &n);
  area2.SetLocalPosition(L::Stock::kEventArea);
  box.myEventArea = &area2;
  ShopHud::CountLabel(world, n, box, L::Stock::kCountLabel);
  return box;
}

// ---- shop front ------------------------------------------------------------------------------

ItemShelves& BuildShelf(World& world, Node& root, int kind, glm::vec3 at) {
  Node& n = world.NewNode(std::string("Shelf") + static_cast<char>('A' + kind), &root);
  n.SetLocalPosition(at);
  auto& shelf = n.AddComponent<ItemShelves>();
  shelf.myID = kind;
  shelf.itemHeight = L::Shelves::kItemHeight;
  // A shelf has a fixed capacity, set here. The stock boxes get none in their builder, since Build
  // hands them to the BoxCapacityManager together with a saved level.
  shelf.maxItemCount.SetValue(L::Shelves::kCapacity);
  for (int i = 0; i < L::Shelves::kPointCount; ++i) {
    Node& point = world.NewNode("ItemPoint" + std::to_string(i), &n);
    point.SetLocalPosition({L::Shelves::kFirstPointX + L::Shelves::kPointSpacing * static_cast<float>(i),
                            L::Shelves::kPointHeight, L::Shelves::kPointZ});
    shelf.itemPoints.push_back(&point);
  }
  auto& area = n.AddComponent<BoxCollider>();
  area.isTrigger = true;
  area.center = L::Shelves::kTriggerCentre;
  area.size = L::Shelves::kTriggerSize;
  n.AddComponent<NavObstacle>().size = L::Shelves::kObstacleSize;
  P::Mesh(world, n, "Base", MeshKind::Box, {0, 0.4f, 0}, {3.0f, 0.8f, 0.65f}, kShelfBlue, true);
  P::Mesh(world, n, "Board", MeshKind::Box, {0, 0.92f, 0}, {3.0f, 0.05f, 0.65f}, kTruckWhite);
  P::Mesh(world, n, "Back", MeshKind::Box, {0, 1.05f, 0.3f}, {3.0f, 2.1f, 0.06f}, kShelfBlue);
  P::Mesh(world, n, "Sign", MeshKind::Box, {0, 1.85f, 0.26f}, {1.2f, 0.3f, 0.03f}, Templates::GoodsColor(kind));
  ShopHud::CountLabel(world, n, shelf, L::Shelves::kCountLabel);
  return shelf;
}

// ---- the unpacking station -------------------------------------------------------------------

Node& StationCamera(World& world, Node& parent, const char* name, glm::vec3 at, glm::vec3 lookAt, float fov) {
  Node& n = world.NewNode(name, &parent);
  // Both points are in world space, not relative to the parent, so callers add the station's
  // position to their offsets. The position has to be set before LookAt, which works out the
  // direction from where the node stands.
  n.SetPosition(at);
  n.LookAt(lookAt);
  auto& view = n.AddComponent<VirtualCamera>();
  view.fieldOfView = fov;
  view.openDownwards = L::Station::kCameraOpenDownwards;
  view.tallWidthShare = L::Station::kCameraTallWidthShare;
  return n;
}

Unpacking& BuildStation(World& world, Node& root, const StockBoxes& stock, Node* fullNotice) {
  Node& n = world.NewNode("Unpacking", &root);
  n.SetLocalPosition(L::Station::kPosition);
  auto& area = n.AddComponent<BoxCollider>();
  area.isTrigger = true;
  area.center = L::Station::kTriggerCentre;
  area.size = L::Station::kTriggerSize;
  auto& s = n.AddComponent<Unpacking>();
  s.eventMode = Worker::Mode::PlayUnpacking;
  s.standPoint = &world.NewNode("StandPoint", &n);
  P::Mesh(world, *s.standPoint, "Mat", MeshKind::Box, {0, 0.01f, 0}, {1.4f, 0.02f, 1.4f}, {0.95f, 0.78f, 0.20f, 1});
  s.entryPoint = &world.NewNode("EntryPoint", &n);
  s.entryPoint->SetLocalPosition(L::Station::kEntryPoint);

  auto& table = P::Mesh(world, n, "Table", MeshKind::Box, L::Station::kTableCentre, L::Station::kTableSize, kSteel, true);
  table.GetNode().AddComponent<NavObstacle>().size = L::Station::kTableSize;
  s.itemTray = &world.NewNode("ItemTray", &n);
  s.itemTray->SetLocalPosition(L::Station::kTray);

  for (int k = 0; k < kGoodsKinds; ++k) {
    Node& q = world.NewNode(std::string("Queue") + static_cast<char>('A' + k), &n);
    q.SetLocalPosition({L::Station::kFirstQueueX + L::Station::kQueueSpacing * static_cast<float>(k), 0, L::Station::kQueueZ});
    P::Mesh(world, q, "Pallet", MeshKind::Box, {0, 0.07f, 0}, {1.1f, 0.14f, 0.9f}, kWood, true);
    P::Mesh(world, q, "Tag", MeshKind::Box, {0, 0.08f, -0.46f}, {0.5f, 0.1f, 0.02f}, Templates::GoodsColor(k));
    // Each queue has a single item point, so its boxes pile up in one column. The item height is
    // the box height plus 0.04, which leaves a thin gap between one box and the next.
    auto& box = q.AddComponent<ItemBox>();
    box.myID = k;
    box.itemHeight = Templates::kBoxHeight + 0.04f;
    box.maxItemCount.SetValue(L::Station::kQueueCapacity);
    Node& column = world.NewNode("Column", &q);
    column.SetLocalPosition({0, L::Station::kQueueColumnHeight, 0});
    box.itemPoints.push_back(&column);
    s.SelfBoxField(k) = &box;
    // The queue's "held / capacity", shown while the kind's stock box is open.
    Node& label = ShopHud::LabelOf(ShopHud::CountLabel(world, q, box, L::Station::kQueueCountLabel));
    Node& stockNode = stock[static_cast<std::size_t>(k)]->GetNode();
    // The label takes the stock node's present state first, and the two streams keep it up to date
    // afterwards. Build has already switched off the kinds that are not open yet, so their labels
    // start hidden.
    label.SetActive(stockNode.ActiveSelf());
    // Capturing the reference refers to the label's node itself, not to the loop's local name, so
    // the handler stays valid after the loop has moved on. Both subscriptions are tied to the
    // queue node, which the label was built for.
    stockNode.EnabledStream().Subscribe([&label] { label.SetActive(true); }).AddTo(q);
    stockNode.DisabledStream().Subscribe([&label] { label.SetActive(false); }).AddTo(q);
  }
  Node& queueYard = world.NewNode("QueueYard", &n);
  queueYard.SetLocalPosition({0, 0, L::Station::kQueueZ});
  // One obstacle covers the whole row of pallets, because the queue nodes carry none of their own.
  // A longer row or a wider spacing needs a larger yard size.
  queueYard.AddComponent<NavObstacle>().size = L::Station::kQueueYardSize;
  // Pairs each stock box with the queue of the same index set above, so the order of the array has
  // to be the order of the goods kinds.
  for (int k = 0; k < kGoodsKinds; ++k) s.StockField(k) = stock[static_cast<std::size_t>(k)];

  // The tape gauge: a light backing, a dark bar, the green part from 0.7 on, a red marker.
  s.gaugeBase = &world.NewNode("TapeGauge", &n);
  s.gaugeBase->SetLocalPosition(L::Station::kGauge);
  s.gaugeBase->SetLocalEulerAngles({L::Station::kGaugeTilt, 0, 0});
  constexpr float halfWidth = L::Station::kGaugeHalfWidth;
  constexpr float width = 2.0f * halfWidth;
  P::Mesh(world, *s.gaugeBase, "Backing", MeshKind::Box, {0, 0, 0.02f}, {width + 0.08f, 0.19f, 0.02f}, kGaugeBacking);
  P::Mesh(world, *s.gaugeBase, "Bar", MeshKind::Box, {0, 0, 0}, {width, 0.11f, 0.03f}, kGaugeBack);
  // The centre at 0.85 of the width and a length of 0.3 make the green part run from 0.7 to 1.0 of
  // the bar. With a half width of 1 the centre is at 0.7 and the part covers 0.4 to 1.0. The 0.7
  // has to agree with the timer's near-complete value.
  P::Mesh(world, *s.gaugeBase, "Good", MeshKind::Box, {-halfWidth + 0.85f * width, 0, -0.005f},
          {0.3f * width, 0.12f, 0.03f}, kGaugeGood);
  s.gaugeLeft = &world.NewNode("Left", s.gaugeBase);
  s.gaugeLeft->SetLocalPosition({-halfWidth, 0, -0.03f});
  s.gaugeRight = &world.NewNode("Right", s.gaugeBase);
  s.gaugeRight->SetLocalPosition({halfWidth, 0, -0.03f});
  s.gaugePoint = &world.NewNode("Marker", s.gaugeBase);
  // The marker begins on the left end at the same depth as the two end nodes, so travelling
  // between them is a move along x alone. The left is the empty end, as the green part touches the
  // right.
  s.gaugePoint->SetLocalPosition({-halfWidth, 0, -0.03f});
  P::Mesh(world, *s.gaugePoint, "Needle", MeshKind::Box, {0, 0, 0}, {0.05f, 0.25f, 0.04f}, kGaugeMarker);
  // Needle, bar and end nodes are all children of the base, so this one switch hides the complete
  // gauge.
  s.gaugeBase->SetActive(false);

  const glm::vec3 at = L::Station::kPosition;
  constexpr float fov = L::Station::kCameraFieldOfView;
  s.vCam = &StationCamera(world, n, "StandCamera", at + L::Station::kStandCameraEye, at + L::Station::kStandCameraLook, fov);
  s.exVCam = &StationCamera(world, n, "CloseUpCamera", at + L::Station::kCloseUpCameraEye,
                            at + L::Station::kCloseUpCameraLook, fov);
  // Off until a box is on the tray: a close-up live from the start would lose to the stand
  // camera (same priority, activated later) until the first box switched it off and on.
  s.exVCam->SetActive(false);
  s.fullUI = fullNotice;
  return s;
}

// ---- the truck -------------------------------------------------------------------------------

Truck& BuildTruck(World& world, Node& root, const StockBoxes& stock, Unpacking& station, LevelValue* level) {
  Node& road = world.NewNode("TruckRoad", &root);
  // The road node carries the z of the road, so the clip's keys need only an x and the truck stays
  // in its lane.
  road.SetLocalPosition({0, 0, L::Ground::kRoadZ});
  auto& animator = road.AddComponent<Animator>();
  // One round at clip speed 1: in from the east (cargo loaded on the way), 1.5 s at the station,
  // out to the west, a moment off screen. The truck plays it at 10 / its tuning value (0.5 at
  // level 0), so a round takes 16 game seconds then.
  AnimationClip drive("Drive", L::TruckRoute::kClipLength, true);
  const auto pos = AnimationClip::Channel::LocalPosition;
  // The keys address the child by the name "Truck", which must stay the same as the name of the
  // node created below.
  for (const L::TruckRoute::Key& key : L::TruckRoute::kKeys) drive.AddKey("Truck", pos, key.time, {key.x, 0, 0});
  // The event times lie on the same timeline as the position keys. When the route's keys are
  // moved, these times have to be looked at again, or cargo is handled at the wrong place on the
  // way.
  drive.AddEvent(L::TruckRoute::kItemInitTime, "ItemInit");
  drive.AddEvent(L::TruckRoute::kItemAddStartTime, "ItemAddStart");
  animator.AddClip(std::move(drive));

  Node& n = world.NewNode("Truck", &road);
  n.SetLocalPosition({L::TruckRoute::kStartX, 0, 0});
  auto& truck = n.AddComponent<Truck>();
  truck.itemHeight = L::TruckRoute::kItemHeight;
  // The bed has one item point for each goods kind, side by side along the truck, so a further
  // kind also needs room on the bed mesh.
  for (int i = 0; i < kGoodsKinds; ++i) {
    Node& point = world.NewNode("ItemPoint" + std::to_string(i), &n);
    point.SetLocalPosition(
        {L::TruckRoute::kFirstBedPointX + L::TruckRoute::kBedPointSpacing * static_cast<float>(i), L::TruckRoute::kBedPointHeight, 0});
    truck.itemPoints.push_back(&point);
  }
  for (int k = 0; k < kGoodsKinds; ++k) {
    // Every kind needs two registered templates, one whose node has an Item and one whose node has
    // a TruckBox. The truck stores the components, not the nodes.
    truck.ItemPrefab(k) = TemplateRegistry::Build(Templates::PieceName(k), world).GetComponent<Item>();
    truck.TruckBoxPrefab(k) = TemplateRegistry::Build(Templates::BoxName(k), world).GetComponent<TruckBox>();
    truck.Stock(k) = stock[static_cast<std::size_t>(k)];
  }
  truck.animator = AnimatorRef(&animator);
  truck.unpackTarget = &station;
  truck.Level = level;
  truck.instantiateItemCount = L::TruckRoute::kPoolCopies;

  // The truck faces west (-x): cab in front, open bed behind.
  P::Mesh(world, n, "Chassis", MeshKind::Box, {0.0f, 0.55f, 0}, {4.4f, 0.3f, 1.9f}, kTyre, true);
  P::Mesh(world, n, "Cab", MeshKind::RoundedBox, {-1.55f, 1.3f, 0}, {1.3f, 1.3f, 1.9f}, kTruckRed, true).cornerRadius = 0.15f;
  P::Mesh(world, n, "Windscreen", MeshKind::Box, {-2.2f, 1.55f, 0}, {0.04f, 0.55f, 1.6f}, kGlass);
  P::Mesh(world, n, "WindowSouth", MeshKind::Box, {-1.5f, 1.55f, -0.96f}, {0.8f, 0.5f, 0.02f}, kGlass);
  P::Mesh(world, n, "Bed", MeshKind::Box, {0.8f, 0.8f, 0}, {2.8f, 0.2f, 1.9f}, kTruckWhite, true);
  P::Mesh(world, n, "BedSideSouth", MeshKind::Box, {0.8f, 1.05f, -0.92f}, {2.8f, 0.3f, 0.06f}, kTruckRed);
  P::Mesh(world, n, "BedSideNorth", MeshKind::Box, {0.8f, 1.05f, 0.92f}, {2.8f, 0.3f, 0.06f}, kTruckRed);
  P::Mesh(world, n, "Tailgate", MeshKind::Box, {2.17f, 1.05f, 0}, {0.06f, 0.3f, 1.9f}, kTruckRed);
  for (int i = 0; i < 4; ++i) {
    Node& wheel = world.NewNode("Wheel", &n);
    // The first two wheels are at the front and the last two at the rear; even ones are south and
    // odd ones north, so i = 2 is the rear south wheel. The height of 0.38 is half the diameter of
    // 0.76, which rests the wheel at the node's ground level. Turning by 90 degrees about x lays
    // the cylinder's axis across the truck.
    wheel.SetLocalPosition({i < 2 ? -1.4f : 1.4f, 0.38f, i % 2 == 0 ? -0.9f : 0.9f});
    wheel.SetLocalEulerAngles({90, 0, 0});
    auto& tyre = wheel.AddComponent<MeshRenderer>();
    tyre.mesh = MeshKind::Cylinder;
    tyre.size = {0.76f, 0.3f, 0.76f};
    tyre.color = kTyre;
  }
  return truck;
}

// ---- the player ------------------------------------------------------------------------------

Player& BuildPlayer(World& world, Node& root) {
  Node& n = world.NewNode("Player", &root);
  n.SetTag("Player");
  n.SetLayer(Layers::NameToLayer("Player"));
  n.SetLocalPosition(L::Player::kStart);
  auto& agent = n.AddComponent<NavMeshAgent>();
  agent.radius = 0.35f;
  agent.acceleration = 60.0f;
  // The agent moves the player but does not turn it, which leaves the facing to the character's
  // own code.
  agent.updateRotation = false;
  auto& body = n.AddComponent<CapsuleCollider>();
  body.radius = 0.3f;
  body.height = 1.7f;
  // Half of the 1.7 height, so the capsule's foot is at the node's origin on the ground.
  body.center = {0, 0.85f, 0};
  auto& input = n.AddComponent<SwipeInput>();
  // A drag across the longer side of the screen measures 2 × 3 = 6, so half of that side already
  // gives the limit of 3. Raising the scale alone makes the stick reach its limit sooner.
  input.inputScale = 3.0f;
  input.LimitDistance = 3.0f;

  auto& player = n.AddComponent<Player>();
  player.myType = Worker::Type::Player;
  player.col = &body;
  player.nav = &agent;
  player.input = &input;

  // The shopkeeper: blue shirt, green apron, red cap, a head taller than the shoppers' average.
  CharacterRig::Look look{kShirt, kTrousers, kSkin, kHair, CharacterRig::Top::Cap, kCap, kApron, 1.08f, 1.0f};
  // The figure has to be built before the search for "Model" below, as the player's node has been
  // given no other children so far.
  auto& animator = CharacterRig::Build(world, n, look);
  CharacterRig::BindProperties(world, n, player, &animator);

  // On the figure's Model, so the stack bobs with the stride and stays on the hands.
  Node& carried = world.NewNode("CarryBox", n.Find("Model"));
  carried.SetLocalPosition(L::Player::kCarryBox);
  auto& box = carried.AddComponent<ItemBox>();
  box.itemHeight = L::Player::kPieceHeight;
  // Read once, while the scene is built: the capacity, the label's height and the gauge's height
  // all follow from it. A later change of the tuning value would show in Worker::MaxStackCount but
  // not in these.
  const int most = LevelDesigner::Instance().maxStackCount;
  box.maxItemCount.SetValue(most);
  Node& hands = world.NewNode("Hands", &carried);
  box.itemPoints.push_back(&hands);
  player.myBox = &box;

  // What the hands hold, "2/3", and "3/3 Full" on red once nothing more fits; hidden when empty.
  // It and the gauge float over the full stack as the follow camera sees it, the gauge on top.
  BoxStateUI& carriedCount = ShopHud::CountLabel(world, n, box, L::Player::CarryLabelAt(most), {250, 64});
  Node& carriedLabel = ShopHud::LabelOf(carriedCount);
  // Relies on the label's node sitting directly inside a node with an Image. Both pointers are
  // followed unchecked, so a change to how ShopHud nests its labels has to be matched here.
  Image& carriedBack = *carriedCount.GetNode().Parent()->GetComponent<Image>();
  Text& fullText = P::Label(world, carriedBack.GetNode(), "Full", "Full", 40, {1, 1, 1, 1}, Text::Alignment::MiddleLeft);
  RectTransform& fullRect = *fullText.GetNode().GetComponent<RectTransform>();
  // The anchors give the word the right-hand 40 percent of the panel, and a zero sizeDelta adds
  // nothing to that. On a panel 250 wide it takes the last 100, leaving 150 for the count.
  fullRect.anchorMin = {0.6f, 0};
  fullRect.anchorMax = {1, 1};
  fullRect.sizeDelta = {0, 0};
  const glm::vec4 panel = carriedBack.color;
  // With a capacity of 3, a count of 0 hides the label, 1 and 2 show it in the panel's colour, and
  // 3 adds the word and the red. The panel's colour is copied beforehand, because the handler
  // overwrites it and needs the old one when a piece is put down. Comparing with >= also covers a
  // count above the capacity.
  box.AddOnChangeItemCount([&box, &fullText, &carriedBack, &carriedLabel, panel] {
    const bool full = box.MyItemCount() >= box.maxItemCount.Value();
    carriedLabel.SetActive(box.MyItemCount() > 0);
    fullText.GetNode().SetActive(full);
    carriedBack.color = full ? kFullTag : panel;
  });
  // The hands are empty at the start, so the label is hidden here without waiting for a first
  // change of the count.
  carriedLabel.SetActive(false);

  Node& homing = world.NewNode("HomingTarget", &n);
  homing.SetLocalPosition(L::Player::kHomingTarget);
  player.homingTarget = &homing;
  player.gaugeUIManager = &ShopHud::WorkerGauge(world, n, L::Player::GaugeAt(most, true));
  return player;
}

// ---- camera and light ------------------------------------------------------------------------

void BuildCameras(World& world, Node& root, Node& player) {
  Node& eye = world.NewNode("Main Camera", &root);
  eye.SetTag(std::string(Camera::kMainCameraTag));
  // Uses the same offset and look point as the follow rig below, so the picture starts where the
  // rig will hold it instead of travelling there.
  eye.SetLocalPosition(L::Player::kStart + L::Player::kFollowOffset);
  eye.LookAt(L::Player::kStart + L::Player::kFollowLook);
  auto& camera = eye.AddComponent<Camera>();
  camera.fieldOfView = L::Player::kFollowFieldOfView;
  camera.fitAspect = L::Player::kFitAspect;
  camera.nearClipPlane = 0.3f;
  camera.farClipPlane = 150.0f;
  camera.backgroundColor = {0.60f, 0.78f, 0.92f, 1};

  Node& follow = world.NewNode("FollowCamera", &root);
  auto& v = follow.AddComponent<VirtualCamera>();
  v.fieldOfView = L::Player::kFollowFieldOfView;
  v.priority = 10;
  auto& rig = follow.AddComponent<FollowRig>();
  // The rig holds the player weakly, so following does not depend on the player's node outliving
  // the camera.
  rig.target = Weak<Node>(&player);
  rig.offset = L::Player::kFollowOffset;
  rig.lookOffset = L::Player::kFollowLook;
  rig.fieldOfView = L::Player::kFollowFieldOfView;
  rig.portraitAspect = L::Player::kPortraitAspect;
  rig.landscapeAspect = L::Player::kFitAspect;
  rig.portrait.offset = L::Player::kPortraitFollowOffset;
  rig.portrait.lookOffset = L::Player::kPortraitFollowLook;
  rig.portrait.leadScale = L::Player::kPortraitLeadScale;
  rig.confine = true;
  rig.confined = 0.0f;  // the wide view roams free; the tall one is kept to the shop
  rig.portrait.confined = 1.0f;
  rig.confineNear = L::Player::kViewSouth;
  rig.confineFar = L::Player::kViewNorth;
  // The camera keeps the horizontal angle below the fit aspect: the portrait lens in its terms.
  const float halfTan = std::tan(glm::radians(L::Player::kPortraitFieldOfView) * 0.5f) * L::Player::kPortraitAspect /
                        L::Player::kFitAspect;
  // Dividing by the fit aspect turns the portrait lens's horizontal half-angle back into a
  // vertical one at that aspect. For example, 60 degrees at an aspect of 0.5 with a fit aspect of
  // 1 gives 0.577 × 0.5 = 0.289, hence about 32.2 degrees. The angles are halved before tan and
  // doubled after atan, as the formula works on half the view.
  rig.portrait.fieldOfView = glm::degrees(2.0f * std::atan(halfTan));
  rig.smoothTime = 0.12f;
  rig.lookAhead = L::Player::kLookAhead;
  rig.maxLookAhead = L::Player::kMaxLookAhead;

  Node& sun = world.NewNode("Sun", &root);
  sun.SetLocalEulerAngles({55.0f, -35.0f, 0.0f});
  auto& light = sun.AddComponent<DirectionalLight>();
  light.shadowStrength = 0.4f;
}

}  // namespace

void BackYardScene::Build(World& world) { Build(world, Options{}); }

void BackYardScene::Build(World& world, const Options& options) {
  Node& root = world.NewNode("Shop");
  // Comes first because the shop front, truck, staff, upgrades and growth all take their saved
  // levels from it.
  LevelValues values = LevelValues::Build(world, root);
  BuildGround(world, root);

  // The station below needs the HUD's full notice, so the HUD is built before it.
  ShopHud hud = ShopHud::Build(world, root);

  StockBoxes stock{};
  for (int k = 0; k < kGoodsKinds; ++k) {
    // A kind that is still closed gets a real box too, only an inactive one, because the station,
    // the truck and the managers keep a pointer for every kind.
    stock[static_cast<std::size_t>(k)] = &BuildStockBox(world, root, k, L::Stock::kPositions[k]);
    // The later kinds stand ready for the purchase zones that will unlock them.
    if (k >= L::Stock::kKindsOpenAtStart) stock[static_cast<std::size_t>(k)]->GetNode().SetActive(false);
  }
  // The shelves are written out one by one with their kinds 0, 1 and 2, unlike the stock boxes,
  // which follow kGoodsKinds. A new kind therefore also has to be added here and in the lists of
  // the managers and of the growth below.
  ItemShelves& shelfA = BuildShelf(world, root, 0, L::Shelves::kShelfA);
  ItemShelves& shelfB = BuildShelf(world, root, 1, L::Shelves::kShelfB);
  ItemShelves& shelfC = BuildShelf(world, root, 2, L::Shelves::kShelfC);
  // B and C too wait for their purchase.
  shelfB.GetNode().SetActive(false);
  shelfC.GetNode().SetActive(false);
  ShopFront front = ShopFront::Build(world, root, values);
  ShopDecor::Build(world, root, {&shelfA.GetNode(), &shelfB.GetNode(), &shelfC.GetNode()});
  // The entrance is looked up by name among the nodes made so far, so this call has to stay behind
  // the step that creates it.
  ShopWalls::Build(world, root, root.Find("Entrance"));

  Unpacking& station = BuildStation(world, root, stock, hud.fullNotice);
  station.earlyUI = hud.earlyNotice;
  // The station's views do not reach the stock box: the HUD shows its count during the game.
  hud.stockCount->targetBox = stock[0];
  BuildTruck(world, root, stock, station, values.Get(LevelValues::TruckLevel));
  Player& player = BuildPlayer(world, root);
  BuildCameras(world, root, player.GetNode());
  const ShopStaff staff = ShopStaff::Build(world, root, values);
  // The next staff member of a kind is offered once the one before is hired (its node shows).
  UpgradeMenuScreen upgrades;
  // The node's active state stands for being hired, since Worker::ApplyHireState switches it on
  // from work level 0 up. The second yard offer thus waits for the first yard worker, and the
  // third for the second.
  upgrades.staffLinks[UpgradeMenuScreen::Yard2] = &staff.back[0]->GetNode();
  upgrades.staffLinks[UpgradeMenuScreen::Yard3] = &staff.back[1]->GetNode();
  upgrades.staffLinks[UpgradeMenuScreen::Cashier2] = &staff.front[0]->GetNode();
  upgrades.staffWorkers = {staff.back[0], staff.back[1], staff.back[2], staff.front[0], staff.front[1]};
  upgrades.Build(world, root, values);

  Node& managers = world.NewNode("Managers", &root);
  auto& stockManager = managers.AddComponent<StockBoxManager>();
  stockManager.stockBoxes = {stock[0], stock[1], stock[2]};
  auto& shelvesManager = managers.AddComponent<ShelvesManager>();
  shelvesManager.shelves = {&shelfA, &shelfB, &shelfC};
  front.customerManager->shelvesManager = &shelvesManager;
  auto& capacity = managers.AddComponent<BoxCapacityManager>();
  capacity.boxes = {stock[0], stock[1], stock[2]};
  capacity.boxCapacity = values.Get(LevelValues::BoxStockCount);
  auto& workerManager = managers.AddComponent<WorkerManager>();
  workerManager.player = &player;
  // Workers not yet hired are listed as well. WorkerManager::Init gives its managers to each entry
  // whatever its level, so somebody hired later in the game already has them.
  workerManager.npcWorkers.assign(staff.back.begin(), staff.back.end());
  workerManager.npcWorkers.insert(workerManager.npcWorkers.end(), staff.front.begin(), staff.front.end());
  auto& presenter = managers.AddComponent<GamePresenter>();
  presenter.shelvesManager = &shelvesManager;
  presenter.registerManager = front.registerManager;
  presenter.customerManager = front.customerManager;
  presenter.stockBoxManager = &stockManager;
  presenter.workerManager = &workerManager;
  presenter.player = &player;
  auto& sounds = managers.AddComponent<ShopSounds>();
  sounds.carried = player.myBox;
  sounds.money = values.Get(LevelValues::CurrentMoney);
  sounds.level = values.Get(LevelValues::CurrentLevel);
  sounds.registers = front.registerManager;
  // Market and staff buttons are followed unchecked and must all have been filled in by the menu
  // screen. A worker card may be missing or have no model, so the loop after these tests for both.
  for (LevelUpButton* b : upgrades.market) sounds.upgrades.push_back(b->Level());
  for (LevelUpButton* b : upgrades.staff) sounds.upgrades.push_back(b->Level());
  for (WorkerUpgradePresenter* card : upgrades.cards) {
    if (card != nullptr && card->model != nullptr) sounds.upgrades.push_back(card->model->LevelSpeed());
  }
  presenter.uiView = hud.view;
  presenter.upgradeMenu = upgrades.menu;

  ShopGrowth growth;
  ShopGrowth::Refs refs;
  refs.shelfA = &shelfA;
  refs.shelfB = &shelfB.GetNode();
  refs.stockB = &stock[1]->GetNode();
  refs.shelfC = &shelfC.GetNode();
  refs.stockC = &stock[2]->GetNode();
  // Counts on the shop front having made at least three registers, with a money pool on the second
  // and third. Index 0 is left out here; the guide below uses that first register.
  refs.register2 = &front.registerManager->registers[1]->GetNode();
  refs.register3 = &front.registerManager->registers[2]->GetNode();
  refs.pile2 = &front.registerManager->registers[1]->myMoneyPool->GetNode();
  refs.pile3 = &front.registerManager->registers[2]->myMoneyPool->GetNode();
  refs.menu = upgrades.menu;
  growth.Build(world, root, values, refs);
  // This reference can only be filled in now, because the additions manager comes out of
  // growth.Build, which itself needs the menu and the registers.
  presenter.additiveManager = growth.additiveManager;
  sounds.zones.assign(growth.zones.begin(), growth.zones.end());
  // The job board opens the menu from the floor: its worker cards show the money of now.
  if (growth.jobBoard != nullptr) {
    // The list of cards is copied into the handler because upgrades is a local that ends with
    // Build, while the job board keeps the handler. Only pointers are copied, so the handler still
    // reaches the cards in the scene.
    growth.jobBoard->OnInviteWorker.Add([cards = upgrades.cards] {
      for (WorkerUpgradePresenter* card : cards)
        if (card != nullptr) card->UpdateView();
    });
  }

  // The first minutes: the tutorial and what answers the player's actions.
  ShopGuide::Refs guide;
  guide.player = &player.GetNode();
  guide.playerBox = player.myBox;
  guide.station = &station;
  guide.stockA = stock[0];
  guide.shelfA = &shelfA;
  guide.register1 = front.registerManager->registers[0];
  guide.queue = front.registerManager->registerQueue;
  guide.firstHire = upgrades.staff[UpgradeMenuScreen::Yard1];
  guide.firstWorker = values.Get(LevelValues::BackWorker1Work);
  // Follows the first hire's button through its view, so upgrades.Build must have run and set both
  // before the guide is put together.
  guide.hireFace = &guide.firstHire->view.emptyButton->GetNode();
  guide.hint = hud.hint;
  guide.hintText = hud.hintText;
  hud.HintAt(station, "Tap a box, hold to cut the tape,", "let go in the green", true);
  for (Register* r : front.registerManager->registers) {
    hud.HintAt(*r, "Press the number on the screen", "to sell each piece", false);
  }
  ShopGuide::Build(world, root, guide);
  ShopEffects::Refs effects;
  effects.registers = front.registerManager->registers;
  effects.player = &player.GetNode();
  effects.money = values.Get(LevelValues::CurrentMoney);
  // Takes the same market and staff levels as the sounds, but not the walking-speed levels of the
  // worker cards, so those are passed to the sounds only.
  for (LevelUpButton* b : upgrades.market) effects.levels.push_back(b->Level());
  for (LevelUpButton* b : upgrades.staff) effects.levels.push_back(b->Level());
  effects.zones.assign(growth.zones.begin(), growth.zones.end());
  ShopEffects().Build(world, root, effects);

  // The returned node takes the shop's own analytics component, so it is part of the tree before
  // the spawn.
  AppSetup::Build(world, root).AddComponent<GameInfoManager>();
  // The references between components are set by now, so none of them starts with a link that is
  // still to be filled in. New wiring belongs above this line.
  world.Spawn(root);
  // Hiring acts on the live tree: a work level raised to 0 or more then reaches ApplyHireState
  // through the worker's subscription and shows the node.
  if (options.hireStaff) staff.HireAll();
}

}  // namespace cs
