/*
 * Builds the title screen as one tree under a single root: camera and sun, the counter with its
 * goods, the menu canvas, the fade with its loader, and the setup node. The goods are built by
 * name through TemplateRegistry, so their builders have to be registered before Build runs. A
 * click on Play reaches the loader, which already holds the back yard scene's name and the fade
 * image. The root is spawned last, when every component has its settings and references.
 */
#include "content/TitleScene.h"

#include "analytics/SimpleAnalyticsInitializer.h"
#include "content/AppSetup.h"
#include "content/BackYardScene.h"
#include "content/SceneParts.h"
#include "core/TemplateRegistry.h"
#include "goods/GoodsKinds.h"
#include "content/Templates.h"
#include "content/TitleMusic.h"
#include "platform/application/Application.h"
#include "platform/camera/Camera.h"
#include "platform/graphics/DirectionalLight.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "presentation/KeyToAction.h"
#include "presentation/SceneLoader.h"

namespace cs {

namespace {
using P = SceneParts;
}

void TitleScene::Build(World& world) {
  Node& root = world.NewNode("Title");
  Node& eye = world.NewNode("Main Camera", &root);
  eye.SetTag(std::string(Camera::kMainCameraTag));
  eye.SetLocalPosition({0, 3.2f, -5.0f});
  eye.LookAt({0, 0.4f, 0.5f});
  auto& camera = eye.AddComponent<Camera>();
  camera.fieldOfView = 40.0f;
  camera.fitAspect = 16.0f / 9.0f;  // an upright phone sees the whole counter
  camera.backgroundColor = {0.98f, 0.80f, 0.42f, 1};
  Node& sun = world.NewNode("Sun", &root);
  sun.SetLocalEulerAngles({50.0f, -30.0f, 0.0f});
  sun.AddComponent<DirectionalLight>();

  // A box of each kind with its goods in front.
  P::Mesh(world, root, "Counter", MeshKind::Box, {0, -0.05f, 0.5f}, {8, 0.1f, 3}, {0.88f, 0.84f, 0.76f, 1});
  for (int k = 0; k < kGoodsKinds; ++k) {
    // Kinds 0, 1 and 2 stand at x = -1.5, 0 and 1.5. The subtracted 1 centres a row of three;
    // another number of kinds would sit off centre.
    const float x = (static_cast<float>(k) - 1.0f) * 1.5f;
    Node& box = TemplateRegistry::Build(Templates::BoxName(k), world);
    box.SetParent(&root, false);
    box.SetLocalPosition({x, 0, 1.0f});
    for (int i = 0; i < 2; ++i) {
      Node& piece = TemplateRegistry::Build(Templates::PieceName(k), world);
      piece.SetParent(&root, false);
      // The camera looks from negative z, so z = 0.1 puts the pieces in front of their box at z =
      // 1. They stand 0.2 to either side of its middle, the second turned 25 degrees.
      piece.SetLocalPosition({x - 0.2f + 0.4f * static_cast<float>(i), 0, 0.1f});
      piece.SetLocalEulerAngles({0, 25.0f * static_cast<float>(i), 0});
    }
  }

  Node& ui = world.NewNode("Menu", &root);
  auto& canvas = ui.AddComponent<Canvas>();
  canvas.referenceResolution = {1280, 720};
  Node& title = P::Rect(world, ui, "Title", {0.5f, 1}, {0.5f, 1}, {0, -40}, {900, 140}).GetNode();
  P::Label(world, title, "Text", "Corner Shop", 110, {0.35f, 0.16f, 0.08f, 1});
  Image& play = P::Panel(world, ui, "PlayButton", {0.5f, 0}, {0.5f, 0}, {0, 60}, {320, 100}, {0.18f, 0.62f, 0.34f, 1},
                         "RoundedRect");
  auto& button = play.GetNode().AddComponent<Button>();
  P::Label(world, play.GetNode(), "Label", "Play", 60, {1, 1, 1, 1});

  // The fade: a full-screen black image over everything, kept across the load by the loader.
  Node& fade = world.NewNode("SceneLoader", &root);
  auto& fadeCanvas = fade.AddComponent<Canvas>();
  // High enough to draw over the menu's canvas, which sets no order of its own.
  fadeCanvas.sortingOrder = 1000;
  auto& loader = fade.AddComponent<SceneLoader>();
  loader.scene = std::string(BackYardScene::kName);
  Node& black = world.NewNode("Fade", &fade);
  black.AddComponent<RectTransform>().Stretch();
  auto& image = black.AddComponent<Image>();
  // Alpha starts at 0, so the black image hides nothing until it is faded in.
  image.color = {0, 0, 0, 0};
  loader.fadeImage = Weak<Image>(&image);
  // The handler holds the loader weakly: a click after the loader is gone does nothing.
  button.onClick.Add([l = Weak<SceneLoader>(&loader)] {
    if (l) l->Load();
  });

  Node& setup = AppSetup::Build(world, root);
  setup.AddComponent<SimpleAnalyticsInitializer>();
  setup.AddComponent<TitleMusic>();
  // Escape on the title leaves the game, as desktop games do on their first screen.
  auto& quit = setup.AddComponent<KeyToAction>();
  quit.key = Key::Escape;
  quit.events.Add([] { Application::Quit(); });
  world.Spawn(root);
}

}  // namespace cs
