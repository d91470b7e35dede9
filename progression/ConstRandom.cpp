#include "progression/ConstRandom.h"

#include <bit>

#include "platform/context/ProcessContext.h"
#include "progression/SaveManagerAny.h"

namespace cs {

namespace {

struct ConstRandomState {
  PropertyList<RandomState> RandomStatesNotSaved;
};

}  // namespace

PropertyList<RandomState>& ConstRandom::RandomStatesNotSaved() {
  return ProcessContext::Current().Get<ConstRandomState>().RandomStatesNotSaved;
}

int ConstRandom::SeedOf(std::string_view key) {
  std::uint32_t hash = 2166136261u;
  for (const char c : key) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return std::bit_cast<int>(hash);
}

void ConstRandom::ResetRandom(std::string_view key) {
  GlobalRandom::InitState(SeedOf(key));
  const RandomState seeded = GlobalRandom::State();
  PropertyList<RandomState>& streams = RandomStatesNotSaved();
  if (streams.Contains(key)) return;
  const auto holder = SaveManager::GetAnyProperty(streams, key, seeded);
  // xorshift never leaves the all-zero state, and a seeded stream never reaches it: a stored zero
  // state can only be damage, and would make the stream return its minimum forever.
  if (holder->Value() == RandomState{}) holder->SetValue(seeded);
}

float ConstRandom::Range(float min, float max, std::string_view key) {
  auto holder = RandomStatesNotSaved().Find(key);
  if (!holder) {
    ResetRandom(key);
    holder = RandomStatesNotSaved().Find(key);
  }
  GlobalRandom::SetState(holder->Value());
  const float draw = GlobalRandom::Range(min, max);
  holder->SetValue(GlobalRandom::State());
  return draw;
}

}  // namespace cs
