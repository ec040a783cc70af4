// Property lists, the data form applications exchange on pasteboards:
// binary ("bplist00") and XML files, held as JSON values.
//
//   dictionary -> object (string keys)      array, set -> array
//   string     -> string (UTF-8)            integer    -> integer
//   real       -> float                     true/false -> boolean
//   data       -> binary (json::binary)     date       -> float, seconds
//                                                         since 2001-01-01
//   uid        -> {"CF$UID": n}
//
// The reader takes bytes from other applications: every offset, count and
// reference is checked against the buffer before it is followed, loops and
// deep nesting are refused, and a failure is a nullopt and one log line.
// The writer always writes the binary form, version "00".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace lb {

class PropertyList {
 public:
  // Containers nested deeper than this are refused.
  static constexpr int kMaxDepth = 64;
  // Values made by one read: shared references could otherwise make a
  // small file expand without bound.
  static constexpr size_t kMaxValues = 1u << 20;

  // A binary or XML property list; nullopt when it is neither or is broken.
  static std::optional<nlohmann::json> Read(const uint8_t* data, size_t size);
  static std::optional<nlohmann::json> Read(const std::vector<uint8_t>& data) {
    return Read(data.data(), data.size());
  }
  // The binary form; nullopt (and a log line) for a value no property
  // list can hold: null, or nesting deeper than kMaxDepth.
  static std::optional<std::vector<uint8_t>> WriteBinary(const nlohmann::json& value);

  // A data value.
  static nlohmann::json Data(std::vector<uint8_t> bytes) { return nlohmann::json::binary(std::move(bytes)); }
  // The bytes of a data value; nullopt for any other kind.
  static std::optional<std::vector<uint8_t>> BytesOf(const nlohmann::json& value);
};

}  // namespace lb
