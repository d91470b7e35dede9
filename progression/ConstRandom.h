// ConstRandom: repeatable random streams, one per string key, saved after every draw.
//
// A stream is seeded from its key on first use (FNV-1a of the key's UTF-8 bytes, the same on
// every run and device), so a fresh install always draws the same sequence for a key; its state
// is saved under the key itself as compact JSON {"s0":…,"s1":…,"s2":…,"s3":…} and the settings
// store is flushed on every draw, so a restart continues where the last run stopped.
//
// All streams share the engine's one global generator: a draw swaps the stream's state in, draws,
// and saves the state it reached. The generator is not restored afterwards; code that draws from
// it directly continues from the last stream used. A stored state that cannot be read, or the
// all-zero state on which the generator is stuck, is replaced by the seeded state and stored.
//
// Streams live in the process context (a test starts from nothing with ProcessContext::Reset);
// they are never deleted or reseeded within a run. Main thread only.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/random/GlobalRandom.h"
#include "progression/PropertyList.h"

namespace cs {

class ConstRandom {
 public:
  ConstRandom() = delete;

  /// The next draw of stream `key`, uniform between min and max (both reachable).
  static float Range(float min, float max, std::string_view key);
  /// Makes sure stream `key` exists (reseeds the global generator as a side effect).
  static void ResetRandom(std::string_view key);

  /// The seed of a key: 32-bit FNV-1a of its bytes, as a signed int.
  static int SeedOf(std::string_view key);

 private:
  static PropertyList<RandomState>& RandomStatesNotSaved();
};

}  // namespace cs
