// Readable CSV table sources into the game's binary table files.
//
// A source is named after its table ("vireo_txt_client.csv"). Its first
// line names the columns for people; every further line is one row whose
// cells fill the table's fields in the order the game reads them. Cells
// are integers (decimal, or 0x hex), texts (UTF-8, shorter than the field)
// or byte blocks (hex digits, zero-filled). Lines starting with "#" and
// empty lines are skipped; cells may be quoted with '"' ("" for a quote).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tablepack {

// Splits CSV text into rows of cells; false with `error` on an unclosed
// quote.
bool ParseCsv(const std::string& text, std::vector<std::vector<std::string>>& rows, std::string& error);

// Appends the rows of CSV text `more` after `rows` (both with their header
// line first): the two headers must name the same columns. False with
// `error`, `rows` unchanged, when they differ or `more` does not parse.
bool AppendCsvRows(const std::string& more, std::vector<std::vector<std::string>>& rows, std::string& error);

// The file of table `index` (head version 6) from CSV rows without the
// header line. False with `error` naming the row and column on a bad cell.
bool PackTable(int32_t index, const std::vector<std::vector<std::string>>& rows, std::string& out,
               std::string& error);

// The table index for the given table names: version `version`, every table
// WebPrior, each with the digest of its file at the same place of `digests`
// (the game sets aside a downloaded file that differs from it).
std::string TableIndexXml(const std::vector<std::string>& names, int32_t version,
                          const std::vector<std::string>& digests = {});

// The table index of a file name ("vireo_txt_client"), -1 when none.
int32_t TableIndexOf(const std::string& name);

}  // namespace tablepack
