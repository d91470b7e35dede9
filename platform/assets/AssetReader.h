// AssetReader: typed, checked reads of one JSON object of a data asset.
//
// An asset struct's `static T FromAsset(AssetReader&)` pulls each field it knows by name with
// the typed reads below. Every read remembers the field, so that Finish() can reject fields
// nobody read: a misspelt key in the content is an error, not a silently ignored value. A
// required read of a missing field, a value of the wrong type, or a number outside the range of
// the requested type throws AssetError naming the file and the field's full path
// (`field "backWork.priceBase"`, `field "prices[2]"`). Fail() raises the same kind of error for a
// value that has the right type but that the game cannot use.
//
// Types: Int accepts only JSON integers within 32 bits (3.0 is not an integer); Float accepts
// any JSON number that fits a float; Bool only true/false; String only strings without a NUL
// character (an escaped \u0000 would cut the text short further on). An optional read
// returns its fallback only when the field is absent; a present field of the wrong type (null
// included) is still an error.
//
// Object() returns a reader for a nested object. Nested readers share bookkeeping with the one
// that made them, so Finish() on the outer reader also checks every nested object that was
// opened; asking for the same nested object twice gives the same bookkeeping.
//
// Lifetime: a reader shares ownership of the parsed document, so nested readers and copies stay
// valid on their own. Readers are not thread-safe.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace cs {

class AssetReader {
 public:
  /// Parses `text` as the content of `file` (used in messages only). Throws AssetError for
  /// malformed JSON (naming the line and column), a NUL byte or nesting deeper than 32 levels
  /// (line and column too), a number too large for a double (naming the field), a key repeated
  /// within one object, or a top level that is not an object. Messages quote the content cut
  /// short, never whole.
  static AssetReader Parse(std::string file, std::string_view text);

  /// Wraps an already parsed document; `document` must be an object (AssetError otherwise).
  AssetReader(std::string file, nlohmann::json document);

  const std::string& File() const;
  /// Path of this object inside the file ("backWork"); empty for the top level.
  const std::string& Path() const;

  /// Whether the field is present (counts as neither read nor unread).
  bool Has(std::string_view field) const;

  int Int(std::string_view field);
  int Int(std::string_view field, int fallback);
  float Float(std::string_view field);
  float Float(std::string_view field, float fallback);
  bool Bool(std::string_view field);
  bool Bool(std::string_view field, bool fallback);
  std::string String(std::string_view field);
  std::string String(std::string_view field, std::string fallback);
  std::vector<int> IntArray(std::string_view field);
  std::vector<int> IntArray(std::string_view field, std::vector<int> fallback);
  std::vector<float> FloatArray(std::string_view field);
  std::vector<float> FloatArray(std::string_view field, std::vector<float> fallback);
  /// The nested object `field`; throws when it is missing or not an object.
  AssetReader Object(std::string_view field);

  /// Throws AssetError if this object, or any nested object opened through it, has fields that
  /// were never read. Calling it more than once is harmless.
  void Finish() const;

  /// Throws AssetError: `<file>: field "<path>.<field>": <reason>`.
  [[noreturn]] void Fail(std::string_view field, std::string_view reason) const;

 private:
  struct Node;
  AssetReader(std::shared_ptr<const nlohmann::json> document, std::shared_ptr<Node> node);

  const nlohmann::json& Require(std::string_view field);
  const nlohmann::json* Optional(std::string_view field);
  int ToInt(const nlohmann::json& value, const std::string& path) const;
  float ToFloat(const nlohmann::json& value, const std::string& path) const;
  template <class T, class Convert>
  std::vector<T> ToArray(const nlohmann::json& value, std::string_view field, Convert convert) const;
  std::string FieldPath(std::string_view field) const;
  [[noreturn]] void FailPath(const std::string& path, std::string_view reason) const;
  [[noreturn]] void FailType(const std::string& path, std::string_view expected, const nlohmann::json& found) const;

  std::shared_ptr<const nlohmann::json> _document;  // keeps the parsed text alive for every reader
  std::shared_ptr<Node> _node;
};

}  // namespace cs
