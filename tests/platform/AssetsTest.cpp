/*
 * Writes small JSON files to a temporary folder, points Assets at it and checks what loading them
 * gives: a filled struct, or an AssetError naming the file and the place in it. Assets::Load hands
 * an AssetReader to Tuning::FromAsset, which pulls out the fields one by one and applies its own
 * rule. The folder and the cache belong to Assets as a whole, not to a fixture object, so each
 * test sets the folder before it loads and resets it afterwards. A file rewritten after a
 * successful load is only seen once the cache is cleared.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/assets/AssetError.h"
#include "platform/assets/AssetReader.h"
#include "platform/assets/Assets.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

// A small asset shaped like the game's tables: flat numbers, a nested object, an array, an
// optional field and a rule the formulas need.
struct Tuning {
  int levelMaxFront = 0;
  float playerWalkSpeed = 0;
  bool isDemo = false;
  std::string title;
  std::vector<int> prices;
  int priceBase = 0;
  std::vector<float> rates;
  int bonus = 0;

  // The reads below are the only declaration of which fields exist: a call without a fallback
  // makes the field required, one with a fallback makes it optional, and a key that no call asks
  // for is reported as unknown.
  static Tuning FromAsset(AssetReader& reader) {
    Tuning t;
    t.levelMaxFront = reader.Int("levelMaxFront");
    // Fail raises the same kind of AssetError as a wrong type does, with the field's name. 15 is
    // the highest value accepted.
    if (t.levelMaxFront >= 16) reader.Fail("levelMaxFront", "must be below 16");
    t.playerWalkSpeed = reader.Float("playerWalkSpeed");
    t.isDemo = reader.Bool("isDemo", false);
    t.title = reader.String("title");
    t.prices = reader.IntArray("prices");
    // The nested reader keeps its place in the file, so its errors give the whole path, such as
    // "backWork.priceBase".
    AssetReader back = reader.Object("backWork");
    t.priceBase = back.Int("priceBase");
    t.rates = back.FloatArray("rates", {});
    t.bonus = reader.Int("bonus", 7);
    return t;
  }
};

// The layout matters: the error cases expect exact lines and columns, and Edit changes the first
// match, so "10", "9," and "50" must first appear in the fields they stand for. isDemo and bonus
// are left out to exercise their fallbacks.
constexpr const char* kValid = R"({
  "levelMaxFront": 10,
  "playerWalkSpeed": 9,
  "title": "Corner",
  "prices": [100, 400],
  "backWork": { "priceBase": 50, "rates": [0.5, 2] }
})";

class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's files.
    _folder = fs::temp_directory_path() / ("cornershop-assets-" + std::to_string(::getpid()));
    fs::create_directories(_folder);
    Assets::SetFolder(_folder);
  }
  void TearDown() override {
    // An empty path ends the override, so later users of Assets don't look in the folder deleted
    // on the next line.
    Assets::SetFolder({});
    fs::remove_all(_folder);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next Load. An existing file is replaced, and a NUL inside the string is written like any other
  // character.
  void Write(const std::string& name, const std::string& text) { std::ofstream(_folder / (name + ".json")) << text; }
  std::string PathOf(const std::string& name) const { return (_folder / (name + ".json")).string(); }

  fs::path _folder;
};

TEST_F(AssetsTest, ValidFileLoadsIntoStructAndIsCachedUntilCleared) {
  Write("Tuning", kValid);
  const Tuning& tuning = Assets::Load<Tuning>("Tuning");
  EXPECT_EQ(tuning.levelMaxFront, 10);
  EXPECT_FLOAT_EQ(tuning.playerWalkSpeed, 9.0f);  // an integer is a fine float
  EXPECT_FALSE(tuning.isDemo);
  EXPECT_EQ(tuning.title, "Corner");
  EXPECT_EQ(tuning.prices, (std::vector<int>{100, 400}));
  EXPECT_EQ(tuning.priceBase, 50);
  EXPECT_EQ(tuning.rates, (std::vector<float>{0.5f, 2.0f}));
  EXPECT_EQ(tuning.bonus, 7);

  // The cache answers without reading the file again...
  Write("Tuning", std::string(kValid).replace(std::string(kValid).find("10"), 2, "12"));
  // Compares addresses: the cache must return the very same object, although the file now says 12.
  EXPECT_EQ(&Assets::Load<Tuning>("Tuning"), &tuning);
  // ...until it is cleared.
  Assets::ClearCache();
  EXPECT_EQ(Assets::Load<Tuning>("Tuning").levelMaxFront, 12);
}

TEST_F(AssetsTest, FailedLoadIsNotCached) {
  // 20 breaks the "below 16" rule. The second Load succeeds without a ClearCache in between, so
  // the failure left nothing behind.
  Write("Tuning", R"({"levelMaxFront": 20})");
  EXPECT_THROW(Assets::Load<Tuning>("Tuning"), AssetError);
  Write("Tuning", kValid);
  EXPECT_EQ(Assets::Load<Tuning>("Tuning").levelMaxFront, 10);
}

struct BadCase {
  const char* label;
  std::string text;
  std::string expected;  // must appear in the message, after the file name
};

// Changes only the first match. The text to replace must be present, since replace throws
// std::out_of_range when find returns npos.
std::string Edit(const std::string& from, const std::string& to) {
  std::string text = kValid;
  text.replace(text.find(from), from.size(), to);
  return text;
}

TEST_F(AssetsTest, BadContentRaisesAssetErrorNamingFileAndField) {
  const std::vector<BadCase> cases = {
      {"unknown field", Edit(R"("title")", R"("titel": "x", "title")"), R"(field "titel": unknown field)"},
      {"unknown nested field", Edit(R"("priceBase")", R"("priceBas": 1, "priceBase")"),
       R"(field "backWork.priceBas": unknown field)"},
      {"string for int", Edit("10", R"("10")"), R"(field "levelMaxFront": expected an integer, found a string)"},
      {"fraction for int", Edit("10", "10.5"), R"(field "levelMaxFront": expected an integer)"},
      {"int beyond 32 bits", Edit("10", "4294967296"), R"(field "levelMaxFront": integer 4294967296 is outside)"},
      {"wrong type nested", Edit("50", "true"), R"(field "backWork.priceBase": expected an integer, found a boolean)"},
      {"wrong array element", Edit("[100, 400]", R"([100, "x"])"), R"(field "prices[1]": expected an integer)"},
      {"float too large", Edit("9,", "1e300,"), R"(field "playerWalkSpeed": number 1e+300 is outside)"},
      {"null for optional", Edit(R"("title")", R"("isDemo": null, "title")"), R"(field "isDemo": expected true or false, found null)"},
      {"missing field", Edit(R"("playerWalkSpeed": 9,)", ""), R"(field "playerWalkSpeed": missing required field)"},
      {"missing nested", Edit(R"("priceBase": 50, )", ""), R"(field "backWork.priceBase": missing required field)"},
      {"not an object", Edit(R"({ "priceBase": 50, "rates": [0.5, 2] })", "3"), R"(field "backWork": expected an object)"},
      {"validation rule", Edit("10", "16"), R"(field "levelMaxFront": must be below 16)"},
      {"repeated key", Edit(R"("title")", R"("title": "a", "title")"), R"(field "title": given more than once)"},
      {"malformed JSON", Edit(R"("Corner",)", R"("Corner")"), "line 5, column 10: malformed JSON"},
      {"truncated JSON", std::string(kValid).substr(0, 20), "line 2, column 19: malformed JSON"},
      {"empty file", "", "line 1, column 1: malformed JSON"},
      {"top level array", "[1, 2]", "expected a JSON object at the top level"},
      {"number past a double", Edit("9,", "1e309,"), R"(field "playerWalkSpeed": number is too large)"},
      {"nested number past a double", Edit("50", "-1e400"), R"(field "backWork.priceBase": number is too large)"},
      {"NUL byte", Edit(R"("Corner",)", std::string(R"("Corner",)") + '\0' + R"( "bonus": "x",)"),
       "line 4, column 21: a NUL byte"},
      {"NUL byte at the end", std::string(kValid) + '\0' + "garbage", "line 7, column 2: a NUL byte"},
      {"escaped NUL in a string", Edit("Corner", R"(Cor\u0000ner)"), R"(field "title": the string holds a NUL)"},
      {"deep nesting", Edit("[100, 400]", std::string(100000, '[')), "nesting deeper than 32 levels"},
      {"long unknown key", Edit(R"("title")", "\"" + std::string(100000, 'k') + "\": 1, \"title\""),
       "kkkkkkk...\": unknown field"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.label);
    // A Tuning already in the cache would be returned without the new text being read.
    Assets::ClearCache();
    Write("Tuning", c.text);
    // Stays empty when nothing is thrown, which tells that apart from an error with an empty
    // message.
    std::optional<std::string> message;
    try {
      Assets::Load<Tuning>("Tuning");
    } catch (const AssetError& e) {
      message = e.what();
    }
    ASSERT_TRUE(message.has_value()) << "no AssetError";
    // rfind with position 0 can only match at the very start, so this checks that the message
    // begins with the path.
    EXPECT_EQ(message->rfind(PathOf("Tuning") + ": ", 0), 0u) << *message;
    EXPECT_NE(message->find(c.expected), std::string::npos) << *message;
    // Some cases hold 100000 characters of junk; the message must shorten what it quotes.
    EXPECT_LT(message->size(), 600u) << "the content was quoted whole";
  }
}

TEST_F(AssetsTest, MissingFileNamesThePathSearched) {
  try {
    Assets::Load<Tuning>("Nowhere");
    // FAIL records the failure and returns instead of throwing, so the handler only sees what Load
    // threw.
    FAIL() << "no AssetError";
  } catch (const AssetError& e) {
    EXPECT_NE(std::string(e.what()).find(PathOf("Nowhere")), std::string::npos) << e.what();
  }
}

TEST_F(AssetsTest, EnvironmentVariableChoosesTheFolder) {
  const char* old = std::getenv("CORNERSHOP_ASSETS");
  // Copied into a string because setenv may invalidate the pointer getenv returned. The optional
  // keeps "not set" apart from "set to nothing".
  const std::optional<std::string> saved = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
  ::setenv("CORNERSHOP_ASSETS", _folder.c_str(), 1);
  Assets::SetFolder({});  // back to the automatic search
  // An EXPECT rather than an ASSERT, so that a failure still reaches the code that puts the
  // variable back.
  EXPECT_EQ(Assets::Folder(), _folder);
  if (saved) {
    ::setenv("CORNERSHOP_ASSETS", saved->c_str(), 1);
  } else {
    ::unsetenv("CORNERSHOP_ASSETS");
  }
}

}  // namespace
}  // namespace cs
