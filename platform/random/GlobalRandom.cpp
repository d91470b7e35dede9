/*
 * Keeps a four-word xorshift state in the current process context and turns it into numbers and
 * JSON. Value and the integer Range draw through NextUInt, and the float Range draws through
 * Value, so one call advances the state by one step at most. Saving goes through to_json or the
 * allocation-free CompactJson, and loading through from_json, which rejects a word it could not
 * restore exactly.
 */
#include "platform/random/GlobalRandom.h"

#include "platform/context/ProcessContext.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

namespace cs {

namespace {

constexpr RandomState Seeded(int seed) {
  const auto s0 = static_cast<std::uint32_t>(seed);
  // Unsigned arithmetic wraps where signed would be undefined. Seed 0 gives s1 = 0 * 1812433253 +
  // 1 = 1, so the four words are never all zero.
  const std::uint32_t s1 = s0 * 1812433253u + 1u;
  const std::uint32_t s2 = s1 * 1812433253u + 1u;
  const std::uint32_t s3 = s2 * 1812433253u + 1u;
  return {static_cast<std::int32_t>(s0), static_cast<std::int32_t>(s1), static_cast<std::int32_t>(s2),
          static_cast<std::int32_t>(s3)};
}

// The generator's state lives in the process context: a fresh context starts from seed 0.
struct GeneratorState {
  RandomState state = Seeded(0);
};
RandomState& CurrentState() { return ProcessContext::Current().Get<GeneratorState>().state; }

// The JSON library keeps unsigned and signed integers apart, and is_number_integer is true for
// both, so each kind gets its own range check: 2147483648 fails the first and -2147483649 the
// second.
std::int32_t ReadWord(const nlohmann::json& j, const char* member) {
  const auto it = j.find(member);
  if (it == j.end()) {
    throw nlohmann::json::out_of_range::create(403, std::string("random state: member \"") + member + "\" is missing", &j);
  }
  // get<int32_t>() would quietly truncate 1.5 or 2^40; a saved state must round-trip exactly.
  const bool fits = (it->is_number_unsigned() && it->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)) ||
                    (it->is_number_integer() && !it->is_number_unsigned() && it->get<std::int64_t>() >= INT32_MIN &&
                     it->get<std::int64_t>() <= INT32_MAX);
  if (!fits) {
    throw nlohmann::json::type_error::create(
        302, std::string("random state: member \"") + member + "\" must be a 32-bit signed integer", &j);
  }
  return static_cast<std::int32_t>(it->get<std::int64_t>());
}

}  // namespace

void to_json(nlohmann::json& j, const RandomState& state) {
  j = nlohmann::json{{"s0", state.s0}, {"s1", state.s1}, {"s2", state.s2}, {"s3", state.s3}};
}

void from_json(const nlohmann::json& j, RandomState& state) {
  if (!j.is_object()) {
    throw nlohmann::json::type_error::create(302, std::string("random state: expected an object, found ") + j.type_name(), &j);
  }
  // All four words are read before the assignment, so a throw leaves the caller's state as it was.
  state = {ReadWord(j, "s0"), ReadWord(j, "s1"), ReadWord(j, "s2"), ReadWord(j, "s3")};
}

RandomStateJson CompactJson(const RandomState& state) {
  RandomStateJson text;
  char* out = text._bytes;
  // The longest text is 4 × 6 characters of names, 4 × 11 of digits and signs and one brace, 69 in
  // all, so it fits the 72 bytes.
  char* const end = text._bytes + RandomStateJson::kCapacity;
  const auto put = [&out](std::string_view part) {
    std::memcpy(out, part.data(), part.size());
    out += part.size();
  };
  const std::int32_t words[] = {state.s0, state.s1, state.s2, state.s3};
  constexpr std::string_view kNames[] = {"{\"s0\":", ",\"s1\":", ",\"s2\":", ",\"s3\":"};
  for (int i = 0; i < 4; ++i) {
    put(kNames[i]);
    out = std::to_chars(out, end, words[i]).ptr;
  }
  put("}");
  text._size = static_cast<std::size_t>(out - text._bytes);
  return text;
}

RandomState GlobalRandom::State() { return CurrentState(); }
void GlobalRandom::SetState(RandomState state) { CurrentState() = state; }
RandomState GlobalRandom::SeededState(int seed) { return Seeded(seed); }
void GlobalRandom::InitState(int seed) { CurrentState() = Seeded(seed); }

std::uint32_t GlobalRandom::NextUInt() {
  RandomState& state = CurrentState();
  const auto s0 = static_cast<std::uint32_t>(state.s0);
  const auto s3 = static_cast<std::uint32_t>(state.s3);
  const std::uint32_t t = s0 ^ (s0 << 11);
  const std::uint32_t next = s3 ^ (s3 >> 19) ^ t ^ (t >> 8);
  state.s0 = state.s1;
  state.s1 = state.s2;
  state.s2 = state.s3;
  state.s3 = static_cast<std::int32_t>(next);
  return next;
}

// 8388607 is below 2^24 and so exact as a float; a draw with all 23 low bits set gives exactly 1.
float GlobalRandom::Value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f; }

float GlobalRandom::Range(float min, float max) {
  const float t = Value();
  if (t == 1.0f) return max;
  const float v = min + (max - min) * t;
  // std::clamp needs its low bound first, hence the min and max when the arguments are reversed.
  return std::clamp(v, std::min(min, max), std::max(min, max));
}

int GlobalRandom::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // The subtraction is done in 64 bits because the full int range spans 4294967295, too much for
  // an int. For Range(-2, 3) the span is 5, and a draw of 13 gives -2 + 3 = 1.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
  return static_cast<int>(static_cast<std::int64_t>(min) + NextUInt() % span);
}

}  // namespace cs
