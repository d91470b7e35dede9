// What a power cut can leave that SIGKILL cannot: the rename of a new save reached the disk but
// its data did not (the page cache was lost), while the backup of the previous save is still
// there. The next start must load the backup, move the lost main file aside byte for byte, and
// write the backup's values back as the main file.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/SettingsStoreTestFolder.h"
#include "platform/log/LogCapture.h"
#include "platform/storage/FileSettingsStore.h"

namespace cs {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

std::string SaveOf(int coins) {
  test::SettingsStoreTestFolder scratch;
  {
    auto store = FileSettingsStore::Open(scratch.Path());
    store->SetInt("coins", coins);
    store->SetString("note", std::string(3000, 'n'));
    EXPECT_TRUE(store->Flush());
  }
  return ReadBytes(scratch / "settings.json");
}

struct LostWrite {
  const char* name;
  std::string (*damage)(const std::string& newer, const std::string& older);
};

const LostWrite kLostWrites[] = {
    {"Empty", [](const std::string&, const std::string&) { return std::string(); }},
    {"Zeroed", [](const std::string& newer, const std::string&) { return std::string(newer.size(), '\0'); }},
    {"HalfWritten", [](const std::string& newer, const std::string&) { return newer.substr(0, newer.size() / 2); }},
    {"OldBlocksBehindNewStart",
     [](const std::string& newer, const std::string& older) { return newer.substr(0, 512) + older.substr(512); }},
    {"LastBlockZeroed",
     [](const std::string& newer, const std::string&) {
       std::string bytes = newer;
       std::fill(bytes.end() - std::min<std::ptrdiff_t>(700, static_cast<std::ptrdiff_t>(bytes.size())), bytes.end(), '\0');
       return bytes;
     }},
};

class PowerLossTest : public testing::TestWithParam<LostWrite> {};

TEST_P(PowerLossTest, TheNextStartLoadsTheBackup) {
  const std::string older = SaveOf(1);
  const std::string newer = SaveOf(2);
  const std::string lost = GetParam().damage(newer, older);
  test::SettingsStoreTestFolder folder;
  WriteBytes(folder / "settings.json", lost);
  WriteBytes(folder / "settings.json.bak", older);

  {
    LogCapture log;
    auto store = FileSettingsStore::Open(folder.Path());
    EXPECT_EQ(store->GetInt("coins"), 1);
    EXPECT_EQ(store->GetString("note"), std::string(3000, 'n'));
    EXPECT_TRUE(log.Contains(spdlog::level::warn, "loaded the backup"));
  }
  std::vector<fs::path> aside;
  for (const auto& entry : fs::directory_iterator(folder.Path())) {
    if (entry.path().filename().string().starts_with("settings.json.corrupt-")) aside.push_back(entry.path());
  }
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(aside[0]), lost);
  // Closing wrote the backup's values back as the main file; the backup is gone.
  EXPECT_EQ(ReadBytes(folder / "settings.json"), older);
  EXPECT_FALSE(fs::exists(folder / "settings.json.bak"));
  EXPECT_EQ(FileSettingsStore::Open(folder.Path())->GetInt("coins"), 1);
}

INSTANTIATE_TEST_SUITE_P(LostWrites, PowerLossTest, testing::ValuesIn(kLostWrites),
                         [](const testing::TestParamInfo<LostWrite>& info) { return info.param.name; });

}  // namespace
}  // namespace cs
