// AssetError: a data asset could not be used.
//
// Raised for a missing or unreadable file, malformed JSON, and any field that is missing, of the
// wrong type, unknown, or holds a value the game cannot use. The message always starts with the
// file it concerns and, where there is one, names the field by its full path inside the file
// (`assets/LevelDesigner.json: field "levelMaxTruck": expected an integer, found a string`), so
// the person editing the content can go straight to the fault.
#pragma once

#include <stdexcept>
#include <string>

namespace cs {

class AssetError : public std::runtime_error {
 public:
  explicit AssetError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace cs
