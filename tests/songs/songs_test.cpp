// Every song the tables list, as the local server serves it: its music is
// there, as long as its table row says, sounds like music (energy low,
// middle and high, no long silence), and its charts follow the music (the
// notes fall on the onsets the audio shows, clearly more often than the
// same chart shifted off its beat or the same count of notes dropped on
// its grid at random).
#include <gtest/gtest.h>
#include <mpg123.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gameplay/chart/song_chart.h"
#include "platform/paths.h"
#include "tools/chartpack/chart_check.h"
#include "tools/tablepack/csv_cells.h"

// papa_times.cpp
std::vector<double> PaPaNoteTimes(const std::string& mde);

namespace {

const std::string kTables = std::string(LANEBEAT_SOURCE_DIR) + "/assets/tables/";
const std::string kServed = std::string(LANEBEAT_BINARY_DIR) + "/server/http/res/song/";
const std::string kBuilt = std::string(LANEBEAT_BINARY_DIR) + "/songs/";

// A table's rows by column name (comment lines skipped; quoted cells keep
// their commas).
using Row = std::map<std::string, std::string>;
std::vector<Row> ReadTable(const std::string& name) {
  std::ifstream in(kTables + name);
  std::vector<Row> rows;
  std::vector<std::string> header;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> cells = tablepack::CsvCells(line);
    if (header.empty()) {
      header = cells;
      continue;
    }
    Row row;
    for (size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
    rows.push_back(row);
  }
  return rows;
}

int Int(const Row& row, const std::string& key) {
  auto it = row.find(key);
  return it == row.end() || it->second.empty() ? 0 : std::atoi(it->second.c_str());
}

struct ChartWant {
  std::string file;  // as served
  int lanes = 0;     // 0: PaPa
  int difficulty = 0;  // 0 easy, 1 normal, 2 hard
};

struct Song {
  std::string res;
  int seconds = 0;
  std::vector<ChartWant> charts;
};

// Every song of tables 12 and 17 by resource name, with the charts listed;
// the short song of the road tests (short_song/, added by a table update
// of its own) too.
std::vector<Song> ListedSongs() {
  std::vector<Song> songs;
  auto find = [&](const std::string& res) -> Song& {
    for (Song& s : songs)
      if (s.res == res) return s;
    songs.push_back(Song{res, 0, {}});
    return songs.back();
  };
  static const char* kDiff[] = {"e", "n", "h"};
  static const char* kSuffix[] = {"ez", "nm", "hd"};
  std::vector<Row> keyRows = ReadTable("vireo_song_client.csv"), papaRows = ReadTable("vireo_papasong_client.csv");
  for (const Row& r : ReadTable("short_song/vireo_song_client.csv")) keyRows.push_back(r);
  for (const Row& r : ReadTable("short_song/vireo_papasong_client.csv")) papaRows.push_back(r);
  for (const Row& r : keyRows) {
    Song& s = find(r.at("resName"));
    s.seconds = Int(r, "number");
    for (int lanes = 4; lanes <= 6; ++lanes)
      for (int d = 0; d < 3; ++d)
        if (Int(r, "level" + std::to_string(lanes) + kDiff[d]) > 0)
          s.charts.push_back({s.res + "_" + std::to_string(lanes) + "k_" + kSuffix[d] + ".imd", lanes, d});
  }
  static const char* kPaPa[] = {"Easy", "Normal", "Hard"};
  for (const Row& r : papaRows) {
    Song& s = find(r.at("resName"));
    s.seconds = Int(r, "seconds");
    const int d = Int(r, "difficulty") - 1;
    if (d >= 0 && d < 3) s.charts.push_back({s.res + "_Papa_" + kPaPa[d] + ".zip", 0, d});
  }
  return songs;
}

// The decoded music, mixed to one channel, as the game's decoder reads it.
struct Music {
  long rate = 0;
  std::vector<float> samples;
  double Seconds() const { return rate ? double(samples.size()) / rate : 0; }
};

Music Decode(const std::string& path) {
  Music m;
  static const int init = mpg123_init();
  (void)init;
  int err = 0;
  std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)> h(mpg123_new(nullptr, &err), mpg123_delete);
  if (!h || mpg123_open(h.get(), path.c_str()) != MPG123_OK) return m;
  int channels = 0, encoding = 0;
  if (mpg123_getformat(h.get(), &m.rate, &channels, &encoding) != MPG123_OK || channels < 1) return m;
  mpg123_format_none(h.get());
  mpg123_format(h.get(), m.rate, channels, MPG123_ENC_SIGNED_16);
  // Sized once: grown by doubling through a song, the samples' fresh pages
  // took a fifth of the time.
  if (mpg123_scan(h.get()) == MPG123_OK && mpg123_length(h.get()) > 0)
    m.samples.reserve(static_cast<size_t>(mpg123_length(h.get())));
  std::vector<unsigned char> buf(1 << 16);
  size_t done = 0;
  int rc = MPG123_OK;
  while ((rc = mpg123_read(h.get(), buf.data(), buf.size(), &done)) == MPG123_OK || rc == MPG123_NEW_FORMAT ||
         (rc == MPG123_DONE && done > 0)) {
    const int16_t* s = reinterpret_cast<const int16_t*>(buf.data());
    for (size_t i = 0; i + channels <= done / 2; i += channels) {
      float sum = 0;
      for (int c = 0; c < channels; ++c) sum += s[i + c];
      m.samples.push_back(sum / (32768.0f * channels));
    }
    if (rc == MPG123_DONE) break;
  }
  mpg123_close(h.get());
  return m;
}

// The length (s) of the music as the decoder would give it, from the frame
// headers alone.
double Seconds(const std::string& path) {
  static const int init = mpg123_init();
  (void)init;
  int err = 0;
  std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)> h(mpg123_new(nullptr, &err), mpg123_delete);
  long rate = 0;
  int channels = 0, encoding = 0;
  if (!h || mpg123_open(h.get(), path.c_str()) != MPG123_OK) return 0;
  if (mpg123_getformat(h.get(), &rate, &channels, &encoding) != MPG123_OK || rate <= 0) return 0;
  const off_t samples = mpg123_scan(h.get()) == MPG123_OK ? mpg123_length(h.get()) : off_t{-1};
  mpg123_close(h.get());
  return samples > 0 ? double(samples) / rate : 0;
}

// A second-order filter section (the usual cookbook forms).
struct Biquad {
  double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  static Biquad Make(bool high, double hz, double rate) {
    const double w = 2 * M_PI * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * 0.7071);
    const double a0 = 1 + alpha;
    Biquad q{};
    if (high) {
      q.b0 = (1 + c) / 2 / a0, q.b1 = -(1 + c) / a0, q.b2 = (1 + c) / 2 / a0;
    } else {
      q.b0 = (1 - c) / 2 / a0, q.b1 = (1 - c) / a0, q.b2 = (1 - c) / 2 / a0;
    }
    q.a1 = -2 * c / a0, q.a2 = (1 - alpha) / a0;
    return q;
  }
  double Step(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
  }
};

// Root mean square of the music in the bass (below 200 Hz), the middle
// (400 Hz to 2 kHz) and the treble (above 4 kHz).
std::vector<double> BandLevels(const Music& m) {
  Biquad bass = Biquad::Make(false, 200, m.rate);
  Biquad midLow = Biquad::Make(true, 400, m.rate), midHigh = Biquad::Make(false, 2000, m.rate);
  Biquad treble = Biquad::Make(true, 4000, m.rate);
  double e[3] = {0, 0, 0};
  for (float s : m.samples) {
    const double b = bass.Step(s), mid = midHigh.Step(midLow.Step(s)), t = treble.Step(s);
    e[0] += b * b, e[1] += mid * mid, e[2] += t * t;
  }
  const double n = std::max<size_t>(m.samples.size(), 1);
  return {std::sqrt(e[0] / n), std::sqrt(e[1] / n), std::sqrt(e[2] / n)};
}

// The longest stretch (s) of 50 ms windows quieter than -50 dBFS between
// `from` and `to` seconds.
double LongestSilence(const Music& m, double from, double to) {
  const size_t window = m.rate / 20;
  double longest = 0, run = 0;
  for (size_t i = size_t(from * m.rate); i + window <= m.samples.size() && i < size_t(to * m.rate); i += window) {
    double sum = 0;
    for (size_t k = i; k < i + window; ++k) sum += double(m.samples[k]) * m.samples[k];
    if (std::sqrt(sum / window) < 0.00316) {
      run += 0.05;
      longest = std::max(longest, run);
    } else {
      run = 0;
    }
  }
  return longest;
}

// The onsets (ms) the onset detector hears in a file.
std::vector<double> Onsets(const std::string& mp3) {
  std::vector<double> out;
  // Onsets closer than 30 ms count as one.
  const std::string command = "aubioonset -M 0.03 -i '" + mp3 + "' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  double t = 0;
  while (std::fscanf(pipe.get(), "%lf", &t) == 1) out.push_back(t * 1000.0);
  std::sort(out.begin(), out.end());
  return out;
}

// The onsets of the music below 1.5 kHz: drums, bass, chords and melody,
// without the hats and cymbals that tick on every step of many songs and
// would make every position of a grid an onset. The music is decoded as the
// game decodes it, filtered, and written for the detector as 16-bit WAV.
std::vector<double> LowOnsets(const Music& m) {
  const std::string wav = ::testing::TempDir() + "low_onsets_" + std::to_string(getpid()) + ".wav";
  {
    std::ofstream out(wav, std::ios::binary);
    auto put = [&](uint32_t v, int bytes) {
      for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const uint32_t data = static_cast<uint32_t>(m.samples.size() * 2), rate = static_cast<uint32_t>(m.rate);
    out.write("RIFF", 4), put(36 + data, 4), out.write("WAVEfmt ", 8), put(16, 4), put(1, 2), put(1, 2);
    put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2), out.write("data", 4), put(data, 4);
    Biquad low = Biquad::Make(false, 1500, static_cast<double>(m.rate));
    for (float x : m.samples) {
      const double y = std::clamp(low.Step(x), -1.0, 1.0);
      put(static_cast<uint32_t>(static_cast<int16_t>(std::lround(y * 32767.0))) & 0xffff, 2);
    }
  }
  std::vector<double> onsets = Onsets(wav);
  std::remove(wav.c_str());
  return onsets;
}

// The share (%) of `notes` within 30 ms of an onset.
double NearShare(const std::vector<double>& notes, const std::vector<double>& onsets) {
  size_t near = 0;
  for (double t : notes) {
    auto it = std::lower_bound(onsets.begin(), onsets.end(), t);
    double best = 1e9;
    if (it != onsets.end()) best = *it - t;
    if (it != onsets.begin()) best = std::min(best, t - *(it - 1));
    near += best <= 30.0;
  }
  return notes.empty() ? 0.0 : 100.0 * near / notes.size();
}

// The steps a beat a chart is written in: the coarsest grid that holds
// 95 % of its notes (to 2 ms).
int Subdivision(const std::vector<double>& notes, const std::vector<chartpack::Tempo>& tempos) {
  for (int steps : {1, 2, 4, 3, 8, 6, 12, 16, 24}) {
    size_t on = 0;
    for (double t : notes) {
      const chartpack::Tempo* at = &tempos.front();
      for (const chartpack::Tempo& q : tempos)
        if (q.time <= t) at = &q;
      const double step = 60000.0 / at->bpm / steps, k = (t - at->time) / step;
      on += std::fabs(k - std::round(k)) * step <= 2.0;
    }
    if (on >= 0.95 * notes.size()) return steps;
  }
  return 24;
}

// Every position of a grid of `steps` a beat from `from` to `to`.
std::vector<double> Grid(double from, double to, int steps, const std::vector<chartpack::Tempo>& tempos) {
  std::vector<double> grid;
  for (double t = from; t <= to + 0.5;) {
    const chartpack::Tempo* at = &tempos.front();
    for (const chartpack::Tempo& q : tempos)
      if (q.time <= t + 0.5) at = &q;
    const double step = 60000.0 / at->bpm / steps;
    const double g = at->time + std::round((t - at->time) / step) * step;
    if (grid.empty() || g > grid.back() + 1.0) grid.push_back(g);
    t = g + step;
  }
  return grid;
}

// How a set of note times stands against the music, and against chance
// made from the same notes: shifted off their beat by 40 to 250 ms either
// way, and the same count dropped at random on positions of their own grid
// over their span (each the mean of 20 draws, seeded: the same every run).
struct AgainstChance {
  double full = 0;   // near an onset of the whole music
  double low = 0;    // near an onset below 1.5 kHz
  double shift = 0;  // the same, for the shifted notes
  double grid = 0;   // the same, for the notes at random on the grid
  int steps = 0;
  // A clear margin over both. Shifted by a fraction of a beat, a chart
  // placed on the music's events keeps only chance coincidences: 25 points
  // (every shipped chart stands 37 or more above its shift). At random on
  // its own grid, the same count of notes lands on onsets as often as the
  // grid's positions sound: 8 points (a chart of random sixteenths stands
  // within 5 points of its grid's chance, every shipped chart 9.5 or more
  // above it). Where the music strikes on nearly every position of the
  // chart's grid (90 % or more: bass or chords on every eighth), chance and
  // music are one: whatever falls on such a grid falls on the music, and
  // the shift alone tells.
  static constexpr double kFullBar = 90, kShiftMargin = 25, kGridMargin = 8, kGridSaturated = 90;
  bool Keeps() const {
    return full >= kFullBar && low - shift >= kShiftMargin && (grid >= kGridSaturated || low - grid >= kGridMargin);
  }
};

AgainstChance Against(const std::vector<double>& notes, const std::vector<chartpack::Tempo>& tempos,
                      const std::vector<double>& onsets, const std::vector<double>& low) {
  AgainstChance a;
  a.full = NearShare(notes, onsets);
  a.low = NearShare(notes, low);
  a.steps = Subdivision(notes, tempos);
  std::mt19937 rng(168);
  constexpr int kDraws = 20;
  std::uniform_real_distribution<double> shift(40.0, 250.0);
  const std::vector<double> grid = Grid(notes.front(), notes.back(), a.steps, tempos);
  for (int d = 0; d < kDraws; ++d) {
    const double by = (rng() % 2 ? 1 : -1) * shift(rng);
    std::vector<double> moved;
    for (double t : notes) moved.push_back(t + by);
    a.shift += NearShare(moved, low) / kDraws;
    std::vector<double> drawn = grid;
    std::shuffle(drawn.begin(), drawn.end(), rng);
    drawn.resize(std::min(drawn.size(), notes.size()));
    std::sort(drawn.begin(), drawn.end());
    a.grid += NearShare(drawn, low) / kDraws;
  }
  return a;
}

// The chart's tempo map, from its text (written by hand, or placed on the
// score).
std::vector<chartpack::Tempo> TemposOf(const Song& song, const ChartWant& want) {
  const std::string stem = want.file.substr(0, want.file.rfind('.'));
  const std::string file = song.res + "/" + stem + (want.lanes ? ".chart" : ".papa");
  for (const std::string& dir : {std::string(LANEBEAT_SOURCE_DIR) + "/assets/charts/",
                                 std::string(LANEBEAT_BINARY_DIR) + "/placed_charts/"}) {
    std::string text, error;
    if (!lb::IsRegularFile(dir + file) || !chartpack::ReadSource(dir + file, text, error)) continue;
    const chartpack::ListedChart listed{stem, song.res, want.lanes, want.difficulty, 1, song.seconds * 1000};
    if (want.lanes) {
      chartpack::Chart chart;
      if (chartpack::ParseChartText(text, chart, error)) return chartpack::FactsOf(listed, chart).tempos;
    } else {
      chartpack::PaPaChart chart;
      if (chartpack::ParsePaPaText(text, chart, error)) return chartpack::FactsOf(listed, chart).tempos;
    }
  }
  return {};
}

bool HaveOnsetDetector() { return std::system("command -v aubioonset >/dev/null 2>&1") == 0; }

// The note times (ms) of a served key chart, or of a built PaPa chart.
std::vector<double> NoteTimes(const Song& song, const ChartWant& want) {
  std::vector<double> times;
  if (want.lanes > 0) {
    GamePlay::SongChart* chart = GamePlay::SongChart::GetInstance();
    chart->mirror = false;
    chart->keyMode = want.lanes - 4;
    if (!chart->Load(kServed + song.res + "/" + want.file)) return times;
    for (const GamePlay::ChartNote& n : *chart->GetNotes()) times.push_back(n.time);
    chart->keyMode = 0;
  } else {
    return PaPaNoteTimes(kBuilt + song.res + "/" + want.file.substr(0, want.file.size() - 4) + ".mde");
  }
  std::sort(times.begin(), times.end());
  return times;
}

}  // namespace

TEST(Songs, EveryListedSongHasItsMusicChartsAndCover) {
  const std::vector<Song> songs = ListedSongs();
  ASSERT_GE(songs.size(), 28u);
  for (const Song& song : songs) {
    const std::string folder = kServed + song.res + "/";
    EXPECT_NEAR(Seconds(folder + song.res + ".mp3"), song.seconds, 1.0) << song.res << ": the table's length";
    EXPECT_TRUE(lb::IsRegularFile(folder + song.res + ".jpg")) << song.res << ": its cover";
    EXPECT_TRUE(lb::IsRegularFile(folder + song.res + "_title_ipad.jpg")) << song.res << ": its title";
    EXPECT_FALSE(song.charts.empty()) << song.res;
    for (const ChartWant& want : song.charts) {
      ASSERT_TRUE(lb::IsRegularFile(folder + want.file)) << want.file;
      const std::vector<double> notes = NoteTimes(song, want);
      EXPECT_GE(notes.size(), 20u) << want.file;
      if (!notes.empty()) {
        EXPECT_LE(notes.back(), song.seconds * 1000.0) << want.file << ": a note past the music";
      }
    }
  }
  // Every pack's songs are songs of table 12.
  std::set<int> ids;
  for (const Row& r : ReadTable("vireo_song_client.csv")) ids.insert(Int(r, "songId"));
  for (const Row& pack : ReadTable("vireo_SongPkg_client.csv")) {
    const int count = Int(pack, "songCount");
    ASSERT_TRUE(count >= 1 && count <= 4) << pack.at("key");
    for (int i = 1; i <= count; ++i)
      EXPECT_TRUE(ids.count(Int(pack, "song" + std::to_string(i)))) << pack.at("key") << " song " << i;
    EXPECT_TRUE(lb::IsRegularFile(std::string(LANEBEAT_BINARY_DIR) + "/server/http/res/bagsong/" + pack.at("key") +
                                  "/" + pack.at("key") + "_title_ipad.png"))
        << pack.at("key") << ": its picture";
  }
}

TEST(Songs, TheMusicIsMusic) {
  // The listed songs as served, and the bundle's menu music and tutorial.
  std::vector<std::pair<std::string, std::string>> files;
  for (const Song& song : ListedSongs()) files.push_back({song.res, kServed + song.res + "/" + song.res + ".mp3"});
  for (const char* name : {"title_bgm", "result_bgm", "lostmusic", "watingplayer", "watingplayerfx", "xinshoujiaoxue"})
    files.push_back({name, std::string(LANEBEAT_BUNDLE_DIR) + "/song/" + name + ".mp3"});
  for (const auto& [name, path] : files) {
    const Song song{name, 0, {}};
    const Music music = Decode(path);
    ASSERT_GT(music.Seconds(), 6.0) << song.res;
    const std::vector<double> bands = BandLevels(music);
    // Drums and bass below, chords and melody in the middle, cymbals above.
    EXPECT_GT(bands[0], 0.02) << song.res << ": bass";
    EXPECT_GT(bands[1], 0.02) << song.res << ": middle";
    EXPECT_GT(bands[2], 0.003) << song.res << ": treble";
    // The last seconds may fade; nothing inside falls silent.
    EXPECT_LE(LongestSilence(music, 0.5, music.Seconds() - 1.5), 2.0) << song.res;
    std::printf("%-18s %5.1f s  bass %.3f  middle %.3f  treble %.4f\n", song.res.c_str(), music.Seconds(), bands[0],
                bands[1], bands[2]);
  }
}

TEST(Songs, ChartsFollowTheMusic) {
  if (!HaveOnsetDetector()) GTEST_SKIP() << "aubioonset (Debian aubio-tools) is not installed";
  std::mt19937 rng(69);
  for (const Song& song : ListedSongs()) {
    const std::string mp3 = kServed + song.res + "/" + song.res + ".mp3";
    const std::vector<double> onsets = Onsets(mp3), low = LowOnsets(Decode(mp3));
    ASSERT_FALSE(onsets.empty()) << song.res;
    ASSERT_FALSE(low.empty()) << song.res;
    // Every chart the song lists, the easiest as much as the hardest.
    double last = 0;
    std::vector<chartpack::Tempo> songTempos;
    for (const ChartWant& want : song.charts) {
      const std::vector<double> notes = NoteTimes(song, want);
      const std::vector<chartpack::Tempo> tempos = TemposOf(song, want);
      ASSERT_FALSE(notes.empty()) << want.file;
      ASSERT_FALSE(tempos.empty()) << want.file << ": no chart text with its tempos";
      const AgainstChance a = Against(notes, tempos, onsets, low);
      std::printf("%-18s %-26s %4zu notes, %2d steps a beat: near an onset %5.1f %%; below 1.5 kHz %5.1f %% against "
                  "%4.1f %% shifted, %4.1f %% at random on its grid%s\n",
                  song.res.c_str(), want.file.c_str(), notes.size(), a.steps, a.full, a.low, a.shift, a.grid,
                  a.grid >= AgainstChance::kGridSaturated ? " (every step sounds)" : "");
      EXPECT_TRUE(a.Keeps()) << want.file << ": near an onset " << a.full << " %, below 1.5 kHz " << a.low
                             << " % against " << a.shift << " % shifted and " << a.grid << " % at random on its grid";
      last = std::max(last, notes.back());
      songTempos = tempos;
    }
    // A chart of random sixteenths over the same span, as dense as a hard
    // chart: told from the music. A few bars (the road tests' short song)
    // hold too few sixteenths for chance to be measured on them.
    std::vector<double> planted = Grid(3500, last, 4, songTempos);
    if (planted.size() < 100) {
      std::printf("%-18s %-26s %4zu sixteenths: too few to tell chance from music on\n", song.res.c_str(),
                  "(random sixteenths)", planted.size());
      continue;
    }
    std::shuffle(planted.begin(), planted.end(), rng);
    planted.resize(planted.size() * 45 / 100);
    std::sort(planted.begin(), planted.end());
    const AgainstChance p = Against(planted, songTempos, onsets, low);
    std::printf("%-18s %-26s %4zu notes: near an onset %5.1f %%; below 1.5 kHz %5.1f %% against %4.1f %% at random\n",
                song.res.c_str(), "(random sixteenths)", planted.size(), p.full, p.low, p.grid);
    EXPECT_FALSE(p.Keeps()) << song.res << ": a chart of random sixteenths passed for music";
  }
}
