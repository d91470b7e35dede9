// SceneDataError: the scene's editor data cannot be used as given.
//
// Raised while a scene sets itself up (a level value's name with a malformed wait tag, an empty
// entry in a list of references), so that broken content stops the game at start with a message
// naming the component, the field or the key, instead of misbehaving later in play.
#pragma once
#include <stdexcept>
#include <string>

namespace cs {

class SceneDataError : public std::runtime_error {
 public:
  explicit SceneDataError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace cs
