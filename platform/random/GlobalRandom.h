// GlobalRandom: the one process-wide random generator.
//
// The whole state is RandomState, four signed 32-bit words of an xorshift128 generator, so it can
// be saved as a small JSON object and swapped in and out as a whole (the game's keyed random
// streams do exactly that around each draw). The arithmetic is fixed and done in unsigned 32-bit
// words, so a given state yields the same numbers on every machine and build; saved states stay
// meaningful across versions as long as NextUInt, Value and the seeding below do not change.
//
// Draws:
//  - NextUInt(): the raw 32-bit output.
//  - Value(): a float in [0, 1], both ends reachable: the low 23 bits of one draw over 2^23 - 1.
//  - Range(float min, float max): min + (max - min) * Value(), clamped into the bounds so
//    rounding never leaves them, and exactly max when Value() is 1. Works with min > max.
//    Always consumes one draw, also when min == max.
//  - Range(int min, int maxExclusive): uniform-ish in [min, maxExclusive) by modulo (the bias is
//    below 2^-32 × span, irrelevant for the game); min without a draw when maxExclusive <= min.
//    Safe for the full int range.
//
// Before anything sets it, the state is the one InitState(0) gives. An all-zero state is a fixed
// point of xorshift (it yields 0 forever); InitState never produces it, SetState accepts it as is.
//
// State lives in static storage for now; main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace cs {

struct RandomState {
  std::int32_t s0 = 0;
  std::int32_t s1 = 0;
  std::int32_t s2 = 0;
  std::int32_t s3 = 0;
  bool operator==(const RandomState&) const = default;
};

/// Writes {"s0":…,"s1":…,"s2":…,"s3":…}.
void to_json(nlohmann::json& j, const RandomState& state);
/// Reads the same object. Throws nlohmann::json::exception when it is not an object, or a member
/// is missing, not an integer, or outside the signed 32-bit range; other members are ignored.
void from_json(const nlohmann::json& j, RandomState& state);

/// The text to_json gives once dumped, {"s0":…,"s1":…,"s2":…,"s3":…} with no spaces, held in place
/// so that saving a state after every draw allocates nothing.
class RandomStateJson {
 public:
  /// Longest text: four words of -2147483648.
  static constexpr std::size_t kCapacity = 72;
  std::string_view View() const { return {_bytes, _size}; }

 private:
  friend RandomStateJson CompactJson(const RandomState& state);
  char _bytes[kCapacity];
  std::size_t _size = 0;
};

RandomStateJson CompactJson(const RandomState& state);

class GlobalRandom {
 public:
  static RandomState State();
  static void SetState(RandomState state);
  /// s0 = seed, then each next word = previous × 1812433253 + 1 (unsigned 32-bit arithmetic).
  static void InitState(int seed);
  /// The state InitState(seed) would set, without touching the generator.
  static RandomState SeededState(int seed);

  static std::uint32_t NextUInt();
  static float Value();
  static float Range(float min, float max);
  static int Range(int min, int maxExclusive);
};

}  // namespace cs
