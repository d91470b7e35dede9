// Pointer hit testing and button taps through the UISystem, on screen-overlay and world-space canvases.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace cs {
namespace {

// The length of one frame. Queued pointer events take effect when the world is stepped.
constexpr float kDt = 1.0f / 60.0f;

// Builds a 1000 x 1000 screen with a camera and one overlay canvas. The tests queue pointer events
// on the input system, step the world so that the UI system handles them, and then read which
// buttons wrote their names into clicks.
class UIButtonTest : public ::testing::Test {
 protected:
  UIButtonTest() {
    input = &world.AddSystem<Input>();
    input->SetScreenSize({1000, 1000});
    world.AddSystem<CameraSystem>();
    ui = &world.AddSystem<UISystem>();
    Node& camNode = world.CreateNode("Main Camera");
    camNode.SetTag("MainCamera");
    // Ten metres in front of the origin on the negative z side; the world-space tests place their
    // canvas around the origin.
    camNode.SetPosition({0, 0, -10});
    camera = &camNode.AddComponent<Camera>();
    overlay = &MakeOverlay("overlay");
  }

  Canvas& MakeOverlay(const char* name, int sortingOrder = 0) {
    auto& canvas = world.CreateNode(name).AddComponent<Canvas>();
    canvas.scaleMode = Canvas::ScaleMode::ConstantPixelSize;  // UI units are pixels
    canvas.sortingOrder = sortingOrder;
    return canvas;
  }

  // A button with an image over `rect`, measured from its parent's bottom-left corner; records clicks by name.
  Button& MakeButton(const std::string& name, Node& parent, Rect rect) {
    Node& node = world.CreateNode(name, &parent);
    auto& rt = node.AddComponent<RectTransform>();
    // With both anchors and the pivot at the bottom-left corner, anchoredPosition is the rect's
    // lower-left corner and sizeDelta its size, so the numbers in the tests can be read as pixels.
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0, 0};
    rt.anchoredPosition = rect.position;
    rt.sizeDelta = rect.size;
    node.AddComponent<Image>();
    auto& button = node.AddComponent<Button>();
    // The name is copied into the listener, which outlives the reference passed to this method.
    button.onClick.Add([this, name] { clicks.push_back(name); });
    return button;
  }
  Node& Root() { return overlay->GetNode(); }

  // Press and release are queued for the same frame, and the UI must still see a full tap. An
  // event position is in pixels from the bottom-left corner of the screen.
  void Tap(glm::vec2 p) {
    input->QueuePointerDown(p);
    input->QueuePointerUp(p);
    world.Step(kDt);
  }
  // Hands over the recorded names and leaves the list empty, so the next check sees only clicks
  // made after this one.
  std::vector<std::string> TakeClicks() { return std::exchange(clicks, {}); }
  using Names = std::vector<std::string>;

  World world;
  Input* input = nullptr;
  UISystem* ui = nullptr;
  Camera* camera = nullptr;
  Canvas* overlay = nullptr;
  std::vector<std::string> clicks;
};

// Button a covers 0 to 200 on both axes, b covers 100 to 300, and the child covers 10 to 60 inside
// a. So (150, 150) lies in a and b and goes to b, the later sibling. (80, 30) lies in a alone, and
// (20, 20) goes to the child above its parent.
TEST_F(UIButtonTest, LaterSiblingsAndChildrenAreOnTopAndHitFirst) {
  Button& a = MakeButton("a", Root(), {{0, 0}, {200, 200}});
  Button& b = MakeButton("b", Root(), {{100, 100}, {200, 200}});
  MakeButton("child", a.GetNode(), {{10, 10}, {50, 50}});

  Tap({150, 150});
  Tap({80, 30});
  Tap({20, 20});
  EXPECT_EQ(TakeClicks(), (Names{"b", "a", "child"}));

  // As first sibling b now lies beneath a, so the same point goes to a.
  b.GetNode().SetAsFirstSibling();
  Tap({150, 150});
  EXPECT_EQ(TakeClicks(), Names{"a"});
  Tap({500, 500});
  EXPECT_TRUE(TakeClicks().empty());
}

TEST_F(UIButtonTest, InactiveButtonsLetThePressThroughWhileNonInteractableOnesSwallowIt) {
  MakeButton("below", Root(), {{0, 0}, {200, 200}});
  Button& top = MakeButton("top", Root(), {{0, 0}, {200, 200}});
  const glm::vec2 p{100, 100};

  top.GetNode().SetActive(false);
  Tap(p);
  EXPECT_EQ(TakeClicks(), Names{"below"});

  top.GetNode().SetActive(true);
  top.interactable = false;
  Tap(p);
  EXPECT_TRUE(TakeClicks().empty()) << "a non-interactable button still covers what is below";

  top.interactable = true;
  top.SetEnabled(false);
  Tap(p);
  EXPECT_TRUE(TakeClicks().empty()) << "a disabled button component does not click but its image still covers";

  top.SetEnabled(true);
  // The button itself is enabled and interactable here, yet without its image as a target it gets
  // no click either.
  top.GetNode().GetComponent<Image>()->raycastTarget = false;
  Tap(p);
  EXPECT_EQ(TakeClicks(), Names{"below"}) << "an image that is no raycast target lets the pointer through";

  Root().SetActive(false);
  Tap(p);
  EXPECT_TRUE(TakeClicks().empty()) << "an inactive canvas is not hit";
}

TEST_F(UIButtonTest, ATapIsAPressAndAReleaseOverTheSameButton) {
  Button& a = MakeButton("a", Root(), {{0, 0}, {100, 100}});
  MakeButton("b", Root(), {{200, 0}, {100, 100}});
  std::vector<std::string> order;
  a.onClick.Add([&] { order.push_back("listener"); });
  a.OnClickAsObservable().Subscribe([&] { order.push_back("signal"); });

  input->QueuePointerDown({50, 50});
  world.StepFrames(3, kDt);
  EXPECT_TRUE(TakeClicks().empty()) << "nothing happens until the release";
  input->QueuePointerUp({50, 50});
  world.Step(kDt);
  EXPECT_EQ(TakeClicks(), Names{"a"});
  // Both ways of listening hear the same click, the onClick listeners before the observable.
  EXPECT_EQ(order, (std::vector<std::string>{"listener", "signal"}));

  input->QueuePointerDown({50, 50});
  world.Step(kDt);
  // The move and the release arrive in one frame, so the release must be judged by where the
  // pointer is now and not by where it was pressed.
  input->QueuePointerMove({250, 50});
  input->QueuePointerUp({250, 50});
  world.Step(kDt);
  EXPECT_TRUE(TakeClicks().empty()) << "pressed on a, released on b";

  input->QueuePointerDown({50, 50});
  world.Step(kDt);
  input->QueuePointerUp({600, 600});
  world.Step(kDt);
  EXPECT_TRUE(TakeClicks().empty()) << "released off every button";

  input->QueuePointerDown({50, 50});
  world.Step(kDt);
  // Whether the button is usable is checked again at the release; having been usable at the press
  // isn't enough.
  a.interactable = false;
  input->QueuePointerUp({50, 50});
  world.Step(kDt);
  EXPECT_TRUE(TakeClicks().empty()) << "turned non-interactable while held";
  a.interactable = true;

  // One frame holding the end of one press and the start of the next: the release comes first,
  // so both taps count.
  input->QueuePointerDown({50, 50});
  world.Step(kDt);
  // The release completes the first tap in this frame and the new press stays held. That gives one
  // click now and the second one at the next release.
  input->QueuePointerUp({50, 50});
  input->QueuePointerDown({50, 50});
  world.Step(kDt);
  EXPECT_EQ(TakeClicks(), Names{"a"});
  input->QueuePointerUp({50, 50});
  world.Step(kDt);
  EXPECT_EQ(TakeClicks(), Names{"a"});
}

TEST_F(UIButtonTest, PointerOverUiCoversTargetsAndAPressThatStartedOnOne) {
  // 200 x 200 around the middle of the screen covers 400 to 600, so the press at (500, 500) lands
  // inside the panel and shows that a bare rect doesn't count.
  world.CreateNode("panel", &Root()).AddComponent<RectTransform>().sizeDelta = {200, 200};  // centred, no image
  Node& backdrop = world.CreateNode("backdrop", &Root());
  auto& rt = backdrop.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
  rt.sizeDelta = {300, 300};
  backdrop.AddComponent<Image>();  // a plain image with no button still blocks

  input->QueuePointerDown({500, 500});
  world.Step(kDt);
  EXPECT_FALSE(ui->IsPointerOverUI()) << "a rect without a graphic or button is not a target";
  input->QueuePointerUp({500, 500});
  world.Step(kDt);

  input->QueuePointerDown({100, 100});
  world.Step(kDt);
  EXPECT_TRUE(ui->IsPointerOverUI());
  EXPECT_TRUE(ui->PressStartedOverUI());
  // Two questions part ways here: IsPointerOverUI follows the pointer, while PressStartedOverUI
  // keeps the answer from the moment of the press.
  input->QueuePointerMove({700, 700});
  world.Step(kDt);
  EXPECT_FALSE(ui->IsPointerOverUI());
  EXPECT_TRUE(ui->PressStartedOverUI()) << "the drag started on the UI";
  input->QueuePointerUp({700, 700});
  world.Step(kDt);
  // One frame beyond the release: the press counts as over only after the release frame has
  // passed.
  world.Step(kDt);
  EXPECT_FALSE(ui->PressStartedOverUI());
  EXPECT_FALSE(ui->IsPointerOverUI());
}

// A press that comes down on a button (usable or not) is the UI's until it is released, also when
// the drag leaves the button; a press on a passive panel or on nothing is not.
TEST_F(UIButtonTest, APressOnAButtonIsCapturedUntilItsReleaseAPressOnAPanelIsNot) {
  MakeButton("usable", Root(), {{0, 0}, {100, 100}});
  MakeButton("greyed", Root(), {{200, 0}, {100, 100}}).interactable = false;
  Node& panel = world.CreateNode("panel", &Root());
  auto& rt = panel.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
  rt.anchoredPosition = {400, 0};
  rt.sizeDelta = {100, 100};
  panel.AddComponent<Image>();

  struct Case {
    const char* what;
    glm::vec2 at;
    bool captured;
  };
  // Each case goes through the same four frames: press, drag to an empty spot, release, and one
  // idle frame. For the buttons the capture holds during the first three and is gone in the
  // fourth; for the panel and the empty spot it is false throughout.
  for (const Case& c : {Case{"an interactable button", {50, 50}, true}, Case{"a greyed-out button", {250, 50}, true},
                        Case{"a passive panel", {450, 50}, false}, Case{"nothing", {700, 700}, false}}) {
    input->QueuePointerDown(c.at);
    world.Step(kDt);
    EXPECT_EQ(ui->PointerCapturedByUI(), c.captured) << c.what << ": the press frame";
    EXPECT_EQ(UISystem::IsPointerCaptured(world), c.captured) << c.what;
    input->QueuePointerMove({800, 800});
    world.Step(kDt);
    EXPECT_EQ(ui->PointerCapturedByUI(), c.captured) << c.what << ": dragged off";
    input->QueuePointerUp({800, 800});
    world.Step(kDt);
    // The capture still holds in the release frame, so code that reacts to the release in that
    // frame can see that it belonged to the UI.
    EXPECT_EQ(ui->PointerCapturedByUI(), c.captured) << c.what << ": the release frame";
    world.Step(kDt);
    EXPECT_FALSE(ui->PointerCapturedByUI()) << c.what << ": after the release";
  }
  // The static form takes a world and must cope with one that has no UISystem, answering false.
  World bare;
  EXPECT_FALSE(UISystem::IsPointerCaptured(bare)) << "no UI, nothing captured";
}

// At first front wins with order 5 against two canvases of order 0. Once it drops to 0 all three
// are equal and the order of enabling decides: the fixture's overlay, front, back. So back is on
// top.
TEST_F(UIButtonTest, OverlayCanvasesStackBySortingOrderThenEnablingOrder) {
  Canvas& front = MakeOverlay("front", 5);
  Canvas& back = MakeOverlay("back", 0);  // enabled after front, but sorted below it
  MakeButton("front", front.GetNode(), {{0, 0}, {100, 100}});
  MakeButton("back", back.GetNode(), {{0, 0}, {100, 100}});
  MakeButton("first", Root(), {{0, 0}, {100, 100}});
  Tap({50, 50});
  front.sortingOrder = 0;
  Tap({50, 50});
  EXPECT_EQ(TakeClicks(), (Names{"front", "back"})) << "equal orders: the canvas enabled last is on top";
}

// The label spans x from -2 to 2 and y from -1 to 1 in metres, the left button having the negative
// half of x and the right one the positive half. The first two taps land on right and left; the
// third, at x = 3, misses the label and adds no name.
TEST_F(UIButtonTest, WorldSpaceButtonsAreHitThroughTheCameraRay) {
  Node& label = world.CreateNode("label");
  auto& labelRt = label.AddComponent<RectTransform>();
  labelRt.sizeDelta = {400, 200};  // 4 m x 2 m around the origin
  auto& canvas = label.AddComponent<Canvas>();
  canvas.renderMode = Canvas::RenderMode::WorldSpace;
  canvas.metresPerUnit = 0.01f;
  for (const auto& [name, lo, hi] : {std::tuple{"left", 0.0f, 0.5f}, std::tuple{"right", 0.5f, 1.0f}}) {
    Node& node = world.CreateNode(name, &label);
    auto& rt = node.AddComponent<RectTransform>();
    rt.anchorMin = {lo, 0};
    rt.anchorMax = {hi, 1};
    // A zero sizeDelta makes the rect exactly as large as the area between its anchors, here half
    // the label's width and its full height.
    rt.sizeDelta = {0, 0};
    node.AddComponent<Image>();
    node.AddComponent<Button>().onClick.Add([this, n = std::string(name)] { clicks.push_back(n); });
  }
  // Turns a world position into the pixel to tap, so the tests need no knowledge of the field of
  // view. The conversion to vec2 drops the depth.
  const auto screenOf = [&](glm::vec3 p) { return glm::vec2(camera->WorldToScreenPoint(p)); };

  Tap(screenOf({1, 0.5f, 0}));
  Tap(screenOf({-1, -0.5f, 0}));
  Tap(screenOf({3, 0, 0}));
  EXPECT_EQ(TakeClicks(), (Names{"right", "left"}));

  // The overlay button reaches up to y = 500, the middle of the screen. A point below the origin
  // projects into it and the overlay takes the tap; a point above the origin stays clear of it and
  // reaches the right-hand button.
  MakeButton("overlay", Root(), {{0, 0}, {1000, 500}});  // covers the lower half of the screen
  Tap(screenOf({1, -0.5f, 0}));
  Tap(screenOf({1, 0.5f, 0}));
  EXPECT_EQ(TakeClicks(), (Names{"overlay", "right"})) << "screen overlays are above the world";

  label.SetLayer(5);
  // Clears bit 5, the label's new layer, and leaves the other layers visible. The -1 further down
  // sets every bit again.
  camera->cullingMask = ~(1 << 5);
  Tap(screenOf({1, 0.5f, 0}));
  EXPECT_TRUE(TakeClicks().empty()) << "a canvas the camera does not draw is not hit";
  camera->cullingMask = -1;

  // The camera stands at z = -10 and the label now at -20. The tap at y = 750 is above the overlay
  // button, so neither of the two may report a click.
  label.SetPosition({0, 0, -20});  // behind the camera
  Tap({500, 750});
  EXPECT_TRUE(TakeClicks().empty());
}

TEST_F(UIButtonTest, FaceCameraCanvasesTurnWithTheCamera) {
  auto& canvas = world.CreateNode("popup").AddComponent<Canvas>();
  canvas.renderMode = Canvas::RenderMode::WorldSpace;
  canvas.faceCamera = true;
  camera->GetNode().SetEulerAngles({40, 20, 0});
  // The canvas is turned during the step, so the camera must have its new angles before it.
  world.Step(kDt);
  // Two unit quaternions describe the same rotation when their dot product is 1 or -1, hence the
  // absolute value.
  EXPECT_GT(std::abs(glm::dot(canvas.GetNode().Rotation(), camera->GetNode().Rotation())), 1.0f - 1e-6f);
}

}  // namespace
}  // namespace cs

namespace cs {
namespace {

// At scale 2 button a covers 0 to 400, since it grows from its bottom-left pivot, and b begins at
// 400. The press at (100, 100) is on a and the release at (500, 100) on b, so neither button is
// clicked.
TEST_F(UIButtonTest, AHeldButtonShrinksUntilThePressEnds) {
  Button& a = MakeButton("a", Root(), {{0, 0}, {200, 200}});
  MakeButton("b", Root(), {{400, 0}, {200, 200}});
  // A scale other than 1 shows that pressing multiplies the button's own scale instead of setting
  // it, and that the release brings back that scale and not 1.
  a.GetNode().SetLocalScale({2, 2, 1});
  input->QueuePointerDown({100, 100});
  world.Step(kDt);
  EXPECT_TRUE(a.IsPressed());
  EXPECT_FLOAT_EQ(a.GetNode().LocalScale().x, 2.0f * a.pressedScale);
  input->QueuePointerMove({500, 100});
  world.Step(kDt);
  EXPECT_TRUE(a.IsPressed()) << "held until the release, wherever the pointer is";
  input->QueuePointerUp({500, 100});
  world.Step(kDt);
  EXPECT_FALSE(a.IsPressed());
  EXPECT_EQ(a.GetNode().LocalScale(), glm::vec3(2, 2, 1));
  EXPECT_TRUE(TakeClicks().empty());

  // A tap: the scale is back before the click runs.
  glm::vec3 atClick{0};
  // Reads the scale from inside the click itself; checking after the step couldn't tell whether it
  // was restored before the listeners ran or after them.
  a.onClick.Add([&] { atClick = a.GetNode().LocalScale(); });
  Tap({100, 100});
  EXPECT_EQ(atClick, glm::vec3(2, 2, 1));
  EXPECT_EQ(TakeClicks(), Names{"a"});

  // Hidden while held: the press ends with it.
  input->QueuePointerDown({100, 100});
  world.Step(kDt);
  ASSERT_TRUE(a.IsPressed());
  // No frame is stepped after this, so hiding the node must end the press and restore the scale at
  // once. Otherwise the button would still be shrunk when shown again.
  a.GetNode().SetActive(false);
  EXPECT_FALSE(a.IsPressed());
  EXPECT_EQ(a.GetNode().LocalScale(), glm::vec3(2, 2, 1));
}

}  // namespace
}  // namespace cs
