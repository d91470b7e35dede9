#include "app/HeadlessRunner.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#include "content/ShopVersion.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/storage/FileSettingsStore.h"
#include "platform/storage/SaveFolder.h"

namespace cs {

namespace {
nlohmann::json DumpNode(const Node& n) {
  nlohmann::json j;
  j["name"] = n.Name();
  j["active"] = n.ActiveSelf();
  const glm::vec3 p = n.Position();
  j["position"] = {p.x, p.y, p.z};
  if (n.ChildCount() > 0) {
    nlohmann::json children = nlohmann::json::array();
    for (std::size_t i = 0; i < n.ChildCount(); ++i) children.push_back(DumpNode(*n.Child(i)));
    j["children"] = std::move(children);
  }
  return j;
}

bool WriteText(const std::string& path, const std::string& text) {
  if (path == "-") {
    std::cout << text << '\n';
    return true;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text << '\n';
  return static_cast<bool>(out);
}
}  // namespace

nlohmann::json DumpState(const World& world) {
  nlohmann::json j;
  j["version"] = ShopContentVersion();
  j["time"] = world.Time();
  j["frames"] = world.FrameCount();
  j["scene"] = world.SceneName();
  nlohmann::json roots = nlohmann::json::array();
  for (std::size_t i = 0; i < world.RootCount(); ++i) roots.push_back(DumpNode(*world.Root(i)));
  j["nodes"] = std::move(roots);
  return j;
}

int RunHeadless(const CommandLineOptions& options) {
  const std::filesystem::path folder = options.saveDir.empty() ? DefaultSaveFolder() : std::filesystem::path(options.saveDir);
  auto store = FileSettingsStore::Open(folder);
  World world;
  world.SetTimeScale(options.timeScale);
  const float frame = options.frameStep;
  double real = 0;
  while (world.Time() + 1e-9 < options.seconds) {
    world.Step(frame);
    real += frame;
    store->Tick(real);
  }
  store->Flush();
  if (!options.dumpState.empty()) {
    if (!WriteText(options.dumpState, DumpState(world).dump(2))) {
      Log::Error("could not write the state dump to {}", options.dumpState);
      return 1;
    }
  }
  return 0;
}

}  // namespace cs
