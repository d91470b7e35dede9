// The idle half of the game, measured on a fresh save: all five staff hired, the player standing
// still (nobody touches the screen), one hour of game time. Checked: income in every 10-minute
// window, no character stuck on its way (a destination not reached and no move for 10 s), and at
// the end every goods piece is in one place and the money adds up.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "characters/Player.h"
#include "content/Templates.h"
#include "goods/GoodsKinds.h"
#include "goods/Item.h"
#include "goods/MoneyPool.h"
#include "platform/context/ProcessContext.h"
#include "platform/scene/World.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/storage/Settings.h"
#include "progression/LevelDesigner.h"
#include "stations/Register.h"
#include "support/StuckWatch.h"

namespace cs {
namespace {

// Runs the shop frame by frame and compares running totals at the edge of each window. One world
// goes through setup, the stepping loop and a final state dump, whose figures are then checked
// against each other and against the pieces found in the world. The process-wide context is reset
// before and after, with the world cleared in between, so the test shares no state with its
// neighbours.
constexpr float kFrame = 1.0f / 60.0f;
constexpr double kIdleSeconds = 60.0 * 60.0;
constexpr double kWindow = 10.0 * 60.0;

TEST(IdleShop, AnHourOnFreshlyHiredStaffEarnsInEveryWindowWithoutAJam) {
  ProcessContext::Reset();
  Settings::Install(std::make_shared<MemorySettingsStore>());
  {
    World world;
    GameSession::Options options;
    options.hireStaff = true;
    GameSession::Setup(world, std::move(options));
    std::vector<MoneyPool*> piles;
    world.FindComponents(piles, true);
    ASSERT_FALSE(piles.empty());
    // Adds up running totals, not what lies in the piles, so money being collected does not look
    // like lost income.
    const auto paidIn = [&] {
      long long sum = 0;
      for (const MoneyPool* p : piles) sum += p->PaidIn();
      return sum;
    };
    const Player* player = world.FindComponent<Player>();
    ASSERT_NE(player, nullptr);
    const glm::vec3 start = player->GetNode().Position();

    test::StuckWatch stuck;
    std::vector<std::string> dry;
    long long atWindowStart = paidIn();
    double windowEnd = kWindow;
    long long frame = 0;
    // At 1/60 s a frame this is about 216,000 steps. The sixth window ends at 3600 s and is closed
    // by the same step that ends the loop, so it is checked too.
    while (world.Time() < kIdleSeconds) {
      world.Step(kFrame);
      stuck.Check(world, ++frame);
      if (world.Time() >= windowEnd) {
        const long long paid = paidIn() - atWindowStart;
        if (std::getenv("SOAK_PRINT") != nullptr) std::printf("minutes %.0f-%.0f: %.1f per minute\n", (windowEnd - kWindow) / 60, windowEnd / 60, paid / 10.0);
        if (paid <= 0) dry.push_back("window ending " + std::to_string(windowEnd) + " s");
        atWindowStart = paidIn();
        windowEnd += kWindow;
      }
    }
    // The message is built only when the check fails, so front() and back() are not called on an
    // empty list.
    EXPECT_TRUE(stuck.reports.empty()) << stuck.reports.size() << " stuck, the first: " << stuck.reports.front() << ", the last: " << stuck.reports.back();
    EXPECT_TRUE(dry.empty()) << dry.size() << " windows without income, the first: " << dry.front();
    EXPECT_LT(glm::length(player->GetNode().Position() - start), 0.5f) << "the player stood still";

    const nlohmann::json dump = DumpState(world);
    EXPECT_EQ(dump["stuck"], 0);
    const auto& money = dump["money"];
    // With 0 at the start and 45 paid in, 30 in the piles and 15 collected balance.
    EXPECT_EQ(money["pilesAtStart"].get<long long>() + money["paidIn"].get<long long>(),
              money["inPiles"].get<long long>() + money["collected"].get<long long>())
        << money.dump();
    // A sale counts as sold before its money reaches a pile: 50 sold may be 45 paid in and 5
    // pending.
    EXPECT_EQ(money["sold"].get<long long>(), money["paidIn"].get<long long>() + money["pending"].get<long long>())
        << money.dump();
    std::vector<Item*> items;
    world.FindComponents(items, true);
    for (int k = 0; k < kGoodsKinds; ++k) {
      int inWorld = 0, accounted = 0;
      for (const Item* i : items) inWorld += i->GetNode().Name() == Templates::PieceName(k) ? 1 : 0;
      for (const auto& [place, count] : dump["goods"][std::to_string(k)].items()) accounted += count.get<int>();
      // More accounted than existing would mean a piece listed in two places.
      EXPECT_LE(accounted, inWorld) << "kind " << k << ": " << dump["goods"].dump();
      // Pieces on their way out of an opened box are in no place yet, so up to one box's worth may
      // be unlisted.
      EXPECT_LE(inWorld - accounted, LevelDesigner::Instance().BoxInItemCount(k)) << "kind " << k << ": " << dump["goods"].dump();
    }
    world.Clear();
  }
  ProcessContext::Reset();
}

}  // namespace
}  // namespace cs
