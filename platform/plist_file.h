// A whole property-list file (XML syntax) as a JSON value, for settings
// with nested dictionaries: <dict> becomes an object, <array> an array,
// <string> a text, <integer> and <real> numbers, <true/> and <false/>
// booleans, <data> and <date> their text. A value that does not read
// (an integer that is no number, an unknown element, a key without a
// value) is left out with a log line; the rest of the file still counts.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace lb {

// The root value; nullopt (with a log line) when the file is missing or is
// not well-formed XML with a <plist> or value root.
std::optional<nlohmann::json> ReadPlistFile(const std::string& path);
// The same from text (tests and fuzzing).
std::optional<nlohmann::json> ParsePlistText(const std::string& text, const std::string& nameForLog);

}  // namespace lb
