// A worker for container tests: a capsule collider as its `col`, a carried box with one point and
// a gauge with an icon, spawned far from every container.
#pragma once
#include <string>

#include "characters/PlayerUIManager.h"
#include "characters/Worker.h"
#include "goods/ItemBox.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"

namespace cs::test {

class TestWorker : public Worker {};

inline TestWorker& MakeTestWorker(World& world, const std::string& name, const glm::vec3& at, int capacity = 6) {
  Node& root = world.NewNode(name);
  root.SetPosition(at);
  auto& worker = root.AddComponent<TestWorker>();
  auto& body = root.AddComponent<CapsuleCollider>();
  body.radius = 0.3f;
  body.height = 1.6f;
  worker.col = &body;
  Node& carried = world.NewNode("Carried", &root);
  auto& box = carried.AddComponent<ItemBox>();
  box.itemPoints.push_back(&world.NewNode("Hands", &carried));
  box.maxItemCount.SetValue(capacity);
  worker.myBox = &box;
  Node& gaugeRoot = world.NewNode("Gauge", &root);
  auto& gauge = gaugeRoot.AddComponent<PlayerUIManager>();
  gauge.gaugeObject = &world.NewNode("Bar", &gaugeRoot);
  gauge.icon = &world.NewNode("Icon", &gaugeRoot).AddComponent<Image>();
  gauge.defaultIcon = "Gauge";
  gauge.icons = {"Coin", "Banana", "Box"};
  worker.gaugeUIManager = &gauge;
  world.Spawn(root);
  return worker;
}

}  // namespace cs::test
