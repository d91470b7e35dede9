/*
 * Checks the table of upgrade prices, level limits and stat values that balances the game. The
 * formulas run on default-built tables, so retuning the asset does not disturb them; the asset is
 * then compared with those defaults field by field. Validation is tested by changing one field of
 * the real file at a time and loading the result from memory. The last test ties the table to the
 * player's money through a small scene.
 */
#include <climits>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/assets/AssetError.h"
#include "platform/assets/Assets.h"
#include "progression/DataStore.h"
#include "progression/LevelDesigner.h"
#include "progression/ProgressionTestSupport.h"

namespace cs {
namespace {

using ::testing::HasSubstr;
using Type = LevelDesigner::ObjectType;

// The factors and maxima arrays below are matched to this list by position, so a new or moved type
// has to be changed in all three.
constexpr Type kAllTypes[] = {Type::BackWork1,  Type::BackWork2,     Type::BackWork3,     Type::BackSpeed1,
                              Type::BackSpeed2, Type::BackSpeed3,    Type::FrontWork1,    Type::FrontWork2,
                              Type::Truck,      Type::BoxStockCount, Type::CustomerCount, Type::CustomerPriceRate};

// The formulas are checked on a fresh table (the member defaults).
const LevelDesigner kFresh{};

// The price is (level + 1) squared times the type's factor: level 10 costs 100 * 121 = 12100, and
// level 3 of the price rate costs 800 * 16 = 12800.
TEST(LevelDesignerPriceTest, PriceIsTheNextLevelSquaredTimesTheFactor) {
  EXPECT_EQ(kFresh.GetBuffPrice(0, Type::BackWork1), 100);
  EXPECT_EQ(kFresh.GetBuffPrice(1, Type::BackWork1), 400);
  EXPECT_EQ(kFresh.GetBuffPrice(2, Type::BackWork1), 900);
  EXPECT_EQ(kFresh.GetBuffPrice(10, Type::BackWork1), 100 * 11 * 11);
  EXPECT_EQ(kFresh.GetBuffPrice(3, Type::CustomerPriceRate), 800 * 16);
}

// Negative levels have to be raised to 0 before the formula. Without that, level -1 would cost
// nothing and level -3 would cost (-2) squared, four times the factor.
TEST(LevelDesignerPriceTest, LevelZeroAndBelowCostTheFactorOfEachType) {
  const int factors[] = {100, 1000, 10000, 50, 500, 5000, 150, 1500, 1500, 200, 400, 800};
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(kFresh.GetBuffPrice(0, kAllTypes[i]), factors[i]);
    EXPECT_EQ(kFresh.GetBuffPrice(-3, kAllTypes[i]), factors[i]);
    EXPECT_EQ(kFresh.GetBuffPrice(-1, kAllTypes[i]), factors[i]);
  }
}

// Level 100000 gives about 1e10 * 10000 = 1e14, far above INT_MAX. With INT_MAX as the level, even
// adding 1 overflows an int, so the sum needs a wider type as well as the product.
TEST(LevelDesignerPriceTest, PriceSaturatesInsteadOfOverflowing) {
  EXPECT_EQ(kFresh.GetBuffPrice(100000, Type::BackWork3), INT_MAX);
  EXPECT_EQ(kFresh.GetBuffPrice(INT_MAX, Type::BackWork1), INT_MAX);
}

// Converting a float that is out of range or NaN to int is undefined in C++, so both functions
// must sort out those values before the cast. Fractions are cut towards zero, -7.9 to -7, and the
// count version then raises anything negative to 0.
TEST(LevelDesignerPriceTest, TruncationSaturatesAndCountsNeverGoNegative) {
  const struct {
    float value;
    int toInt, toCount;
  } cases[] = {
      {2147483648.0f, INT_MAX, INT_MAX},  // the float nearest INT_MAX is 2^31, one past it
      {3.0e38f, INT_MAX, INT_MAX},
      {-2147483648.0f, INT_MIN, 0},
      {-7.9f, -7, 0},
      {7.9f, 7, 7},
      {std::nanf(""), 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(LevelDesigner::TruncateToInt(c.value), c.toInt);
    EXPECT_EQ(LevelDesigner::TruncateToCount(c.value), c.toCount);
  }
}

// Only the price lookup throws. The level test answers false and the stat is 0, so callers of
// those two get no sign that the type was wrong.
TEST(LevelDesignerPriceTest, UnknownTypeIsAnOutOfRangeErrorNamingTheArgument) {
  for (const int raw : {12, -1, 99}) {
    SCOPED_TRACE(raw);
    const auto type = static_cast<Type>(raw);
    try {
      (void)kFresh.GetBuffPrice(0, type);
      // Reached only when the call above returns normally; without it a missing exception would
      // let the test pass.
      ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& e) {
      EXPECT_THAT(e.what(), HasSubstr("objectType"));
    }
    EXPECT_FALSE(kFresh.IsLevelMax(1000, type));
    EXPECT_EQ(kFresh.GetStates(type, 5), 0.0f);
  }
}

// The limit is inclusive: the level equal to the field already counts as the maximum, and so does
// a level beyond it.
TEST(LevelDesignerMaxTest, EachTypeStopsAtItsMaximumField) {
  const int maxima[] = {10, 10, 10, 10, 10, 10, 10, 10, 10, 9, 14, 10};
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(kFresh.IsLevelMax(maxima[i] - 1, kAllTypes[i]));
    EXPECT_TRUE(kFresh.IsLevelMax(maxima[i], kAllTypes[i]));
    EXPECT_TRUE(kFresh.IsLevelMax(maxima[i] + 1, kAllTypes[i]));
  }
  LevelDesigner custom;
  // Shows that the limit is read from the object and not from a constant.
  custom.levelMaxStock = 2;
  EXPECT_TRUE(custom.IsLevelMax(2, Type::BoxStockCount));
}

struct StatCase {
  Type type;
  int level;
  float expected;
};

// The back work divisor falls by 1.2 a level: 20 at level 0, 8 at level 10. At level 16 it would
// be 0.8, but the expected 3.0 means it stops at 1. Front work divides by 8 - 0.5 * level, and
// level -1 gives 8.5, so levels are not clamped here as they are for prices.
TEST(LevelDesignerStatTest, StatsFollowTheirFormulas) {
  const StatCase cases[] = {
      {Type::BackWork1, 0, 3.0f / 20.0f},
      {Type::BackWork3, 10, 3.0f / 8.0f},
      {Type::BackWork2, 16, 3.0f},
      {Type::BackWork2, 40, 3.0f},
      {Type::BackSpeed1, 0, 3.6f},
      {Type::BackSpeed3, 10, 5.4f},
      {Type::FrontWork1, 0, 1.0f / 8.0f},
      {Type::FrontWork2, 10, 1.0f / 3.0f},
      {Type::FrontWork1, -1, 1.0f / 8.5f},
      {Type::Truck, 0, 20.0f},
      {Type::Truck, 3, 5.0f},
      {Type::Truck, 10, -30.0f},
      {Type::BoxStockCount, 0, 6.0f},
      {Type::BoxStockCount, 3, 12.0f},
      {Type::BoxStockCount, 10, 26.0f},
      {Type::CustomerCount, 0, 0.0f},
      {Type::CustomerCount, 10, 10.0f},
      {Type::CustomerPriceRate, 0, 100.0f},
      {Type::CustomerPriceRate, 2, 120.0f},
      {Type::CustomerPriceRate, 10, 200.0f},
  };
  for (const StatCase& c : cases) {
    // Names the type and level in a failure message, as the rows carry no label of their own.
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.type) << " at " << c.level);
    EXPECT_FLOAT_EQ(kFresh.GetStates(c.type, c.level), c.expected);
  }
}

// The second value is a share of the walk speed: level 5 gives half, 10 * 0.5 = 5, in line with
// 3.6 and 5.4 at levels 0 and 10 above.
TEST(LevelDesignerStatTest, StatsUseTheTableValues) {
  LevelDesigner custom;
  custom.unpackBaseSpeed = 6.0f;
  custom.playerWalkSpeed = 10.0f;
  EXPECT_FLOAT_EQ(custom.GetStates(Type::BackWork1, 0), 6.0f / 20.0f);
  EXPECT_FLOAT_EQ(custom.GetStates(Type::BackSpeed2, 5), 5.0f);
}

// ---- the asset ----------------------------------------------------------------------------

std::string ShippedText() {
  // A file that cannot be opened gives empty text here without an error; the JSON parser then
  // throws in the caller.
  std::ifstream in(Assets::PathOf(LevelDesigner::PATH));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The path serves as the name shown in error messages; the content comes from the text argument.
// Finish runs last, after FromAsset has taken the fields it knows, so that leftover ones can be
// reported.
LevelDesigner LoadText(const std::string& text) {
  AssetReader reader = AssetReader::Parse("assets/LevelDesigner.json", text);
  LevelDesigner table = LevelDesigner::FromAsset(reader);
  reader.Finish();
  return table;
}

using LevelDesignerAssetTest = test::ProgressionTest;

TEST_F(LevelDesignerAssetTest, ShippedTableHoldsTheFreshValuesWithTheTruckCappedAtThreeAndThePacingPrices) {
  const LevelDesigner& table = LevelDesigner::Instance();
  // Both calls must return the same object, so the table is not loaded again for each use.
  EXPECT_EQ(&table, &LevelDesigner::Instance());
  EXPECT_EQ(table.levelMaxTruck, 3);
  LevelDesigner expected;
  // The truck stat is 20 - 5 * level, which is 5 at level 3 and would be 0 at level 4, so the
  // asset must stop lower than the default of 10.
  expected.levelMaxTruck = 3;
  // The price factors tuned to the game's pacing targets (docs/pacing.md).
  expected.levelPriceMultipleBackWork2 = 200;
  expected.levelPriceMultipleBackWork3 = 900;
  expected.levelPriceMultipleFront2 = 120;
  expected.levelPriceMultipleTruck = 480;
  expected.levelPriceMultipleStock = 110;
  expected.levelPriceMultipleCustomerPrice = 140;
  // Puts the fields into one list so that a single comparison covers them. A double holds any
  // 32-bit int or float exactly, so the conversion hides no difference. A new table field has to
  // be added here too.
  const auto fields = [](const LevelDesigner& t) {
    return std::vector<double>{double(t.levelMaxBack),
                               double(t.levelMaxBackSpeed),
                               double(t.levelMaxFront),
                               double(t.levelMaxTruck),
                               double(t.levelMaxStock),
                               double(t.levelMaxCustomerCount),
                               double(t.levelMaxCustomerPriceRate),
                               t.playerWalkSpeed,
                               t.getItemSpeed,
                               double(t.maxStackCount),
                               t.unpackBaseSpeed,
                               double(t.customerCountValue),
                               double(t.minCustomerLevel),
                               double(t.levelPricePow),
                               double(t.levelPriceMultipleBackWork1),
                               double(t.levelPriceMultipleBackWork2),
                               double(t.levelPriceMultipleBackWork3),
                               double(t.levelPriceMultipleBackSpeed1),
                               double(t.levelPriceMultipleBackSpeed2),
                               double(t.levelPriceMultipleBackSpeed3),
                               double(t.levelPriceMultipleFront1),
                               double(t.levelPriceMultipleFront2),
                               double(t.levelPriceMultipleTruck),
                               double(t.levelPriceMultipleStock),
                               double(t.levelPriceMultipleCustomerCount),
                               double(t.levelPriceMultipleCustomerPrice),
                               double(t.customerNeedItemLimitLine),
                               double(t.boxInItemACount),
                               double(t.boxInItemBCount),
                               double(t.boxInItemCCount)};
  };
  EXPECT_EQ(fields(table), fields(expected));
  // Guards the list above: a field added to the asset but not to the lambda makes the two sizes
  // differ.
  EXPECT_EQ(nlohmann::json::parse(ShippedText()).size(), fields(expected).size());
}

TEST_F(LevelDesignerAssetTest, AnInstalledTableReplacesTheAsset) {
  auto custom = std::make_shared<LevelDesigner>();
  custom->levelPriceMultipleStock = 7;
  LevelDesigner::SetInstance(custom);
  EXPECT_EQ(LevelDesigner::Instance().GetBuffPrice(0, Type::BoxStockCount), 7);
  // Installing null takes the custom table away, and the next use gets the asset's values again:
  // 110 * 1 = 110 for the first stock level.
  LevelDesigner::SetInstance(nullptr);
  EXPECT_EQ(LevelDesigner::Instance().GetBuffPrice(0, Type::BoxStockCount), 110);
}

struct BadAsset {
  const char* field;
  nlohmann::json value;  // null: remove the field
  const char* reason;
};

// Each case changes a single field of otherwise valid content, so the error can only come from
// that field. The limits sit right beside most of these values, such as 16 against at most 15.
TEST(LevelDesignerValidationTest, UnusableContentIsRejectedNamingFileAndField) {
  const BadAsset cases[] = {
      {"levelMaxBack", "10", "expected an integer"},
      {"levelMaxBack", 10.5, "expected an integer"},
      {"playerWalkSpeed", "fast", "a number"},
      {"levelMaxFront", 16, "at most 15"},
      {"levelMaxTruck", 4, "at most 3"},
      {"boxInItemACount", 0, "at least 1"},
      {"boxInItemBCount", -2, "at least 1"},
      {"boxInItemCCount", 0, "at least 1"},
      {"customerCountValue", 0, "at least 1"},
      {"levelMaxCustomerCount", 0, "at least 1"},
      {"levelPriceMultipleBackWork1", -100, "at least 0"},
      {"levelPriceMultipleCustomerPrice", -1, "at least 0"},
      {"levelMaxCustomerCount", 51, "at most 50"},
      {"boxInItemACount", 10000000, "at most 100"},
      {"maxStackCount", 0, "at least 1"},
      {"levelMaxStock", 1000000, "at most 100"},
      {"levelMaxBack", -1, "at least 0"},
      {"levelPricePow", 11, "at most 10"},
      {"levelPriceMultipleTruck", -1500, "at least 0"},
      {"getItemSpeed", 0, "at least 0.01"},
      {"unpackBaseSpeed", 1e6, "at most 100"},
      {"playerWalkSpeed", -9, "at least 0.5"},
      {"minCustomerLevel", nullptr, "missing"},
      {"levelMaxBak", 10, ""},  // unknown field
  };
  const nlohmann::json shipped = nlohmann::json::parse(ShippedText());
  for (const BadAsset& c : cases) {
    SCOPED_TRACE(c.field);
    nlohmann::json doc = shipped;
    // Null stands for removal, so this list cannot express a field that is present with a JSON
    // null in it.
    if (c.value.is_null()) {
      doc.erase(c.field);
    } else {
      doc[c.field] = c.value;
    }
    try {
      (void)LoadText(doc.dump());
      // Reached only if the bad content loads without an exception.
      ADD_FAILURE() << "accepted";
    } catch (const AssetError& e) {
      EXPECT_THAT(e.what(), HasSubstr("assets/LevelDesigner.json"));
      // The quotes matter: without them levelMaxBack would also be found inside levelMaxBackSpeed,
      // and an error naming the wrong field would pass.
      EXPECT_THAT(e.what(), HasSubstr(std::string("\"") + c.field + "\""));
      // The unknown field has an empty reason, which any message contains, so that case checks
      // only the file and field names.
      EXPECT_THAT(e.what(), HasSubstr(c.reason));
    }
  }
}

// The other side of the rejections above: 15, 3 and 1 lie exactly on their bounds and must load,
// so an off-by-one in a range check shows up in one of the two tests.
TEST(LevelDesignerValidationTest, LimitsThemselvesAreAccepted) {
  nlohmann::json doc = nlohmann::json::parse(ShippedText());
  doc["levelMaxFront"] = 15;
  doc["levelMaxTruck"] = 3;
  doc["boxInItemACount"] = 1;
  doc["playerWalkSpeed"] = 7;  // an integer is a fine float
  const LevelDesigner table = LoadText(doc.dump());
  EXPECT_EQ(table.levelMaxFront, 15);
  EXPECT_EQ(table.boxInItemACount, 1);
  EXPECT_EQ(table.playerWalkSpeed, 7.0f);
}

// ---- IsLimitItem --------------------------------------------------------------------------

using LevelDesignerLimitTest = test::ProgressionTest;

TEST_F(LevelDesignerLimitTest, LimitedChoiceWhileMoneyIsAtMostTheLimitLine) {
  auto table = std::make_shared<LevelDesigner>();
  LevelDesigner::SetInstance(table);
  // No DataStore exists at this point, so there is no money to compare; the call has to throw and
  // not guess an answer.
  EXPECT_THROW((void)table->IsLimitItem(), std::logic_error);

  World world;
  test::LevelScene scene(world);
  LevelValue& money = scene.Add("Money", 500);
  auto& data = scene.NewChild("Data").AddComponent<DataStore>();
  // Connected before the scene is spawned, so the store already has its money value when it
  // starts.
  data.currentMoney = &money;
  scene.Spawn();

  EXPECT_TRUE(table->IsLimitItem());  // the default line is the largest int
  // The same table object is edited between calls, and each call reads the line anew. Money of 500
  // against a line of 500 is still limited, as the comparison includes equality; a line of 499 is
  // not.
  table->customerNeedItemLimitLine = 500;
  EXPECT_TRUE(table->IsLimitItem());
  table->customerNeedItemLimitLine = 499;
  EXPECT_FALSE(table->IsLimitItem());
}

}  // namespace
}  // namespace cs
