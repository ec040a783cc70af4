// What the scans of the code share: reading a source and telling its code
// from its comments and literals.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace codescan {

struct Literal {
  size_t at;         // offset of the opening quote
  std::string text;  // decoded (escapes, \x bytes)
};

struct Scanned {
  // The source with comments, string and character literals blanked (line
  // breaks kept, so line numbers and offsets still hold).
  std::string blank;
  // The string literals (not character literals), raw ones included.
  std::vector<Literal> literals;
};

Scanned Scan(const std::string& source);
inline std::string Code(const std::string& source) { return Scan(source).blank; }

std::string ReadAll(const std::filesystem::path& p);
// 1-based line of an offset.
int LineOf(const std::string& s, size_t at);

}  // namespace codescan
