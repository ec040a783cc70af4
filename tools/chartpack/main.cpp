// chartpack: readable chart texts into ".imd" charts.
//   chartpack <in.chart> <out.imd> [<in.chart> <out.imd> ...]
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/chartpack/chart_text.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 != 1 || std::strcmp(argv[1], "--help") == 0) {
    std::fprintf(stderr, "usage: chartpack <in.chart> <out.imd> [<in.chart> <out.imd> ...]\n");
    return 2;
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string error;
    if (!chartpack::PackFile(argv[i], argv[i + 1], error)) {
      std::fprintf(stderr, "chartpack: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
