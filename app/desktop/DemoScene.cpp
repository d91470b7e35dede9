#include "app/desktop/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/graphics/DirectionalLight.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/scene/World.h"

namespace cs {

namespace {

class DemoSpinner final : public Component {
 public:
  glm::vec3 axis{0, 1, 0};
  float degreesPerSecond = 90.0f;
  void Update() override {
    Node& n = GetNode();
    n.SetLocalRotation(
        glm::normalize(n.LocalRotation() * glm::angleAxis(glm::radians(degreesPerSecond) * DeltaTime(), axis)));
  }
};

MeshRenderer& Add(World& world, Node& parent, const char* name, MeshKind kind, glm::vec3 position, glm::vec3 size,
                  glm::vec4 color, bool shadow = true) {
  Node& n = world.NewNode(name, &parent);
  n.SetLocalPosition(position);
  auto& r = n.AddComponent<MeshRenderer>();
  r.mesh = kind;
  r.size = size;
  r.color = color;
  r.castShadow = shadow;
  return r;
}

}  // namespace

void BuildDemoScene(World& world, int spinningCubes) {
  if (world.GetSystem<CameraSystem>() == nullptr) world.AddSystem<CameraSystem>();
  Node& root = world.NewNode("Demo");

  Node& eye = world.NewNode("Main Camera", &root);
  eye.SetTag(std::string(Camera::kMainCameraTag));
  eye.SetLocalPosition({0.0f, 9.0f, -10.0f});
  eye.LookAt({0.0f, 0.0f, 1.0f});
  auto& camera = eye.AddComponent<Camera>();
  camera.fieldOfView = 45.0f;
  camera.nearClipPlane = 0.1f;
  camera.farClipPlane = 200.0f;
  camera.backgroundColor = {0.56f, 0.70f, 0.82f, 1.0f};

  Node& sun = world.NewNode("Sun", &root);
  sun.SetLocalEulerAngles({50.0f, -30.0f, 0.0f});
  sun.AddComponent<DirectionalLight>();

  Add(world, root, "Floor", MeshKind::Plane, {0, 0, 3}, {24, 1, 24}, {0.78f, 0.74f, 0.66f, 1}, false);
  Add(world, root, "Red box (+X)", MeshKind::Box, {3.0f, 0.5f, 0}, {1, 1, 1}, {0.86f, 0.22f, 0.18f, 1});
  Add(world, root, "Blue box (-X)", MeshKind::Box, {-3.0f, 0.5f, 0}, {1, 1, 1}, {0.20f, 0.38f, 0.86f, 1});
  Add(world, root, "Rounded box", MeshKind::RoundedBox, {-1.5f, 0.4f, 1.5f}, {1.2f, 0.8f, 0.8f},
      {0.95f, 0.62f, 0.20f, 1})
      .cornerRadius = 0.15f;
  Add(world, root, "Cylinder", MeshKind::Cylinder, {0, 0.6f, 1.5f}, {0.8f, 1.2f, 0.8f}, {0.30f, 0.72f, 0.36f, 1});
  Add(world, root, "Sphere", MeshKind::Sphere, {1.5f, 0.45f, 1.5f}, {0.9f, 0.9f, 0.9f}, {0.96f, 0.86f, 0.22f, 1});
  Add(world, root, "Capsule", MeshKind::Capsule, {-0.75f, 0.9f, -1.0f}, {0.6f, 1.8f, 0.6f}, {0.90f, 0.55f, 0.60f, 1});
  Add(world, root, "Cone", MeshKind::Cone, {0.75f, 0.5f, -1.0f}, {0.8f, 1.0f, 0.8f}, {0.55f, 0.35f, 0.75f, 1});
  Add(world, root, "Glass", MeshKind::Box, {0, 1.6f, -1.0f}, {2.4f, 0.1f, 0.8f}, {0.6f, 0.85f, 0.95f, 0.45f}, false);
  Add(world, root, "Floating ball", MeshKind::Sphere, {3.0f, 1.8f, 2.0f}, {0.5f, 0.5f, 0.5f}, {0.95f, 0.95f, 0.95f, 1});

  if (spinningCubes > 0) {
    Node& block = world.NewNode("Spinning cubes", &root);
    constexpr int kLayers = 5;
    const int perLayer = (spinningCubes + kLayers - 1) / kLayers;
    const int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(perLayer)))));
    constexpr float kSpacing = 0.55f;
    const glm::vec4 palette[4] = {
        {0.95f, 0.80f, 0.20f, 1}, {0.30f, 0.70f, 0.40f, 1}, {0.85f, 0.35f, 0.30f, 1}, {0.35f, 0.55f, 0.90f, 1}};
    for (int i = 0; i < spinningCubes; ++i) {
      const int layer = i / perLayer, k = i % perLayer;
      const glm::vec3 p{(static_cast<float>(k % side) - 0.5f * static_cast<float>(side - 1)) * kSpacing,
                        0.3f + static_cast<float>(layer) * kSpacing, 4.5f + static_cast<float>(k / side) * kSpacing};
      auto& cube = Add(world, block, "Cube", MeshKind::Box, p, glm::vec3(0.3f), palette[i % 4], layer == 0);
      auto& spin = cube.GetNode().AddComponent<DemoSpinner>();
      spin.degreesPerSecond = 40.0f + static_cast<float>(i % 7) * 15.0f;
    }
  }
  world.Spawn(root);
}

}  // namespace cs
