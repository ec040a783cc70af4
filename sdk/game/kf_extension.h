// The game SDK's data helpers: hex and URL encodings of bytes, trimming
// and "\u" unescaping of texts, gzip over zlib, and the typed getters over
// JSON objects that every reply parser uses (a missing key, null or a value
// of the wrong kind gives the caller's default).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

using Bytes = std::vector<uint8_t>;

// Lower-case hexadecimal, two digits a byte.
std::string ToHexString(const Bytes& data);
// Unreserved bytes ("-", ".", "_", digits, letters) kept, others "%XX",
// then "%20" written "+".
std::string StringWithoutURLEncoding(const Bytes& data);
// StringWithoutURLEncoding with "+" back to "%20", escaped once more (so
// each "%" becomes "%25"). Logs the lengths only: the value can be a token.
std::string EncodeForURL(const Bytes& data);
// EncodeForURL with "%257E" written "~".
std::string EncodeForOauthBaseString(const Bytes& data);
// The bytes up to the first zero, "+" read as a blank, then URL-decoded.
Bytes DataWithoutURLDecoding(const Bytes& data);
// "+" becomes a blank, "%" and two hex digits that byte; anything else,
// a "%" at the end or "%G1" included, is copied as it is.
std::string URLDecodeBytes(const std::string& text);

// Without leading and trailing blanks and line ends.
std::string Trim(const std::string& text);
// "\uXXXX" (and "\UXXXX") escapes to their characters, surrogate pairs
// joined, and the four-character text "\r\n" to a line end; nullopt for a
// malformed escape.
std::optional<std::string> DecodeUnicode(const std::string& text);

// gzip (level 9, window bits 31); nullopt for an empty text or an error.
std::optional<Bytes> CompressGZip(const std::string& text);
// Inflates gzip or zlib data (window bits 47); nullopt for empty, truncated
// or garbage data, or past `limit` bytes of output (a bomb).
constexpr size_t kGZipOutputLimit = 16u << 20;
std::optional<std::string> DecompressGZip(const Bytes& data, size_t limit = kGZipOutputLimit);

// Typed getters.
nlohmann::json DictionaryValue(const nlohmann::json& dict, const std::string& key, const nlohmann::json& def);
nlohmann::json ArrayValue(const nlohmann::json& dict, const std::string& key, const nlohmann::json& def);
int32_t IntValue(const nlohmann::json& dict, const std::string& key, int32_t def);
int64_t LongLongValue(const nlohmann::json& dict, const std::string& key, int64_t def);
double DoubleValue(const nlohmann::json& dict, const std::string& key, double def);
float FloatValue(const nlohmann::json& dict, const std::string& key, float def);
bool BoolValue(const nlohmann::json& dict, const std::string& key, bool def);
// operation 2: as it is; 1: trimmed, then unescaped; other: trimmed. A
// number gives its text.
std::string StringValue(const nlohmann::json& dict, const std::string& key, const std::string& def, int operation);
