// PacingReport: watches a run of the shop and writes its pacing — every purchase (zone), hire,
// level-up and sale with its game time and the money at that moment — as DIR/pacing.json, with
// a `milestones` summary, and the plot DIR/pacing.png (PacingPlot).
//
// It only reads the world, in the late phase of each frame: the purse, every register's sold
// money, every pile's paid-in money, every zone's bought flag, every menu offer's level and the
// tutorial flag, every kWatchInterval game seconds. Events are detected as changes from the frame before; what the save already
// held at the first frame is the baseline, not an event. The money curve is sampled once a
// game second (and at every event).
//
// Milestones (game seconds since the run started, null when not reached):
//   first_sale     the first sale paid into a pile
//   tutorial_done  the tutorial flag saved as finished
//   first_hire     the first staff member hired
//   all_additions  the last purchase zone bought (none offered any more)
//   longest_gap    the longest stretch between two purchases (zone, level-up or hire), counted
//                  from the start of the run to the first purchase too, and up to the end of the
//                  run after the last one while something is still left to buy
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/WorldSystem.h"

namespace cs {

class AdditiveObject;
class World;

class PacingReport final : public WorldSystem {
 public:
  struct Event {
    double time = 0;
    std::string kind;  ///< "purchase", "hire", "levelup", "sale"
    std::string what;  ///< the zone's or the offer's name; empty for a sale
    long long value = 0;  ///< money it cost or brought
    long long money = 0;  ///< the purse after it
  };
  struct Sample {
    double time = 0;
    long long money = 0;
    long long income = 0;  ///< cumulative sales
  };
  struct Milestones {
    std::optional<double> firstSale, tutorialDone, firstHire, allAdditions;
    double longestGap = 0;
  };

  /// Game seconds between two looks at the world (the events' resolution).
  static constexpr double kWatchInterval = 0.1;

  void OnLateFrame(World& world, float dt) override;

  const std::vector<Event>& Events() const { return _events; }
  const std::vector<Sample>& Samples() const { return _samples; }
  /// The milestones as of the last frame seen.
  Milestones Summary() const;
  nlohmann::json ToJson() const;
  /// Writes DIR/pacing.json and DIR/pacing.png (the folder is created); false with `error` set.
  bool Write(const std::string& folder, std::string& error) const;

 private:
  void Watch(World& world);
  void Push(double time, std::string kind, std::string what, long long value, long long money);

  bool _watching = false;
  double _start = 0;
  double _now = 0;
  double _nextSample = 0;
  double _nextWatch = 0;
  long long _income = 0;
  std::vector<long long> _sold;       // per register
  std::vector<long long> _paidIn;     // per pile
  std::vector<AdditiveObject*> _zones;  // scratch, keeps its capacity
  std::vector<std::string> _zoneNames;
  std::vector<bool> _zoneBought;
  std::vector<long long> _zonePrices;
  std::vector<std::string> _offerNames;
  std::vector<int> _offerLevels;
  std::vector<bool> _offerIsStaff;
  std::vector<long long> _offerPrices;
  long long _money = 0;
  int _zonesLeft = -1;
  Milestones _milestones;
  double _lastPurchase = 0;
  std::vector<Event> _events;
  std::vector<Sample> _samples;
};

}  // namespace cs
