// PropertyList<T>: the saved holders of one value type, keyed by settings key.
//
// A dictionary that remembers the order in which its entries were made, because the analytics
// log string lists holders in that order. Entries are only ever added: a key gets one holder for
// the life of the list, and every reference to a holder stays valid as long as someone shares it.
// Holders are shared pointers so that a level value or stream keeping one never dangles, even
// after the registry that made it has been dropped with its process context.
#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/reactive/ObservableValue.h"

namespace cs {

template <class T>
class PropertyList {
 public:
  using Holder = std::shared_ptr<ObservableValue<T>>;
  using Entry = std::pair<std::string, Holder>;

  /// The holder of `key`, or an empty pointer when the list has none.
  Holder Find(std::string_view key) const {
    const auto it = _index.find(key);
    return it == _index.end() ? Holder() : _entries[it->second].second;
  }
  bool Contains(std::string_view key) const { return _index.find(key) != _index.end(); }

  /// Adds a holder under a key the list does not have yet; returns the stored holder.
  const Holder& Add(std::string key, Holder holder) {
    _index.emplace(key, _entries.size());
    _entries.emplace_back(std::move(key), std::move(holder));
    return _entries.back().second;
  }

  std::size_t Size() const { return _entries.size(); }
  bool Empty() const { return _entries.empty(); }
  /// Entries in the order they were added.
  auto begin() const { return _entries.cbegin(); }
  auto end() const { return _entries.cend(); }

 private:
  std::vector<Entry> _entries;
  std::map<std::string, std::size_t, std::less<>> _index;
};

}  // namespace cs
