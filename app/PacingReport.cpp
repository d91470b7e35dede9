/*
 * Finds sales and purchases by comparing the shop with what the previous look stored. OnLateFrame
 * decides when a look is due and calls Watch, whose first run fills the per-register, per-zone and
 * per-offer tables; later runs compare against them, record changes through Push and store the new
 * values. _watching stays false until that first run ends, which keeps the baseline from producing
 * events. Summary, ToJson and Write then only read what was gathered.
 */
#include "app/PacingReport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/PacingPlot.h"
#include "goods/MoneyPool.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"
#include "progression/CustomerLevelTuner.h"
#include "progression/DataStore.h"
#include "progression/LevelValue.h"
#include "stations/Register.h"
#include "stations/RegisterManager.h"
#include "upgrades/AdditiveObject.h"
#include "upgrades/LevelUpButton.h"
#include "upgrades/UpgradeMenu.h"

namespace cs {

namespace {

long long Purse() {
  const DataStore* store = DataStore::Instance();
  return store != nullptr && store->currentMoney != nullptr ? store->currentMoney->Value() : 0;
}

nlohmann::json Seconds(const std::optional<double>& t) { return t ? nlohmann::json(*t) : nlohmann::json(nullptr); }

}  // namespace

// Each event also adds a sample, so the curve has a point at the moment of the change. _income
// must be up to date before the call.
void PacingReport::Push(double time, std::string kind, std::string what, long long value, long long money) {
  _events.push_back({time, std::move(kind), std::move(what), value, money});
  _samples.push_back({time, money, _income});
}

void PacingReport::Watch(World& world) {
  _now = world.Time() - _start;
  const long long money = Purse();
  bool purchase = false;

  if (const RegisterManager* manager = world.FindComponent<RegisterManager>(true)) {
    const std::size_t n = manager->registers.size();
    if (!_watching) {
      _sold.assign(n, 0);
      _paidIn.assign(n, 0);
    }
    for (std::size_t i = 0; i < n && i < _sold.size(); ++i) {
      const Register* r = manager->registers[i];
      if (r == nullptr) continue;
      const long long sold = r->SoldMoney();
      if (sold > _sold[i]) {
        // The first look takes an existing total into the income without an event; later looks add
        // the difference, so 120 after 90 is a sale of 30.
        _income += sold - _sold[i];
        if (_watching) Push(_now, "sale", r->GetNode().Name(), sold - _sold[i], money);
      }
      _sold[i] = sold;
      if (const MoneyPool* pile = r->myMoneyPool) {
        if (pile->PaidIn() > _paidIn[i] && _watching && !_milestones.firstSale) _milestones.firstSale = _now;
        _paidIn[i] = pile->PaidIn();
      }
    }
  }

  // Zones: a bought flag that turns on is a purchase.
  std::vector<AdditiveObject*>& zones = _zones;
  zones.clear();
  world.FindComponents(zones, true);
  if (!_watching) {
    for (const AdditiveObject* z : zones) {
      _zoneNames.push_back(z->GetNode().Name());
      _zoneBought.push_back(z->IsBought());
      _zonePrices.push_back(z->needMoney != nullptr ? z->needMoney->Value() : 0);
    }
  }
  int left = 0;
  for (const AdditiveObject* z : zones) {
    // Matched by name, so the order in which the search returns the zones does not matter. A zone
    // whose name was absent at the first look is ignored.
    const auto it = std::find(_zoneNames.begin(), _zoneNames.end(), z->GetNode().Name());
    if (it == _zoneNames.end()) continue;
    const auto i = static_cast<std::size_t>(it - _zoneNames.begin());
    const bool bought = z->IsBought();
    if (!bought) ++left;
    if (bought && !_zoneBought[i] && _watching) {
      // Uses the price kept from earlier looks: an offer of 100 seen paid down to 40 is still
      // reported as 100.
      Push(_now, "purchase", _zoneNames[i], _zonePrices[i], money);
      purchase = true;
    }
    _zoneBought[i] = bought;
    // The price as offered before anything was paid into the zone (the saved figure counts down).
    if (!bought && z->needMoney != nullptr) _zonePrices[i] = std::max<long long>(_zonePrices[i], z->needMoney->Value());
  }
  // Needs a change to 0. If nothing is left at the first look, 0 is stored then and the next look
  // sets no milestone.
  if (left == 0 && _zonesLeft != 0 && _watching && !_milestones.allAdditions) _milestones.allAdditions = _now;
  _zonesLeft = left;

  // Menu offers: a level that rises is a level-up; from below 0 to 0 on the staff page, a hire.
  // The shopper tuner raises the shopper level by itself as the shop grows: a rise of that level
  // counts only when it alone rose and the purse fell by its price.
  if (const UpgradeMenu* menu = world.FindComponent<UpgradeMenu>(true)) {
    const CustomerLevelTuner* tuner = world.FindComponent<CustomerLevelTuner>(true);
    const LevelValue* tuned = tuner != nullptr ? tuner->customerCapacityValue : nullptr;
    const long long spent = _money - money;
    int rose = 0;
    // The first pass only counts the rises, because judging the tuner's offer depends on how many
    // rose together. The second judges each rise and stores the new levels.
    for (int pass = 0; pass < 2; ++pass) {
      std::size_t i = 0;
      for (int page = 0; page < 2; ++page) {
        for (const LevelUpButton* b : page == 0 ? menu->levelUpButtonsWorker : menu->levelUpButtonsMarket) {
          // A skipped button takes no slot, so i lines up with the tables only while the same
          // buttons are skipped as on the first look.
          if (b == nullptr || b->Level() == nullptr) continue;
          const int level = b->Level()->Value();
          if (!_watching) {
            const Text* title = b->GetNode().GetComponentInChildren<Text>(true);
            _offerNames.push_back(title != nullptr ? title->text : b->GetNode().Name());
            _offerLevels.push_back(level);
            _offerIsStaff.push_back(page == 0);
            _offerPrices.push_back(b->GetViewProperties(level, 0).price);
          } else if (i < _offerLevels.size() && level > _offerLevels[i]) {
            if (pass == 0) {
              ++rose;
            } else {
              // _money still holds the previous look's purse. With a price of 50, a fall from 200
              // to 150 makes a lone rise a paid level-up; an unchanged purse gives spent 0, so the
              // rise is the tuner's.
              const bool byTuner = b->Level() == tuned && (rose > 1 || spent < _offerPrices[i]);
              if (!byTuner) {
                const bool hire = _offerIsStaff[i] && _offerLevels[i] < 0;
                Push(_now, hire ? "hire" : "levelup", _offerNames[i], _offerPrices[i], money);
                if (hire && !_milestones.firstHire) _milestones.firstHire = _now;
                purchase = true;
              }
            }
          }
          // Stored after the event is pushed, which needs the level and price from before the
          // rise.
          if (pass == 1 && i < _offerLevels.size()) {
            _offerLevels[i] = level;
            _offerPrices[i] = b->GetViewProperties(level, 0).price;
          }
          ++i;
        }
      }
      // The first look filled the tables in pass 0; another pass would append every offer again.
      if (!_watching) break;
    }
  }

  if (const DataStore* store = DataStore::Instance(); store != nullptr && store->tutorialFlag != nullptr) {
    if (store->tutorialFlag->Value() != 0 && !_milestones.tutorialDone && _watching) _milestones.tutorialDone = _now;
  }

  // Several purchases in one look close a single gap. Purchases at 30 s and 100 s give gaps of 30
  // and 70, as _lastPurchase starts at 0.
  if (purchase) {
    _milestones.longestGap = std::max(_milestones.longestGap, _now - _lastPurchase);
    _lastPurchase = _now;
  }
  if (_now + 1e-9 >= _nextSample) {
    _samples.push_back({_now, money, _income});
    _nextSample = _now + 1.0;
  }
  _money = money;
  _watching = true;
}

void PacingReport::OnLateFrame(World& world, float) {
  // The first call sets the origin and looks at once. Later calls wait for the interval, so at
  // 1/60 s a frame about every sixth one looks.
  if (!_watching) {
    _start = world.Time();
  } else if (world.Time() - _start < _nextWatch) {
    return;
  }
  _nextWatch = world.Time() - _start + kWatchInterval;
  Watch(world);
}

PacingReport::Milestones PacingReport::Summary() const {
  // A copy, so asking mid-run changes nothing. Only zones count as left to buy: with one unbought,
  // a last purchase at 100 s and a last look at 400 s give a gap of 300.
  Milestones m = _milestones;
  // The stretch since the last purchase counts while something is still left to buy.
  if (_zonesLeft != 0) m.longestGap = std::max(m.longestGap, _now - _lastPurchase);
  return m;
}

nlohmann::json PacingReport::ToJson() const {
  nlohmann::json timeline = nlohmann::json::array();
  for (const Event& e : _events) {
    timeline.push_back({{"time", e.time}, {"kind", e.kind}, {"what", e.what}, {"value", e.value}, {"money", e.money}});
  }
  nlohmann::json money = nlohmann::json::array();
  for (const Sample& s : _samples) money.push_back({s.time, s.money, s.income});
  const Milestones m = Summary();
  return {{"duration", _now},
          {"timeline", std::move(timeline)},
          {"money", std::move(money)},
          {"milestones",
           {{"first_sale", Seconds(m.firstSale)},
            {"tutorial_done", Seconds(m.tutorialDone)},
            {"first_hire", Seconds(m.firstHire)},
            {"all_additions", Seconds(m.allAdditions)},
            {"longest_gap", m.longestGap}}}};
}

bool PacingReport::Write(const std::string& folder, std::string& error) const {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "could not create " + folder + ": " + ec.message();
    return false;
  }
  const std::filesystem::path json = std::filesystem::path(folder) / "pacing.json";
  std::ofstream out(json, std::ios::binary | std::ios::trunc);
  out << ToJson().dump(2) << '\n';
  out.close();
  if (!out) {
    error = "could not write " + json.string();
    return false;
  }
  const std::filesystem::path png = std::filesystem::path(folder) / "pacing.png";
  // The JSON is already on disk by now and stays there if the plot fails.
  if (!PacingPlot::Write(*this, png.string())) {
    error = "could not write " + png.string();
    return false;
  }
  return true;
}

}  // namespace cs
