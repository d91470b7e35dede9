/*
 * Checks the sink that appends one JSON object per SDK call to a file in a chosen folder, and the
 * implementations that stand in where none is installed. Calls go through the process-wide
 * Sdks::Current(), and the first test reads them back from disk through Lines(). Process state and
 * folder are cleared before and after each test, so a test has to call SetFolder itself before it
 * can expect a file.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/context/ProcessContext.h"
#include "platform/sdk/JsonLinesSdks.h"
#include "platform/sdk/RecordingSdks.h"
#include "platform/sdk/Sdks.h"

namespace cs {
namespace {

class JsonLinesSdksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProcessContext::Reset();
    std::filesystem::remove_all(folder);
  }
  void TearDown() override {
    ProcessContext::Reset();  // closes the file
    std::filesystem::remove_all(folder);
  }
  std::vector<nlohmann::json> Lines() const {
    std::vector<nlohmann::json> lines;
    // With no file the stream starts out failed, the loop body never runs and the result is empty.
    // A line that is not valid JSON makes parse throw, which fails the test.
    std::ifstream in(folder / JsonLinesSdks::kFileName);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }

  // The process id keeps test processes running side by side apart. The extra "save" level lets a
  // test create the parent and put something else at this path.
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("cs_jsonlines_" + std::to_string(::getpid())) / "save";
};

TEST_F(JsonLinesSdksTest, EveryCallAppendsOneLineWithItsArguments) {
  JsonLinesSdks::SetFolder(folder);
  Sdks& sdks = Sdks::Current();
  sdks.analytics->NewDesignEvent("Money_id1", 0.1f);
  sdks.publisher->LevelComplete(3, 0, 250, {{"log", "Progress"}});
  sdks.publisher->LevelStart(3, 0, std::nullopt);
  sdks.ads->SetSdkKey("secret-key");
  sdks.ads->SetUserId("secret-user");
  sdks.attribution->Start(AttributionConfig{"secret-token"});

  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 6u);
  for (const auto& line : lines) EXPECT_TRUE(line.contains("unixTime")) << line;
  EXPECT_EQ(lines[0]["sdk"], "analytics");
  EXPECT_EQ(lines[0]["call"], "NewDesignEvent");
  EXPECT_EQ(lines[0]["eventId"], "Money_id1");
  // Compared as text because 0.1f simply widened to double would be written as
  // 0.10000000149011612.
  EXPECT_EQ(lines[0]["value"].dump(), "0.1") << "floats in their shortest form";
  EXPECT_EQ(lines[1]["call"], "LevelComplete");
  EXPECT_EQ(lines[1]["level"], 3);
  EXPECT_EQ(lines[1]["score"], 250);
  EXPECT_EQ(lines[1]["additionalData"]["log"], "Progress");
  EXPECT_TRUE(lines[2]["score"].is_null());
  // For keys, user ids and tokens the file records only that one was set.
  EXPECT_EQ(lines[3]["sdkKeySet"], true);
  EXPECT_EQ(lines[4]["userIdSet"], true);
  EXPECT_EQ(lines[5]["appTokenSet"], true);
  EXPECT_EQ(lines[5]["environment"], "production");
  // Searches the whole dumped line, so a secret written under any field name is found.
  for (const auto& line : lines) {
    for (const char* secret : {"secret-key", "secret-user", "secret-token"}) {
      EXPECT_EQ(line.dump().find(secret), std::string::npos) << line;
    }
  }
}

TEST_F(JsonLinesSdksTest, NothingIsWrittenWithoutAFolderAndAnUnwritableFolderOnlyWarns) {
  Sdks::Current().publisher->GameStart();
  EXPECT_FALSE(std::filesystem::exists(folder));

  std::filesystem::create_directories(folder.parent_path());
  // A regular file takes the folder's path, so the log can neither create the folder nor open a
  // file in it.
  std::ofstream(folder) << "a file where the folder should be";
  JsonLinesSdks::SetFolder(folder);
  EXPECT_NO_THROW(Sdks::Current().publisher->GameStart());
  // The second call covers the state left behind by the first failure.
  EXPECT_NO_THROW(Sdks::Current().publisher->GameStart());
  // TearDown removes only the folder itself, so the parent made above goes here.
  std::filesystem::remove_all(folder.parent_path());
}

TEST_F(JsonLinesSdksTest, MissingImplementationsAreTheShippedOnes) {
  auto fakes = std::make_shared<RecordingAdsMediation>(std::make_shared<SdkCallList>());
  // Null entries are filled in with defaults, while the one given is kept as the same object.
  Sdks::Install(Sdks{nullptr, nullptr, nullptr, fakes, nullptr, nullptr});
  Sdks& sdks = Sdks::Current();
  EXPECT_EQ(sdks.ads.get(), fakes.get());
  EXPECT_NE(dynamic_cast<JsonLinesPublisherAnalytics*>(sdks.publisher.get()), nullptr);
  EXPECT_NE(dynamic_cast<GeneratedDevice*>(sdks.device.get()), nullptr);

  const std::string id = sdks.device->UniqueIdentifier();
  // The shape of a random (version 4) UUID: the third group starts with 4, the fourth with 8, 9, a
  // or b.
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"))) << id;
  EXPECT_EQ(sdks.device->UniqueIdentifier(), id) << "made once";
  EXPECT_NE(GeneratedDevice().UniqueIdentifier(), id) << "random, not the machine's id";

  // No frame is stepped before the check, so the callback has to run inside Initialize.
  bool called = false;
  sdks.social->Initialize([&] { called = true; });
  EXPECT_TRUE(called);
  EXPECT_TRUE(sdks.social->IsInitialized());
}

}  // namespace
}  // namespace cs
