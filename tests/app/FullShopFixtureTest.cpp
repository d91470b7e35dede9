// The full-shop save the render bench runs on (bench/fixtures/full-shop): it loads as the full
// shop — every addition open, the five staff at work, every upgrade at the tuning table's maximum,
// full money piles — and after the bench's four minutes of warm-up the shelves are stocked. A
// retuned table or a changed save format shows here first: regenerate the save with the script
// beside it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/log/LogCapture.h"
#include "progression/LevelDesigner.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

TEST(FullShopFixture, LoadsAsTheFullShopAndStocksItsShelvesBeforeTheBenchTimesIt) {
  const fs::path fixture = fs::path(CORNERSHOP_SOURCE_DIR) / "bench" / "fixtures" / "full-shop" / "settings.json";
  ASSERT_TRUE(fs::exists(fixture)) << fixture;
  const fs::path dir = fs::temp_directory_path() / ("cornershop_full_shop_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "save");
  fs::copy_file(fixture, dir / "save" / "settings.json");
  const fs::path dump = dir / "state.json";
  std::vector<std::string> args = {"cornershop",  "--headless", "--seconds",  "240", "--save-dir",
                                   (dir / "save").string(), "--dump-state", dump.string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  {
    const LogCapture log;
    ASSERT_EQ(RunFromCommandLine(static_cast<int>(argv.size()), argv.data()), 0);
    for (const LogMessage& m : log.Messages()) {
      EXPECT_LT(m.level, spdlog::level::warn) << "the save loads with no value reset or clamped: " << m.text;
    }
  }
  const auto state = nlohmann::json::parse(std::ifstream(dump));
  fs::remove_all(dir);

  const nlohmann::json& saved = state["saved"];
  const LevelDesigner& table = LevelDesigner::Instance();
  const struct {
    const char* key;
    int level;
  } maxima[] = {
      {"CustomerPriceRate_id3", table.levelMaxCustomerPriceRate}, {"TruckLevel_id4", table.levelMaxTruck},
      {"BoxStockCount_id5", table.levelMaxStock},                 {"CustomerCount_id6", table.levelMaxCustomerCount},
      {"BackWorker1Work_id7", table.levelMaxBack},                {"BackWorker3Speed_id12", table.levelMaxBackSpeed},
      {"FrontWorker2Work_id15", table.levelMaxFront},
  };
  for (const auto& m : maxima) EXPECT_EQ(saved[m.key].get<int>(), m.level) << m.key;
  int bought = 0;
  for (const auto& [key, value] : saved.items()) {
    if (key.find("Active_id") != std::string::npos) {
      EXPECT_EQ(value.get<int>(), 1) << key << ": every addition is bought";
      ++bought;
    }
  }
  EXPECT_EQ(bought, 7);

  int back = 0, front = 0;
  for (const auto& c : state["characters"]) {
    back += c["role"] == "Back" ? 1 : 0;
    front += c["role"] == "Front" ? 1 : 0;
  }
  EXPECT_EQ(back, 3);
  EXPECT_EQ(front, 2);
  for (const auto& r : state["registers"]) EXPECT_TRUE(r["active"].get<bool>()) << r["name"];
  for (const auto& p : state["money"]["piles"]) {
    EXPECT_TRUE(p["active"].get<bool>()) << p["name"];
    EXPECT_EQ(p["shown"], p["capacity"]) << p["name"] << ": a full pile";
  }
  for (const auto& s : state["containers"]["shelves"]) {
    EXPECT_TRUE(s["active"].get<bool>()) << s["name"];
    EXPECT_GE(2 * s["count"].get<int>(), s["capacity"].get<int>()) << s["name"] << ": stocked by the staff";
  }
  EXPECT_GE(state["shoppers"]["made"].get<int>(), 1) << "shoppers came in";
}

}  // namespace
}  // namespace cs
