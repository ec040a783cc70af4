// The cells of one line of a table source, for the readers that go through
// a source line by line (they name the line of a bad row): commas split,
// double quotes hold commas, a carriage return is dropped. A table packed
// for the game goes through tablepack::ParseCsv, which also reads quoted
// line breaks and "" escapes.
#pragma once

#include <string>
#include <vector>

namespace tablepack {

inline std::vector<std::string> CsvCells(const std::string& line) {
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    else if (c == ',' && !quoted) cells.emplace_back();
    else if (c != '\r') cells.back() += c;
  }
  return cells;
}

}  // namespace tablepack
