// The key-mode play by keys: the stage gives the keys of the settings its
// lanes, and a key's press, hold and release play as a finger's would,
// chords, holds, slides and chains included; the desktop's repeat, a lost
// focus and a stage change never add or keep a touch. Speed 2: the judge
// centre C is 1450 ms; 120 bpm: a hold tick every 125 ms.
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include "engine/key_fingers.h"
#include "game_stage_fixture.h"
#include "platform/clock.h"
#include "platform/key_input.h"

namespace {

using GamePlay::JudgementRecord;
using lbtest::LoadChartText;

constexpr int32_t C = 1450;
constexpr int D = SDL_SCANCODE_D, F = SDL_SCANCODE_F, J = SDL_SCANCODE_J, K = SDL_SCANCODE_K;
constexpr const char* kFourLanes = "lanes 4\nlength 30000\ntempo 0 120\n";

struct KeyAt {
  int32_t at;  // judge clock
  int key;
  bool down;
  bool repeat = false;
};

class KeyPlay : public lbtest::GameStageTest {
 protected:
  void SetUp() override {
    GameStageTest::SetUp();
    lb::SetTimeSourceForTesting([this] { return now_; });
    KeyFingers::Get().SetTouchScreen(&screen_);
    lb::SetKeyHandler([](const lb::KeyEvent& e) { KeyFingers::Get().HandleKey(e); });
    stage_->SetJudgementObserver([this](const JudgementRecord& j) { judged_.push_back(j); });
  }
  void TearDown() override {
    lb::ReleaseAllKeys(now_);
    lb::SetKeyHandler(nullptr);
    stage_->SetJudgementObserver(nullptr);
    GameStageTest::TearDown();
    KeyFingers::Get().SetTouchScreen(nullptr);
    lb::SetTimeSourceForTesting(nullptr);
  }
  // Frames of at most 16 ms to clock `until`, landing on every key's
  // moment; each key goes between the frames carrying its own moment, as
  // the window stamps it.
  void Run(std::vector<KeyAt> keys, int32_t until) {
    std::stable_sort(keys.begin(), keys.end(), [](const KeyAt& a, const KeyAt& b) { return a.at < b.at; });
    size_t next = 0;
    auto feed = [&] {
      for (; next < keys.size() && keys[next].at <= stage_->FrameClock(); ++next) {
        const uint32_t at = stage_->ClockMovedAt() - static_cast<uint32_t>(stage_->FrameClock() - keys[next].at);
        lb::DeliverKeyEvent(keys[next].key, keys[next].down, keys[next].repeat, at);
      }
    };
    feed();
    while (stage_->FrameClock() < until) {
      int32_t to = std::min(until, stage_->FrameClock() + 16);
      if (next < keys.size() && keys[next].at > stage_->FrameClock()) to = std::min(to, keys[next].at);
      now_ += static_cast<uint32_t>(to - stage_->FrameClock());
      stage_->Update(to - stage_->FrameClock());
      feed();
    }
  }
  int Final(int grade) const {
    return static_cast<int>(
        std::count_if(judged_.begin(), judged_.end(), [&](const JudgementRecord& j) { return j.finalGrade == grade; }));
  }

  uint32_t now_ = 500000;
  std::vector<JudgementRecord> judged_;
};

TEST_F(KeyPlay, ChordsHoldsSlidesAndChainsPlayBestByKeys) {
  LoadChartText(std::string(kFourLanes) +
                "3000 0 tap\n3000 3 tap\n"                                            // a chord: 2
                "3500 1 hold 500\n3500 2 tap\n"                                       // a hold beside a tap: 5 + 1
                "4500 0 slide +1\n"                                                   // 1
                "chain\n  6000 0 hold 250\n  6250 0 slide +1\n  6500 1 hold 250\nend\n"  // 3 + 3
                "chain\n  7500 3 hold 500\n  8000 3 slide -1\nend\n");                // 5 + 1
  Start();
  ASSERT_EQ(KeyFingers::Get().Lanes().size(), 4u);
  EXPECT_EQ(KeyFingers::Get().Lanes()[2].key, J);
  const int32_t c = C;
  Run({{3000 + c, D, true}, {3000 + c, K, true}, {3050 + c, D, false}, {3050 + c, K, false},
       {3500 + c, F, true}, {3500 + c, J, true}, {3550 + c, J, false}, {4034 + c, F, false},
       // The slide: D held, F pressed at the slide's moment, D let go.
       {4400 + c, D, true}, {4500 + c, F, true}, {4510 + c, D, false}, {4550 + c, F, false},
       // Hold D, slide on to F, hold F.
       {6000 + c, D, true}, {6250 + c, F, true}, {6260 + c, D, false}, {6784 + c, F, false},
       // Hold K, slide back to J, which ends the chain.
       {7500 + c, K, true}, {8000 + c, J, true}, {8010 + c, K, false}, {8050 + c, J, false}},
      9500 + c);
  EXPECT_EQ(judged_.size(), 21u);
  EXPECT_EQ(Final(0), 21) << "every judgement perfect";
  EXPECT_EQ(KeyFingers::Get().FingersDown(), 0);
  EXPECT_EQ(screen_.HasActiveTouch(), 0);
}

TEST_F(KeyPlay, AHeldKeyThatRepeatsNeverPressesTheNextNote) {
  LoadChartText(std::string(kFourLanes) + "3000 0 tap\n3300 0 tap\n");
  Start();
  std::vector<KeyAt> keys = {{3000 + C, D, true}};
  for (int32_t t = 3030; t <= 3400; t += 33) keys.push_back({t + C, D, true, true});
  keys.push_back({3450 + C, D, false});
  Run(keys, 4000 + C);
  ASSERT_EQ(judged_.size(), 2u);
  EXPECT_EQ(judged_[0].finalGrade, 0);
  EXPECT_EQ(judged_[1].finalGrade, 5) << "the held key, like a held finger, leaves the next note";
}

TEST_F(KeyPlay, FocusLostWithKeysDownLiftsTheirFingersOnceAndNothingSticks) {
  LoadChartText(std::string(kFourLanes) + "3000 1 hold 1000\n3000 2 hold 1000\n3600 0 tap\n");
  Start();
  Run({{3000 + C, F, true}, {3000 + C, J, true}}, 3300 + C);
  const size_t ticks = judged_.size();
  EXPECT_EQ(ticks, 6u) << "three ticks of each hold so far";
  lb::ReleaseAllKeys(now_);  // the window lost the keyboard
  EXPECT_EQ(screen_.HasActiveTouch(), 0);
  EXPECT_EQ(KeyFingers::Get().FingersDown(), 0);
  // The desktop's own releases come after: nothing is down to release.
  Run({{3350 + C, F, false}, {3350 + C, J, false}, {3600 + C, D, true}, {3650 + C, D, false}}, 5000 + C);
  // Each hold let go early is one miss; the tap after it plays as ever.
  ASSERT_EQ(judged_.size(), ticks + 3);
  EXPECT_EQ(judged_[ticks].finalGrade, 5);
  EXPECT_EQ(judged_[ticks + 1].finalGrade, 5);
  EXPECT_EQ(judged_[ticks + 2].finalGrade, 0);
}

TEST_F(KeyPlay, AKeyHeldAcrossAStageChangeIsNoFingerInTheNext) {
  LoadChartText(std::string(kFourLanes) + "3000 0 tap\n");
  Start();
  Run({{2000 + C, D, true}}, 2100 + C);
  EXPECT_EQ(KeyFingers::Get().FingersDown(), 1);
  // The stage goes (Game::ChangeStage lifts every finger, then the stage
  // leaves) with D still down.
  screen_.ReleaseAll();
  stage_->Leave();
  EXPECT_FALSE(KeyFingers::Get().HasLanes());
  EXPECT_EQ(screen_.HasActiveTouch(), 0);
  Start();  // the next play
  EXPECT_EQ(screen_.HasActiveTouch(), 0) << "the key still held is no finger";
  judged_.clear();
  Run({{2500 + C, D, false}, {3000 + C, D, true}, {3040 + C, D, false}}, 3500 + C);
  ASSERT_EQ(judged_.size(), 1u);
  EXPECT_EQ(judged_[0].finalGrade, 0);
}

}  // namespace
