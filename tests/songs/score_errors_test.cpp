// A score with a mistake stops the build at its line: the song tool refuses
// it with the file and line, and writes nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/paths.h"
#include "support/temp_dir.h"

namespace {

const std::string kTool = std::string(LANEBEAT_SOURCE_DIR) + "/tools/songscore/songscore.py";
const std::string kTables = std::string(LANEBEAT_SOURCE_DIR) + "/assets/tables/";

// The status stays -1 when the shell can't be started, so such a run never passes for a success.
struct ToolRun {
  int status = -1;
  std::string out;
};

// Runs the tool through the shell with stderr folded into stdout, so its error messages land in
// `out`. The arguments go in unquoted, so paths in them must hold no spaces or shell characters.
ToolRun Tool(const std::string& args) {
  ToolRun r;
  const std::string cmd = "python3 '" + kTool + "' " + args + " 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
  if (!p) return r;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p.get())) > 0) r.out.append(buf, n);
  // Releasing the stream first keeps the deleter from closing it again; closing it here yields the
  // wait status, zero only for a clean exit with code 0.
  r.status = pclose(p.release());
  return r;
}

// First Light's length and tempo, a bar of music a section.
const char* kGood =
    "# Test: one short song\n"
    "tempo 120\n"
    "key A minor\n"
    "length 48\n"
    "drums beat\n"
    "  kick x...x...x...x...\n"
    "end\n"
    "lead a 2\n"
    "  1 3 5 3 1 - - -\n"
    "end\n"
    "section s\n"
    "  bars 24\n"
    "  chords i\n"
    "  drums beat\n"
    "  lead a\n"
    "end\n"
    "form s\n";

// Changes the first match only. `from` must occur in the text, or `replace` throws.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

}  // namespace

TEST(SongScores, MistakesStopAtTheirLine) {
  lbtest::TempDir dir;
  const std::string tables = " --res first_light --songs " + kTables + "vireo_song_client.csv --papa " + kTables +
                             "vireo_papasong_client.csv";
  // The unedited score must pass first, so that each refusal below comes from its one edit.
  const std::string good = dir.Write("good.score", kGood);
  const ToolRun ok = Tool("midi " + good + " " + dir.path() + "/good.mid" + tables);
  ASSERT_EQ(ok.status, 0) << ok.out;
  EXPECT_TRUE(lb::IsRegularFile(dir.path() + "/good.mid"));

  const struct {
    const char* what;
    std::string text;
    const char* says;
  } cases[] = {
      {"tempo 0", Replace(kGood, "tempo 120", "tempo 0"), "bad.score:2: tempo 0 is outside 20..300 bpm"},
      {"a length the table does not give", Replace(kGood, "length 48", "length 50"),
       "bad.score:4: length 50 disagrees with"},
      {"a lead note too high", Replace(kGood, "1 3 5 3", "1 3 5''' 3"), "bad.score:9: lead note 5''' (MIDI 112)"},
      {"a bass note too low", Replace(kGood, "  lead a\nend", "  lead a\n  bass b octave=-2\nend") + "bass b\n  1...1...1...1...\nend\n",
       "bad.score:20: bass note 1 (MIDI 21) is outside the bass's range 28..60"},
      {"a form shorter than the length", Replace(kGood, "bars 24", "bars 20"), "bad.score:17: the form lasts 40.00 s"},
      {"an unknown chord", Replace(kGood, "chords i", "chords xi"), "bad.score:13: chord 'xi' is not a roman numeral"},
  };
  for (const auto& c : cases) {
    const std::string bad = dir.Write("bad.score", c.text);
    // Clears any output of an earlier case, so the last check sees this run alone.
    std::remove((dir.path() + "/bad.mid").c_str());
    const ToolRun r = Tool("midi " + bad + " " + dir.path() + "/bad.mid" + tables);
    EXPECT_NE(r.status, 0) << c.what;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.what << ": " << r.out;
    EXPECT_FALSE(lb::IsRegularFile(dir.path() + "/bad.mid")) << c.what;
  }
}
