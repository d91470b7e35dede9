/*
 * Builds one JSON document by handing every section the same dump, which holds a reference to that
 * document, so their writes accumulate.
 */
#include "core/StateDump.h"

#include <string>

#include <nlohmann/json.hpp>

namespace cs {

nlohmann::json StateDump::Write(const World& world, std::span<const Section> sections) {
  nlohmann::json root = nlohmann::json::object();
  root["containers"] = nlohmann::json::object();
  root["goods"] = nlohmann::json::object();
  StateDump dump(root);
  for (Section section : sections) section(world, dump);
  return root;
}

nlohmann::json& StateDump::Containers() { return _root["containers"]; }

void StateDump::AddGoods(std::string_view place, std::span<const int> countsByKind) {
  nlohmann::json& goods = _root["goods"];
  for (std::size_t k = 0; k < countsByKind.size(); ++k) {
    nlohmann::json& slot = goods[std::to_string(k)][std::string(place)];
    // A new place starts as null and counts from 0: adding 3 and later 2 leaves 3, then 5.
    slot = (slot.is_number() ? slot.get<int>() : 0) + countsByKind[k];
  }
}

}  // namespace cs
