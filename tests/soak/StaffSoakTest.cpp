// Two hours of game time of the whole shop running on its staff: all five hired, every register,
// shelf and stock box open, the shopper count at its tuned maximum, and nobody touching the
// screen. Checked: no character is ever stuck on its way (a destination not reached and no move
// for 10 s), goods keep flowing (shelves refilled and sales made in every 10-minute window), and
// at the end every goods piece is in one place and the money adds up.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "characters/AIWorker.h"
#include "content/LevelValues.h"
#include "content/Templates.h"
#include "goods/GoodsKinds.h"
#include "goods/ItemShelves.h"
#include "goods/MoneyPool.h"
#include "goods/StockBox.h"
#include "platform/context/ProcessContext.h"
#include "platform/scene/World.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/storage/Settings.h"
#include "progression/LevelDesigner.h"
#include "stations/Register.h"
#include "support/StuckWatch.h"

namespace cs {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
/// Two hours; SOAK_HOURS=N plays N hours instead (for a longer look by hand).
double SoakSeconds() {
  const char* hours = std::getenv("SOAK_HOURS");
  const double h = hours != nullptr ? std::atof(hours) : 0.0;
  return (h > 0.0 ? h : 2.0) * 60.0 * 60.0;
}
constexpr double kWindow = 10.0 * 60.0;

class StaffSoak : public ::testing::Test {
 protected:
  StaffSoak() {
    ProcessContext::Reset();
    Settings::Install(store);
  }
  ~StaffSoak() override {
    world.Clear();
    ProcessContext::Reset();
  }

  /// The shop as a player who has bought everything leaves it: every addition bought, the
  /// shopper count at its maximum.
  void StartGrownShop() {
    using E = LevelValues;
    for (E::Entry bought : {E::ShelfBActive, E::ShelfCActive, E::Register2Active, E::Register3Active, E::ShelfA2Active,
                            E::PlantsActive, E::ShopExtensionActive}) {
      store->SetInt(E::Key(bought), 1);
    }
    for (E::Entry flag : {E::PlantsShoppers, E::ShopExtensionShoppers}) store->SetInt(E::Key(flag), 0);
    store->SetInt(E::Key(E::CustomerCount), LevelDesigner::Instance().levelMaxCustomerCount);
    GameSession::Options options;
    options.hireStaff = true;
    GameSession::Setup(world, std::move(options));
    // What the purchases open, opened here too, so the soak does not wait for the purchase chain.
    std::vector<Register*> registers;
    world.FindComponents(registers, true);
    for (Register* r : registers) r->GetNode().SetActive(true);
    world.FindComponents(shelves, true);
    for (ItemShelves* s : shelves) s->GetNode().SetActive(true);
    std::vector<StockBox*> stock;
    world.FindComponents(stock, true);
    for (StockBox* s : stock) s->GetNode().SetActive(true);
    world.FindComponents(piles, true);
  }

  long long PaidIn() const {
    long long sum = 0;
    for (const MoneyPool* p : piles) sum += p->PaidIn();
    return sum;
  }
  int OnShelves() const {
    int n = 0;
    for (const ItemShelves* s : shelves) n += s->MyItemCount();
    return n;
  }
  int PiecesInWorld(int kind) const {
    std::vector<Item*> items;
    world.FindComponents(items, true);
    int n = 0;
    for (const Item* i : items) n += i->GetNode().Name() == Templates::PieceName(kind) ? 1 : 0;
    return n;
  }
  static int Accounted(const nlohmann::json& dump, int kind) {
    int sum = 0;
    for (const auto& [place, count] : dump["goods"][std::to_string(kind)].items()) sum += count.get<int>();
    return sum;
  }

  std::shared_ptr<MemorySettingsStore> store = std::make_shared<MemorySettingsStore>();
  World world;
  std::vector<ItemShelves*> shelves;
  std::vector<MoneyPool*> piles;
};

TEST_F(StaffSoak, TwoHoursOnStaffAloneWithoutAJamAndWithGoodsAndMoneyAccountedFor) {
  StartGrownShop();
  ASSERT_EQ(piles.size(), 3u);

  test::StuckWatch stuck;
  int lastOnShelves = OnShelves();
  int refilledInWindow = 0;
  long long paidAtWindowStart = PaidIn();
  double windowEnd = kWindow;
  std::vector<std::string> dryWindows;
  long long frame = 0;
  const double soakSeconds = SoakSeconds();
  while (world.Time() < soakSeconds) {
    world.Step(kFrame);
    ++frame;
    const int onShelves = OnShelves();
    if (onShelves > lastOnShelves) refilledInWindow += onShelves - lastOnShelves;
    lastOnShelves = onShelves;
    if (stuck.Check(world, frame) && std::getenv("SOAK_PRINT") != nullptr) {
      std::printf("%s\n", DumpState(world)["characters"].dump().c_str());
    }
    if (world.Time() >= windowEnd) {
      const long long paid = PaidIn() - paidAtWindowStart;
      if (refilledInWindow == 0 || paid == 0) {
        dryWindows.push_back("window ending " + std::to_string(windowEnd) + " s: " + std::to_string(refilledInWindow) +
                             " pieces shelved, " + std::to_string(paid) + " paid in");
      }
      refilledInWindow = 0;
      paidAtWindowStart = PaidIn();
      windowEnd += kWindow;
    }
  }

  EXPECT_TRUE(stuck.reports.empty()) << stuck.reports.size() << " stuck, the first: " << stuck.reports.front();
  if (std::getenv("SOAK_PRINT") != nullptr) for (const auto& s : stuck.reports) std::printf("%s\n", s.c_str());
  EXPECT_TRUE(dryWindows.empty()) << dryWindows.front();

  const nlohmann::json dump = DumpState(world);
  EXPECT_EQ(dump["stuck"], 0);
  // Money: what the piles held at start plus what sales paid in lies in them or was collected;
  // every sale's money was paid in or is still on its way.
  const auto& money = dump["money"];
  EXPECT_EQ(money["pilesAtStart"].get<long long>() + money["paidIn"].get<long long>(),
            money["inPiles"].get<long long>() + money["collected"].get<long long>())
      << money.dump();
  EXPECT_EQ(money["sold"].get<long long>(), money["paidIn"].get<long long>() + money["pending"].get<long long>())
      << money.dump();
  EXPECT_GT(money["sold"].get<long long>(), 0);
  // Goods: every piece that exists is listed in exactly one place, but for those rising out of an
  // opened box on their way into the stock (at most one box's worth per kind).
  for (int k = 0; k < kGoodsKinds; ++k) {
    const int inWorld = PiecesInWorld(k);
    const int accounted = Accounted(dump, k);
    EXPECT_LE(accounted, inWorld) << "kind " << k << ": " << dump["goods"].dump();
    EXPECT_LE(inWorld - accounted, LevelDesigner::Instance().BoxInItemCount(k)) << "kind " << k << ": " << dump["goods"].dump();
  }
  if (std::getenv("SOAK_PRINT") != nullptr) std::printf("%s\n", dump["goods"].dump().c_str());
}

}  // namespace
}  // namespace cs
