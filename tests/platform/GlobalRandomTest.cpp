#include <climits>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/random/GlobalRandom.h"

namespace cs {
namespace {

// A state whose next NextUInt() is `raw`: undo the two xorshift steps on s0 with s3 = 0.
RandomState StateYielding(std::uint32_t raw) {
  const std::uint32_t t = raw ^ (raw >> 8) ^ (raw >> 16) ^ (raw >> 24);
  const std::uint32_t s0 = t ^ (t << 11) ^ (t << 22);
  return {static_cast<std::int32_t>(s0), 5, 6, 0};
}

std::vector<std::uint32_t> Draw(int n) {
  std::vector<std::uint32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(GlobalRandom::NextUInt());
  return out;
}

class GlobalRandomTest : public ::testing::Test {
 protected:
  void SetUp() override { _saved = GlobalRandom::State(); }
  void TearDown() override { GlobalRandom::SetState(_saved); }
  RandomState _saved;
};

// Saved games hold generator states, so seeding and stepping must never change. Reference
// values computed independently from the recurrence and the xorshift128 step.
TEST_F(GlobalRandomTest, SeedingAndSequenceMatchReferenceValues) {
  EXPECT_EQ(GlobalRandom::SeededState(0), (RandomState{0, 1, 1812433254, 1900727103}));
  EXPECT_EQ(GlobalRandom::SeededState(-1), (RandomState{-1, -1812433252, 1724139405, 110473122}));

  GlobalRandom::InitState(0);
  EXPECT_EQ(Draw(4), (std::vector<std::uint32_t>{0x714ac516u, 0x714ac336u, 0x215638c0u, 0x6621ce6u}));
  GlobalRandom::InitState(12345);
  EXPECT_EQ(Draw(4), (std::vector<std::uint32_t>{0x294b1decu, 0xdaf324ccu, 0x2144297fu, 0x52f52ea2u}));
  GlobalRandom::InitState(12345);
  EXPECT_EQ(Draw(4), (std::vector<std::uint32_t>{0x294b1decu, 0xdaf324ccu, 0x2144297fu, 0x52f52ea2u}));
}

TEST_F(GlobalRandomTest, RestoredStateContinuesTheSequence) {
  GlobalRandom::InitState(77);
  Draw(3);
  const RandomState middle = GlobalRandom::State();
  const auto uninterrupted = Draw(5);
  GlobalRandom::InitState(1);  // something else draws in between
  Draw(2);
  GlobalRandom::SetState(middle);
  EXPECT_EQ(Draw(5), uninterrupted);
}

TEST_F(GlobalRandomTest, StateJsonIsCompactAndRoundTrips) {
  const RandomState state{1, -2, INT32_MAX, INT32_MIN};
  const nlohmann::json j = state;
  EXPECT_EQ(j.dump(), R"({"s0":1,"s1":-2,"s2":2147483647,"s3":-2147483648})");
  EXPECT_EQ(nlohmann::json::parse(j.dump()).get<RandomState>(), state);
}

// The in-place text is what the save holds, so it must match the library's dump byte for byte.
TEST_F(GlobalRandomTest, CompactJsonMatchesTheLibraryDump) {
  std::vector<RandomState> states = {
      {}, {1, -2, INT32_MAX, INT32_MIN}, {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN}, {-1, 10, -100, 9}};
  GlobalRandom::InitState(12345);
  for (int i = 0; i < 200; ++i) {
    GlobalRandom::NextUInt();
    states.push_back(GlobalRandom::State());
  }
  for (const RandomState& state : states) {
    EXPECT_EQ(CompactJson(state).View(), nlohmann::json(state).dump());
  }
}

TEST_F(GlobalRandomTest, MalformedStateJsonThrows) {
  const std::vector<std::string> bad = {
      R"({"s0":1,"s1":2,"s2":3})",                  // missing member
      R"({"s0":1,"s1":"2","s2":3,"s3":4})",         // string
      R"({"s0":1,"s1":2.5,"s2":3,"s3":4})",         // fraction
      R"({"s0":1,"s1":2,"s2":2147483648,"s3":4})",  // beyond 32 bits
      R"({"s0":1,"s1":2,"s2":-2147483649,"s3":4})",
      R"([1,2,3,4])",
      R"(null)",
  };
  for (const std::string& text : bad) {
    SCOPED_TRACE(text);
    const nlohmann::json j = nlohmann::json::parse(text);
    EXPECT_THROW(j.get<RandomState>(), nlohmann::json::exception);
  }
}

TEST_F(GlobalRandomTest, ValueAndFloatRangeReachBothBoundsExactly) {
  GlobalRandom::SetState(StateYielding(0x7FFFFFu));
  EXPECT_EQ(GlobalRandom::Value(), 1.0f);
  GlobalRandom::SetState(StateYielding(0xFF800000u));  // high bits only: the low 23 are zero
  EXPECT_EQ(GlobalRandom::Value(), 0.0f);

  struct Bounds {
    float min, max;
  };
  for (const Bounds b : {Bounds{0.1f, 0.7f}, Bounds{-3.3f, 7.9f}, Bounds{5.0f, -1.1f}, Bounds{2.0f, 2.0f}}) {
    SCOPED_TRACE(testing::Message() << b.min << " .. " << b.max);
    GlobalRandom::SetState(StateYielding(0xFFFFFFFFu));
    EXPECT_EQ(GlobalRandom::Range(b.min, b.max), b.max);
    GlobalRandom::SetState(StateYielding(0u));
    EXPECT_EQ(GlobalRandom::Range(b.min, b.max), b.min);

    const float lo = std::min(b.min, b.max);
    const float hi = std::max(b.min, b.max);
    GlobalRandom::InitState(9);
    for (int i = 0; i < 2000; ++i) {
      const float v = GlobalRandom::Range(b.min, b.max);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
    }
  }

  // An empty range still consumes a draw: keyed streams rely on it to advance.
  GlobalRandom::InitState(3);
  const RandomState before = GlobalRandom::State();
  EXPECT_EQ(GlobalRandom::Range(2.0f, 2.0f), 2.0f);
  EXPECT_NE(GlobalRandom::State(), before);
}

TEST_F(GlobalRandomTest, IntRangeCoversSmallSpansAndTheFullIntRange) {
  GlobalRandom::InitState(5);
  std::set<int> seen;
  for (int i = 0; i < 500; ++i) {
    const int v = GlobalRandom::Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 5u);

  bool sawNegative = false;
  bool sawPositive = false;
  for (int i = 0; i < 200; ++i) {
    const int v = GlobalRandom::Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
    sawNegative |= v < 0;
    sawPositive |= v > 0;
  }
  EXPECT_TRUE(sawNegative && sawPositive);
  // The largest raw value lands on the last value of the full range.
  GlobalRandom::SetState(StateYielding(0xFFFFFFFEu));
  EXPECT_EQ(GlobalRandom::Range(INT_MIN, INT_MAX), INT_MAX - 1);

  const RandomState before = GlobalRandom::State();
  EXPECT_EQ(GlobalRandom::Range(4, 4), 4);
  EXPECT_EQ(GlobalRandom::Range(9, -9), 9);
  EXPECT_EQ(GlobalRandom::State(), before);  // no draw for an empty range
}

}  // namespace
}  // namespace cs
