// chartpack: readable chart texts into the game's charts, by the input's
// extension: ".chart" into ".imd" (key mode), ".papa" into ".mde" (PaPa).
//   chartpack <in> <out> [<in> <out> ...]
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/chartpack/chart_text.h"
#include "tools/chartpack/papa_text.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 != 1 || std::strcmp(argv[1], "--help") == 0) {
    std::fprintf(stderr, "usage: chartpack <in.chart|in.papa> <out.imd|out.mde> [<in> <out> ...]\n");
    return 2;
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string in = argv[i];
    std::string error;
    const bool papa = in.size() > 5 && in.compare(in.size() - 5, 5, ".papa") == 0;
    if (!(papa ? chartpack::PackPaPaFile(in, argv[i + 1], error) : chartpack::PackFile(in, argv[i + 1], error))) {
      std::fprintf(stderr, "chartpack: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
