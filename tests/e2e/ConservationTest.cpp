// Conservation over a long scripted run of the shop: the documented selling loop (truck, station,
// stock, shelf, a shopper served, the pile collected) and then several minutes more in which the
// truck keeps delivering and shoppers keep coming. At every frame every goods piece of each kind
// is in exactly one place — idle in its pool, in one container's list (truck, cardboard boxes,
// station queues, stock boxes, carried boxes, shelves, shoppers' boxes), on a register's tray, or
// rising into a stock box — and money is conserved: what the piles held at start plus what sales
// paid in is what they hold plus what the player collected, the player's money grew by exactly
// what was collected, and every sale's money is paid in or still pending. The state dump's goods
// counts add up to the same totals.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "content/Templates.h"
#include "core/PoolManager.h"
#include "goods/GoodsKinds.h"
#include "goods/ItemBox.h"
#include "goods/MoneyPool.h"
#include "goods/StockBox.h"
#include "platform/context/ProcessContext.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/World.h"
#include "platform/storage/MemorySettingsStore.h"
#include "platform/storage/Settings.h"
#include "progression/DataStore.h"
#include "progression/LevelValue.h"
#include "stations/Register.h"

namespace cs {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kExtraSeconds = 240.0f;

class Conservation : public ::testing::Test {
 protected:
  Conservation() {
    ProcessContext::Reset();
    Settings::Install(std::make_shared<MemorySettingsStore>());
    GameSession::Options options;
    options.script = InputScript::Load((std::filesystem::path(__FILE__).parent_path() / "selling-loop.txt").string());
    GameSession::Setup(world, std::move(options));
    world.FindComponents(registers, true);
    startMoney = DataStore::Instance()->currentMoney->Value();
  }
  ~Conservation() override {
    world.Clear();
    ProcessContext::Reset();
  }

  /// How often each goods piece of the world is found in a place; a message for the first fault.
  std::string CheckGoods() {
    std::map<const Item*, int> seen;
    items.clear();
    world.FindComponents(items, true);
    for (const Item* item : items) {
      for (int k = 0; k < kGoodsKinds; ++k) {
        if (item->GetNode().Name() == pieceNames[k]) seen[item] = 0;
      }
    }
    auto place = [&](const Item* item) {
      if (auto it = seen.find(item); it != seen.end()) ++it->second;
    };
    boxes.clear();
    world.FindComponents(boxes, true);
    for (const ItemBox* box : boxes) {
      for (const Item* item : box->MyItems()) place(item);
    }
    for (const Register* reg : registers) {
      for (std::size_t i = 0; i < reg->itemTray->ChildCount(); ++i) place(reg->itemTray->Child(i)->GetComponent<Item>());
    }
    stocks.clear();
    world.FindComponents(stocks, true);
    for (const StockBox* stock : stocks) {
      const Node& n = stock->GetNode();
      for (std::size_t i = 0; i < n.ChildCount(); ++i) {
        const Item* item = n.Child(i)->GetComponent<Item>();
        if (item != nullptr && std::find(stock->MyItems().begin(), stock->MyItems().end(), item) == stock->MyItems().end()) place(item);
      }
    }
    for (int k = 0; k < kGoodsKinds; ++k) {
      if (const Node* holder = PoolManager::Holder(pieceNames[k])) {
        for (std::size_t i = 0; i < holder->ChildCount(); ++i) {
          const Node* n = holder->Child(i);
          if (!n->ActiveSelf()) place(n->GetComponent<Item>());
        }
      }
    }
    for (const auto& [item, count] : seen) {
      if (count != 1) {
        return item->GetNode().Name() + " found in " + std::to_string(count) + " places, parent " +
               (item->GetNode().Parent() != nullptr ? item->GetNode().Parent()->Name() : std::string("none"));
      }
    }
    return {};
  }

  std::string CheckMoney() const {
    long long start = 0, paid = 0, inPiles = 0, collected = 0;
    for (const Register* reg : registers) {
      const MoneyPool& pile = *reg->myMoneyPool;
      start += pile.StartValue();
      paid += pile.PaidIn();
      inPiles += pile.MoneyValue();
      collected += pile.Collected();
      if (reg->SoldMoney() != pile.PaidIn() + reg->PendingMoney()) return reg->GetNode().Name() + ": a sale's money went missing";
    }
    if (start + paid != inPiles + collected) return "pile money was created or lost";
    if (DataStore::Instance()->currentMoney->Value() - startMoney != collected) return "the player's money is not what was collected";
    return {};
  }

  World world;
  std::vector<Register*> registers;
  std::vector<Item*> items;
  std::vector<ItemBox*> boxes;
  std::vector<StockBox*> stocks;
  const std::string pieceNames[kGoodsKinds] = {Templates::PieceName(0), Templates::PieceName(1), Templates::PieceName(2)};
  int startMoney = 0;
};

TEST_F(Conservation, EveryPieceIsInOnePlaceAndNoMoneyIsMadeOrLostAtEveryFrame) {
  const double end = world.GetSystem<ScriptedInput>()->Script().Duration() + kExtraSeconds;
  int frame = 0;
  while (world.Time() < end) {
    world.StepFrames(1, kFrame);
    ++frame;
    const std::string goods = CheckGoods();
    ASSERT_TRUE(goods.empty()) << "at " << world.Time() << " s: " << goods;
    const std::string money = CheckMoney();
    ASSERT_TRUE(money.empty()) << "at " << world.Time() << " s: " << money;
    if (frame % 120 == 0) {
      // The dump tells the same story.
      const nlohmann::json d = DumpState(world);
      for (int k = 0; k < kGoodsKinds; ++k) {
        int sum = 0;
        for (const auto& [where, count] : d["goods"][std::to_string(k)].items()) sum += count.get<int>();
        int pieces = 0;
        for (const Item* item : items) pieces += item->GetNode().Name() == pieceNames[k] ? 1 : 0;
        ASSERT_EQ(sum, pieces) << "kind " << k << " at " << world.Time() << " s: " << d["goods"].dump();
      }
      ASSERT_EQ(d["money"]["pilesAtStart"].get<long long>() + d["money"]["paidIn"].get<long long>(),
                d["money"]["inPiles"].get<long long>() + d["money"]["collected"].get<long long>());
    }
  }
  ASSERT_TRUE(world.GetSystem<ScriptedInput>()->Finished());
  long long sold = 0;
  for (const Register* reg : registers) sold += reg->SoldMoney();
  EXPECT_GT(sold, 0) << "the run sold something";
  EXPECT_GT(DataStore::Instance()->currentMoney->Value(), startMoney) << "and the player collected it";
  const nlohmann::json d = DumpState(world);
  EXPECT_GT(d["shoppers"]["made"].get<int>(), 1) << "shoppers kept coming";
}

}  // namespace
}  // namespace cs
