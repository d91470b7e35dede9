// Input: the frame's snapshot of pointer and keyboard, as the game reads it.
//
// Backends (the desktop window, the headless script player, tests) queue raw events at any time
// with the Queue* calls; at the start of each frame (OnFrameStart) the queued events are folded
// into the snapshot that every reader sees for the whole frame:
//   - the primary pointer (mouse button 0 or the first finger): pressed this frame, held,
//     released this frame, position in pixels with the origin at the bottom left;
//   - keys: down this frame, held, up this frame;
//   - raw axes "Horizontal" (left/right arrows, A/D) and "Vertical" (down/up arrows, S/W) in {-1, 0, 1};
//   - the screen size in pixels.
// A press and a release queued for the same frame both show in that frame (held then reads the
// state after the last event). A key or pointer press that arrives while already held (key
// repeat) does not count as a new press; a release of something not held is ignored.
//
// A backend that produces its events from the frame's clock (the headless script player) sets a
// feeder: it runs at the start of OnFrameStart, just before the fold, so its events show in the
// same frame whatever order the systems were added in. The feeder must live as long as the Input.
// Steady state allocates nothing: the two event vectors swap and keep their capacity.
#pragma once
#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "platform/scene/WorldSystem.h"

namespace cs {

enum class Key : int {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Escape, Space, Enter, Backspace, Tab,
  Left, Right, Up, Down,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

/// The key named in a script or a setting ("a", "escape", "left", "f11", ...; any case), or Key::None.
/// KeyName gives the lowercase name ("" for None).
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

class Input final : public WorldSystem {
 public:
  Input();

  // ---- what the game reads ------------------------------------------------------------
  bool PointerDown() const { return _pointerDown; }  ///< pressed this frame
  bool PointerHeld() const { return _pointerHeld; }  ///< pressed now (also true in the down frame)
  bool PointerUp() const { return _pointerUp; }      ///< released this frame
  glm::vec2 PointerPosition() const { return _pointerPosition; }
  bool GetKeyDown(Key k) const { return _keys[Index(k)].down; }
  bool GetKey(Key k) const { return _keys[Index(k)].held; }
  bool GetKeyUp(Key k) const { return _keys[Index(k)].up; }
  /// "Horizontal" or "Vertical"; any other name reads 0.
  float GetAxisRaw(std::string_view axis) const;
  glm::ivec2 ScreenSize() const { return _screenSize; }

  // ---- what backends feed ------------------------------------------------------------
  void QueuePointerDown(glm::vec2 position);
  void QueuePointerMove(glm::vec2 position);
  void QueuePointerUp(glm::vec2 position);
  void QueueKeyDown(Key k);
  void QueueKeyUp(Key k);
  void SetScreenSize(glm::ivec2 size) { _screenSize = size; }
  /// Releases everything held (the window lost focus); takes effect at its place in the queue.
  void ReleaseAll();
  /// Called at the start of every OnFrameStart, before the queued events are folded.
  void SetFeeder(std::function<void(World&)> feeder) { _feeder = std::move(feeder); }

  void OnFrameStart(World&) override;

 private:
  enum class EventType : unsigned char { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, ReleaseAll };
  struct Event {
    EventType type;
    Key key;
    glm::vec2 position;
  };
  struct KeyState {
    bool down = false, held = false, up = false;
  };
  static constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);
  // Keys outside the enumeration read the None slot, which is never set.
  static std::size_t Index(Key k) {
    const auto i = static_cast<std::size_t>(k);
    return i < kKeyCount ? i : 0;
  }
  void Push(EventType type, Key key, glm::vec2 position);
  void Fold(const Event& e);

  std::vector<Event> _queue;
  std::vector<Event> _frameEvents;
  std::array<KeyState, kKeyCount> _keys{};
  bool _pointerDown = false, _pointerHeld = false, _pointerUp = false;
  glm::vec2 _pointerPosition{0.0f};
  glm::ivec2 _screenSize{1280, 720};
  std::function<void(World&)> _feeder;
};

}  // namespace cs
