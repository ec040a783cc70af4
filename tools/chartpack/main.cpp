// chartpack: readable chart texts into the game's charts, by the input's
// extension: ".chart" into ".imd" (key mode), ".papa" into ".mde" (PaPa).
//   chartpack <in> <out> [<in> <out> ...]
// and the rules across the charts the song tables list (chart_check.h):
//   chartpack check [--stamp FILE] --tables SONGS.csv PAPA.csv [--tables ...] <chart text> ...
// which names every chart and note that breaks one, and touches FILE when
// none does.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tools/chartpack/chart_check.h"
#include "tools/chartpack/chart_text.h"
#include "tools/chartpack/papa_text.h"

namespace {

bool EndsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

std::string Stem(const std::string& path) {
  std::string base = path.substr(path.find_last_of('/') + 1);
  return base.substr(0, base.find_last_of('.'));
}

int Check(int argc, char** argv) {
  std::vector<chartpack::ListedChart> listed;
  std::map<std::string, std::string> texts;  // stem -> path
  std::string stamp, error;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--tables" && i + 2 < argc) {
      if (!chartpack::ReadListedCharts(argv[i + 1], argv[i + 2], listed, error)) {
        std::fprintf(stderr, "chartpack: %s\n", error.c_str());
        return 1;
      }
      i += 2;
    } else if (a == "--stamp" && i + 1 < argc) {
      stamp = argv[++i];
    } else {
      texts[Stem(a)] = a;
    }
  }
  std::vector<std::string> broken;
  std::vector<chartpack::ChartFacts> facts;
  for (const chartpack::ListedChart& l : listed) {
    auto it = texts.find(l.stem);
    if (it == texts.end()) {
      broken.push_back(l.stem + ": listed by the tables, but no chart text was given");
      continue;
    }
    std::string text;
    if (!chartpack::ReadSource(it->second, text, error)) {
      broken.push_back(error);
      continue;
    }
    if (l.lanes == 0) {
      chartpack::PaPaChart chart;
      if (chartpack::ParsePaPaText(text, chart, error)) facts.push_back(chartpack::FactsOf(l, chart));
      else broken.push_back(it->second + ": " + error);
    } else {
      chartpack::Chart chart;
      if (chartpack::ParseChartText(text, chart, error)) facts.push_back(chartpack::FactsOf(l, chart));
      else broken.push_back(it->second + ": " + error);
    }
  }
  for (const std::string& b : chartpack::CheckCharts(facts)) broken.push_back(b);
  for (const std::string& b : broken) std::fprintf(stderr, "chartpack: %s\n", b.c_str());
  if (!broken.empty()) return 1;
  if (!stamp.empty()) std::ofstream(stamp, std::ios::trunc) << facts.size() << " charts keep every rule\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "check") == 0) return Check(argc, argv);
  if (argc < 3 || argc % 2 != 1 || std::strcmp(argv[1], "--help") == 0) {
    std::fprintf(stderr,
                 "usage: chartpack <in.chart|in.papa> <out.imd|out.mde> [<in> <out> ...]\n"
                 "       chartpack check [--stamp FILE] --tables SONGS.csv PAPA.csv [--tables ...] <chart text> ...\n");
    return 2;
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string in = argv[i];
    std::string error;
    const bool papa = EndsWith(in, ".papa");
    if (!(papa ? chartpack::PackPaPaFile(in, argv[i + 1], error) : chartpack::PackFile(in, argv[i + 1], error))) {
      std::fprintf(stderr, "chartpack: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
