// The station tests' tiny shop: a floor with a navigation mesh, a main camera looking at the
// unpacking station, the station with its three queues, tray, gauge, cameras and notice, three
// stock boxes, goods-piece and cardboard-box templates in the registry, the player (with the game
// root wiring its station game to an in-game view and a menu button) and staff.
// Shared by the station tests and the truck tests. Frames are 0.02 s: one physics step each.
#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/Player.h"
#include "characters/PlayerUIManager.h"
#include "characters/Worker.h"
#include "core/GamePresenter.h"
#include "core/PoolManager.h"
#include "core/TemplateRegistry.h"
#include "core/UIView.h"
#include "core/UpgradeMenuSetup.h"
#include "goods/GoodsKinds.h"
#include "goods/ItemBox.h"
#include "goods/StockBox.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/context/ProcessContext.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavFloor.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "progression/LevelDesigner.h"
#include "goods/TruckBox.h"
#include "stations/Unpacking.h"

namespace cs::test {

constexpr float kFrame = 0.02f;
constexpr int kFramesPerSecond = 50;
const glm::vec3 kOffStation{0, 0, -6};

/// A staff member as later code will make them: a worker without the player's tag. It notes the
/// modes it is put into.
class TestWorker : public Worker {
 public:
  std::vector<Mode> entered;

  void OnAwakeWorker() override {
    for (Mode m : {Mode::Idle, Mode::Search, Mode::Unpacking, Mode::PlayUnpacking}) {
      AddEvent(m, [this, m] { entered.push_back(m); }, {}, {});
    }
  }
  int Entered(Mode m) const { return static_cast<int>(std::count(entered.begin(), entered.end(), m)); }
};

/// The upgrade menu as the game root sees it: only its open button matters here.
struct FakeMenu : Component, UpgradeMenuSetup {
  Node* openButton = nullptr;
  void Init() override {}
  void SetViewEnable(bool active) override { openButton->SetActive(active); }
};

inline std::string KindName(int kind) { return std::string(1, static_cast<char>('A' + kind)); }

class StationScene : public ::testing::Test {
 protected:
  StationScene() {
    ProcessContext::Reset();
    table = std::make_shared<LevelDesigner>();
    table->unpackBaseSpeed = 20.0f;  // UnpackSpeed 1.0 at work level 0
    LevelDesigner::SetInstance(table);
    input = &world.AddSystem<Input>();
    input->SetScreenSize({1000, 1000});
    world.AddSystem<PhysicsWorld>();
    navigation = &world.AddSystem<NavigationSystem>(world);
    cameras = &world.AddSystem<CameraSystem>();

    auto& floor = world.CreateNode("Floor").AddComponent<NavFloor>();
    floor.center = {0, -0.05f, 0};
    floor.size = {60, 0.1f, 60};
    navigation->Build();

    Node& cameraNode = world.CreateNode("MainCamera");
    cameraNode.SetTag(std::string(Camera::kMainCameraTag));
    cameraNode.SetPosition(kCameraAt);
    cameraNode.LookAt(kCameraLooksAt);
    camera = &cameraNode.AddComponent<Camera>();

    RegisterTemplates();
    for (int k = 0; k < kGoodsKinds; ++k) stocks[k] = &MakeStock(k);
  }
  ~StationScene() override {
    world.Clear();
    ProcessContext::Reset();
  }

  // ---- templates ----------------------------------------------------------------------------

  void RegisterTemplates() {
    for (int k = 0; k < kGoodsKinds; ++k) {
      const std::string piece = "Piece" + KindName(k);
      TemplateRegistry::Register(piece, [k, piece](World& w) -> Node& {
        Node& n = w.NewNode(piece);
        n.AddComponent<Item>().myID = k;
        return n;
      });
      const std::string box = "CardBoard" + KindName(k);
      TemplateRegistry::Register(box, [k, box, this](World& w) -> Node& {
        Node& n = w.NewNode(box);
        auto& b = n.AddComponent<TruckBox>();
        b.myID = k;
        b.itemHeight = 0.2f;
        b.maxItemCount.SetValue(boxCapacity);
        for (int i = 0; i < 2; ++i) {
          Node& point = w.NewNode("P" + std::to_string(i), &n);
          point.SetLocalPosition({i == 0 ? -0.2f : 0.2f, 0.1f, 0});
          b.itemPoints.push_back(&point);
        }
        auto& hit = n.AddComponent<BoxCollider>();
        hit.center = {0, 0.4f, 0};
        hit.size = {0.8f, 0.8f, 0.8f};
        b.animator = AnimatorRef(&n.AddComponent<Animator>());
        return n;
      });
      piecePrefab[k] = TemplateRegistry::Build(piece, world).GetComponent<Item>();
      boxPrefab[k] = TemplateRegistry::Build(box, world).GetComponent<TruckBox>();
    }
  }

  // ---- back yard ----------------------------------------------------------------------------

  StockBox& MakeStock(int kind) {
    Node& root = world.NewNode("Stock" + KindName(kind));
    root.SetPosition({20.0f + 4.0f * static_cast<float>(kind), 0, 0});
    auto& box = root.AddComponent<StockBox>();
    box.myID = kind;
    box.itemHeight = 0.3f;
    for (int i = 0; i < 2; ++i) {
      Node& point = world.NewNode("Point" + std::to_string(i), &root);
      point.SetLocalPosition({static_cast<float>(i) * 0.5f, 0, 0});
      box.itemPoints.push_back(&point);
    }
    world.Spawn(root);
    box.Init();
    return box;
  }

  void FillStock(int kind, int count) {
    for (int i = 0; i < count; ++i) {
      stocks[kind]->AddItem(PoolManager::InstantiateObject(*piecePrefab[kind], true, true), nullptr, 0.0f);
    }
  }

  // ---- the station --------------------------------------------------------------------------

  /// The station at the origin: a 2 m trigger around the stand point, the tray in front, the
  /// queues A, B, C 3 m behind (one column each, `queueCapacity` boxes).
  Unpacking& MakeStation() {
    Node& root = world.NewNode("Unpacking");
    auto& area = root.AddComponent<BoxCollider>();
    area.isTrigger = true;
    area.center = {0, 1, 0};
    area.size = {2, 2, 2};
    auto& s = root.AddComponent<Unpacking>();
    s.eventMode = Worker::Mode::PlayUnpacking;
    s.standPoint = &world.NewNode("StandPoint", &root);
    s.itemTray = &world.NewNode("Tray", &root);
    s.itemTray->SetLocalPosition({0, 1, 0.5f});
    s.itemTray->SetLocalEulerAngles({0, 30, 0});
    for (int k = 0; k < kGoodsKinds; ++k) {
      Node& q = world.NewNode("Queue" + KindName(k), &root);
      q.SetLocalPosition({-2.0f + 2.0f * static_cast<float>(k), 0, 3});
      auto& box = q.AddComponent<ItemBox>();
      box.myID = k;
      box.itemHeight = 1.0f;
      box.maxItemCount.SetValue(queueCapacity);
      box.itemPoints.push_back(&world.NewNode("Column", &q));
      s.SelfBoxField(k) = &box;
      queues[k] = &box;
    }
    for (int k = 0; k < kGoodsKinds; ++k) s.StockField(k) = stocks[k];
    s.entryPoint = &world.NewNode("Entry", &root);
    s.gaugeBase = &world.NewNode("Gauge", &root);
    s.gaugePoint = &world.NewNode("Marker", s.gaugeBase);
    s.gaugeLeft = &world.NewNode("Left", s.gaugeBase);
    s.gaugeLeft->SetPosition({-1, 3, 0});
    s.gaugeRight = &world.NewNode("Right", s.gaugeBase);
    s.gaugeRight->SetPosition({1, 3, 0});
    // The station's cameras show what the main camera shows, so taps land where the test aims.
    s.vCam = &MakeVirtualCamera("StandCamera");
    s.exVCam = &MakeVirtualCamera("CloseUpCamera");
    s.fullUI = &world.CreateNode("FullNotice");
    s.OnChangeBoxCount.Add([this] { ++boxCountChanges; });
    world.Spawn(root);
    station = &s;
    return s;
  }

  Node& MakeVirtualCamera(const std::string& name) {
    Node& n = world.CreateNode(name);
    n.SetPosition(kCameraAt);
    n.LookAt(kCameraLooksAt);
    n.AddComponent<VirtualCamera>();
    return n;
  }

  /// A box of `kind` with `pieces` goods from the pools, as the truck fills them, put into its
  /// queue at once.
  TruckBox& Deliver(int kind, int pieces) {
    TruckBox* box = PoolManager::InstantiateObject(*boxPrefab[kind], true, true);
    std::vector<Item*> items;
    for (int i = 0; i < pieces; ++i) items.push_back(PoolManager::InstantiateObject(*piecePrefab[kind], true, true));
    box->Reload(items);
    box->GetNode().SetLayer(Layers::NameToLayer("TruckBox"));
    station->AddBox(box, 0.0f);
    return *box;
  }

  // ---- workers ------------------------------------------------------------------------------

  static void AddBody(Worker& worker, Node& root) {
    auto& body = root.AddComponent<CapsuleCollider>();
    body.radius = 0.3f;
    body.height = 1.6f;
    worker.col = &body;
    Node& carried = root.GetWorld().NewNode("Carried", &root);
    worker.myBox = &carried.AddComponent<ItemBox>();
    worker.myBox->itemPoints.push_back(&root.GetWorld().NewNode("Hands", &carried));
    Node& gaugeRoot = root.GetWorld().NewNode("GaugeUI", &root);
    auto& gauge = gaugeRoot.AddComponent<PlayerUIManager>();
    gauge.gaugeObject = &root.GetWorld().NewNode("Bar", &gaugeRoot);
    gauge.defaultIcon = "Gauge";
    gauge.icons = {"A", "B", "C"};
    worker.gaugeUIManager = &gauge;
  }

  /// The player, with the game root wiring its station game to the in-game view (controls and
  /// back button shown in game) and the upgrade menu's open button (hidden in game).
  Player& MakePlayer() {
    Node& root = world.NewNode("Player");
    root.SetTag("Player");
    root.SetPosition(kOffStation);
    auto& p = root.AddComponent<Player>();
    AddBody(p, root);
    world.Spawn(root);
    player = &p;

    Node& ui = world.CreateNode("UI");
    inGameControls = &world.CreateNode("InGameControls", &ui);
    backButton = &world.CreateNode("BackButton", &ui).AddComponent<Button>();
    menuButton = &world.CreateNode("MenuButton", &ui);
    auto& view = ui.AddComponent<UIView>();
    view.backButton = backButton;
    view.inGameEnableObjects = {Weak<Node>(inGameControls), Weak<Node>(&backButton->GetNode())};
    view.inGameDisableObjects = {Weak<Node>(menuButton)};
    inGameControls->SetActive(false);
    uiView = &view;
    auto& menu = ui.AddComponent<FakeMenu>();
    menu.openButton = menuButton;

    Node& rootNode = world.NewNode("GameRoot");
    auto& presenter = rootNode.AddComponent<GamePresenter>();
    presenter.player = &p;
    presenter.uiView = &view;
    presenter.upgradeMenu = &menu;
    world.Spawn(rootNode);
    return p;
  }

  TestWorker& MakeStaff(const std::string& name = "Staff", glm::vec3 at = {6, 0, -6}) {
    Node& root = world.NewNode(name);
    root.SetPosition(at);
    auto& w = root.AddComponent<TestWorker>();
    w.myType = Worker::Type::Back;
    AddBody(w, root);
    world.Spawn(root);
    w.ChangeMode(Worker::Mode::Search);
    w.entered.clear();
    return w;
  }

  static bool GaugeShown(Worker& w) {
    return w.GetNode().Find("GaugeUI")->GetComponent<PlayerUIManager>()->IsGaugeActive();
  }

  // ---- time and input -----------------------------------------------------------------------

  void Step(int frames = 1) { world.StepFrames(frames, kFrame); }
  void Seconds(float s) { Step(static_cast<int>(s * kFramesPerSecond + 0.5f)); }

  void StepOn(Worker& w) {
    w.GetNode().SetPosition({0, 0, 0});
    Step();
  }
  void StepOff(Worker& w, glm::vec3 to = kOffStation) {
    w.GetNode().SetPosition(to);
    Step();
  }
  /// The player onto the station and through the invite second.
  void StartGame(Worker& w) {
    StepOn(w);
    Seconds(1.1f);
  }

  glm::vec2 ScreenOf(const glm::vec3& world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }
  glm::vec2 ScreenOf(const TruckBox& box) const { return ScreenOf(box.GetNode().Position() + glm::vec3(0, 0.4f, 0)); }
  /// Puts the finger down at `at` for one frame (it stays down).
  void Press(glm::vec2 at) {
    pointer = at;
    input->QueuePointerDown(at);
    Step();
  }
  void Release() {
    input->QueuePointerUp(pointer);
    Step();
  }
  void Tap(glm::vec2 at) {
    Press(at);
    Release();
  }
  void Tap(const TruckBox& box) { Tap(ScreenOf(box)); }

  static constexpr glm::vec3 kCameraAt{0, 9, -7};
  static constexpr glm::vec3 kCameraLooksAt{0, 0, 2};

  World world;
  Input* input = nullptr;
  NavigationSystem* navigation = nullptr;
  CameraSystem* cameras = nullptr;
  Camera* camera = nullptr;
  std::shared_ptr<LevelDesigner> table;
  Item* piecePrefab[kGoodsKinds] = {};
  TruckBox* boxPrefab[kGoodsKinds] = {};
  StockBox* stocks[kGoodsKinds] = {};
  ItemBox* queues[kGoodsKinds] = {};
  Unpacking* station = nullptr;
  Player* player = nullptr;
  UIView* uiView = nullptr;
  Node* inGameControls = nullptr;
  Button* backButton = nullptr;
  Node* menuButton = nullptr;
  int boxCapacity = 6;
  int queueCapacity = 3;
  int boxCountChanges = 0;
  glm::vec2 pointer{0};
};

}  // namespace cs::test
