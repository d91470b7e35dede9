// The checkout tests' tiny shop, on top of the station scene (floor, navigation, camera, goods
// templates, player and staff): the saved values with the data store, a money template, three
// shelves A, B, C in a row, registers (each with a tray, a stand point, three answer buttons on a
// layer of their own and a money pile), the shared queue, and the shopper manager with a shopper
// template. Frames are 0.02 s.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "characters/Customer.h"
#include "characters/CustomerManager.h"
#include "characters/CustomerPopup.h"
#include "goods/ItemShelves.h"
#include "goods/MoneyPool.h"
#include "goods/ShelvesManager.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "progression/ConstRandom.h"
#include "progression/DataStore.h"
#include "progression/LevelValue.h"
#include "progression/LevelValueManager.h"
#include "stations/MeshButton.h"
#include "stations/Register.h"
#include "stations/RegisterManager.h"
#include "stations/RegisterQueue.h"
#include "stations/StationScene.h"

namespace cs::test {

// Builds the shop in stages that depend on each other. The constructor installs the store and
// makes the saved values and the templates; a test then makes its shelves and registers, and calls
// MakeManagers() to hand them to the managers. Stock() and Spawn() come after that, because they
// go through the managers. The vectors and pointers kept here are the shared state: each builder
// fills them and the later ones read them.
class CheckoutScene : public StationScene {
 protected:
  static constexpr int kButtonLayer = 8;
  static constexpr glm::vec3 kShelfRow{-6, 0, 8};
  static constexpr glm::vec3 kQueueAt{2, 0, 10};
  static constexpr glm::vec3 kSpawnAt{-12, 0, 14};

  CheckoutScene() {
    // The store is a member with an initializer, so it exists before this body runs, and it is
    // installed before the first saved value is made.
    Settings::Install(store);
    Layers::SetName(kButtonLayer, "RegisterButton");
    BuildValues();
    // The builder captures nothing, so the registry entry does not hold on to this fixture.
    TemplateRegistry::Register("Money", [](World& w) -> Node& {
      Node& n = w.NewNode("Money");
      n.AddComponent<Item>();
      return n;
    });
    // Build() looks the template up by name, so it has to follow the registration. MakeRegister()
    // hands this piece to every pile.
    moneyPrefab = TemplateRegistry::Build("Money", world).GetComponent<Item>();
    RegisterCustomerTemplate();
  }

  // ---- saved values ---------------------------------------------------------------------------

  void BuildValues() {
    Node& root = world.NewNode("Values");
    // Set before the first Value() call, which adds each new value to this manager's list.
    manager = &root.AddComponent<LevelValueManager>();
    money = &Value(root, "Money");
    tutorial = &Value(root, "Tutorial", 1);
    priceLevel = &Value(root, "PriceRate");
    customerLevel = &Value(root, "CustomerCount", 3);
    // One value and one count for each register, picked by the register's index. This limits a
    // test to three registers.
    for (int i = 0; i < 3; ++i) {
      pileValue[i] = &Value(root, "PileValue" + std::to_string(i));
      pileCount[i] = &Value(root, "PileCount" + std::to_string(i));
    }
    auto& data = root.AddComponent<DataStore>();
    data.currentMoney = money;
    data.tutorialFlag = tutorial;
    data.customerPriceRate = priceLevel;
    data.currentLevel = &Value(root, "Level");
    // Spawned last, when the data store's references and the manager's list are complete.
    world.Spawn(root);
  }
  // Makes a child node with the value on it and enters it in the manager's list. The name serves
  // as both node name and sampleName, so each value needs its own.
  LevelValue& Value(Node& root, const std::string& name, int defaultValue = 0) {
    auto& v = world.NewNode(name, &root).AddComponent<LevelValue>();
    v.sampleName = name;
    v.defaultValue = defaultValue;
    manager->levelValues.push_back(&v);
    return v;
  }

  // ---- shelves --------------------------------------------------------------------------------

  ItemShelves& MakeShelf(int kind, bool open = true) {
    Node& n = world.NewNode("Shelf" + KindName(kind));
    // Shelves stand 4 m apart by kind: kind 0 at x = -6, kind 1 at -2, kind 2 at 2.
    n.SetPosition(kShelfRow + glm::vec3(4.0f * static_cast<float>(kind), 0, 0));
    auto& shelf = n.AddComponent<ItemShelves>();
    shelf.myID = kind;
    shelf.itemHeight = 0.3f;
    shelf.maxItemCount.SetValue(12);
    for (int i = 0; i < 3; ++i) {
      Node& p = world.NewNode("Point" + std::to_string(i), &n);
      // The points lie 1 m apart on the -z side, so kind 1 has them at x = -3, -2 and -1, with z =
      // 7.
      p.SetLocalPosition({-1.0f + static_cast<float>(i), 0, -1.0f});
      shelf.itemPoints.push_back(&p);
    }
    // Switched off before the spawn, so a closed shelf enters the world inactive. It is still
    // added to the list and handed to the managers.
    if (!open) n.SetActive(false);
    world.Spawn(n);
    shelves.push_back(&shelf);
    return shelf;
  }
  void Stock(int kind, int count) {
    // Needs MakeManagers() to have run and a shelf of this kind to be found, since the result is
    // used unchecked.
    ItemShelves* shelf = shelvesManager->GetAnyShelves(kind);
    for (int i = 0; i < count; ++i) shelf->StackItem(PoolManager::InstantiateObject(*piecePrefab[kind], true, true), nullptr);
  }

  // ---- registers ------------------------------------------------------------------------------

  /// A register at `at`: a 2 m trigger, its tray and stand point, three buttons 1 m apart in
  /// front of the camera, and its money pile 3 m to the +z side.
  Register& MakeRegister(const std::string& name, glm::vec3 at, bool open = true) {
    // Taken before the register is added to the list, so the first one gets index 0 and with it
    // PileValue0 and PileCount0.
    const int index = static_cast<int>(registers.size());
    Node& n = world.NewNode(name);
    n.SetPosition(at);
    auto& area = n.AddComponent<BoxCollider>();
    area.isTrigger = true;
    area.center = {0, 1, 0};
    // With the centre at height 1 the trigger reaches from the floor to 2 m, and 1 m to each side
    // of the register.
    area.size = {2, 2, 2};
    auto& reg = n.AddComponent<Register>();
    reg.eventMode = Worker::Mode::PlayRegister;
    reg.standPoint = &world.NewNode("StandPoint", &n);
    reg.itemTray = &world.NewNode("Tray", &n);
    reg.itemTray->SetLocalPosition({-1, 1, 0});
    reg.monitorAnimator = AnimatorRef(&n.AddComponent<Animator>());
    for (int k = 0; k < 3; ++k) reg.itemImages.push_back(std::make_shared<Sprite>());
    Node& display = world.NewNode("Display", &n);
    reg.displayImage = &display.AddComponent<Image>();
    reg.priceText = &world.NewNode("Price", &n).AddComponent<Text>();
    for (int k = 0; k < 3; ++k) {
      Node& b = world.NewNode("Button" + std::to_string(k + 1), &n);
      b.SetLayer(kButtonLayer);
      // The buttons sit at x = -1, 0 and 1. Each hit box is 0.6 m wide, which leaves 0.4 m between
      // neighbours, so a tap at a button's centre meets one box. At z = -1.5 they lie outside the
      // register's own trigger.
      b.SetLocalPosition({-1.0f + static_cast<float>(k), 1.0f, -1.5f});
      auto& hit = b.AddComponent<BoxCollider>();
      hit.isTrigger = true;
      hit.size = {0.6f, 0.3f, 0.6f};
      auto& button = b.AddComponent<MeshButton>();
      button.myCollider = &hit;
      reg.buttons.push_back(&button);
    }
    // The pile is a root node of its own, not a child, so closing the register leaves it active.
    Node& pileNode = world.NewNode(name + "Pile");
    pileNode.SetPosition(at + glm::vec3(0, 0, 3));
    auto& pile = pileNode.AddComponent<MoneyPool>();
    pile.moneyPrefab = moneyPrefab;
    pile.moneyValue = pileValue[index];
    pile.moneyItemCount = pileCount[index];
    pile.itemHeight = 0.1f;
    // The capacity is read here, so a test that wants another one sets pileCapacity before this
    // call.
    pile.maxItemCount.SetValue(pileCapacity);
    for (int i = 0; i < 2; ++i) pile.itemPoints.push_back(&world.NewNode("Point" + std::to_string(i), &pileNode));
    auto& pileArea = pileNode.AddComponent<BoxCollider>();
    pileArea.isTrigger = true;
    pileArea.center = {0, 1, 0};
    // The pile's trigger starts 2.25 m from the register's centre and the register's ends at 1 m,
    // so the two areas do not overlap.
    pileArea.size = {1.5f, 2, 1.5f};
    reg.myMoneyPool = &pile;
    world.Spawn(pileNode);
    if (!open) n.SetActive(false);
    world.Spawn(n);
    registers.push_back(&reg);
    return reg;
  }

  /// The queue and the register manager over `registers`, the shelves manager over `shelves`,
  /// and the shopper manager, set up in the game root's order.
  void MakeManagers() {
    Node& n = world.NewNode("Managers");
    registerManager = &n.AddComponent<RegisterManager>();
    // The lists are handed over as they stand now; a shelf or register made later is not passed
    // on.
    registerManager->registers = registers;
    Node& q = world.NewNode("Queue", &n);
    q.SetPosition(kQueueAt);
    q.SetLocalEulerAngles({0, 70, 0});  // the line runs along world +x whatever the node's turn
    queue = &q.AddComponent<RegisterQueue>();
    queue->myRegisterManager = registerManager;
    registerManager->registerQueue = queue;
    shelvesManager = &n.AddComponent<ShelvesManager>();
    shelvesManager->shelves = shelves;
    Node& spawn = world.NewNode("Spawn", &n);
    spawn.SetPosition(kSpawnAt);
    customers = &spawn.AddComponent<CustomerManager>();
    customers->customerPrefab = customerPrefab;
    customers->maxCustomerCount = customerLevel;
    customers->firstTarget = &world.NewNode("FirstTarget", &n);
    customers->firstTarget->SetPosition({-8, 0, 12});
    customers->customerRate = customerRate;
    world.Spawn(n);
    // The shopper manager comes last because its Init() receives the other two, which are set up
    // by then.
    registerManager->Init();
    shelvesManager->Init();
    customers->Init(registerManager, nullptr, shelvesManager, nullptr);
  }

  // ---- shoppers -------------------------------------------------------------------------------

  void RegisterCustomerTemplate() {
    // Captures nothing, like the money template. Each shopper gets its own carried box, bodies and
    // popup as child nodes, so pooled shoppers share none of them.
    TemplateRegistry::Register("Shopper", [](World& w) -> Node& {
      Node& n = w.NewNode("Shopper");
      n.SetLayer(Layers::NameToLayer("Customer"));
      auto& agent = n.AddComponent<NavMeshAgent>();
      agent.speed = 4.0f;
      agent.acceleration = 20.0f;
      agent.radius = 0.3f;
      auto& c = n.AddComponent<Customer>();
      Node& carried = w.NewNode("Carried", &n);
      c.myBox = &carried.AddComponent<ItemBox>();
      c.myBox->maxItemCount.SetValue(8);
      c.myBox->itemPoints.push_back(&w.NewNode("Hands", &carried));
      for (int i = 0; i < 2; ++i) {
        c.myAvatars.push_back(&w.NewNode("Body" + std::to_string(i), &n).AddComponent<Animator>());
      }
      Node& popupNode = w.NewNode("Popup", &n);
      c.popup = &popupNode.AddComponent<CustomerPopup>();
      c.popup->maxCount = &w.NewNode("Max", &popupNode).AddComponent<Text>();
      c.popup->haveCount = &w.NewNode("Have", &popupNode).AddComponent<Text>();
      return n;
    });
    customerPrefab = TemplateRegistry::Build("Shopper", world).GetComponent<Customer>();
  }

  /// A shopper taken from the pool and set up with `list` at the spawn point, as the manager does.
  Customer& Spawn(std::vector<int> list, glm::vec3 at = kSpawnAt) {
    // The managers are set before SetUp(), which is given the shopping list and the place. Call
    // this after MakeManagers(), or the pointers passed on are still null.
    Customer* c = PoolManager::InstantiateObject(*customerPrefab, false, true);
    c->SetManagers(registerManager, nullptr, shelvesManager, nullptr, customers);
    c->SetUp(list, at, at);
    return *c;
  }

  // Tests the condition before each frame and once more after the last, so a condition that
  // already holds costs no frame and one met by the final frame still counts. A limit of 20 s is
  // about 1000 frames of 0.02 s. On a timeout it returns false, so the caller has to check the
  // result.
  template <class F>
  bool StepUntil(F done, float limit) {
    for (float t = 0; t < limit; t += kFrame) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  // The mode is looked at between frames only; one entered and left within a single step goes
  // unnoticed.
  bool WaitForMode(Customer& c, Customer::Mode mode, float limit = 20) {
    return StepUntil([&] { return c.CurrentMode() == mode; }, limit);
  }

  /// The player straight onto a register and through its invite second.
  void PlayerOn(Register& reg) {
    player->GetNode().SetPosition(reg.GetNode().Position());
    // The invite takes one second; 1.2 s leaves a margin of about ten frames.
    Seconds(1.2f);
  }

  // Counts closed registers' piles too, since they stay in the list.
  int MoneyOnFloor() const {
    int sum = 0;
    for (const Register* r : registers) sum += r->myMoneyPool->MoneyValue();
    return sum;
  }

  std::shared_ptr<MemorySettingsStore> store = std::make_shared<MemorySettingsStore>();
  LevelValueManager* manager = nullptr;
  LevelValue* money = nullptr;
  LevelValue* tutorial = nullptr;
  LevelValue* priceLevel = nullptr;
  LevelValue* customerLevel = nullptr;
  // Both arrays use the register's index, in the order the registers were made.
  LevelValue* pileValue[3] = {};
  LevelValue* pileCount[3] = {};
  Item* moneyPrefab = nullptr;
  Customer* customerPrefab = nullptr;
  std::vector<ItemShelves*> shelves;
  std::vector<Register*> registers;
  RegisterManager* registerManager = nullptr;
  RegisterQueue* queue = nullptr;
  ShelvesManager* shelvesManager = nullptr;
  CustomerManager* customers = nullptr;
  int pileCapacity = 20;
  // Copied by MakeManagers(); changing it afterwards does not reach the shopper manager.
  float customerRate = 1000.0f;
};

}  // namespace cs::test
