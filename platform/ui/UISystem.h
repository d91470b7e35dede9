// UISystem: the world's live canvases, pointer hit testing against them, and button taps.
//
// Taps. At the start of every frame, after the Input system has taken its snapshot (add the
// UISystem after the Input), the system hit tests the pointer when it is pressed, held or released
// in that frame. A press remembers the button under it (and holds it pressed, Button::IsPressed); a release over that
// same button clicks it (Button::Click) — a standard press-release tap, also when both happen in one frame. The button
// must be interactable and live at both ends; releasing elsewhere, or over another button, clicks
// nothing. When a release and a new press arrive in one frame the release is handled first; the
// Input has one pointer position per frame (the last), so both are tested there.
//
// Hit order. The topmost target wins: screen-overlay canvases before world-space ones; among
// overlays the higher sortingOrder, then the one enabled later; inside a canvas later siblings are
// above earlier ones and children above their parent. World-space canvases are hit by the
// canvas's camera ray (Camera::ScreenPointToRay) meeting the canvas plane, the nearest first; a
// canvas on a layer its camera does not draw is not hit. A target is a node with an enabled Graphic
// whose raycastTarget is set, or a node with a Button and no Graphic (hit through its own rect).
// Inactive nodes and everything under them are skipped. The tap goes to the nearest enabled
// Button on the hit node or its ancestors; a target with no button above it still blocks what lies
// below (a panel's background swallows taps meant for the floor).
//
// IsPointerOverUI tells game input to leave a touch alone: true in frames where the pointer is
// pressed, held or released over a target. PressStartedOverUI is true from the press to its release
// when the press came down over a target. PointerCapturedByUI is true from a press that came down
// on a button (an interactive element, interactable or not) to its release, the release frame
// included: that press belongs to the UI alone, and game input (walking, picking a box, holding a
// gauge) treats the pointer as up. A press on a passive panel is not captured, so a drag that
// starts on the money counter still walks. IsPointerCaptured(world) asks a world's UISystem, false
// without one.
//
// Face-camera canvases turn to the main camera's rotation in OnLateFrame; add the UISystem after
// the CameraSystem so they use this frame's camera.
//
// Canvases register themselves when enabled (see CameraSystem.h for the one-time scan of canvases
// enabled before the system existed). Steady state allocates nothing.
#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/scene/EnabledRegistry.h"
#include "platform/scene/Object.h"
#include "platform/scene/WorldSystem.h"

namespace cs {

class Button;
class Canvas;
class Input;
class Node;

class UISystem final : public WorldSystem {
 public:
  struct Hit {
    Node* node = nullptr;      ///< the topmost target, nullptr for none
    Canvas* canvas = nullptr;  ///< its root canvas
    glm::vec2 canvasPoint{0.0f};
    float distance = 0.0f;  ///< along the camera ray, world-space canvases only
  };

  UISystem();

  void OnFrameStart(World& world) override;
  void OnLateFrame(World& world, float dt) override;

  bool IsPointerOverUI() const { return _pointerOverUI; }
  bool PressStartedOverUI() const { return _pressStartedOverUI; }
  bool PointerCapturedByUI() const { return _captured; }
  static bool IsPointerCaptured(const World& world);

  /// The topmost target under a screen point (pixels, origin bottom left).
  Hit HitTest(const World& world, glm::vec2 screen);
  /// The button a tap at that point would go to (it may be non-interactable), or nullptr.
  Button* ButtonAt(const World& world, glm::vec2 screen);
  /// The live canvases in the order they were enabled.
  const std::vector<Canvas*>& Canvases(const World& world);

  // ---- called by Canvas -----------------------------------------------------------------
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);

 private:
  static Button* ButtonOf(const Hit& hit);
  void SetPressed(Button* button);
  void Press(Button* button);
  void Release(Button* button);

  EnabledRegistry<Canvas> _canvases{16};
  Input* _input = nullptr;
  Weak<Button> _pressed;
  bool _pointerOverUI = false;
  bool _pressStartedOverUI = false;
  bool _captured = false;
};

}  // namespace cs
