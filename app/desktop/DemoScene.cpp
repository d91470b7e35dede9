/*
 * Builds a demo world in one call: the systems it needs, then a tree of nodes under a single root,
 * which is spawned last. Small helpers each make or place one element and return a reference, so
 * the caller can go on setting fields on it. Once the world runs, two components carry the motion,
 * one turning the cubes by each frame's delta and the other deriving the gauge's fill from world
 * time. The button's caption changes through a handler that keeps its own count.
 */
#include "app/desktop/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/graphics/DirectionalLight.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteRegistry.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace cs {

namespace {

class DemoSpinner final : public Component {
 public:
  // Must be of unit length, as angleAxis expects; it is read in the node's own frame.
  glm::vec3 axis{0, 1, 0};
  float degreesPerSecond = 90.0f;
  void Update() override {
    Node& n = GetNode();
    // Multiplying on the right turns the node about its local axis. Scaling by the frame's delta
    // keeps the speed independent of the frame rate: 90 degrees a second over 1/60 s is 1.5
    // degrees. Normalising each time stops rounding errors from building up in the stored
    // quaternion.
    n.SetLocalRotation(
        glm::normalize(n.LocalRotation() * glm::angleAxis(glm::radians(degreesPerSecond) * DeltaTime(), axis)));
  }
};

// Runs a radial fill round and round, 0 to full in `period` seconds.
class DemoFill final : public Component {
 public:
  // Must not be zero, because Update divides by it.
  float period = 4.0f;
  void Update() override {
    if (Image* image = GetComponent<Image>()) {
      // Taken from total time rather than summed up, so it cannot drift: at 10 s with a period of
      // 4, fmod leaves 2 and the fill is 0.5.
      const float t = std::fmod(static_cast<float>(GetWorld().Time()), period) / period;
      image->SetFillAmount(t);
    }
  }
};

// One point serves as both anchors and the pivot, so `position` is the offset between matching
// corners of the node and its parent. With anchor {1, 1}, {-30, -30} puts the node's corner 30
// units in from the parent's. It adds the RectTransform itself, so pass a node that has none yet.
RectTransform& Place(Node& node, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  auto& rt = node.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = anchor;
  rt.pivot = anchor;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return rt;
}

// The text gets a child node of its own, stretched over the parent, so alignment works within the
// parent's whole rectangle.
Text& Label(World& world, Node& parent, const char* name, std::string_view text, int size, Text::Alignment alignment,
            glm::vec4 color = glm::vec4(1.0f)) {
  Node& n = world.NewNode(name, &parent);
  n.AddComponent<RectTransform>().Stretch();
  auto& t = n.AddComponent<Text>();
  t.SetText(text);
  t.fontSize = size;
  t.alignment = alignment;
  t.color = color;
  return t;
}

// Adds no RectTransform; the caller does that, through Place or by hand.
Image& Picture(World& world, Node& parent, const char* name, std::string_view sprite,
               glm::vec4 color = glm::vec4(1.0f)) {
  Node& n = world.NewNode(name, &parent);
  auto& image = n.AddComponent<Image>();
  image.SetSprite(sprite);
  image.color = color;
  return image;
}

// A screen-overlay HUD (a title, a radial gauge, a button counting its taps, the built-in icons)
// and a world-space label over the red box that turns to the camera.
void BuildDemoUI(World& world, Node& root) {
  Node& hud = world.NewNode("HUD", &root);
  auto& canvas = hud.AddComponent<Canvas>();
  canvas.referenceResolution = {1280.0f, 720.0f};

  Node& title = world.NewNode("Title panel", &hud);
  Place(title, {0, 1}, {20, -20}, {520, 70});
  title.AddComponent<Image>().SetSprite("RoundedRect");
  title.GetComponent<Image>()->color = {0.10f, 0.12f, 0.18f, 0.75f};
  Label(world, title, "Title", "Corner Shop \xe2\x80\x94 renderer demo", 30, Text::Alignment::MiddleCenter);

  Image& ring = Picture(world, hud, "Gauge", "Ring", {0.30f, 0.85f, 0.45f, 1.0f});
  Place(ring.GetNode(), {1, 1}, {-30, -30}, {110, 110});
  ring.fillMethod = Image::FillMethod::Radial360;
  ring.fillOrigin = 2;
  ring.GetNode().AddComponent<DemoFill>();
  // Nested in the ring and centred on it, so moving the gauge moves all its parts. Diameters of
  // 110 and 70 leave a visible band 20 wide.
  Image& disc = Picture(world, ring.GetNode(), "Gauge centre", "Circle", {0.10f, 0.12f, 0.18f, 0.75f});
  Place(disc.GetNode(), {0.5f, 0.5f}, {0, 0}, {70, 70});
  Image& coin = Picture(world, disc.GetNode(), "Coin", "Coin");
  Place(coin.GetNode(), {0.5f, 0.5f}, {0, 0}, {46, 46});

  Node& buttonNode = world.NewNode("Button", &hud);
  Place(buttonNode, {1, 0}, {-30, 30}, {260, 72});
  auto& face = buttonNode.AddComponent<Image>();
  face.SetSprite("RoundedRect");
  face.color = {0.96f, 0.62f, 0.16f, 1.0f};
  auto& button = buttonNode.AddComponent<Button>();
  Text& caption = Label(world, buttonNode, "Caption", "Tap me", 34, Text::Alignment::MiddleCenter);
  // The capture refers to the Text component itself, so it outlives this function but needs the
  // caption to live as long as the button. The count is stored in the handler, hence `mutable`,
  // and is raised before printing, so the first tap shows 1.
  button.onClick += [&caption, taps = 0]() mutable { caption.SetText("Taps: ", ++taps); };

  Node& icons = world.NewNode("Icons", &hud);
  Place(icons, {0, 0}, {20, 20}, {12 * 56.0f, 52});
  const char* names[] = {"Square", "Circle", "RoundedRect", "Ring",        "Arrow", "Check",
                         "Cross",  "Coin",   "Banana",      "Exclamation", "Box",   "Gauge"};
  // The count must match both `names` and the 12 in the panel's width. Each name serves as node
  // name and sprite name.
  for (int i = 0; i < 12; ++i) {
    Image& icon = Picture(world, icons, names[i], names[i]);
    Place(icon.GetNode(), {0, 0}, {56.0f * static_cast<float>(i), 0}, {48, 48});
  }
  Image& bar = Picture(world, hud, "Bar", "Gauge", {0.95f, 0.95f, 0.95f, 1.0f});
  Place(bar.GetNode(), {0, 0}, {20, 84}, {300, 34});
  Image& barFill = Picture(world, bar.GetNode(), "Bar fill", "RoundedRect", {0.98f, 0.80f, 0.20f, 1.0f});
  barFill.GetNode().AddComponent<RectTransform>().Stretch();
  // A negative delta on a stretched rectangle shrinks it: 300 by 34 becomes 290 by 24, a margin of
  // 5 on each side.
  barFill.GetNode().GetComponent<RectTransform>()->sizeDelta = {-10, -10};
  barFill.fillMethod = Image::FillMethod::Horizontal;
  barFill.SetFillAmount(0.65f);

  Node& sign = world.NewNode("Red box label", &root);
  sign.SetLocalPosition({3.0f, 1.55f, 0.0f});
  auto& signCanvas = sign.AddComponent<Canvas>();
  signCanvas.renderMode = Canvas::RenderMode::WorldSpace;
  signCanvas.faceCamera = true;
  sign.AddComponent<RectTransform>().sizeDelta = {150, 60};
  sign.AddComponent<Image>().SetSprite("RoundedRect");
  sign.GetComponent<Image>()->color = {1.0f, 1.0f, 1.0f, 0.9f};
  Label(world, sign, "Text", "+X box", 34, Text::Alignment::MiddleCenter, {0.75f, 0.15f, 0.12f, 1.0f});
}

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

// Systems already present are kept, but each call adds another "Demo" tree. A cube count of zero
// or less leaves the block out.
void BuildDemoScene(World& world, int spinningCubes) {
  // Input before the UI so taps read this frame's pointer; cameras before it so labels face
  // this frame's camera.
  if (world.GetSystem<Input>() == nullptr) world.AddSystem<Input>();
  if (world.GetSystem<CameraSystem>() == nullptr) world.AddSystem<CameraSystem>();
  if (world.GetSystem<UISystem>() == nullptr) world.AddSystem<UISystem>();
  Node& root = world.NewNode("Demo");

  Node& eye = world.NewNode("Main Camera", &root);
  eye.SetTag(std::string(Camera::kMainCameraTag));
  eye.SetLocalPosition({0.0f, 9.0f, -10.0f});
  // Aimed after the position is set: from there the view drops 9 over 11 forward, about 39 degrees
  // down.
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
  // Standing shapes have y at half their height, so they rest on the floor at 0: the capsule is
  // 1.8 tall and sits at 0.9.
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
    // Rounded up so that five layers always suffice, and at least 1, so the divisions below are
    // defined. 100 cubes give 20 a layer and a side of 5; 12 give 3 a layer and fill only four
    // layers.
    const int perLayer = (spinningCubes + kLayers - 1) / kLayers;
    const int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(perLayer)))));
    constexpr float kSpacing = 0.55f;
    const glm::vec4 palette[4] = {
        {0.95f, 0.80f, 0.20f, 1}, {0.30f, 0.70f, 0.40f, 1}, {0.85f, 0.35f, 0.30f, 1}, {0.35f, 0.55f, 0.90f, 1}};
    for (int i = 0; i < spinningCubes; ++i) {
      const int layer = i / perLayer, k = i % perLayer;
      // Columns are centred on x = 0, while rows run away from the camera. With 100 cubes, number
      // 57 is in layer 2 with k = 17, so column 2 and row 3, at (0, 1.4, 6.15).
      const glm::vec3 p{(static_cast<float>(k % side) - 0.5f * static_cast<float>(side - 1)) * kSpacing,
                        0.3f + static_cast<float>(layer) * kSpacing, 4.5f + static_cast<float>(k / side) * kSpacing};
      // Only the bottom layer casts shadows.
      auto& cube = Add(world, block, "Cube", MeshKind::Box, p, glm::vec3(0.3f), palette[i % 4], layer == 0);
      auto& spin = cube.GetNode().AddComponent<DemoSpinner>();
      // Seven speeds, from 40 to 130 degrees a second, so neighbours turn out of step.
      spin.degreesPerSecond = 40.0f + static_cast<float>(i % 7) * 15.0f;
    }
  }
  BuildDemoUI(world, root);
  world.Spawn(root);
}

}  // namespace cs
