// AnimationClip: keyframed local transforms of named nodes, plus named events, over a length.
//
// A clip is plain data, built by scene code (or loaded) and handed to an Animator by value.
// Times are seconds of clip time (the animator's speed scales them into game time).
//   - A track animates one channel (local position, local rotation as Euler degrees, or local
//     scale) of the node at `path`, a slash-separated path of child names relative to the
//     animator's node ("" is the animator's node itself). Keys are interpolated linearly and
//     held before the first and after the last key; Euler angles are interpolated per axis, so a
//     key of 350 degrees after one of 10 turns the long way, as written.
//   - An event is a name at a time in [0, length]; the animator raises it once per pass.
//   - `loop` clips start over at the end; `next` names the clip a non-looping clip hands over to
//     when it ends (empty: it holds its last pose).
//   - `timeParameter` names a float parameter that drives the clip instead of the clock: its
//     value, clamped to [0, 1], is the normalised time (a progress gauge). Such a clip raises no
//     events and ignores speed, loop and next.
// Keys and events may be added in any order; the animator sorts them when it takes the clip.
#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace cs {

class AnimationClip {
 public:
  enum class Channel : unsigned char { LocalPosition, LocalEuler, LocalScale };
  struct Key {
    float time;
    glm::vec3 value;
  };
  struct Track {
    std::string path;
    Channel channel = Channel::LocalPosition;
    std::vector<Key> keys;
  };
  struct Event {
    float time;
    std::string name;
  };

  AnimationClip() = default;
  AnimationClip(std::string clipName, float clipLength, bool looping = false)
      : name(std::move(clipName)), length(clipLength), loop(looping) {}

  std::string name;
  float length = 1.0f;  ///< seconds of clip time
  bool loop = false;
  std::string next;
  std::string timeParameter;
  std::vector<Track> tracks;
  std::vector<Event> events;

  /// Adds a key to the track of (path, channel), making the track on first use.
  AnimationClip& AddKey(const std::string& path, Channel channel, float time, const glm::vec3& value) {
    for (Track& t : tracks) {
      if (t.path == path && t.channel == channel) {
        t.keys.push_back({time, value});
        return *this;
      }
    }
    tracks.push_back(Track{path, channel, {{time, value}}});
    return *this;
  }
  AnimationClip& AddEvent(float time, std::string eventName) {
    events.push_back({time, std::move(eventName)});
    return *this;
  }

  /// The track's value at `time` (keys sorted by time; a track without keys reads zero).
  static glm::vec3 Sample(const Track& track, float time) {
    const auto& k = track.keys;
    if (k.empty()) return glm::vec3(0.0f);
    if (time <= k.front().time) return k.front().value;
    if (time >= k.back().time) return k.back().value;
    std::size_t hi = 1;
    while (k[hi].time < time) ++hi;
    const Key& a = k[hi - 1];
    const Key& b = k[hi];
    const float span = b.time - a.time;
    const float f = span > 0.0f ? (time - a.time) / span : 1.0f;
    return a.value + (b.value - a.value) * f;
  }
};

}  // namespace cs
