/*
 * Puts a colour check into the render pipeline through a global volume and shows the active mode
 * on a sign in the corner. Install sets up what is not there yet and then applies the mode; later
 * changes, by call or by the C key, go through SetMode. The mode itself lives in the volume's
 * profile, which the control shares.
 */
#include "app/desktop/ColorCheckControl.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/Volume.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/ColorCheckTools.h"
#include "presentation/ColorCheckToolsRenderFeature.h"

namespace cs {

namespace {
constexpr int kSignSortingOrder = 1000;  // above every HUD

const char* ModeName(int mode) {
  switch (mode) {
    case 1:
      return "A (protanopia)";
    case 2:
      return "B (deuteranopia)";
    case 3:
      return "C (tritanopia)";
    case 4:
      return "Mono (greyscale)";
    default:
      return "off";
  }
}
}  // namespace

ColorCheckControl& ColorCheckControl::Install(World& world, int mode) {
  RenderPipeline* pipeline = world.GetSystem<RenderPipeline>();
  if (pipeline == nullptr) pipeline = &world.AddSystem<RenderPipeline>();
  bool hasFeature = false;
  for (std::size_t i = 0; i < pipeline->FeatureCount(); ++i) {
    // Looks for the feature by type, so installing twice does not add it twice.
    hasFeature = hasFeature || dynamic_cast<ColorCheckToolsRenderFeature*>(&pipeline->Feature(i)) != nullptr;
  }
  if (!hasFeature) pipeline->AddFeature<ColorCheckToolsRenderFeature>();

  if (ColorCheckControl* existing = world.FindComponent<ColorCheckControl>(true)) {
    existing->SetMode(mode);
    return *existing;
  }
  Node& node = world.NewNode("Colour check");
  // Keeps the volume, the control and the sign below it through scene changes.
  node.SetSurvivesSceneLoad(true);
  auto profile = std::make_shared<VolumeProfile>();
  profile->Add<ColorCheckTools>();
  auto& volume = node.AddComponent<Volume>();
  volume.isGlobal = true;
  volume.priority = kPriority;
  volume.profile = profile;
  auto& control = node.AddComponent<ColorCheckControl>();
  // Both hold the same profile, so an override made by SetMode reaches the volume. It must be set
  // before SetMode or Mode runs, as they use it unchecked.
  control._profile = profile;

  Node& signCanvas = world.NewNode("Colour check sign", &node);
  auto& canvas = signCanvas.AddComponent<Canvas>();
  canvas.sortingOrder = kSignSortingOrder;
  Node& panel = world.NewNode("Panel", &signCanvas);
  auto& rect = panel.AddComponent<RectTransform>();
  // Anchors and pivot at the top right make the negative offset an inset of 24 from both edges.
  rect.anchorMin = rect.anchorMax = rect.pivot = {1, 1};
  rect.anchoredPosition = {-24, -24};
  rect.sizeDelta = {640, 72};
  auto& back = panel.AddComponent<Image>();
  back.color = {0.05f, 0.05f, 0.08f, 0.8f};
  // Keeps the panel from catching pointer input meant for what lies beneath.
  back.raycastTarget = false;
  back.SetSprite("RoundedRect");
  Node& label = world.NewNode("Text", &panel);
  label.AddComponent<RectTransform>().Stretch();
  auto& text = label.AddComponent<Text>();
  text.fontSize = 36;
  text.color = {1, 1, 1, 1};
  control._sign = &text;
  control._signPanel = &panel;
  // Comes after the sign is linked, so the first mode also sets its text and visibility.
  control.SetMode(mode);
  world.Spawn(node);
  return control;
}

int ColorCheckControl::Mode() const { return _profile->TryGet<ColorCheckTools>()->ColorType().Value(); }

void ColorCheckControl::SetMode(int mode) {
  // Out-of-range modes go to the nearest end: -1 becomes 0.
  _profile->TryGet<ColorCheckTools>()->colorType.Override(std::clamp(mode, 0, kModes - 1));
  if (_sign == nullptr) return;
  _sign->text = "Colour check: ";
  _sign->text += ModeName(Mode());
  _signPanel->SetActive(Mode() > 0);
}

void ColorCheckControl::Update() {
  // Looked up on first use and then kept.
  if (_input == nullptr) _input = GetWorld().GetSystem<Input>();
  if (_input == nullptr || !_input->GetKeyDown(Key::C)) return;
  // The remainder wraps the last mode back to 0, which is off and hides the sign.
  SetMode((Mode() + 1) % kModes);
  Log::Info("colour check: {}", ModeName(Mode()));
}

}  // namespace cs
