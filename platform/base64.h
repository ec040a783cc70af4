// Base64 (the standard alphabet, with padding) for bytes kept in text files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lb {

std::string Base64Encode(const std::vector<uint8_t>& bytes);
// nullopt for a character outside the alphabet or a length that is not a
// multiple of 4.
std::optional<std::vector<uint8_t>> Base64Decode(const std::string& text);

}  // namespace lb
