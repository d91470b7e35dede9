/*
 * Turns the frame's pointer state into a topmost node, the button that owns it, and that button's
 * pressed state and click. OnFrameStart drives this: HitTest walks the root canvases, ButtonOf
 * climbs from the hit node, and Press and Release act on the result. The hit test has to come
 * first, because Press copies _pointerOverUI from it.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace cs {

namespace {
bool IsTarget(const Node& node) {
  bool hasGraphic = false;
  bool hasButton = false;
  for (std::size_t i = 0, n = node.ComponentCount(); i < n; ++i) {
    const Component* c = node.ComponentAt(i);
    if (const auto* g = dynamic_cast<const Graphic*>(c)) {
      if (g->raycastTarget && g->IsActiveAndEnabled()) return true;
      hasGraphic = true;
    } else if (dynamic_cast<const Button*>(c) != nullptr) {
      hasButton = true;
    }
  }
  // A Graphic that is disabled or has raycastTarget off still sets hasGraphic, so a Button beside
  // it does not make the node a target.
  return hasButton && !hasGraphic;
}

// Later siblings are above earlier ones and children above their parent: walk in reverse draw order.
Node* Walk(Node& node, const UIFrame& frame, glm::vec2 point) {
  // The index is tested before it is decremented: three children are visited as 2, 1, 0, and a
  // childless node skips the loop without wrapping the unsigned counter.
  for (std::size_t i = node.ChildCount(); i-- > 0;) {
    Node& child = *node.Child(i);
    if (!child.ActiveInHierarchy()) continue;
    if (Node* hit = Walk(child, frame.Child(child), point)) return hit;
  }
  // The parent's rect does not clip its children, so a child that sticks out of it can still be
  // hit.
  return IsTarget(node) && frame.CanvasRect().Contains(point) ? &node : nullptr;
}
}  // namespace

UISystem::UISystem() = default;

const std::vector<Canvas*>& UISystem::Canvases(const World& world) { return _canvases.Live(world); }

void UISystem::AddCanvas(Canvas& canvas) { _canvases.Add(canvas); }

void UISystem::RemoveCanvas(Canvas& canvas) { _canvases.Remove(canvas); }

UISystem::Hit UISystem::HitTest(const World& world, glm::vec2 screen) {
  const std::vector<Canvas*>& canvases = _canvases.Live(world);
  Hit best;
  // Screen overlays: iterating in enabling order, ">=" lets a later canvas of equal order win.
  for (Canvas* canvas : canvases) {
    if (canvas->IsWorldSpace() || !canvas->IsRootCanvas()) continue;
    if (best.canvas != nullptr && canvas->sortingOrder < best.canvas->sortingOrder) continue;
    // best changes only when the walk finds a node, so an overlay with nothing under the point
    // does not hide a lower one.
    if (Node* node = Walk(canvas->GetNode(), canvas->RootFrame(), screen)) best = {node, canvas, screen, 0.0f};
  }
  if (best.node != nullptr) return best;

  for (Canvas* canvas : canvases) {
    if (!canvas->IsWorldSpace() || !canvas->IsRootCanvas()) continue;
    const Camera* camera = canvas->EventCamera();
    if (camera == nullptr || !camera->IsLayerVisible(canvas->GetNode().Layer())) continue;
    glm::vec2 point;
    float distance = 0.0f;
    if (!canvas->RaycastPlane(camera->ScreenPointToRay(screen), point, distance)) continue;
    if (distance > camera->farClipPlane) continue;
    // With a hit at distance 5 and order 1, a canvas at 7 is skipped, while one at 5 with order 1
    // or 2 is walked and may replace it.
    if (best.node != nullptr &&
        (distance > best.distance || (distance == best.distance && canvas->sortingOrder < best.canvas->sortingOrder))) {
      continue;
    }
    if (Node* node = Walk(canvas->GetNode(), canvas->RootFrame(), point)) best = {node, canvas, point, distance};
  }
  return best;
}

Button* UISystem::ButtonOf(const Hit& hit) {
  // A disabled button is passed over and the climb goes on, ending after the hit canvas's own
  // node.
  for (Node* n = hit.node; n != nullptr; n = n->Parent()) {
    Button* button = n->GetComponent<Button>();
    if (button != nullptr && button->IsActiveAndEnabled()) return button;
    if (n == &hit.canvas->GetNode()) break;
  }
  return nullptr;
}

Button* UISystem::ButtonAt(const World& world, glm::vec2 screen) {
  const Hit hit = HitTest(world, screen);
  return hit.node != nullptr ? ButtonOf(hit) : nullptr;
}

void UISystem::SetPressed(Button* button) {
  Button* old = _pressed.Get();
  if (old == button) return;
  if (old != nullptr) old->SetPressed(false);
  _pressed = Weak<Button>(button);
  if (button != nullptr) button->SetPressed(true);
}

// A button that is not interactable still captures the pointer but is not remembered, so its
// release clicks nothing.
void UISystem::Press(Button* button) {
  SetPressed((button != nullptr && button->IsInteractable()) ? button : nullptr);
  _pressStartedOverUI = _pointerOverUI;
  _captured = button != nullptr;
}

bool UISystem::IsPointerCaptured(const World& world) {
  const UISystem* ui = world.GetSystem<UISystem>();
  return ui != nullptr && ui->PointerCapturedByUI();
}

void UISystem::Release(Button* button) {
  // Read before SetPressed(nullptr) clears it; the pressed state is already gone when Click runs.
  Button* pressed = _pressed.Get();
  SetPressed(nullptr);
  if (pressed != nullptr && pressed == button && pressed->IsInteractable()) pressed->Click();
}

void UISystem::OnFrameStart(World& world) {
  if (_input == nullptr) _input = world.GetSystem<Input>();
  if (_input == nullptr) return;
  const Input& input = *_input;
  const bool down = input.PointerDown(), held = input.PointerHeld(), up = input.PointerUp();
  // The flags are cleared here and not in Release, so they still hold during the release frame.
  if (!down && !held && !up) {
    _pointerOverUI = false;
    _pressStartedOverUI = false;
    _captured = false;
    SetPressed(nullptr);
    return;
  }
  const Hit hit = HitTest(world, input.PointerPosition());
  _pointerOverUI = hit.node != nullptr;
  Button* button = hit.node != nullptr ? ButtonOf(hit) : nullptr;
  if (down && up && held) {
    // The last event was a press: an earlier press ended this frame and a new one began.
    Release(button);
    Press(button);
  } else {
    // A tap within one frame has down and up without held; Press must run first so that Release
    // finds its button.
    if (down) Press(button);
    if (up) Release(button);
  }
}

void UISystem::OnLateFrame(World& world, float) {
  for (Canvas* canvas : _canvases.Live(world)) {
    if (!canvas->faceCamera || !canvas->IsWorldSpace()) continue;
    if (const Camera* camera = canvas->EventCamera()) canvas->GetNode().SetRotation(camera->GetNode().Rotation());
  }
}

}  // namespace cs
