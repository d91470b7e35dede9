/*
 * Plays one clip at a time through a shared cursor: the clip index, the time within it and the
 * next event to raise. Play and triggered transitions set the cursor through Enter, which also
 * looks up the node of each track. Advance then moves it by clock or parameter and raises the
 * events it passes, and ApplyPose writes the sampled values to the nodes. Transitions store clip
 * indices, so both of their clips must be added first.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <fmt/format.h>
#include <stdexcept>

#include "platform/animation/AnimationEventReceiver.h"

namespace cs {

const AnimationClip& Animator::AddClip(AnimationClip clip) {
  if (clip.name.empty()) throw std::invalid_argument("animation clip without a name");
  if (IndexOf(clip.name) >= 0) throw std::invalid_argument(fmt::format("animation clip \"{}\" added twice", clip.name));
  // The negated test also rejects NaN. Advance needs a positive length to finish its loop, and
  // NormalizedTime divides by it.
  if (!(clip.length > 0.0f)) {
    throw std::invalid_argument(fmt::format("animation clip \"{}\": length {} is not more than 0", clip.name, clip.length));
  }
  for (const auto& e : clip.events) {
    if (!(e.time >= 0.0f && e.time <= clip.length)) {
      throw std::invalid_argument(fmt::format("animation clip \"{}\": event \"{}\" at {} is outside [0, {}]", clip.name,
                                              e.name, e.time, clip.length));
    }
  }
  auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
  // Enter's binary search and Advance's forward walk both need this order; being stable, the sort
  // raises events with equal times in the order they were added.
  std::stable_sort(clip.events.begin(), clip.events.end(), byTime);
  // Stability matters for keys too: two keys at the same time make a jump from the first added to
  // the second.
  for (auto& t : clip.tracks) std::stable_sort(t.keys.begin(), t.keys.end(), byTime);

  auto state = std::make_unique<ClipState>();
  state->bindings.resize(clip.tracks.size());
  if (!clip.timeParameter.empty()) {
    state->timeParameterId = StringToHash(clip.timeParameter);
    _params.Declare(clip.timeParameter);
  }
  state->clip = std::move(clip);
  // Each state has its own heap allocation, so the returned reference stays valid when later clips
  // make the vector grow.
  _clips.push_back(std::move(state));
  return _clips.back()->clip;
}

int Animator::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < _clips.size(); ++i) {
    if (_clips[i]->clip.name == name) return static_cast<int>(i);
  }
  return -1;
}

const AnimationClip* Animator::FindClip(std::string_view name) const {
  const int i = IndexOf(name);
  return i >= 0 ? &_clips[static_cast<std::size_t>(i)]->clip : nullptr;
}

const AnimationClip* Animator::CurrentClip() const {
  return _current >= 0 ? &_clips[static_cast<std::size_t>(_current)]->clip : nullptr;
}

float Animator::NormalizedTime() const {
  const AnimationClip* c = CurrentClip();
  return c != nullptr ? static_cast<float>(_time / c->length) : 0.0f;
}

bool Animator::Play(std::string_view clipName, float normalizedTime) {
  const int i = IndexOf(clipName);
  if (i < 0) return false;
  const float length = _clips[static_cast<std::size_t>(i)]->clip.length;
  Enter(i, std::clamp(normalizedTime, 0.0f, 1.0f) * length);
  // Poses the nodes at once instead of waiting for the next Update.
  ApplyPose();
  return true;
}

void Animator::Stop() {
  _current = -1;
  _time = 0.0;
  _nextEvent = 0;
  _loops = 0;
  _finished = false;
  // Lets Advance notice that an event handler stopped the clip, so it returns instead of moving
  // on.
  ++_playSerial;
}

void Animator::Enter(int index, double time) {
  _current = index;
  _time = time;
  _loops = 0;
  _finished = false;
  ++_playSerial;
  ClipState& s = *_clips[static_cast<std::size_t>(index)];
  const auto& events = s.clip.events;
  // Finds the first event not earlier than the start time: with events at 0.25, 0.5 and 0.75 and a
  // start at 0.5, the index is 1.
  _nextEvent = static_cast<std::size_t>(
      std::lower_bound(events.begin(), events.end(), time, [](const auto& e, double t) { return e.time < t; }) -
      events.begin());
  // Children may have been added or replaced since the clip last played.
  for (std::size_t t = 0; t < s.clip.tracks.size(); ++t) s.bindings[t] = GetNode().Find(s.clip.tracks[t].path);
}

void Animator::AddTransition(std::string_view fromClip, std::string_view toClip, std::string_view trigger) {
  const int from = fromClip.empty() ? -1 : IndexOf(fromClip);
  const int to = IndexOf(toClip);
  // An unknown source also yields -1, the value for any clip, so the name has to be checked along
  // with the index.
  if ((!fromClip.empty() && from < 0) || to < 0) {
    throw std::invalid_argument(fmt::format("animator transition {} -> {}: unknown clip \"{}\"",
                                            fromClip.empty() ? "(any)" : fromClip, toClip, to < 0 ? toClip : fromClip));
  }
  _params.Declare(trigger);
  _transitions.push_back({from, to, StringToHash(trigger)});
}

void Animator::SetEventHandler(std::string_view eventName, std::function<void()> handler) {
  for (auto it = _handlers.begin(); it != _handlers.end(); ++it) {
    if (it->name == eventName) {
      if (handler) {
        it->fn = std::move(handler);
      } else {
        _handlers.erase(it);
      }
      return;
    }
  }
  if (handler) _handlers.push_back({std::string(eventName), std::move(handler)});
}

void Animator::AddPoseStep(PoseStep step) {
  if (step) _poseSteps.push_back(std::move(step));
}

void Animator::Start() {
  if (_current >= 0 || _clips.empty()) return;
  // An unknown default name makes Play return false, and the first clip plays instead.
  if (defaultClip.empty() || !Play(defaultClip)) Play(_clips.front()->clip.name);
}

void Animator::Update() {
  const float dt = DeltaTime();
  for (const Transition& t : _transitions) {
    // The source is tested first, so a trigger set during another clip is not used up and stays
    // set until its source plays.
    if ((t.from < 0 || t.from == _current) && _params.ConsumeTrigger(t.trigger)) {
      Enter(t.to, 0.0f);
      ApplyPose();
      // At most one transition runs per Update; other set triggers wait for a later one.
      break;
    }
  }
  Advance(dt);
  const float poseDt = dt * std::max(speed, 0.0f);
  for (std::size_t i = 0; i < _poseSteps.size(); ++i) _poseSteps[i](*this, poseDt);
}

void Animator::Advance(float dt) {
  if (_current < 0) return;
  ClipState* s = _clips[static_cast<std::size_t>(_current)].get();
  if (!s->clip.timeParameter.empty()) {
    // A parameter of 0.25 on a 2 second clip gives a time of 0.5.
    const double t = std::clamp(_params.GetFloat(s->timeParameterId), 0.0f, 1.0f) * s->clip.length;
    if (t != _time) {
      _time = t;
      ApplyPose();
    }
    return;
  }
  double remaining = static_cast<double>(dt) * speed;
  if (!(remaining > 0.0) || _finished) return;

  const unsigned serial = _playSerial;
  // Each turn covers one pass or the rest of the frame: a looping 1 second clip at 0.75 with 0.5
  // left uses 0.25 to reach the end, then starts over and stops at 0.25.
  while (true) {
    const AnimationClip& clip = s->clip;
    const double room = clip.length - _time;
    if (remaining >= room) {
      _time = clip.length;
      remaining -= room;
    } else {
      _time += remaining;
      remaining = 0.0;
    }
    while (_nextEvent < clip.events.size() && clip.events[_nextEvent].time <= _time) {
      // The index moves on before the handler runs, so a Play inside it can set a new index that
      // is not disturbed afterwards.
      Raise(clip.events[_nextEvent++].name);
      if (_playSerial != serial) return;  // a handler played another clip; Play applied its pose
    }
    if (_time < clip.length) break;

    // The pass is over. Every clip is longer than 0, so each turn of this loop uses up time.
    if (clip.loop) {
      ++_loops;
      _time = 0.0;
      _nextEvent = 0;
    } else if (const int next = clip.next.empty() ? -1 : IndexOf(clip.next); next >= 0) {
      ApplyPose();  // the last pose of the ending clip, for nodes the next clip does not drive
      // The cursor is set here without Enter, whose serial bump would make the check above end
      // this Advance after the next clip's first event.
      _current = next;
      _time = 0.0;
      _nextEvent = 0;
      _loops = 0;
      s = _clips[static_cast<std::size_t>(next)].get();
      for (std::size_t t = 0; t < s->clip.tracks.size(); ++t) s->bindings[t] = GetNode().Find(s->clip.tracks[t].path);
      // A parameter drives this clip, so the leftover clock time is dropped and the pose at time 0
      // shows until the next Update.
      if (!s->clip.timeParameter.empty()) break;
    } else {
      _finished = true;
      break;
    }
    if (!(remaining > 0.0)) break;
  }
  ApplyPose();
}

void Animator::Raise(const std::string& eventName) {
  for (std::size_t i = 0; i < _handlers.size(); ++i) {
    if (_handlers[i].name == eventName) {
      _handlers[i].fn();
      break;
    }
  }
  _receivers.clear();
  GetNode().GetComponents<AnimationEventReceiver>(_receivers);
  for (AnimationEventReceiver* r : _receivers) r->OnAnimationEvent(eventName);
}

void Animator::ApplyPose() {
  if (_current < 0) return;
  ClipState& s = *_clips[static_cast<std::size_t>(_current)];
  for (std::size_t i = 0; i < s.clip.tracks.size(); ++i) {
    // A track without a node is skipped, and the remaining tracks still apply.
    Node* n = s.bindings[i].Get();
    if (n == nullptr) continue;
    const AnimationClip::Track& track = s.clip.tracks[i];
    const glm::vec3 v = AnimationClip::Sample(track, static_cast<float>(_time));
    switch (track.channel) {
      case AnimationClip::Channel::LocalPosition:
        n->SetLocalPosition(v);
        break;
      case AnimationClip::Channel::LocalEuler:
        n->SetLocalEulerAngles(v);
        break;
      case AnimationClip::Channel::LocalScale:
        n->SetLocalScale(v);
        break;
    }
  }
}

}  // namespace cs
