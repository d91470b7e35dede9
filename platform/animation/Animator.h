// Animator: plays keyframed clips on a node's children, raises their events, holds the float,
// int, bool and trigger parameters game code sets, and runs procedural pose steps.
//
// Frame. The animator works in its Update (the frame's Update phase, in component order), so
// animation events run there too. Each Update, in this order:
//   1. transitions: the first transition whose source is the current clip (or any clip) and
//      whose trigger is set consumes the trigger and plays its target from the start;
//   2. the current clip advances by frame time × speed: every event whose time is passed is
//      raised once per pass, in time order (a long frame raises all it crosses; a looping clip
//      raises them again on each loop); at the end a non-looping clip hands the rest of the time
//      to its `next` clip or holds its last pose; speed 0 (or below) holds the clip: no time
//      passes and no event fires;
//   3. the clip's tracks are applied to the nodes they name (only when the time moved);
//   4. the pose steps run, in the order added, with the frame's animation time (frame time ×
//      speed), and may read and consume parameters.
// An event handler may call Play (the old clip's remaining events of that frame are dropped) or
// change speed (it applies from the next frame). Handlers and pose steps may not be added or
// removed from inside a handler or a pose step of the same animator.
//
// Events. An event is first given to the handler set for its name (SetEventHandler), then to
// every AnimationEventReceiver among the components of the animator's node.
//
// Start plays `defaultClip` (empty: the first clip added) unless a clip already plays.
// Clips are added at set-up (AddClip throws std::invalid_argument for bad clip data); after that
// nothing in the frame allocates.
//
// Game code that may hold no animator uses AnimatorRef, whose operations do nothing then.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorParameters.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

namespace cs {

class AnimationEventReceiver;

class Animator final : public Component {
 public:
  using PoseStep = std::function<void(Animator&, float dt)>;

  static constexpr int StringToHash(std::string_view name) { return AnimatorParameters::StringToHash(name); }

  /// Playback speed: clip seconds per game second. 0 holds the clip; negative values read as 0.
  float speed = 1.0f;
  /// The clip Start plays; empty: the first clip added.
  std::string defaultClip;

  // ---- parameters (by name or by id = StringToHash(name)) -------------------------------
  void SetFloat(std::string_view name, float v) { _params.SetFloat(StringToHash(name), v, name); }
  void SetFloat(int id, float v) { _params.SetFloat(id, v); }
  float GetFloat(std::string_view name) const { return _params.GetFloat(StringToHash(name)); }
  float GetFloat(int id) const { return _params.GetFloat(id); }
  void SetInteger(std::string_view name, int v) { _params.SetInteger(StringToHash(name), v, name); }
  void SetInteger(int id, int v) { _params.SetInteger(id, v); }
  int GetInteger(std::string_view name) const { return _params.GetInteger(StringToHash(name)); }
  int GetInteger(int id) const { return _params.GetInteger(id); }
  void SetBool(std::string_view name, bool v) { _params.SetBool(StringToHash(name), v, name); }
  void SetBool(int id, bool v) { _params.SetBool(id, v); }
  bool GetBool(std::string_view name) const { return _params.GetBool(StringToHash(name)); }
  bool GetBool(int id) const { return _params.GetBool(id); }
  /// A trigger stays set until a transition or pose step consumes it, or ResetTrigger.
  void SetTrigger(std::string_view name) { _params.SetTrigger(StringToHash(name), name); }
  void SetTrigger(int id) { _params.SetTrigger(id); }
  void ResetTrigger(std::string_view name) { _params.ResetTrigger(StringToHash(name)); }
  void ResetTrigger(int id) { _params.ResetTrigger(id); }
  bool GetTrigger(std::string_view name) const { return _params.GetTrigger(StringToHash(name)); }
  bool GetTrigger(int id) const { return _params.GetTrigger(id); }
  /// For pose steps: true if the trigger was set, and clears it.
  bool ConsumeTrigger(int id) { return _params.ConsumeTrigger(id); }
  const AnimatorParameters& Parameters() const { return _params; }

  // ---- clips ----------------------------------------------------------------------------
  /// Takes a clip (keys and events get sorted). Throws std::invalid_argument for an empty or
  /// duplicate name, a length of 0 or less, or an event outside [0, length].
  const AnimationClip& AddClip(AnimationClip clip);
  const AnimationClip* FindClip(std::string_view name) const;
  /// Plays a clip from `normalizedTime` (0..1); events before that point are skipped, events at
  /// it fire with the next advance. Unknown names change nothing and return false.
  bool Play(std::string_view clipName, float normalizedTime = 0.0f);
  /// No clip plays afterwards (the pose stays as it is).
  void Stop();
  /// The playing clip, or nullptr.
  const AnimationClip* CurrentClip() const;
  /// Position in the current pass, 0..1 (0 when nothing plays).
  float NormalizedTime() const;
  /// Seconds of clip time into the current pass.
  float ClipTime() const { return static_cast<float>(_time); }
  /// Loops completed since the clip was played.
  int LoopCount() const { return _loops; }
  /// A non-looping clip without a next clip has reached its end.
  bool IsFinished() const { return _finished; }

  /// When `trigger` is set while `fromClip` plays (empty: whatever plays, or nothing), the
  /// trigger is consumed and `toClip` plays from the start. Checked in the order added.
  /// Throws std::invalid_argument for an unknown clip.
  void AddTransition(std::string_view fromClip, std::string_view toClip, std::string_view trigger);

  // ---- events and pose ------------------------------------------------------------------
  /// Sets (or with an empty function removes) the handler of one event name.
  void SetEventHandler(std::string_view eventName, std::function<void()> handler);
  void AddPoseStep(PoseStep step);

  void Start() override;
  void Update() override;

 private:
  struct ClipState {
    AnimationClip clip;
    std::vector<Weak<Node>> bindings;  // one per track, resolved when the clip is played
    int timeParameterId = 0;
  };
  struct Transition {
    int from;  // clip index, -1: any
    int to;
    int trigger;
  };
  struct Handler {
    std::string name;
    std::function<void()> fn;
  };

  int IndexOf(std::string_view name) const;
  void Enter(int index, double time);
  void Advance(float dt);
  void Raise(const std::string& eventName);
  void ApplyPose();

  AnimatorParameters _params;
  std::vector<std::unique_ptr<ClipState>> _clips;
  std::vector<Transition> _transitions;
  std::deque<Handler> _handlers;     // a deque: entries never move while one runs
  std::deque<PoseStep> _poseSteps;
  std::vector<AnimationEventReceiver*> _receivers;  // scratch for Raise

  int _current = -1;
  double _time = 0.0;  // double, like the world clock: float sums of frame steps drift off event times
  std::size_t _nextEvent = 0;  // first event of the current pass not raised yet
  int _loops = 0;
  bool _finished = false;
  unsigned _playSerial = 0;  // bumped by every Play, so Advance sees a handler switch clips
};

}  // namespace cs
