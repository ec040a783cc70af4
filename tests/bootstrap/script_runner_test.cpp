// The script runner against hooks that stand for the game.
#include "bootstrap/script_runner.h"

#include <gtest/gtest.h>

#include "platform/key_input.h"
#include "platform/text_input.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using GamePlay::ScriptRunner;
using Status = ScriptRunner::Status;

class ScriptRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runner.currentStage = [this] { return stage; };
    runner.touch = [this](int x, int y, int phase) {
      log.push_back("touch " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(phase));
    };
    runner.findControl = [](const std::string& name, int* x, int* y) {
      if (name != "btnGuest") return false;
      *x = 300;
      *y = 500;
      return true;
    };
    runner.key = [this](int key, bool down, uint32_t at) {
      log.push_back("key " + lb::KeyName(key) + (down ? " down " : " up ") + std::to_string(at));
    };
    runner.songMoment = [this](int32_t songMs, uint32_t* at) {
      if (songNow < 0) return ScriptRunner::SongMoment::kNoPlay;
      if (songNow < songMs) return ScriptRunner::SongMoment::kNotYet;
      *at = songStampBase + static_cast<uint32_t>(songMs);
      return ScriptRunner::SongMoment::kReached;
    };
    runner.typeText = [this](const std::string& t) { log.push_back("text " + t); };
    runner.screenshot = [this](const std::string& f) {
      log.push_back("shot " + f);
      return f != "fail.png";
    };
  }
  Status Load(const std::string& text) {
    std::string why;
    EXPECT_TRUE(runner.Load(text, &why)) << why;
    return Status::kRunning;
  }

  ScriptRunner runner;
  int stage = 13;
  int32_t songNow = -1;  // the play's song time; -1 no play
  uint32_t songStampBase = 0;
  std::vector<std::string> log;
};

TEST_F(ScriptRunnerTest, RunsBetweenFramesAndWaitsOnGameTime) {
  Load("# road\nwait-stage 0 5000\nscreenshot login.png\npress btnGuest\ntap 10 20\n"
       "key Return\ntext First Light\nwait 100\nquit\n");
  EXPECT_TRUE(runner.HasScreenshots());
  EXPECT_EQ(runner.Step(1000), Status::kRunning) << "stage 13, waiting for 0";
  EXPECT_EQ(runner.Step(5999), Status::kRunning);
  stage = 0;
  EXPECT_EQ(runner.Step(6000), Status::kRunning);  // shot, then the finger down
  EXPECT_EQ(log, (std::vector<std::string>{"shot login.png", "touch 300,500 0"}));
  EXPECT_EQ(runner.Step(6016), Status::kRunning);  // lifted
  EXPECT_EQ(runner.Step(6032), Status::kRunning);  // tap down
  EXPECT_EQ(runner.Step(6048), Status::kRunning);  // tap up
  EXPECT_EQ(runner.Step(6064), Status::kRunning);  // key, text, the wait starts
  EXPECT_EQ(runner.Step(6163), Status::kRunning);
  EXPECT_EQ(runner.Step(6164), Status::kQuit);
  EXPECT_EQ(log, (std::vector<std::string>{"shot login.png", "touch 300,500 0", "touch 300,500 2", "touch 10,20 0",
                                           "touch 10,20 2", "key Return down 6064", "key Return up 6064",
                                           "text First Light"}));
}

// A drag moves the finger every frame along its line on the game's time,
// ends exactly on its end point however the frames fall, and the next
// command runs in the same step as the lift.
TEST_F(ScriptRunnerTest, ADragMovesTheFingerOnGameTimeAndLiftsAtItsEnd) {
  Load("drag 100 500 100 200 100\ntap 5 6\n");
  EXPECT_EQ(runner.Step(1000), Status::kRunning);
  EXPECT_EQ(runner.Step(1017), Status::kRunning);
  EXPECT_EQ(runner.Step(1050), Status::kRunning);
  EXPECT_EQ(runner.Step(1400), Status::kRunning);  // late frame: lifted at the end, then the tap's down
  EXPECT_EQ(log, (std::vector<std::string>{"touch 100,500 0", "touch 100,449 4", "touch 100,350 4", "touch 100,200 2",
                                           "touch 5,6 0"}));
}

TEST_F(ScriptRunnerTest, TimeOutsAndMissingControlsFail) {
  const struct {
    const char* script;
    const char* failure;
  } cases[] = {
      {"wait-stage 25 300\n", "script line 1: stage 25 not reached in 300 ms (stage 13)"},
      {"\npress btnNowhere\n", "script line 2: no visible control \"btnNowhere\" to press"},
      {"press btnLater 300\n", "script line 1: no visible control \"btnLater\" to press"},
      {"wait-shown btnLater 300\n", "script line 1: no visible control \"btnLater\" in 300 ms"},
      {"screenshot fail.png\n", "script line 1: no screenshot written to fail.png"},
  };
  for (const auto& c : cases) {
    ScriptRunner r = runner;
    std::string why;
    ASSERT_TRUE(r.Load(c.script, &why)) << why;
    Status s = Status::kRunning;
    for (uint32_t t = 0xFFFFFF00u; s == Status::kRunning && t != 0x200u; t += 50) s = r.Step(t);  // across the wrap
    EXPECT_EQ(s, Status::kFailed) << c.script;
    EXPECT_EQ(r.Failure(), c.failure);
  }
  ScriptRunner done = runner;
  std::string why;
  ASSERT_TRUE(done.Load("wait 0\n", &why));
  EXPECT_EQ(done.Step(0), Status::kFinished) << "the game goes on after the script";
}

// With a wall clock, a bound on something outside the game runs out only
// when both clocks have passed it: fast stepped frames do not run it out
// while a slow server is still answering, nor a slow wall clock alone.
TEST_F(ScriptRunnerTest, AWaitsBoundNeedsBothClocksWhenThereIsAWallClock) {
  for (const char* script : {"wait-stage 25 300\n", "wait-shown btnLater 300\n", "press btnLater 300\n",
                             "wait-quiet 1000 300\n"}) {
    ScriptRunner r = runner;
    uint32_t wall = 5000;
    r.wallMs = [&wall] { return wall; };
    std::string why;
    ASSERT_TRUE(r.Load(script, &why)) << why;
    EXPECT_EQ(r.Step(0), Status::kRunning) << script;
    EXPECT_EQ(r.Step(10000), Status::kRunning) << script << "the game's clock alone";
    wall += 299;
    EXPECT_EQ(r.Step(10016), Status::kRunning) << script;
    wall += 1;
    EXPECT_EQ(r.Step(10032), Status::kFailed) << script << "both clocks";

    ScriptRunner slowFrames = runner;
    slowFrames.wallMs = [&wall] { return wall; };
    ASSERT_TRUE(slowFrames.Load(script, &why)) << why;
    EXPECT_EQ(slowFrames.Step(0), Status::kRunning) << script;
    wall += 100000;
    EXPECT_EQ(slowFrames.Step(299), Status::kRunning) << script << "the wall clock alone";
    EXPECT_EQ(slowFrames.Step(300), Status::kFailed) << script;
  }
  // A plain wait is the game's time only.
  ScriptRunner waiting = runner;
  waiting.wallMs = [] { return 0u; };
  std::string why;
  ASSERT_TRUE(waiting.Load("wait 100\n", &why));
  EXPECT_EQ(waiting.Step(0), Status::kRunning);
  EXPECT_EQ(waiting.Step(100), Status::kFinished);
}

// A press with a time waits for its control to show.
TEST_F(ScriptRunnerTest, APressMayWaitForItsControl) {
  bool shown = false;
  runner.findControl = [&shown](const std::string&, int* x, int* y) {
    *x = 40;
    *y = 60;
    return shown;
  };
  Load("press btnLater 1000\n");
  EXPECT_EQ(runner.Step(0), Status::kRunning);
  EXPECT_EQ(runner.Step(999), Status::kRunning);
  EXPECT_TRUE(log.empty());
  shown = true;
  EXPECT_EQ(runner.Step(1000), Status::kRunning);
  EXPECT_EQ(runner.Step(1016), Status::kFinished);
  EXPECT_EQ(log, (std::vector<std::string>{"touch 40,60 0", "touch 40,60 2"}));
}

// A control whose centre lies off the screen (a bar slid away) is neither
// shown nor pressed: a wait or a press waits for it to come back, and a
// press fails naming it.
TEST_F(ScriptRunnerTest, AControlOffTheScreenIsNotPressed) {
  int y = -28;
  runner.findControl = [&y](const std::string&, int* x, int* cy) {
    *x = 888;
    *cy = y;
    return true;
  };
  Load("wait-shown btnClose 1000\npress btnClose 1000\n");
  EXPECT_EQ(runner.Step(0), Status::kRunning) << "not shown while off the screen";
  EXPECT_TRUE(log.empty());
  y = 28;  // the bar came back
  EXPECT_EQ(runner.Step(500), Status::kRunning);
  EXPECT_EQ(runner.Step(516), Status::kFinished);
  EXPECT_EQ(log, (std::vector<std::string>{"touch 888,28 0", "touch 888,28 2"}));
  for (int off : {-1, 640}) {
    y = off;
    log.clear();
    ScriptRunner again;
    again.findControl = runner.findControl;
    again.touch = runner.touch;
    std::string why;
    ASSERT_TRUE(again.Load("press btnClose 100\n", &why));
    EXPECT_EQ(again.Step(0), Status::kRunning);
    EXPECT_EQ(again.Step(100), Status::kFailed);
    EXPECT_TRUE(log.empty());
    EXPECT_NE(again.Failure().find("\"btnClose\" lies off the screen at 888," + std::to_string(off)), std::string::npos)
        << again.Failure();
  }
}

// Waiting for a control to show touches nothing.
TEST_F(ScriptRunnerTest, AWaitForAControlTouchesNothing) {
  bool shown = false;
  runner.findControl = [&shown](const std::string&, int*, int*) { return shown; };
  Load("wait-shown Button1 1000\n");
  EXPECT_EQ(runner.Step(0), Status::kRunning);
  shown = true;
  EXPECT_EQ(runner.Step(500), Status::kFinished);
  EXPECT_TRUE(log.empty());
}

// A stage that hands on within the frame it was entered in is never the
// current one between frames; the wait still sees it. A change before the
// command ahead of the wait ended does not count.
TEST_F(ScriptRunnerTest, AWaitSeesAStageThatPassedWithinAFrame) {
  Load("wait-stage 0 1000\npress btnGuest\nwait-stage 11 1000\nwait-stage 25 1000\nwait-stage 4 100\n");
  stage = 0;
  EXPECT_EQ(runner.Step(0), Status::kRunning);   // 0 reached, the finger down
  EXPECT_EQ(runner.Step(16), Status::kRunning);  // lifted
  runner.NoteStageChange(25);  // the login's answer: the main page, its
  runner.NoteStageChange(11);  // first entry sends the player to 11, which
  runner.NoteStageChange(25);  // hands back within the same frame
  stage = 25;
  runner.NoteStageChange(4);  // entered and left before the wait for 4 began
  EXPECT_EQ(runner.Step(32), Status::kRunning) << "11 and 25 seen; 4 waits";
  EXPECT_EQ(runner.Step(131), Status::kRunning);
  EXPECT_EQ(runner.Step(133), Status::kFailed) << runner.Failure();
  EXPECT_EQ(runner.Failure(), "script line 5: stage 4 not reached in 100 ms (stage 25)");
}

// A wait for quiet ends after that many frames in a row took nothing in,
// counted again from each frame that did; what came in before it began is
// not its; and it fails when the quiet never comes.
TEST_F(ScriptRunnerTest, AWaitForQuietCountsFramesThatTookNothingIn) {
  bool took = true;
  runner.tookSomethingIn = [&took] { return took; };
  Load("wait-quiet 3 1000\nwait-quiet 2 100\n");
  EXPECT_EQ(runner.Step(0), Status::kRunning) << "came in before the wait";
  took = false;
  EXPECT_EQ(runner.Step(17), Status::kRunning);
  EXPECT_EQ(runner.Step(34), Status::kRunning);
  took = true;
  EXPECT_EQ(runner.Step(51), Status::kRunning) << "a message: counted again";
  took = false;
  EXPECT_EQ(runner.Step(68), Status::kRunning);
  EXPECT_EQ(runner.Step(85), Status::kRunning);
  EXPECT_EQ(runner.Step(102), Status::kRunning) << "three quiet frames: the next wait begins";
  took = true;
  for (uint32_t t = 119; t < 202; t += 17) EXPECT_EQ(runner.Step(t), Status::kRunning);
  EXPECT_EQ(runner.Step(204), Status::kFailed);
  EXPECT_EQ(runner.Failure(), "script line 2: no 2 quiet frames in a row in 100 ms");
}

TEST_F(ScriptRunnerTest, BadLinesNameTheirLine) {
  const struct {
    const char* script;
    const char* error;
  } cases[] = {
      {"jump 3", "line 1: unknown command \"jump\""},
      {"wait-stage", "line 1: wait-stage needs a stage id and an optional time in ms"},
      {"wait-stage 0 x", "line 1: wait-stage needs a stage id and an optional time in ms"},
      {"\ntap 10 700", "line 2: tap needs x and y inside 960 x 640"},
      {"key F13", "line 1: no key is named \"F13\""},
      {"key", "line 1: key needs a key name, then down or up and a song time in ms, or nothing"},
      {"key D press", "line 1: key needs a key name, then down or up and a song time in ms, or nothing"},
      {"key D down -5", "line 1: key needs a key name, then down or up and a song time in ms, or nothing"},
      {"key D down 5 6", "line 1: key needs a key name, then down or up and a song time in ms, or nothing"},
      {"press a b", "line 1: press needs one control name and an optional time in ms"},
      {"wait -5", "line 1: wait needs a time in ms"},
      {"wait-quiet 0", "line 1: wait-quiet needs a count of frames and an optional time in ms"},
      {"quit now", "line 1: quit takes nothing"},
      {"drag 1 2 3 4", "line 1: drag needs x1 y1 x2 y2 inside 960 x 640 and a time of 1 to 60000 ms"},
      {"drag 1 2 3 640 100", "line 1: drag needs x1 y1 x2 y2 inside 960 x 640 and a time of 1 to 60000 ms"},
      {"drag 1 2 3 4 0", "line 1: drag needs x1 y1 x2 y2 inside 960 x 640 and a time of 1 to 60000 ms"},
      {"touch-note 3 down", "line 1: touch-note needs a note index, down, move or up, and a song time in ms"},
      {"touch-note 3 tap 100", "line 1: touch-note needs a note index, down, move or up, and a song time in ms"},
      {"touch-note -1 up 100", "line 1: touch-note needs a note index, down, move or up, and a song time in ms"},
  };
  std::vector<std::pair<std::string, std::string>> all;
  for (const auto& c : cases) all.emplace_back(c.script, c.error);
  std::string hundred = "1";
  for (int i = 1; i < 100; ++i) hundred += ",1";
  for (const std::string& items : {std::string(), std::string("0"), std::string("65536"), std::string("1,"),
                                   std::string(",1"), std::string("1,,2"), std::string("1 2"), std::string("x"),
                                   hundred})
    all.emplace_back("choose-items " + items,
                     "line 1: choose-items needs 1 to 99 item ids from 1 to 65535, comma-separated");
  for (const auto& [script, error] : all) {
    ScriptRunner r;
    std::string why;
    EXPECT_FALSE(r.Load(script, &why)) << script;
    EXPECT_EQ(why, error);
  }
}

// The items go to the open item page in the order written; without an
// open page the run ends naming the line.
TEST_F(ScriptRunnerTest, ChosenItemsGoToTheOpenItemPage) {
  int pagesOpen = 1;
  runner.chooseItems = [&](const std::vector<uint16_t>& ids) {
    std::string line = "items";
    for (uint16_t id : ids) line += " " + std::to_string(id);
    log.push_back(line);
    return pagesOpen-- > 0;
  };
  Load("choose-items 6,1,65535\nchoose-items 2\n");
  EXPECT_EQ(runner.Step(0), Status::kFailed);
  EXPECT_EQ(log, (std::vector<std::string>{"items 6 1 65535", "items 2"}));
  EXPECT_EQ(runner.Failure(), "script line 2: no item page is open to take items 2");
}

// Keys down and up by the play's song time: each waits for its moment and
// carries it; several due at once go in one step, in script order; a play
// that never comes ends the run.
TEST_F(ScriptRunnerTest, KeysBySongTimeWaitForTheirMomentAndCarryIt) {
  Load("key D down 1000\nkey K down 1000\nkey D up 1050\nkey K up 1060\nkey Escape\nkey J down 99\n");
  EXPECT_EQ(runner.Step(100), Status::kRunning) << "no play yet";
  songNow = 990;
  songStampBase = 70000;
  EXPECT_EQ(runner.Step(116), Status::kRunning);
  EXPECT_TRUE(log.empty());
  songNow = 1055;  // a frame later than the first two, before the last
  EXPECT_EQ(runner.Step(132), Status::kRunning);
  EXPECT_EQ(log, (std::vector<std::string>{"key D down 71000", "key K down 71000", "key D up 71050"}));
  songNow = 1070;
  EXPECT_EQ(runner.Step(148), Status::kFinished);
  EXPECT_EQ(log, (std::vector<std::string>{"key D down 71000", "key K down 71000", "key D up 71050",
                                           "key K up 71060", "key Escape down 148", "key Escape up 148",
                                           "key J down 70099"}));

  log.clear();
  Load("key D down 500\n");
  songNow = -1;
  EXPECT_EQ(runner.Step(1000), Status::kRunning);
  EXPECT_EQ(runner.Step(1000 + ScriptRunner::kDefaultStageWaitMs), Status::kFailed);
  EXPECT_EQ(runner.Failure(), "script line 1: no key-mode play ran to song time 500 in 10000 ms");
  EXPECT_TRUE(log.empty());
}

// A finger on a PaPa note by the play's song time: it waits for its moment
// and carries it; a note the play lacks ends the run, as does a play that
// never comes.
TEST_F(ScriptRunnerTest, NoteTouchesBySongTimeWaitForTheirMomentAndCarryIt) {
  runner.touchNote = [this](int index, int phase, uint32_t at) {
    log.push_back("note " + std::to_string(index) + " " + std::to_string(phase) + " " + std::to_string(at));
    return index < 10;
  };
  Load("touch-note 4 down 1000\ntouch-note 4 move 1035\ntouch-note 4 up 1060\ntouch-note 12 down 1100\n");
  songNow = 1040;
  songStampBase = 50000;
  EXPECT_EQ(runner.Step(100), Status::kRunning);
  EXPECT_EQ(log, (std::vector<std::string>{"note 4 0 51000", "note 4 4 51035"}));
  songNow = 1200;
  EXPECT_EQ(runner.Step(116), Status::kFailed);
  EXPECT_EQ(log, (std::vector<std::string>{"note 4 0 51000", "note 4 4 51035", "note 4 2 51060", "note 12 0 51100"}));
  EXPECT_EQ(runner.Failure(), "script line 4: no note 12 of the play to touch");

  log.clear();
  Load("touch-note 1 down 500\n");
  songNow = -1;
  EXPECT_EQ(runner.Step(1000), Status::kRunning);
  EXPECT_EQ(runner.Step(1000 + ScriptRunner::kDefaultStageWaitMs), Status::kFailed);
  EXPECT_EQ(runner.Failure(), "script line 1: no play ran to song time 500 in 10000 ms");
}

// While an edit box has the keyboard, the script's keys are the keyboard's.
TEST(ScriptKeys, GoToTheOpenKeyboard) {
  struct Sink : lb::TextInputSink {
    void OnComposition(const std::string&, int) override {}
    void OnTextCommitted(const std::string& t) override { got.push_back("text " + t); }
    void OnPaste(const std::string&) override {}
    void OnKey(lb::TextKey k) override { got.push_back("key " + std::to_string(int(k))); }
    std::vector<std::string> got;
  } sink;
  lb::TextInputSink* game = lb::SetTextInputSink(&sink);
  EXPECT_FALSE(ScriptRunner::DeliverToKeyboard(lb::KeyFromName("Return"))) << "no keyboard: the key's own road";
  lb::StartTextInput();
  for (const char* name : {"Return", "Escape", "Backspace", "Delete", "Space", "Tab", "Left", "End", "Q"})
    EXPECT_TRUE(ScriptRunner::DeliverToKeyboard(lb::KeyFromName(name))) << name;
  lb::StopTextInput();
  lb::SetTextInputSink(game);
  using K = lb::TextKey;
  auto key = [](K k) { return "key " + std::to_string(int(k)); };
  EXPECT_EQ(sink.got, (std::vector<std::string>{key(K::kReturn), key(K::kEscape), key(K::kBackspace),
                                                key(K::kDelete), "text  ", key(K::kLeft), key(K::kEnd),
                                                "text q"}));
}

}  // namespace
