// Every listed song's pictures as the build drew them from its score: every
// size the screens fetch, no two covers alike, the title band where the
// screens crop; and the build refusing a song it cannot draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/glview.h"
#include "platform/paths.h"
#include "platform/picture_codec.h"
#include "support/temp_dir.h"
#include "tools/tablepack/csv_cells.h"

namespace {

const std::string kTables = std::string(LANEBEAT_SOURCE_DIR) + "/assets/tables/";
const std::string kServed = std::string(LANEBEAT_BINARY_DIR) + "/server/http/res/song/";

struct Listed {
  std::string res, title;
};

// The songs of tables 12 and 17 and of the short song's tables, once each,
// with the title of the first row naming them.
std::vector<Listed> ListedSongs() {
  std::vector<Listed> out;
  for (const char* table : {"vireo_song_client.csv", "short_song/vireo_song_client.csv", "vireo_papasong_client.csv",
                            "short_song/vireo_papasong_client.csv"}) {
    std::ifstream in(kTables + table);
    std::vector<std::string> header;
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      const std::vector<std::string> cells = tablepack::CsvCells(line);
      if (header.empty()) {
        header = cells;
        continue;
      }
      std::map<std::string, std::string> row;
      for (size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
      const std::string res = row["resName"];
      if (!res.empty() && std::none_of(out.begin(), out.end(), [&](const Listed& l) { return l.res == res; }))
        out.push_back({res, row["name"]});
    }
  }
  return out;
}

std::optional<lb::picture::Rgba> Picture(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return lb::picture::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// The sizes the screens ask for, by the file's suffix.
struct Size {
  const char* suffix;
  int w, h;
};
constexpr Size kSizes[] = {
    {"", 256, 160}, {"_title_ipad", 200, 120}, {"_title_140_90", 140, 90}, {"_cover_hd", 200, 200}, {"_ipad", 480, 320}};

// CIE L*a*b* of an sRGB pixel.
struct Lab {
  double l, a, b;
};
Lab ToLab(const uint8_t* p) {
  auto lin = [](double c) {
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const double r = lin(p[0]), g = lin(p[1]), b = lin(p[2]);
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.9505, y = 0.2126 * r + 0.7152 * g + 0.0722 * b,
               z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.089;
  auto fn = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
  return {116 * fn(y) - 16, 500 * (fn(x) - fn(y)), 200 * (fn(y) - fn(z))};
}

// A cover's scene (above the band) seen small: 32 x 14 cells. A backdrop
// has no band: the whole of it is seen.
struct Thumb {
  std::string res;
  std::vector<Lab> cells;
};
constexpr int kThumbW = 32, kThumbH = 14;
Thumb SceneThumb(const std::string& res, const lb::picture::Rgba& cover, bool banded = true) {
  const lb::picture::Rgba small = lb::picture::ScaleTo(cover, kThumbW, banded ? 20 : kThumbH);
  Thumb t{res, {}};
  for (int y = 0; y < kThumbH; ++y)
    for (int x = 0; x < kThumbW; ++x) t.cells.push_back(ToLab(&small.pixels[(size_t(y) * kThumbW + x) * 4]));
  return t;
}

// The mean colour distance (CIE76 delta E) of two thumbnails.
double ColourDistance(const Thumb& p, const Thumb& q) {
  double sum = 0;
  for (size_t i = 0; i < p.cells.size(); ++i)
    sum += std::sqrt(std::pow(p.cells[i].l - q.cells[i].l, 2) + std::pow(p.cells[i].a - q.cells[i].a, 2) +
                     std::pow(p.cells[i].b - q.cells[i].b, 2));
  return sum / double(p.cells.size());
}

// How alike two thumbnails' compositions are, whatever their colours: the
// correlation of where their edges lie (the change of lightness from cell
// to cell). 1: the same drawing in other colours.
double EdgeLikeness(const Thumb& p, const Thumb& q) {
  auto edges = [](const Thumb& t) {
    std::vector<double> out;
    auto l = [&t](int x, int y) { return t.cells[size_t(y) * kThumbW + x].l; };
    for (int y = 1; y + 1 < kThumbH; ++y)
      for (int x = 1; x + 1 < kThumbW; ++x) out.push_back(std::hypot(l(x + 1, y) - l(x - 1, y), l(x, y + 1) - l(x, y - 1)));
    return out;
  };
  const std::vector<double> a = edges(p), b = edges(q);
  double ma = 0, mb = 0;
  for (size_t i = 0; i < a.size(); ++i) ma += a[i], mb += b[i];
  ma /= double(a.size());
  mb /= double(b.size());
  double cov = 0, va = 0, vb = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    cov += (a[i] - ma) * (b[i] - mb);
    va += (a[i] - ma) * (a[i] - ma);
    vb += (b[i] - mb) * (b[i] - mb);
  }
  return va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : 1.0;
}

// Writes pictures side by side into build/screens/<name>.png (the contact
// sheet shows them), each scaled to cell_w x cell_h.
void WriteSheet(const std::string& name, const std::vector<lb::picture::Rgba>& pictures, int columns, int cellW,
                int cellH) {
  constexpr int kGap = 8;
  const int rows = (int(pictures.size()) + columns - 1) / columns;
  lb::FrameImage sheet;
  sheet.width = columns * (cellW + kGap) + kGap;
  sheet.height = rows * (cellH + kGap) + kGap;
  sheet.rgba.assign(size_t(sheet.width) * sheet.height * 4, 0x30);
  for (size_t i = 3; i < sheet.rgba.size(); i += 4) sheet.rgba[i] = 0xFF;
  for (size_t k = 0; k < pictures.size(); ++k) {
    const lb::picture::Rgba cell = lb::picture::ScaleTo(pictures[k], cellW, cellH);
    const int x0 = kGap + int(k % size_t(columns)) * (cellW + kGap), y0 = kGap + int(k / size_t(columns)) * (cellH + kGap);
    for (int y = 0; y < cellH; ++y)
      std::copy_n(&cell.pixels[size_t(y) * cellW * 4], cellW * 4, &sheet.rgba[(size_t(y0 + y) * sheet.width + x0) * 4]);
  }
  const std::string dir = std::string(LANEBEAT_BINARY_DIR) + "/screens";
  lb::MakeDirs(dir);
  EXPECT_TRUE(lb::WritePng(dir + "/" + name + ".png", sheet)) << name;
}

TEST(SongCovers, EveryListedSongHasEverySize) {
  const std::vector<Listed> songs = ListedSongs();
  ASSERT_GE(songs.size(), 29u);
  std::vector<lb::picture::Rgba> covers, squares, backdrops;
  for (const Listed& song : songs)
    for (const Size& size : kSizes) {
      const std::string path = kServed + song.res + "/" + song.res + size.suffix + ".jpg";
      const auto picture = Picture(path);
      ASSERT_TRUE(picture) << path << " is missing or not a picture";
      EXPECT_EQ(picture->width, size.w) << path;
      EXPECT_EQ(picture->height, size.h) << path;
      if (size.suffix == std::string()) covers.push_back(*picture);
      if (size.suffix == std::string("_cover_hd")) squares.push_back(*picture);
      if (size.suffix == std::string("_ipad")) backdrops.push_back(*picture);
    }
  WriteSheet("song_covers", covers, 5, 256, 160);
  WriteSheet("song_covers_square", squares, 8, 120, 120);
  WriteSheet("papa_backdrops", backdrops, 5, 240, 160);
}

// A slow minor harp piece and a fast brass piece must not look alike. On
// 32 x 14 cells of their scenes any two covers differ by a mean colour
// distance (CIE76 delta E) above 10, and their edges lie elsewhere (a
// correlation below 0.7). The one template the covers had before, in each
// song's colours, fails both: First Light and Long Road were 3.5 and 1.0
// apart, half of all pairs at least 0.7 alike; these covers' nearest pair
// is 13.1 apart, their most alike edges 0.58.
TEST(SongCovers, NoTwoCoversAreAlike) {
  std::vector<Thumb> thumbs;
  for (const Listed& song : ListedSongs()) {
    const auto cover = Picture(kServed + song.res + "/" + song.res + ".jpg");
    ASSERT_TRUE(cover) << song.res;
    thumbs.push_back(SceneThumb(song.res, *cover));
  }
  double nearest = 1e9, mostAlike = -1;
  std::string nearestPair, alikePair;
  for (size_t i = 0; i < thumbs.size(); ++i)
    for (size_t j = i + 1; j < thumbs.size(); ++j) {
      const double colour = ColourDistance(thumbs[i], thumbs[j]);
      const double edges = EdgeLikeness(thumbs[i], thumbs[j]);
      const std::string pair = thumbs[i].res + " and " + thumbs[j].res;
      EXPECT_GT(colour, 10.0) << pair << ": their colours are near";
      EXPECT_LT(edges, 0.7) << pair << ": one composition";
      if (colour < nearest) nearest = colour, nearestPair = pair;
      if (edges > mostAlike) mostAlike = edges, alikePair = pair;
    }
  std::printf("nearest colours: %s, delta E %.1f; most alike edges: %s, %.2f\n", nearestPair.c_str(), nearest,
              alikePair.c_str(), mostAlike);
}

// The PaPa songs (the PaPa tables' songs, once each).
std::vector<std::string> PapaSongs() {
  std::vector<std::string> out;
  for (const char* table : {"vireo_papasong_client.csv", "short_song/vireo_papasong_client.csv"}) {
    std::ifstream in(kTables + table);
    std::vector<std::string> header;
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      const std::vector<std::string> cells = tablepack::CsvCells(line);
      if (header.empty()) {
        header = cells;
        continue;
      }
      const auto at = std::find(header.begin(), header.end(), "resName");
      const size_t i = size_t(at - header.begin());
      if (at != header.end() && i < cells.size() && std::find(out.begin(), out.end(), cells[i]) == out.end())
        out.push_back(cells[i]);
    }
  }
  return out;
}

// Each PaPa song plays before its own place: the closest two of the PaPa
// backdrops are at least as far apart, by the covers' own measure, as the
// closest two of their covers (one template recoloured per song put two of
// them 7.1 apart while their covers were over 13).
TEST(SongCovers, PapaBackdropsAreAsFarApartAsTheirCovers) {
  const std::vector<std::string> papa = PapaSongs();
  ASSERT_GE(papa.size(), 7u);
  std::vector<Thumb> covers, backdrops;
  for (const std::string& res : papa) {
    const auto cover = Picture(kServed + res + "/" + res + ".jpg");
    const auto backdrop = Picture(kServed + res + "/" + res + "_ipad.jpg");
    ASSERT_TRUE(cover && backdrop) << res;
    covers.push_back(SceneThumb(res, *cover));
    backdrops.push_back(SceneThumb(res, *backdrop, false));
  }
  auto nearest = [](const std::vector<Thumb>& t, std::string* pair) {
    double best = 1e9;
    for (size_t i = 0; i < t.size(); ++i)
      for (size_t j = i + 1; j < t.size(); ++j)
        if (const double d = ColourDistance(t[i], t[j]); d < best) best = d, *pair = t[i].res + " and " + t[j].res;
    return best;
  };
  std::string coverPair, backdropPair;
  const double coverGap = nearest(covers, &coverPair), backdropGap = nearest(backdrops, &backdropPair);
  EXPECT_GE(backdropGap, coverGap) << "backdrops of " << backdropPair << " are " << backdropGap
                                   << " apart; the nearest covers (" << coverPair << ") " << coverGap;
  std::printf("nearest PaPa covers: %s, %.1f; nearest backdrops: %s, %.1f\n", coverPair.c_str(), coverGap,
              backdropPair.c_str(), backdropGap);
}

// Where the screens crop: the band is the bottom 28 % of every size, its
// top edge lit across the width, and the title's ink (near-white pixels)
// stays in the band's middle, inside the picture's middle square, so a
// square crop keeps the title whole and a strip of the top 72 % shows the
// scene without it.
TEST(SongCovers, TheTitleBandIsWhereTheScreensCrop) {
  for (const Listed& song : ListedSongs())
    for (const Size& size : kSizes) {
      if (size.suffix == std::string("_ipad")) continue;  // the backdrop has no title
      const std::string path = kServed + song.res + "/" + song.res + size.suffix + ".jpg";
      const auto p = Picture(path);
      ASSERT_TRUE(p) << path;
      const int w = p->width, h = p->height;
      auto at = [&](int x, int y) { return &p->pixels[(size_t(y) * w + x) * 4]; };
      // The drawing is 480 x 300 cropped to fit: the band's top in this size.
      const double scale = std::max(w / 480.0, h / 300.0);
      const int bandTop = int(std::lround(216 * scale - (300 * scale - h) / 2));
      EXPECT_NEAR(bandTop, int(0.72 * h), 3) << path;
      int lit = 0;
      for (int x = 0; x < w; ++x) {
        int best = 0;
        for (int y = std::max(bandTop - 2, 0); y <= std::min(bandTop + 2, h - 1); ++y) {
          const uint8_t* c = at(x, y);
          best = std::max(best, (c[0] + c[1] + c[2]) / 3);
        }
        if (best > 110) ++lit;
      }
      EXPECT_GT(lit, w * 9 / 10) << path << ": the band's lit edge at y " << bandTop;
      int ink = 0, left = w, right = -1, top = h, bottom = -1;
      for (int y = bandTop + 3; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const uint8_t* c = at(x, y);
          if (c[0] < 215 || c[1] < 215 || c[2] < 215) continue;
          ++ink;
          left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
      ASSERT_GT(ink, w * h / 400) << path << ": no title on the band";
      const int square = std::min(w, h);
      EXPECT_GE(left, (w - square) / 2) << path << ": the title leaves the middle square";
      EXPECT_LE(right, (w + square) / 2) << path << ": the title leaves the middle square";
      EXPECT_GT(top, bandTop) << path;
      EXPECT_LT(bottom, h - 1) << path << ": the title is cut at the bottom";
      // The title is as wide as the band lets it be for its length: a word
      // of a few letters is not set small.
      EXPECT_GT(right - left, square / 4) << path << ": the title is small";
    }
}

struct ToolRun {
  int status = -1;
  std::string out;
};
ToolRun RunTool(const std::string& cmd) {
  ToolRun r;
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen((cmd + " 2>&1").c_str(), "r"), pclose);
  if (!p) return r;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p.get())) > 0) r.out.append(buf, n);
  r.status = pclose(p.release());
  return r;
}

// A listed song without a score, and a drawing that does not render, stop
// the build, each naming the file.
TEST(SongCovers, ASongWithoutAScoreOrADrawingThatDoesNotRenderStopsTheBuild) {
  lbtest::TempDir dir;
  dir.Write("songs.csv", "songId,extraId,name,resName\n1,1,First Light,first_light\n2,2,No Such Song,no_such_song\n");
  dir.Write("papa.csv", "id,value2,name,difficulty,level,resName\n");
  const std::string tool = "python3 '" + std::string(LANEBEAT_SOURCE_DIR) + "/scripts/gen_cover_art.py' ";
  const std::string tables = " --songs '" + dir.path() + "/songs.csv' --papa '" + dir.path() + "/papa.csv'";
  const std::string music = " --music '" + std::string(LANEBEAT_SOURCE_DIR) + "/assets/music' --out '" + dir.path() + "'";
  const ToolRun missing = RunTool(tool + "song no_such_song" + music + tables);
  EXPECT_NE(missing.status, 0);
  EXPECT_NE(missing.out.find("assets/music/no_such_song/no_such_song.score"), std::string::npos) << missing.out;
  EXPECT_NE(missing.out.find("songs.csv:3"), std::string::npos) << missing.out << ": the row that lists it";
  EXPECT_FALSE(lb::IsRegularFile(dir.path() + "/no_such_song.svg"));

  const ToolRun drawn = RunTool(tool + "song first_light" + music + tables);
  ASSERT_EQ(drawn.status, 0) << drawn.out;
  const std::string picturegen = "'" + std::string(LANEBEAT_BINARY_DIR) + "/picturegen' '" + dir.path() +
                                 "/first_light.sprite' cover '" + dir.path() + "/cover.jpg' ipad '" + dir.path() +
                                 "/ipad.jpg'";
  const ToolRun good = RunTool(picturegen);
  EXPECT_EQ(good.status, 0) << good.out;
  const auto cover = Picture(dir.path() + "/cover.jpg");
  ASSERT_TRUE(cover);
  EXPECT_EQ(cover->width, 256);
  dir.Write("first_light.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"480\" height=\"300\"><rect");
  const ToolRun broken = RunTool(picturegen);
  EXPECT_NE(broken.status, 0);
  EXPECT_NE(broken.out.find("first_light.svg"), std::string::npos) << broken.out;
}

}  // namespace
