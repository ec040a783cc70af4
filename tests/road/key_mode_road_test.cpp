// The key-mode road end to end: the real game, headless, against the real
// local server, walked by a script as a player walks it, from start-up to
// the result and back to song selection; then a second time on the same
// data folder. The song is the server's short one (--short-song): every
// kind of note to a result in seconds, where a whole song adds only time.
// What the road must show is judged from outside: the stage
// path of the log, the pictures, the server's dump of the play reports, the
// result line against the chart's own maximum, and the wave capture.
//
// [SECTION] steps: the names of the road's stretches
// [SECTION] one walk
// [SECTION] checks
// [SECTION] the road
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>

#include "road/road_checks.h"
#include "road/road_run.h"
#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

// The short song the server adds with --short-song.
constexpr const char* kRes = "short_run";
std::string SongPath(const std::string& file) { return std::string("/res/song/") + kRes + "/" + file; }

// [SECTION] steps: the names of the road's stretches

// The "# step NAME" comment in force at script line `line`: where a road
// that stops stopped.
std::string StepAt(const std::string& script, int line) {
  std::string step = "before the first step";
  std::istringstream in(script);
  std::string text;
  for (int n = 1; std::getline(in, text) && n <= line; ++n)
    if (text.rfind("# step ", 0) == 0) step = text.substr(7);
  return step;
}

// [SECTION] one walk

std::string ScriptPath(const char* name) { return std::string(LANEBEAT_SOURCE_DIR) + "/tests/road/" + name; }
std::string Picture(const std::string& name) { return std::string(LANEBEAT_BINARY_DIR) + "/screens/" + name; }

// Runs the game on `script` to its end; false, with the step where the
// road stopped, the stage path and both logs in `message`, when it did not
// walk whole. `realClock`: the game keeps real time, for what is heard;
// else it runs on the stepped clock.
bool Walk(road::RoadRun& run, const char* scriptName, bool realClock, std::string& message) {
  const std::string script = ScriptPath(scriptName);
  std::vector<std::string> args = {"--dev-autoplay", "--dev-clock-log", "--script", script};
  if (realClock) args.push_back(lbtest::kRealClock);
  if (!run.Start(args)) {
    message = run.Failure("the game did not start");
    return false;
  }
  // Two start-ups and a song of seconds fit well inside; the bound only
  // stops a game that hangs.
  const int status = run.WaitForExit(420000);
  if (status == 0) return true;
  const std::string log = run.Log();
  const size_t at = log.find("ScriptRunner: script line ");
  int line = 0;
  if (status != 3 || at == std::string::npos ||
      std::sscanf(log.c_str() + at, "ScriptRunner: script line %d", &line) != 1) {
    message = run.Failure(status < 0 ? "the game did not end within its bound"
                                     : "the game ended with status " + std::to_string(status));
    return false;
  }
  const std::string why = log.substr(at, log.find('\n', at) - at);
  message = run.Failure("the road stops at \"" + StepAt(lbtest::ReadFile(script), line) + "\" (" + why +
                        "), stage path " + road::PathText(road::StagePath(log)));
  return false;
}

// [SECTION] checks

void ExpectPath(const road::RoadRun& run, const std::vector<int>& expected) {
  const std::vector<int> path = road::StagePath(run.Log());
  EXPECT_EQ(road::PathText(path), road::PathText(expected)) << run.Failure("the stage path differs");
}

void ExpectPictures(const road::RoadRun& run, const std::vector<std::string>& names) {
  std::string before;
  for (const std::string& name : names) {
    const road::PictureFacts facts = road::LookAt(Picture(name));
    ASSERT_TRUE(facts.read) << run.Failure("no picture " + Picture(name));
    EXPECT_GT(facts.colours, 16u) << run.Failure(name + " holds a handful of colours: not drawn");
    EXPECT_GT(facts.meanLuma, 12.0) << run.Failure(name + " is near black");
    if (!before.empty()) {
      const double changed = road::ChangedShare(Picture(before), Picture(name));
      EXPECT_GE(changed, 0.03) << run.Failure(name + " differs from " + before + " in only " +
                                              std::to_string(changed * 100) + " % of its pixels");
    }
    before = name;
  }
}

// Every judgement perfect in the reports and in the result line, the
// score being the chart's own maximum.
void ExpectAllPerfect(const road::RoadRun& run) {
  const std::string chartPath =
      std::string(LANEBEAT_SOURCE_DIR) + "/assets/charts/" + kRes + "/" + kRes + "_4k_ez.chart";
  road::ChartMaximum most;
  std::string error;
  ASSERT_TRUE(road::ComputeChartMaximum(lbtest::ReadFile(chartPath), most, error)) << chartPath << ": " << error;

  const std::string said = run.ServerSaid();
  const std::vector<road::Report> reports = road::ParseReports(said);
  ASSERT_FALSE(reports.empty()) << run.Failure("the server's dump holds no play reports (109)");
  int judged = 0, imperfect = 0;
  for (const road::Report& r : reports) {
    judged += r.noteCount;
    EXPECT_EQ(int(r.grades.size()), r.noteCount) << "report " << r.seq;
    int sum = 0;
    for (int g : r.grades) sum += g;
    EXPECT_EQ(r.gradeSum, sum) << "report " << r.seq;
    imperfect += std::count_if(r.grades.begin(), r.grades.end(), [](int g) { return g != 5; });
  }
  EXPECT_EQ(imperfect, int(road::ImperfectJudgements(run.Log()).size()))
      << run.Failure("the reports' lesser grades differ from the game's own judgements");
  EXPECT_EQ(judged, most.judgePoints) << run.Failure("the reports judged another count than the chart's");

  // Autoplay touches at the note's time, but a touch is judged at the frame
  // that takes it: a frame later than the perfect window judges late. A
  // judgement late by no more than the frames' span around its note is the
  // machine's; an early one, or any other, is the judging's.
  const std::string log = run.Log();
  const int gap = road::LongestFrameGap(log);
  std::printf("road (%s): longest frame gap of the play %d ms\n", run.Name().c_str(), gap);
  ::testing::Test::RecordProperty("longestFrameGap_" + run.Name(), std::to_string(gap));
  std::string machine, judging;
  // An untimed judgement (a hold given up) after a stall longer than any
  // judging window is the machine's too.
  constexpr int kStallMs = 150;
  for (const road::LateJudgement& j : road::ImperfectJudgements(log))
    ((j.offset > 0 && j.offset <= j.frameGap) || (j.offset == -1 && j.line.rfind("judge ordinal=-1 ", 0) == 0 && j.frameGap >= kStallMs) ? machine : judging) +=
        "\n  " + j.line + " (frame gap " + std::to_string(j.frameGap) + " ms)";
  EXPECT_TRUE(judging.empty()) << run.Failure("judgements not perfect, not explained by a late frame:" + judging);

  const std::vector<road::PlayResultLine> results = road::ParsePlayResults(log);
  ASSERT_EQ(results.size(), 1u) << run.Failure("one PlayResult line expected");
  EXPECT_EQ(results[0].maxScore, most.score);
  int counted = 0;
  for (int g = 0; g < 6; ++g) counted += results[0].grades[g];
  EXPECT_EQ(counted, most.judgePoints) << run.Failure("the result counts another number of judgements");
  if (!machine.empty()) {
    // A loaded machine: said, and the score can only fall short.
    std::printf("road (%s): late frames, not the judging, made these lesser:%s\n", run.Name().c_str(),
                machine.c_str());
    EXPECT_LT(results[0].score, most.score);
    return;
  }
  EXPECT_EQ(results[0].score, most.score) << run.Failure("the score is not the chart's maximum");
  EXPECT_EQ(results[0].grades[0], most.judgePoints);
}

// Sound in nearly every 100 ms of the middle half of the play, found by
// when this test saw the play asked for (after the play screen's change
// to stage 2 and its start button) and the change to stage 6, placed in
// the capture by when it saw the sound device open.
void ExpectMusic(const road::RoadRun& run) {
  const double play =
      run.CaptureSeconds(run.SecondsUntil("send play msg", run.SecondsUntil("1 -> 2", run.SecondsUntil("15 -> 1"))));
  const double result = run.CaptureSeconds(run.SecondsUntil("2 -> 6"));
  ASSERT_GT(play, 0) << run.Failure("no change to the play seen after the sound device opened");
  ASSERT_GT(result, play) << run.Failure("no change to the result seen");
  road::Wave wave;
  std::string error;
  ASSERT_TRUE(road::ReadWave(lbtest::ReadFile(run.CapturePath()), wave, error))
      << run.Failure("the capture " + run.CapturePath() + " is " + error);
  const double quarter = (result - play) / 4;
  const std::vector<double> levels = road::WindowLevels(wave, play + quarter, result - quarter);
  std::printf("road (%s): play %.2f s to %.2f s, %zu windows in its middle\n", run.Name().c_str(), play, result,
              levels.size());
  // The short song is ten seconds long: its middle half holds about 50.
  ASSERT_GT(levels.size(), 40u) << run.Failure("the capture ends at " +
                                               std::to_string(double(wave.samples.size()) / wave.rate) +
                                               " s, before the middle of the play");
  const auto loud = std::count_if(levels.begin(), levels.end(), [](double db) { return db > -50.0; });
  EXPECT_GE(double(loud), 0.95 * double(levels.size()))
      << run.Failure(std::to_string(levels.size() - loud) + " of " + std::to_string(levels.size()) +
                     " windows of the play's middle are silent");
}

// A line of the server's HTTP log for `path`.
bool Fetched(const std::string& said, const std::string& path) {
  return said.find("localserver: http GET " + path + " ") != std::string::npos;
}

// [SECTION] the road

class KeyModeRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    hold_ = std::make_unique<road::KeptDirHold>();
    // The scripts' pictures go to screens/ under the working folder.
    ASSERT_EQ(::chdir(LANEBEAT_BINARY_DIR), 0);
    const std::string missing = road::MissingTool();
    ASSERT_TRUE(missing.empty()) << "ROAD: not built: " << missing << " (build the lanebeat and localserver targets)";
    for (const auto& e : std::filesystem::directory_iterator(std::string(LANEBEAT_BINARY_DIR) + "/screens",
                                                             dirError_))
      if (e.path().filename().string().rfind("road_", 0) == 0) std::filesystem::remove(e.path(), dirError_);
    road::RoadRun::WipeData();
  }
  std::error_code dirError_;
  std::unique_ptr<road::KeptDirHold> hold_;
};

TEST_F(KeyModeRoad, FromStartUpToTheResultAndBackThenAgain) {
  road::RoadServer server({"--short-song"});
  if (!server.Ready()) {
    road::RoadRun none("first", server);
    FAIL() << none.Failure("the local server did not listen (a port in use, or it did not start)");
  }

  std::string message;
  const std::string cached = road::KeptDir() + "/data/Library/Caches/res/song/" + kRes + "/";
  {
    road::RoadRun first("first", server);
    // The first walk, the longer one (the novice pages, the tutorial and
    // its game), runs on the stepped clock; the second keeps real time.
    ASSERT_TRUE(Walk(first, "key_mode_road.script", false, message)) << message;
    // The main page's first entry offers the tutorial, whose game ends
    // back on it.
    ExpectPath(first, {13, 0, 25, 11, 1, 2, 11, 25, 4, 7, 15, 1, 2, 6, 7});
    ExpectPictures(first, {"road_01_logo.png", "road_02_login.png", "road_02a_learn.png", "road_02b_tutorial.png",
                           "road_03_main.png", "road_04_mode.png", "road_05_select.png", "road_06_info.png",
                           "road_07_loading.png", "road_08_play.png", "road_09_result.png",
                           "road_10_select_again.png"});
    ExpectAllPerfect(first);
    const std::string said = first.ServerSaid();
    const std::string mp3 = std::string(kRes) + ".mp3", chart = std::string(kRes) + "_4k_ez.imd";
    for (const std::string& file : {mp3, chart, std::string(kRes) + "_title_ipad.jpg"})
      EXPECT_TRUE(Fetched(said, SongPath(file))) << first.Failure(file + " was not fetched");
    EXPECT_TRUE(Fetched(said, "/table/Table.zip")) << first.Failure("the table update was not fetched");
    EXPECT_TRUE(Fetched(said, "/res/MD5List.zip")) << first.Failure("the MD5 list was not fetched");
    EXPECT_NE(first.Log().find("LoadingStage::OnFinish..." + mp3 + " digest "), std::string::npos)
        << first.Failure("the music's digest was not checked");
    // What the game plays is what the server holds, byte for byte.
    const std::string served = std::string(LANEBEAT_BINARY_DIR) + "/server/http" + SongPath(mp3);
    EXPECT_TRUE(lbtest::ReadFile(cached + mp3) == lbtest::ReadFile(served))
        << first.Failure(cached + mp3 + " differs from " + served);
    EXPECT_FALSE(std::filesystem::exists(cached + chart))
        << first.Failure("the chart stayed in the caches folder after loading");
  }

  road::RoadRun again("again", server);
  // The second walk keeps real time: the capture is heard as a player hears
  // it, the music (from the caches the first walk filled) beside the judged
  // notes.
  ASSERT_TRUE(Walk(again, "key_mode_road_again.script", true, message)) << message;
  // No tutorial detour, and the guest button answered at once: no novice
  // pages stood in front of it.
  ExpectPath(again, {13, 0, 25, 4, 7, 15, 1, 2, 6, 7});
  ExpectAllPerfect(again);
  ExpectMusic(again);
  const std::string said = again.ServerSaid();
  EXPECT_FALSE(Fetched(said, SongPath(std::string(kRes) + ".mp3"))) << again.Failure("the music was fetched again");
  EXPECT_EQ(said.find("GET " + SongPath(std::string(kRes) + "_title")), std::string::npos)
      << again.Failure("the title pictures were fetched again");
  EXPECT_TRUE(Fetched(said, SongPath(std::string(kRes) + "_4k_ez.imd")))
      << again.Failure("the chart was not fetched again");
}

}  // namespace
