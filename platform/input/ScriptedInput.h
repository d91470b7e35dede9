// ScriptedInput: plays an InputScript into the Input system, in scaled game time.
//
// Timing. Each command has a due time: the script's start (the start of the first frame it
// sees) plus the waits and drag durations before it. A command runs in the first frame whose
// game time (World::Time() during that frame) has reached its due time, so waits do not drift
// with the frame length and follow the world's time scale. Within a frame, commands run in
// order until a wait that is not over yet or a command that needs the next frame:
//   - down / move / up queue their event at once;
//   - tap queues the press; the release goes out in the next frame, then the script goes on;
//   - key likewise presses the key and releases it in the next frame;
//   - drag presses at the start, moves along the line in every later frame, and releases at the
//     end point in the first frame at or after its end (never in the frame of the press);
//   - dump calls the dump handler in the late phase of that frame (OnLateFrame), so the snapshot
//     shows the frame's finished state.
// Order. The player feeds Input through Input's feeder hook, which runs inside
// Input::OnFrameStart just before the fold, so events show in the frame they are due whichever
// of the two systems was added first. Both must be systems of one world (they then live equally
// long); the constructor installs the feeder, replacing any other.
// No allocation per frame: the commands are parsed up front and the dump list is reserved.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/scene/WorldSystem.h"

namespace cs {

class ScriptedInput final : public WorldSystem {
 public:
  using DumpHandler = std::function<void(const std::string& file)>;

  ScriptedInput(Input& input, InputScript script, DumpHandler onDump = {});

  /// Every command has run (the last release and dump included).
  bool Finished() const;
  /// Commands that have run so far.
  std::size_t CommandsRun() const { return _next; }
  /// The line of the next command to run, 0 when finished.
  int NextLine() const;
  const InputScript& Script() const { return _script; }

  void OnLateFrame(World& world, float dt) override;

 private:
  enum class Release : unsigned char { None, Pointer, Key };

  void Pump(World& world);

  Input& _input;
  InputScript _script;
  DumpHandler _onDump;
  std::size_t _next = 0;
  bool _started = false;
  double _due = 0;  // game time at which the next command may run
  glm::vec2 _pointer{0.0f};

  Release _release = Release::None;
  cs::Key _releaseKey = cs::Key::None;
  std::uint64_t _releaseFrame = 0;  // the frame of the press; the release goes out in a later one

  const InputScript::Command* _drag = nullptr;
  double _dragStart = 0;
  std::uint64_t _dragFrame = 0;

  std::vector<const std::string*> _dumps;  // due this frame, written in the late phase
};

}  // namespace cs
