// The key-mode road end to end: the real game, headless, against the real
// local server, walked by a script as a player walks it, from start-up to
// the result and back to song selection; then a second time on the same
// data folder. What the road must show is judged from outside: the stage
// path of the log, the pictures, the server's dump of the play reports, the
// result line against the chart's own maximum, and the wave capture.
//
// [SECTION] owners: who builds each stretch of the road
// [SECTION] one walk
// [SECTION] checks
// [SECTION] the road
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>

#include "road/road_checks.h"
#include "road/road_run.h"
#include "support/temp_dir.h"

namespace {

// [SECTION] owners: who builds each stretch of the road

// A stretch of the road whose owning issue has not landed yet is skipped
// with its name; once its file is in the tree, a stop there is a failure.
struct Owner {
  int issue;
  const char* marker;  // a file its landing adds, under the source tree
  const char* what;
  const char* needle = nullptr;  // when set, the marker must also hold it
};
constexpr Owner kOwners[] = {
    {33, "sdk/game/lq_interface.cpp", "the game SDK facade and its guest login"},
    {35, "screens/login/login_ui.cpp", "start-up and login"},
    {36, "sdk/game/openapi_answers.cpp", "the SDK server client and the guest login"},
    {37, "assets/bundle/ui/Tap/MainPage.uilayout", "the main page screen"},
    {38, "screens/main_page/main_page_stage.cpp", "the main page stage"},
    {43, "assets/bundle/ui/Tap/ItemPageNew.uilayout", "the play flow with the server"},
    {44, "assets/bundle/ui/Tap/GamePause.uilayout", "the play HUD"},
    {45, "gameplay/screens/summarize_ui.cpp", "the result flow"},
    // The stage moved before it fetched anything: its downloads mark it.
    {46, "screens/loading/loading_stage.cpp", "the loading stage", "DownloadManager"},
    {47, "assets/bundle/ui/Tap/SelectMode.uilayout", "mode selection and the song list"},
    {48, "assets/bundle/ui/Tap/SelectSong.uilayout", "song selection"},
    {49, "assets/bundle/ui/Tap/MusicInfo.uilayout", "song information and the loading screen"},
};

bool Landed(int issue) {
  for (const Owner& o : kOwners)
    if (o.issue == issue) {
      const std::string marker = std::string(LANEBEAT_SOURCE_DIR) + "/" + o.marker;
      if (!std::filesystem::exists(marker)) return false;
      return o.needle == nullptr || lbtest::ReadFile(marker).find(o.needle) != std::string::npos;
    }
  return true;
}

std::string OwnerText(int issue) {
  for (const Owner& o : kOwners)
    if (o.issue == issue) return std::to_string(issue) + " (" + o.what + ")";
  return std::to_string(issue);
}

// Stretches that walk in a least form so far: the checks they cannot pass
// yet are left out, named with their owner, while the tree shows them so.
struct Gap {
  int issue;
  const char* what;
  bool open;
};
std::vector<Gap> Gaps() {
  const std::string loading = lbtest::ReadFile(std::string(LANEBEAT_SOURCE_DIR) + "/screens/loading/loading_stage.cpp");
  return {
      {46, "the loading stage fetches nothing: the song still ships in the bundle",
       std::filesystem::exists(std::string(LANEBEAT_BINARY_DIR) + "/bundle/song/first_light/first_light.mp3")},
      {46, "the loading stage shows no loading screen",
       loading.empty() || loading.find("GetWindow() const { return nullptr; }") != std::string::npos},
  };
}
bool Open(const std::vector<Gap>& gaps, const char* what) {
  for (const Gap& g : gaps)
    if (g.open && std::string(g.what).find(what) != std::string::npos) return true;
  return false;
}
std::string OpenText(const std::vector<Gap>& gaps) {
  std::string text;
  for (const Gap& g : gaps)
    if (g.open) text += (text.empty() ? "" : "; ") + std::to_string(g.issue) + ": " + g.what;
  return text;
}

// True when every owner of the road that has not landed has its unbuilt
// parts named as open gaps: the walk is then judged without them.
bool CoveredByGaps(const std::vector<Gap>& gaps);

// The "# step NAME: ISSUES" comment in force at script line `line`.
struct Step {
  std::string name;
  std::vector<int> owners;
};
Step StepAt(const std::string& script, int line) {
  Step step{"before the first step", {}};
  std::istringstream in(script);
  std::string text;
  for (int n = 1; std::getline(in, text) && n <= line; ++n) {
    if (text.rfind("# step ", 0) != 0) continue;
    const size_t colon = text.rfind(':');
    step.name = text.substr(7, colon == std::string::npos ? std::string::npos : colon - 7);
    step.owners.clear();
    std::istringstream issues(colon == std::string::npos ? "" : text.substr(colon + 1));
    for (std::string word; std::getline(issues, word, ',');) step.owners.push_back(std::atoi(word.c_str()));
  }
  return step;
}

// [SECTION] one walk

std::string ScriptPath(const char* name) { return std::string(LANEBEAT_SOURCE_DIR) + "/tests/road/" + name; }
std::string Picture(const std::string& name) { return std::string(LANEBEAT_BINARY_DIR) + "/screens/" + name; }

bool CoveredByGaps(const std::vector<Gap>& gaps) {
  for (const char* name : {"key_mode_road.script", "key_mode_road_again.script"}) {
    std::istringstream lines(lbtest::ReadFile(ScriptPath(name)));
    for (std::string text; std::getline(lines, text);) {
      if (text.rfind("# step ", 0) != 0) continue;
      for (int issue : StepAt(text, 1).owners) {
        if (Landed(issue)) continue;
        const bool named = std::any_of(gaps.begin(), gaps.end(), [issue](const Gap& g) { return g.open && g.issue == issue; });
        if (!named) return false;
      }
    }
  }
  return true;
}

enum class Walked { kWhole, kWholeUnbuilt, kStoppedUnbuilt, kFailed };

// Runs the game on `script` to its end. A script that stops where an issue
// that has not landed owns the road is a skip; anything else is a failure.
Walked Walk(road::RoadRun& run, const char* scriptName, std::string& message) {
  const std::string script = ScriptPath(scriptName);
  if (!run.Start({"--dev-autoplay", "--dev-clock-log", "--script", script})) {
    message = run.Failure("the game did not start");
    return Walked::kFailed;
  }
  // Two start-ups and a 48 s song fit well inside; the bound only stops a
  // game that hangs.
  const int status = run.WaitForExit(420000);
  if (status == 0) {
    // A whole walk is judged only once every stretch's issue has landed.
    std::string unbuilt;
    std::istringstream lines(lbtest::ReadFile(script));
    std::set<int> owners;
    for (std::string text; std::getline(lines, text);)
      if (text.rfind("# step ", 0) == 0)
        for (int issue : StepAt(text, 1).owners) owners.insert(issue);
    for (int issue : owners)
      if (!Landed(issue)) unbuilt += (unbuilt.empty() ? "" : ", ") + OwnerText(issue);
    if (unbuilt.empty()) return Walked::kWhole;
    message = "the road walks whole, but not landed yet: " + unbuilt;
    return Walked::kWholeUnbuilt;
  }
  const std::string log = run.Log();
  const size_t at = log.find("ScriptRunner: script line ");
  int line = 0;
  if (status != 3 || at == std::string::npos ||
      std::sscanf(log.c_str() + at, "ScriptRunner: script line %d", &line) != 1) {
    message = run.Failure(status < 0 ? "the game did not end within its bound"
                                     : "the game ended with status " + std::to_string(status));
    return Walked::kFailed;
  }
  const Step step = StepAt(lbtest::ReadFile(script), line);
  const std::string why = log.substr(at, log.find('\n', at) - at);
  std::string unbuilt;
  for (int issue : step.owners)
    if (!Landed(issue)) unbuilt += (unbuilt.empty() ? "" : ", ") + OwnerText(issue);
  const std::string where = "the road stops at \"" + step.name + "\" (" + why + "), stage path " +
                            road::PathText(road::StagePath(log));
  if (!unbuilt.empty()) {
    message = where + ": not landed yet: " + unbuilt;
    return Walked::kStoppedUnbuilt;
  }
  std::string owners;
  for (int issue : step.owners) owners += (owners.empty() ? "" : ", ") + OwnerText(issue);
  message = run.Failure(where + "; owned by " + owners);
  return Walked::kFailed;
}

// [SECTION] checks

void ExpectPath(const road::RoadRun& run, const std::vector<int>& expected) {
  const std::vector<int> path = road::StagePath(run.Log());
  EXPECT_EQ(road::PathText(path), road::PathText(expected)) << run.Failure("the stage path differs");
}

// A walk that stopped early went the expected way as far as it went.
void ExpectPathStart(const road::RoadRun& run, const std::vector<int>& expected) {
  const std::vector<int> path = road::StagePath(run.Log());
  const bool prefix = path.size() <= expected.size() && std::equal(path.begin(), path.end(), expected.begin());
  EXPECT_TRUE(prefix) << run.Failure("the stage path " + road::PathText(path) + " leaves the road " +
                                     road::PathText(expected));
}

// The pictures of `names` that a stopped walk took.
std::vector<std::string> Taken(const std::vector<std::string>& names) {
  std::vector<std::string> taken;
  for (const std::string& name : names)
    if (std::filesystem::exists(Picture(name))) taken.push_back(name);
  return taken;
}

// The pictures taken before the step where the road stopped: that step's
// own show a screen whose issue has not landed.
std::vector<std::string> TakenBeforeStop(const road::RoadRun& run, const char* scriptName,
                                         const std::vector<std::string>& names) {
  const std::string script = lbtest::ReadFile(ScriptPath(scriptName));
  const std::string log = run.Log();
  const size_t at = log.find("ScriptRunner: script line ");
  int line = 0;
  if (at != std::string::npos) std::sscanf(log.c_str() + at, "ScriptRunner: script line %d", &line);
  const std::string stopped = StepAt(script, line).name;
  std::vector<std::string> kept;
  for (const std::string& name : Taken(names)) {
    std::istringstream in(script);
    std::string text;
    int shot = 0;
    for (int n = 1; std::getline(in, text); ++n)
      if (text.find("screenshot screens/" + name) != std::string::npos) {
        shot = n;
        break;
      }
    if (shot == 0 || StepAt(script, shot).name != stopped) kept.push_back(name);
  }
  return kept;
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
  const std::string chartPath = std::string(LANEBEAT_SOURCE_DIR) + "/assets/charts/first_light/first_light_4k_ez.chart";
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
  for (const road::LateJudgement& j : road::ImperfectJudgements(log))
    (j.offset > 0 && j.offset <= j.frameGap ? machine : judging) +=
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
// when this test saw the changes to stage 2 and to stage 6 appear (the
// play's own change to 2, after the song information; the first run's
// tutorial game comes earlier).
void ExpectMusic(const road::RoadRun& run) {
  const double play = run.SecondsUntil("1 -> 2", run.SecondsUntil("15 -> 1"));
  const double result = run.SecondsUntil("2 -> 6");
  ASSERT_GT(play, 0) << run.Failure("no change to the play seen");
  ASSERT_GT(result, play) << run.Failure("no change to the result seen");
  road::Wave wave;
  std::string error;
  ASSERT_TRUE(road::ReadWave(lbtest::ReadFile(run.CapturePath()), wave, error))
      << run.Failure("the capture " + run.CapturePath() + " is " + error);
  const double quarter = (result - play) / 4;
  const std::vector<double> levels = road::WindowLevels(wave, play + quarter, result - quarter);
  ASSERT_GT(levels.size(), 50u) << run.Failure("the capture ends at " +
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
};

TEST_F(KeyModeRoad, FromStartUpToTheResultAndBackThenAgain) {
  road::RoadServer server;
  if (!server.Ready()) {
    road::RoadRun none("first", server);
    FAIL() << none.Failure("the local server did not listen (a port in use, or it did not start)");
  }

  const std::vector<Gap> gaps = Gaps();
  std::string message;
  {
    road::RoadRun first("first", server);
    const Walked walked = Walk(first, "key_mode_road.script", message);
    // The main page's first entry offers the tutorial, whose game ends
    // back on it.
    const std::vector<int> path = {13, 0, 25, 11, 1, 2, 11, 25, 4, 7, 15, 1, 2, 6, 7};
    std::vector<std::string> pictures = {
        "road_01_logo.png",    "road_02_login.png",   "road_02a_learn.png",       "road_02b_tutorial.png",
        "road_03_main.png",    "road_04_mode.png",    "road_05_select.png",       "road_06_info.png",
        "road_07_loading.png", "road_08_play.png",    "road_09_result.png",       "road_10_select_again.png"};
    if (Open(gaps, "no loading screen")) pictures.erase(pictures.begin() + 8);
    if (walked == Walked::kWholeUnbuilt && !CoveredByGaps(gaps)) {
      ExpectPath(first, path);
      GTEST_SKIP() << message;
    }
    if (walked == Walked::kStoppedUnbuilt) {
      // What was walked must still be right.
      ExpectPathStart(first, path);
      ExpectPictures(first, TakenBeforeStop(first, "key_mode_road.script", pictures));
      GTEST_SKIP() << message;
    }
    ASSERT_TRUE(walked == Walked::kWhole || walked == Walked::kWholeUnbuilt) << message;
    ExpectPath(first, path);
    ExpectPictures(first, pictures);
    ExpectAllPerfect(first);
    ExpectMusic(first);
    if (!Open(gaps, "fetches nothing"))
      EXPECT_TRUE(Fetched(first.ServerSaid(), "/res/song/first_light/first_light.mp3"))
          << first.Failure("the music was not fetched");
  }

  road::RoadRun again("again", server);
  const Walked walked = Walk(again, "key_mode_road_again.script", message);
  // No tutorial detour, and the guest button answered at once: no novice
  // pages stood in front of it.
  const std::vector<int> path = {13, 0, 25, 4, 7, 15, 1, 2, 6, 7};
  if (walked == Walked::kWholeUnbuilt && !CoveredByGaps(gaps)) {
    ExpectPath(again, path);
    GTEST_SKIP() << message;
  }
  if (walked == Walked::kStoppedUnbuilt) {
    ExpectPathStart(again, path);
    GTEST_SKIP() << message;
  }
  ASSERT_TRUE(walked == Walked::kWhole || walked == Walked::kWholeUnbuilt) << message;
  ExpectPath(again, path);
  ExpectAllPerfect(again);
  ExpectMusic(again);
  const std::string said = again.ServerSaid();
  EXPECT_FALSE(Fetched(said, "/res/song/first_light/first_light.mp3")) << again.Failure("the music was fetched again");
  EXPECT_EQ(said.find("GET /res/song/first_light/first_light_title"), std::string::npos)
      << again.Failure("the title pictures were fetched again");
  if (!Open(gaps, "fetches nothing"))
    EXPECT_TRUE(Fetched(said, "/res/song/first_light/first_light_4k_ez.imd"))
        << again.Failure("the chart was not fetched again");
  if (!OpenText(gaps).empty())
    GTEST_SKIP() << "the road walks whole; left out while not built: " << OpenText(gaps)
                 << (walked == Walked::kWholeUnbuilt ? " (" + message + ")" : std::string());
}

}  // namespace
