/*
 * Turns CSV text into the bytes of a binary table file, and writes the XML index naming such
 * files. ParseCsv makes rows of string cells, with the column line still first; AppendCsvRows
 * relies on that line to match two sources, but PackTable must be given the rows without it.
 * PackTable looks up the table's layout and writes a 140-byte head followed by one fixed-size
 * record per row, placing each cell at its field's offset. Failures return false with a message in
 * `error`.
 */
#include "tools/tablepack/table_pack.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "data/table_layout.h"
#include "data/table_records.h"
#include "platform/byte_reader.h"

namespace tablepack {
namespace {

using GamePlay::TableField;
using GamePlay::TableFieldKind;

// Overwrites `width` bytes inside `b` and never grows it, so the string must already reach `at` +
// `width`.
void PutLE(std::string& b, size_t at, int64_t v, int32_t width) {
  lb::StoreLE(reinterpret_cast<uint8_t*>(&b[at]), static_cast<uint64_t>(v), static_cast<size_t>(width));
}

// An empty cell counts as 0. The range joins the signed and unsigned ones of the width: one byte
// takes -128 to 255, so -1 and 255 both store FF. Eight bytes take the signed range only.
bool ParseInt(const std::string& cell, int32_t width, int64_t& v) {
  if (cell.empty()) return v = 0, true;
  // strtoll reports overflow through errno and does not clear it on success, so an old value would
  // reject a good cell.
  errno = 0;
  char* end = nullptr;
  long long n = std::strtoll(cell.c_str(), &end, 0);
  if (errno || *end) return false;
  const int64_t lo = width >= 8 ? INT64_MIN : -(int64_t{1} << (8 * width - 1));
  const int64_t hi = width >= 8 ? INT64_MAX : (int64_t{1} << (8 * width)) - 1;
  if (n < lo || n > hi) return false;
  v = n;
  return true;
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool ParseCsv(const std::string& text, std::vector<std::vector<std::string>>& rows, std::string& error) {
  rows.clear();
  std::vector<std::string> row;
  std::string cell;
  bool quoted = false, any = false, lineStart = true, comment = false;
  // Runs one step past the end with a made-up newline, so a last line without a line break is
  // still stored.
  for (size_t i = 0; i <= text.size(); ++i) {
    char c = i < text.size() ? text[i] : '\n';
    if (comment) {
      if (c == '\n') comment = false, lineStart = true;
      continue;
    }
    if (quoted) {
      // Inside quotes a doubled quote is one quote character; the extra ++i skips its second half.
      // Commas and line breaks there are plain text.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') cell += '"', ++i;
      else if (c == '"') quoted = false;
      else if (i == text.size()) return error = "unclosed quote", false;
      else cell += c;
      continue;
    }
    // Only an unquoted # as the very first character starts a comment; a first cell that must
    // begin with # has to be quoted.
    if (lineStart && c == '#') {
      comment = true;
      continue;
    }
    lineStart = false;
    if (c == '"') {
      quoted = any = true;
    } else if (c == ',') {
      row.push_back(cell), cell.clear(), any = true;
    } else if (c == '\n') {
      if (!cell.empty() && cell.back() == '\r') cell.pop_back();
      // `any` tells a blank line from one with empty cells: "," gives two empty cells and a quoted
      // empty text gives one, while a blank line gives no row.
      if (any || !cell.empty()) row.push_back(cell), rows.push_back(row);
      row.clear(), cell.clear(), any = false, lineStart = true;
    } else {
      cell += c;
    }
  }
  return true;
}

// Parses into a list of its own, so `rows` is touched only once the text has parsed and its first
// line equals the table's, cell for cell and in the same order.
bool AppendCsvRows(const std::string& more, std::vector<std::vector<std::string>>& rows, std::string& error) {
  std::vector<std::vector<std::string>> extra;
  if (!ParseCsv(more, extra, error)) return false;
  if (extra.empty() || rows.empty() || extra.front() != rows.front())
    return error = "its first line names other columns than the table's", false;
  rows.insert(rows.end(), extra.begin() + 1, extra.end());
  return true;
}

int32_t TableIndexOf(const std::string& name) {
  for (int32_t i = 0; i < GamePlay::kTableCount; ++i) {
    const GamePlay::TableLayout* l = GamePlay::GetTableLayout(i);
    // Layouts with an empty name are passed over, so an empty `name` finds no table.
    if (*l->name && name == l->name) return i;
  }
  return -1;
}

// On failure `out` may already hold the head and the rows before the bad one, so the caller must
// discard it.
bool PackTable(int32_t index, const std::vector<std::vector<std::string>>& rows, std::string& out,
               std::string& error) {
  const GamePlay::TableLayout* layout = GamePlay::GetTableLayout(index);
  if (!layout || !*layout->name || layout->fileRowSize <= 0) return error = "table has no rows", false;
  const TableField* fields = layout->fields;
  const size_t fieldCount = layout->fieldCount;
  const size_t unit = static_cast<size_t>(layout->fileRowSize);
  out.assign(140, '\0');
  PutLE(out, 0, 0x5345534D, 4);
  PutLE(out, 4, 6, 4);
  PutLE(out, 8, layout->fileRowSize, 4);
  PutLE(out, 12, static_cast<int64_t>(rows.size()), 4);
  std::memcpy(&out[16], layout->name, std::strlen(layout->name));
  PutLE(out, 132, 140, 4);
  for (size_t r = 0; r < rows.size(); ++r) {
    const std::vector<std::string>& cells = rows[r];
    // Counts rows and columns from 1, without the column line. A row with 3 of 5 cells is reported
    // at column 4, the first one missing.
    auto fail = [&](size_t col, const std::string& why) {
      error = "row " + std::to_string(r + 1) + ", column " + std::to_string(col + 1) + ": " + why;
      return false;
    };
    if (cells.size() != fieldCount)
      return fail(cells.size(), "expected " + std::to_string(fieldCount) + " cells, found " +
                                    std::to_string(cells.size()));
    // Starts as zeros, which then fill whatever the cells leave unwritten: the rest of a short
    // text or byte block and any gap between fields.
    std::string row(unit, '\0');
    for (size_t f = 0; f < fieldCount; ++f) {
      const TableField& field = fields[f];
      const std::string& cell = cells[f];
      const size_t at = static_cast<size_t>(field.offset);
      switch (field.kind) {
        case TableFieldKind::kInt: {
          int64_t v = 0;
          if (!ParseInt(cell, field.width, v)) return fail(f, "not an integer of " + std::to_string(field.width) + " bytes: " + cell);
          PutLE(row, at, v, field.width);
          break;
        }
        case TableFieldKind::kText:
          // Keeps at least one zero byte after the text: a field of 32 bytes takes 31. Bytes are
          // counted, not letters, so accented UTF-8 letters use more than one.
          if (cell.size() >= static_cast<size_t>(field.width))
            return fail(f, "text longer than " + std::to_string(field.width - 1) + " bytes");
          std::memcpy(&row[at], cell.data(), cell.size());
          break;
        case TableFieldKind::kBytes:
          if (cell.size() % 2 || cell.size() / 2 > static_cast<size_t>(field.width))
            return fail(f, "bytes need an even number of hex digits, at most " + std::to_string(field.width * 2));
          for (size_t i = 0; i < cell.size(); i += 2) {
            int hi = Hex(cell[i]), lo = Hex(cell[i + 1]);
            if (hi < 0 || lo < 0) return fail(f, "not hex: " + cell);
            // Two digits make one byte, the high half first: "0A1F" puts 0A at the field's offset
            // and 1F after it.
            row[at + i / 2] = static_cast<char>(hi << 4 | lo);
          }
          break;
      }
    }
    out += row;
  }
  return true;
}

std::string TableIndexXml(const std::vector<std::string>& names, int32_t version,
                          const std::vector<std::string>& digests) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TableCfg_Tab>\n  <TableCfg>\n    <ver>" +
                    std::to_string(version) + "</ver>\n  </TableCfg>\n";
  for (size_t i = 0; i < names.size(); ++i) {
    xml += "  <TableInfo>\n    <TableName>" + names[i] + ".xml</TableName>\n    <WebPrior>True</WebPrior>\n";
    // Digests pair with names by position; a name beyond the end of `digests` is listed without an
    // MD5 element.
    if (i < digests.size()) xml += "    <MD5>" + digests[i] + "</MD5>\n";
    xml += "  </TableInfo>\n";
  }
  return xml + "</TableCfg_Tab>\n";
}

}  // namespace tablepack
