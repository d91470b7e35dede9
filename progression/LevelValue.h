// LevelValue: one saved integer of the game (money, a level, a flag, the tutorial step).
//
// A scene component with an editor name and a default. It is unbound until the level-value
// manager calls Init with the value's position in its list; Init turns the name into the full
// saved key (name + "_id" + position, so the list order is the save format) and binds the value
// to the saved holder of that key. From then on reads, writes and subscriptions go to that
// holder: setting a new value saves it at once, setting the current value does nothing.
//
// A value that saves the level of an upgradeable thing names it in `levelType`: a loaded level
// outside 0 to that thing's maximum in the tuning table (an edited or damaged save, or content
// that lowered a maximum) is clamped into it when the value is bound, with one warning.
//
// Two level values that end up with the same key share one holder. Using an unbound value is a
// set-up fault (something read it before the manager ran) and throws std::logic_error naming
// the value. Subscriptions outlive nothing by themselves: bind them to a node (AddTo) or keep
// and dispose the handle.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/reactive/Subscription.h"
#include "platform/scene/Component.h"
#include "progression/LevelDesigner.h"
#include "progression/PropertyList.h"

namespace cs {

class LevelValue : public Component {
 public:
  // ---- editor-set ----
  /// The value's name; after Init the full saved key.
  std::string sampleName = "ValueName";
  /// Used when the store has no entry for the key (and written there at once).
  int defaultValue = 0;
  /// The upgradeable thing whose level this is, if any: bounds the loaded value.
  std::optional<LevelDesigner::ObjectType> levelType;

  /// Builds the key from the position in the manager's list and binds the saved holder.
  void Init(int idNumber);
  bool IsBound() const { return _level != nullptr; }

  int Value() const { return Level().Value(); }
  void SetValue(int value) { Level().SetValue(value); }
  /// Runs `onNext` at once with the current value, then after every change.
  Subscription Subscribe(std::function<void(int)> onNext);

  /// The saved holder, for callers that combine change streams themselves.
  ObservableValue<int>& Level() const;
  void SetLevel(PropertyList<int>::Holder level) { _level = std::move(level); }
  /// The shared holder itself (empty while unbound).
  const PropertyList<int>::Holder& LevelHolder() const { return _level; }
  const std::string& SampleName() const { return sampleName; }

 private:
  PropertyList<int>::Holder _level;
};

}  // namespace cs
