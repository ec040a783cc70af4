// tablepack --out <folder> [--version N] [--with FILE]... [--more DIR] <table>.csv...
// Writes <folder>/<table>.bin for every source and <folder>/TableIdx.xml.
// A file given with --with (the game information file) is copied beside
// them and listed in the index under its own name, as the update lists
// every file its archive brings. The index gives every file's digest. With --more, a source whose file name DIR
// also holds gets that file's rows after its own (its first line must name
// the same columns): an update that adds rows without a copy of the table.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/md5.h"
#include "tools/tablepack/table_pack.h"

namespace {

// The rows of DIR/<base>.csv after `rows`, when that file exists.
bool AddMoreRows(const std::string& dir, const std::string& base, std::vector<std::vector<std::string>>& rows,
                 std::string& error) {
  if (dir.empty()) return true;
  const std::string path = dir + "/" + base + ".csv";
  std::ifstream in(path, std::ios::binary);
  if (!in) return true;
  std::stringstream text;
  text << in.rdbuf();
  if (tablepack::AppendCsvRows(text.str(), rows, error)) return true;
  error = path + ": " + error;
  return false;
}

std::string DigestOf(const std::string& bytes) {
  MD5 md5;
  md5.Update(bytes.data(), bytes.size());
  return md5.ToString();
}

}  // namespace

int main(int argc, char** argv) {
  std::string outDir;
  int version = 1;
  std::string moreDir;
  std::vector<std::string> sources, with;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) outDir = argv[++i];
    else if (a == "--version" && i + 1 < argc) version = std::atoi(argv[++i]);
    else if (a == "--with" && i + 1 < argc) with.push_back(argv[++i]);
    else if (a == "--more" && i + 1 < argc) moreDir = argv[++i];
    else sources.push_back(a);
  }
  if (outDir.empty() || sources.empty()) {
    std::fprintf(stderr, "usage: tablepack --out <folder> [--version N] [--with FILE]... [--more DIR] <table>.csv...\n");
    return 2;
  }
  std::vector<std::string> names, digests;
  for (const std::string& file : with) {
    const std::string base = file.substr(file.find_last_of('/') + 1);
    const size_t dot = base.rfind('.');
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::ofstream out(outDir + "/" + base, std::ios::binary);
    out << bytes.str();
    if (!in || !out || dot == 0 || dot == std::string::npos) {
      std::fprintf(stderr, "tablepack: cannot copy %s\n", file.c_str());
      return 1;
    }
    names.push_back(base.substr(0, dot));
    digests.push_back(DigestOf(bytes.str()));
  }
  for (const std::string& src : sources) {
    std::string base = src.substr(src.find_last_of('/') + 1);
    if (base.size() < 5 || base.substr(base.size() - 4) != ".csv") {
      std::fprintf(stderr, "tablepack: %s is not a .csv source\n", src.c_str());
      return 1;
    }
    base.resize(base.size() - 4);
    const int32_t index = tablepack::TableIndexOf(base);
    if (index < 0) {
      std::fprintf(stderr, "tablepack: %s names no table\n", src.c_str());
      return 1;
    }
    std::ifstream in(src, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::vector<std::string>> rows;
    std::string error, bytes;
    if (!in || !tablepack::ParseCsv(text.str(), rows, error) || !AddMoreRows(moreDir, base, rows, error) ||
        !tablepack::PackTable(index, std::vector<std::vector<std::string>>(rows.begin() + (rows.empty() ? 0 : 1), rows.end()), bytes, error)) {
      std::fprintf(stderr, "tablepack: %s: %s\n", src.c_str(), in ? error.c_str() : "cannot be read");
      return 1;
    }
    std::ofstream out(outDir + "/" + base + ".bin", std::ios::binary);
    out << bytes;
    if (!out) {
      std::fprintf(stderr, "tablepack: cannot write %s/%s.bin\n", outDir.c_str(), base.c_str());
      return 1;
    }
    names.push_back(base);
    digests.push_back(DigestOf(bytes));
  }
  std::ofstream idx(outDir + "/TableIdx.xml", std::ios::binary);
  idx << tablepack::TableIndexXml(names, version, digests);
  return idx ? 0 : 1;
}
