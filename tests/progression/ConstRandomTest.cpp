/*
 * Draws random numbers from streams named by a key and checks that each stream is repeatable. A
 * stream's state is kept as JSON in the settings store under its key, starts from a hash of that
 * key, and is loaded into the one shared generator for a draw and saved again after it. In these
 * tests NewDevice starts the streams from the beginning, while StartProcess keeps what was stored.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/random/GlobalRandom.h"
#include "progression/ConstRandom.h"
#include "progression/ProgressionTestSupport.h"

namespace cs {
namespace {

class ConstRandomTest : public test::ProgressionTest {
 protected:
  // Not a plain query: each draw moves the key's stored stream on, so a second call continues
  // where the first stopped.
  std::vector<float> Draws(const char* key, int count, float min = 0.0f, float max = 512.0f) {
    std::vector<float> out;
    for (int i = 0; i < count; ++i) out.push_back(ConstRandom::Range(min, max, key));
    return out;
  }
  RandomState Stored(const char* key) const { return nlohmann::json::parse(store->GetString(key)).get<RandomState>(); }
};

// FNV-1a XORs each byte in before it multiplies; swapping the two steps would give other seeds and
// so other sequences. The hashes are above INT_MAX, so the casts compare them as unsigned bit
// patterns.
TEST_F(ConstRandomTest, SeedIsFnv1aOfTheKeyBytes) {
  EXPECT_EQ(static_cast<unsigned>(ConstRandom::SeedOf("")), 0x811c9dc5u);
  EXPECT_EQ(static_cast<unsigned>(ConstRandom::SeedOf("a")), 0xe40c292cu);
  EXPECT_EQ(static_cast<unsigned>(ConstRandom::SeedOf("foobar")), 0xbf9cf968u);
}

TEST_F(ConstRandomTest, AFreshInstallAlwaysDrawsTheSameSequence) {
  // Pinned: these numbers are what every device draws first, so they may never change.
  const std::vector<float> first = Draws("ItemRandomKey", 3);
  EXPECT_EQ(first, (std::vector<float>{252.102692f, 370.344452f, 315.033539f}));
  EXPECT_EQ(store->GetString("ItemRandomKey"), nlohmann::json(GlobalRandom::State()).dump());

  NewDevice();
  EXPECT_EQ(Draws("ItemRandomKey", 3), first);

  // And it is the key's seeded generator, drawn plainly.
  GlobalRandom::SetState(GlobalRandom::SeededState(ConstRandom::SeedOf("ItemRandomKey")));
  std::vector<float> plain;
  for (int i = 0; i < 3; ++i) plain.push_back(GlobalRandom::Range(0.0f, 512.0f));
  EXPECT_EQ(plain, first);
}

// The first three draws are the reference. The device is then renewed and the same three are drawn
// with a restart after the second, so the third shows whether the position was kept.
TEST_F(ConstRandomTest, ARestartContinuesTheSequence) {
  const std::vector<float> uninterrupted = Draws("StackRandomKey", 3, 0.0f, 3.0f);
  NewDevice();

  const std::vector<float> beforeQuit = Draws("StackRandomKey", 2, 0.0f, 3.0f);
  StartProcess();
  GlobalRandom::InitState(12345);  // whatever the generator did meanwhile does not matter
  const float afterRestart = ConstRandom::Range(0.0f, 3.0f, "StackRandomKey");
  EXPECT_EQ(beforeQuit[0], uninterrupted[0]);
  EXPECT_EQ(beforeQuit[1], uninterrupted[1]);
  EXPECT_EQ(afterRestart, uninterrupted[2]);
}

TEST_F(ConstRandomTest, InterleavedKeysDoNotDisturbEachOther) {
  const std::vector<float> itemsAlone = Draws("ItemRandomKey", 4);
  const std::vector<float> registersAlone = Draws("RegisterRandomKey", 4, 0.0f, 3.0f);
  NewDevice();

  std::vector<float> items, registers;
  for (int i = 0; i < 4; ++i) {
    items.push_back(ConstRandom::Range(0.0f, 512.0f, "ItemRandomKey"));
    // Moves the shared generator after the item stream was saved, so the results hold only if
    // every keyed draw first loads its own state.
    GlobalRandom::NextUInt();  // direct draws from the generator in between
    registers.push_back(ConstRandom::Range(0.0f, 3.0f, "RegisterRandomKey"));
  }
  EXPECT_EQ(items, itemsAlone);
  EXPECT_EQ(registers, registersAlone);
}

// Creating the stream costs one flush and each draw one more, so after draw i the count is 1 + i
// and a sudden exit loses no draw.
TEST_F(ConstRandomTest, EveryDrawIsSavedAndFlushed) {
  ConstRandom::ResetRandom("ItemRandomKey");
  EXPECT_EQ(store->FlushCount(), 1u);
  EXPECT_EQ(Stored("ItemRandomKey"), GlobalRandom::SeededState(ConstRandom::SeedOf("ItemRandomKey")));

  for (unsigned i = 1; i <= 3; ++i) {
    ConstRandom::Range(0.0f, 1.0f, "ItemRandomKey");
    EXPECT_EQ(store->FlushCount(), 1u + i);
    EXPECT_FALSE(store->HasUnflushedChanges());
    // The generator stays where the stream left it, and that is what was saved.
    EXPECT_EQ(Stored("ItemRandomKey"), GlobalRandom::State());
  }
  const RandomState s = GlobalRandom::State();
  EXPECT_EQ(store->GetString("ItemRandomKey"), nlohmann::json(s).dump());
}

// The result can only be 2, but the stream must still move: a shortcut for equal bounds would
// shift every later number of that key.
TEST_F(ConstRandomTest, AnEmptyRangeStillAdvancesAndSaves) {
  ConstRandom::ResetRandom("RegisterRandomA");
  const RandomState before = Stored("RegisterRandomA");
  const auto flushes = store->FlushCount();
  EXPECT_EQ(ConstRandom::Range(2.0f, 2.0f, "RegisterRandomA"), 2.0f);
  EXPECT_NE(Stored("RegisterRandomA"), before);
  EXPECT_EQ(store->FlushCount(), flushes + 1);
}

TEST_F(ConstRandomTest, ResetOfAnExistingStreamLeavesItAlone) {
  Draws("ItemRandomKey", 2);
  const RandomState reached = Stored("ItemRandomKey");
  ConstRandom::ResetRandom("ItemRandomKey");
  EXPECT_EQ(Stored("ItemRandomKey"), reached);
  // The generator itself is set to the seeded state while the stored stream stays where it was, so
  // the two differ after this call.
  EXPECT_EQ(GlobalRandom::State(), GlobalRandom::SeededState(ConstRandom::SeedOf("ItemRandomKey")));
}

TEST_F(ConstRandomTest, UnusableStoredStateIsReplacedByTheSeededOne) {
  const std::vector<float> fresh = Draws("ItemRandomKey", 2);
  // Three ways to be unusable: text that does not parse, an object with fields missing, and a
  // well-formed state whose words are all zero. ResetRandom keeps a usable state, so finding the
  // seeded one proves that the text was rejected.
  for (const char* text : {"not json", R"({"s0":1})", R"({"s0":0,"s1":0,"s2":0,"s3":0})"}) {
    SCOPED_TRACE(text);
    StartProcess();
    store->SetString("ItemRandomKey", text);
    ConstRandom::ResetRandom("ItemRandomKey");
    EXPECT_EQ(Stored("ItemRandomKey"), GlobalRandom::SeededState(ConstRandom::SeedOf("ItemRandomKey")));
    EXPECT_EQ(Draws("ItemRandomKey", 2), fresh);
  }
}

}  // namespace
}  // namespace cs
