/*
 * Turns JSON text into readers over one shared document, with a bookkeeping node for each object
 * that gets opened. Parse checks the raw text, parses it under a callback that watches keys, and
 * hands the result to the constructor, which makes the root node. A typed read finds its field
 * through Require or Optional, which note the name in the node, and then checks and converts the
 * value. Finish() compares those notes with the keys actually present, so it has to come after the
 * last read.
 */
#include "platform/assets/AssetReader.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/assets/AssetError.h"
#include "platform/json/JsonText.h"

namespace cs {

using nlohmann::json;

namespace {

// Assets are tables with a few nested objects; anything deeper is not content of ours.
constexpr int kMaxDepth = 32;
// The most unknown fields one message lists by name.
constexpr std::size_t kMaxListed = 8;

// A key as it appears in a field path: cut short and with control bytes escaped.
std::string PathKey(std::string_view key) { return JsonText::Shorten(key, 64); }

}  // namespace

// What is known about one opened object, shared by each reader on it. `object` points into the
// document and does not own it, so a node is usable only while some reader holds that document.
struct AssetReader::Node {
  const json* object = nullptr;
  std::string file;
  std::string path;
  // Fields that were asked for and found; asking for an absent one leaves no mark.
  std::set<std::string, std::less<>> read;
  // Nodes of the nested objects opened so far, under the raw key rather than the shortened one
  // shown in paths.
  std::map<std::string, std::shared_ptr<Node>, std::less<>> children;

  // Lists this object's own unread keys, then those of its opened children. A nested object nobody
  // opened shows up as one unread field of its parent, without its contents.
  void CollectUnread(std::vector<std::string>& out, std::size_t& more) const {
    for (const auto& [key, value] : object->items()) {
      if (read.find(key) != read.end()) continue;
      if (out.size() < kMaxListed) {
        out.push_back(path.empty() ? PathKey(key) : path + "." + PathKey(key));
      } else {
        ++more;
      }
    }
    // Passing on the same `out` and `more` makes the limit of eight hold for the whole tree: ten
    // unknown fields give eight names and `more` = 2.
    for (const auto& [key, child] : children) child->CollectUnread(out, more);
  }
};

namespace {

// Only numbers are quoted with their value; strings, arrays and objects are named by kind, which
// keeps their content out of messages.
std::string Describe(const json& value) {
  switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "the integer " + value.dump();
    case json::value_t::number_float: return "the number " + value.dump();
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    default: return value.type_name();
  }
}

// nlohmann reports the byte offset of the character it stopped at (1-based); editors want lines.
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t byte) {
  const std::size_t stop = std::min(byte > 0 ? byte - 1 : 0, text.size());
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < stop; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return {line, stop - lineStart + 1};
}

// The library's message repeats the position in its own words; keep only the reason after it.
std::string ParseReason(const json::parse_error& e) {
  std::string what = e.what();
  // Searching from "column " on skips any earlier ": " in the message; without a colon the whole
  // message is used.
  const std::size_t column = what.find("column ");
  const std::size_t colon = what.find(": ", column == std::string::npos ? 0 : column);
  return JsonText::Shorten(colon == std::string::npos ? what : what.substr(colon + 2));
}

}  // namespace

AssetReader AssetReader::Parse(std::string file, std::string_view text) {
  // A key given twice in one object would silently keep the last value; catch it while parsing.
  struct Frame {
    // One open object or array. `keys` holds the keys met so far in it, `key` the latest one; both
    // stay empty for an array.
    bool isObject;
    std::set<std::string, std::less<>> keys;
    std::string key;
  };
  std::vector<Frame> frames;
  // Joins the latest key of each open container, outermost first. In {"a":[{"b":1,"b":2}]} the
  // second b gives "a[].b"; the brackets stay empty because element positions are not tracked.
  const auto currentPath = [&frames] {
    std::string path;
    for (const Frame& f : frames) {
      if (!f.isObject) {
        path += "[]";
      } else if (!f.key.empty()) {
        if (!path.empty()) path += '.';
        path += PathKey(f.key);
      }
    }
    return path;
  };
  const json::parser_callback_t watchKeys = [&](int, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start: frames.push_back({true, {}, {}}); break;
      case json::parse_event_t::array_start: frames.push_back({false, {}, {}}); break;
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end: frames.pop_back(); break;
      case json::parse_event_t::key: {
        Frame& frame = frames.back();
        // Set before the duplicate test, so that currentPath() already ends in the repeated key.
        frame.key = parsed.get<std::string>();
        if (!frame.keys.insert(frame.key).second) {
          // Neither handler around the parse call catches AssetError, so this leaves Parse
          // unchanged.
          throw AssetError(fmt::format("{}: field \"{}\": given more than once", file, currentPath()));
        }
        break;
      }
      case json::parse_event_t::value: break;
    }
    // True keeps the value; false would make the parser drop it from the document.
    return true;
  };

  // The parser would take a NUL byte for the end of the text and ignore the rest of the file.
  if (const auto problem = JsonText::Check(text, kMaxDepth)) {
    throw AssetError(fmt::format("{}: line {}, column {}: {}", file, problem->line, problem->column, problem->what));
  }
  json document;
  try {
    // The two flags turn exceptions on and leave comments disallowed, so a comment in an asset is
    // malformed JSON.
    document = json::parse(text.data(), text.data() + text.size(), watchKeys, true, false);
  } catch (const json::parse_error& e) {
    const auto [line, column] = LineAndColumn(text, e.byte);
    throw AssetError(fmt::format("{}: line {}, column {}: malformed JSON: {}", file, line, column, ParseReason(e)));
  } catch (const json::out_of_range&) {
    // A number past the range of a double (1e309): the parser stopped on the value of the field
    // whose key it read last.
    const std::string path = currentPath();
    // `frames` lives outside the try block and still describes the place of the failure. The path
    // is empty when, for example, the number is the whole document.
    throw AssetError(path.empty() ? fmt::format("{}: a number is too large for any numeric type", file)
                                  : fmt::format("{}: field \"{}\": number is too large for any numeric type", file, path));
  }
  return AssetReader(std::move(file), std::move(document));
}

AssetReader::AssetReader(std::string file, json document) {
  if (!document.is_object()) {
    throw AssetError(fmt::format("{}: expected a JSON object at the top level, found {}", file, Describe(document)));
  }
  // Moved to the heap before `object` is set: the node must point at the shared copy, not at the
  // parameter that ends with this constructor.
  _document = std::make_shared<const json>(std::move(document));
  _node = std::make_shared<Node>();
  _node->object = _document.get();
  _node->file = std::move(file);
}

AssetReader::AssetReader(std::shared_ptr<const json> document, std::shared_ptr<Node> node)
    : _document(std::move(document)), _node(std::move(node)) {}

const std::string& AssetReader::File() const { return _node->file; }
const std::string& AssetReader::Path() const { return _node->path; }

// Leaves `read` alone, so a present field that is only tested here is still reported by Finish().
bool AssetReader::Has(std::string_view field) const { return _node->object->contains(field); }

// Null means the field is absent; a JSON null is a present value and comes back as a pointer. The
// field is marked before its type is checked.
const json* AssetReader::Optional(std::string_view field) {
  const auto it = _node->object->find(field);
  if (it == _node->object->end()) return nullptr;
  _node->read.emplace(field);
  return &*it;
}

const json& AssetReader::Require(std::string_view field) {
  const json* value = Optional(field);
  if (value == nullptr) FailPath(FieldPath(field), "missing required field");
  return *value;
}

int AssetReader::ToInt(const json& value, const std::string& path) const {
  if (value.is_number_unsigned()) {
    // Unsigned values are tested first because is_number_integer() is true for them too. Read as
    // signed, 18446744073709551615 would become -1 and pass the range check below.
    if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)) {
      FailPath(path, fmt::format("integer {} is outside the 32-bit range", value.dump()));
    }
    return static_cast<int>(value.get<std::uint64_t>());
  }
  if (value.is_number_integer()) {
    const std::int64_t v = value.get<std::int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) FailPath(path, fmt::format("integer {} is outside the 32-bit range", v));
    return static_cast<int>(v);
  }
  // 3.0 and 1e3 end up here, as does an integer too big for 64 bits, which the parser stores as a
  // double.
  FailType(path, "an integer", value);
}

float AssetReader::ToFloat(const json& value, const std::string& path) const {
  if (!value.is_number()) FailType(path, "a number", value);
  const double v = value.get<double>();
  // Checked as a double, before narrowing: 1e39 is a finite double but above FLT_MAX, and
  // converting it to float would be undefined.
  if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) {
    FailPath(path, fmt::format("number {} is outside the range of a float", value.dump()));
  }
  return static_cast<float>(v);
}

// `convert` gets each element with its own indexed path, so the first bad element is the one
// named. An empty array gives an empty vector.
template <class T, class Convert>
std::vector<T> AssetReader::ToArray(const json& value, std::string_view field, Convert convert) const {
  const std::string path = FieldPath(field);
  if (!value.is_array()) FailType(path, "an array", value);
  std::vector<T> out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) out.push_back(convert(value[i], fmt::format("{}[{}]", path, i)));
  return out;
}

int AssetReader::Int(std::string_view field) { return ToInt(Require(field), FieldPath(field)); }
int AssetReader::Int(std::string_view field, int fallback) {
  const json* value = Optional(field);
  return value == nullptr ? fallback : ToInt(*value, FieldPath(field));
}

float AssetReader::Float(std::string_view field) { return ToFloat(Require(field), FieldPath(field)); }
float AssetReader::Float(std::string_view field, float fallback) {
  const json* value = Optional(field);
  return value == nullptr ? fallback : ToFloat(*value, FieldPath(field));
}

bool AssetReader::Bool(std::string_view field) {
  const json& value = Require(field);
  if (!value.is_boolean()) FailType(FieldPath(field), "true or false", value);
  return value.get<bool>();
}
// When the field is present, the required overload does the marking and type check; the String and
// array fallbacks work the same way.
bool AssetReader::Bool(std::string_view field, bool fallback) {
  return Has(field) ? Bool(field) : fallback;
}

std::string AssetReader::String(std::string_view field) {
  const json& value = Require(field);
  if (!value.is_string()) FailType(FieldPath(field), "a string", value);
  std::string text = value.get<std::string>();
  // An escaped NUL (\u0000) would cut the text short wherever it is handed on as a C string.
  if (text.find('\0') != std::string::npos) FailPath(FieldPath(field), "the string holds a NUL character");
  return text;
}
std::string AssetReader::String(std::string_view field, std::string fallback) {
  return Has(field) ? String(field) : std::move(fallback);
}

std::vector<int> AssetReader::IntArray(std::string_view field) {
  return ToArray<int>(Require(field), field, [this](const json& v, const std::string& p) { return ToInt(v, p); });
}
std::vector<int> AssetReader::IntArray(std::string_view field, std::vector<int> fallback) {
  return Has(field) ? IntArray(field) : std::move(fallback);
}

std::vector<float> AssetReader::FloatArray(std::string_view field) {
  return ToArray<float>(Require(field), field, [this](const json& v, const std::string& p) { return ToFloat(v, p); });
}
std::vector<float> AssetReader::FloatArray(std::string_view field, std::vector<float> fallback) {
  return Has(field) ? FloatArray(field) : std::move(fallback);
}

// Require marks the field as read in the parent, whose Finish() then looks inside the child node
// instead of reporting the object itself.
AssetReader AssetReader::Object(std::string_view field) {
  const json& value = Require(field);
  if (!value.is_object()) FailType(FieldPath(field), "an object", value);
  auto it = _node->children.find(field);
  if (it == _node->children.end()) {
    auto child = std::make_shared<Node>();
    // Stays valid because the document is const and the returned reader shares it.
    child->object = &value;
    child->file = _node->file;
    child->path = FieldPath(PathKey(field));
    it = _node->children.emplace(std::string(field), std::move(child)).first;
  }
  return AssetReader(_document, it->second);
}

// Covers this node and those below it, so calling it on a nested reader says nothing about the
// outer object. Unknown a, b and c read: field "a": unknown field; also unknown: "b", "c".
void AssetReader::Finish() const {
  std::vector<std::string> unread;
  std::size_t more = 0;
  _node->CollectUnread(unread, more);
  if (unread.empty()) return;
  std::string message = fmt::format("{}: field \"{}\": unknown field", _node->file, unread.front());
  if (unread.size() > 1) {
    message += "; also unknown:";
    for (std::size_t i = 1; i < unread.size(); ++i) message += fmt::format("{} \"{}\"", i > 1 ? "," : "", unread[i]);
  }
  if (more > 0) message += fmt::format(" and {} more", more);
  throw AssetError(message);
}

void AssetReader::Fail(std::string_view field, std::string_view reason) const { FailPath(FieldPath(field), reason); }

std::string AssetReader::FieldPath(std::string_view field) const {
  return _node->path.empty() ? std::string(field) : fmt::format("{}.{}", _node->path, field);
}

// Takes a finished path rather than a field name, because an element path such as "prices[2]"
// cannot be rebuilt from the field alone.
void AssetReader::FailPath(const std::string& path, std::string_view reason) const {
  throw AssetError(fmt::format("{}: field \"{}\": {}", _node->file, path, reason));
}

void AssetReader::FailType(const std::string& path, std::string_view expected, const json& found) const {
  FailPath(path, fmt::format("expected {}, found {}", expected, Describe(found)));
}

}  // namespace cs
