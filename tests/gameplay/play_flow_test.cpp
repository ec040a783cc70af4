// The key-mode play stage's exchange around the song, without drawing:
// the play-start requests and answer, the reports, pause and resume, the
// HP check with revive and game over, the end of the chart by play mode,
// and the time-out hooks. Requests are captured as the connection queues
// them; stage changes land on recording stages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "app/sound/sound_manager.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/song_catalogue.h"
#include "data/table_helper.h"
#include "fakes/recording_game.h"
#include "fakes/recording_presenter.h"
#include "game_stage_fixture.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_451_487.h"
#include "net/recon_process.h"
#include "support/scoped_state.h"

namespace {

using GamePlay::MessageManager;
using GamePlay::PlayResult;
using GamePlay::ReconProcess;
namespace StageId = GamePlay::StageId;

// A function-local static, so the sound observer, a lambda without captures, can reach it. It
// lasts for the whole process, not one test, and therefore SetUp has to clear it.
std::vector<int>& Heard() {
  static std::vector<int> heard;
  return heard;
}

// Fixture that drives the play stage directly through Enter, Update and Deliver, and reads the
// outcome from recorders: queued requests in sent_, alerts in alerts_, sound ids in Heard(), and
// the stage the game has moved to. The message manager, reconnect process, sound manager and song
// catalogue are process-wide singletons, so whatever SetUp hooks into them has to come out again
// in TearDown, or the next test inherits it.
class PlayFlow : public lbtest::GameStageTest {
 protected:
  // The head of a chart, without a note line; each user appends its own, such as "3000 0 tap".
  // EndOfTheChartByMode depends on these numbers: it plays the tap at 3000 and expects the end at
  // the length of 4000, both shifted by kTravel.
  static constexpr const char* kShortChart = "lanes 4\nlength 4000\ntempo 0 120\n";

  void SetUp() override {
    GameStageTest::SetUp();
    // These ids and wordings reappear in the alert strings the tests compare, so changing a text
    // here means changing the expected alerts too.
    Texts({{1520, "no notes"}, {1062, "OK"}, {1750, "go"}, {1749, "stay"}});
    Errors({{1175, "short floor closed"}, {5059, "match full"}, {1234, "refused"}});
    mgr_->m_bConnected = true;
    // The observer captures this and copies every record into sent_, so a test can read a request
    // after the call that queued it. It must be removed before the fixture is destroyed.
    mgr_->SetSendObserver([this](const MessageRecord& r) { sent_.push_back(r); });
    SetAlertPresenter(&alerts_);
    NativeAlert::ResetForTesting();
    Heard().clear();
    SoundManager::SetPlayObserver([](int id) { Heard().push_back(id); });
    // Where the play may go.
    for (int id : {StageId::kSummarize, StageId::kFloorSum})
      game_.AddStage(new lbtest::WaitingStage(&game_, id, log_));
    // These destinations only need to exist and record, so that a stage change has somewhere to
    // land and GetCurrentStageId can tell which one was chosen.
    for (int id : {StageId::kLogin, StageId::kGameOver, StageId::kSelectSong, StageId::kLoading,
                   StageId::kFloorStart, StageId::kFloorGameOver, StageId::kMusicRace,
                   StageId::kShortFloorMode, StageId::kPvpMain, StageId::kPvpState, StageId::kSurviveBegin,
                   StageId::kSurviveEnd, StageId::kFriendsFloorStart, StageId::kGuildSongStart, StageId::kGuildPvp})
      game_.AddStage(new lbtest::RecordingStage(&game_, id, log_));
    GamePlay::SongCatalog* catalog = GamePlay::SongCatalog::GetInstance();
    catalog->ResetForTesting();
    // The catalogue comes from the shipped table, since Play starts song 1. A fatal failure here
    // makes gtest skip the test body, so no test runs on an empty catalogue.
    ASSERT_TRUE(catalog->Load(std::string(LANEBEAT_BUNDLE_DIR) + "/Table/vireo_song_client.bin", 1));
    lbtest::LoadChartText(std::string(kShortChart) + "3000 0 tap\n");
  }
  void TearDown() override {
    game_.currentStage = nullptr;
    // Time-outs are keyed by message id and sequence number, so each number up to and including
    // the counter has to be named. The entries were registered with this fixture's stage and sit
    // in a singleton; one left behind would refer to a stage that no longer exists.
    for (int32_t seq = 0; seq <= mgr_->ReportCounter(); ++seq)
      ReconProcess::GetInstance()->RemoveResponseTimeout(MessageManager::kReportTimeoutId, seq);
    ReconProcess::GetInstance()->RemoveResponseTimeout(MessageManager::kPlayTimeoutId, 0);
    SoundManager::SetPlayObserver(nullptr);
    SetAlertPresenter(nullptr);
    NativeAlert::ResetForTesting();
    mgr_->SetSendObserver(nullptr);
    mgr_->m_bConnected = false;
    GamePlay::SongCatalog::GetInstance()->ResetForTesting();
    GameStageTest::TearDown();
  }

  // Builds the error table byte by byte: rows of 564 bytes with a tag at 0, the code as a 32-bit
  // integer at 48 and the text from 52, which leaves 512 bytes for the text. The refusal tests
  // find their alert wording through these codes.
  void Errors(const std::vector<std::pair<int32_t, std::string>>& texts) {
    std::vector<std::string> rows;
    for (const auto& [code, text] : texts) {
      std::string r = lbtest::Row(564);
      lbtest::PutText(r, 0, "ERR");
      lbtest::PutI32(r, 48, code);
      lbtest::PutText(r, 52, text);
      rows.push_back(r);
    }
    Table(GamePlay::kTableError, rows);
  }

  // The play in `mode` as the current stage, its start gone out and its
  // answer not come.
  void Play(int mode, int difficulty = 1) {
    // The mode is set on the game as well as in the intent given to Begin, and the difficulty on
    // the chart as well, so that all of them agree before Enter runs.
    game_.playMode = static_cast<GamePlay::PlayMode>(mode);
    GamePlay::SongChart::GetInstance()->difficulty = difficulty;
    // What the loading hands over: song 1 on four lanes.
    stage_->Begin(GamePlay::PlayIntent{.songId = 1, .keyMode = 0, .difficulty = difficulty, .mode = static_cast<GamePlay::PlayMode>(mode)});
    // The stage is made current by hand rather than through a stage change. Answers are handled
    // differently when another stage is current, so this has to be in place before a test delivers
    // one.
    game_.currentStage = stage_.get();
    stage_->Enter();
    // Only the wait is registered here; no message 107 is queued. Tests that count play starts
    // call one of the SendPlayStart methods themselves.
    ReconProcess::GetInstance()->AddResponseTimeout(MessageManager::kPlayTimeoutId, stage_.get(), 0, 8000);
  }
  // Calls the stage's handler directly, bypassing the dispatcher, so the effects can be checked on
  // the next line.
  void Deliver(const MessageRecord& r) { stage_->HanderMessage(&r); }
  template <class Body>
  static MessageRecord Message(int32_t id, const Body& body, int32_t subId = 0) {
    // Plain messages keep sub-id 0. A sub-message passes kSubMessageId as the id and its own
    // number, such as 386 for the revive answer, as the sub-id.
    MessageRecord r;
    r.head.msgId = static_cast<uint32_t>(id);
    r.subId = subId;
    r.SetBody<Body>() = body;
    return r;
  }
  int CountSent(int32_t msgId, int32_t subId = 0) const {
    int n = 0;
    // Both ids must match, so the default counts only records with sub-id 0; the pause message has
    // to be asked for as 300 with 365. The cast avoids comparing signed with unsigned.
    for (const MessageRecord& r : sent_) n += static_cast<int32_t>(r.head.msgId) == msgId && r.subId == subId;
    return n;
  }
  int Current() const { return game_.GetCurrentStageId(); }

  MessageManager* mgr_ = MessageManager::GetInstance();
  std::vector<MessageRecord> sent_;
  lbtest::RecordingPresenter alerts_;
  // Shared by the destination stages that SetUp creates, so their calls appear in one list in the
  // order they happened.
  lbtest::CallLog log_;
};

// --- the play start ---

TEST_F(PlayFlow, PlayStartCarriesTheModeItsValuesAndTheChosenItems) {
  // The step has to be selected before the table below is built, because the row for mode 8 reads
  // it while being initialised.
  GamePlay::MapProgress::GetInstance()->SelectStep(4);
  // The request's mode can differ from the play's: mode 1 with challenge 77 goes out as mode 3 and
  // carries 77 in modeValue, while mode 1 without a challenge stays 1. modeValue2 holds the floor
  // value in mode 1 and the selected step in mode 8.
  const struct {
    int mode;
    int32_t floorValue, challenge;
    int requestMode;
    int32_t value2, value;
  } cases[] = {
      {0, 0, 0, 0, 0, 0},  {7, 0, 0, 7, 0, 0},   {9, 0, 0, 9, 0, 0},        {1, 0, 0, 1, 0, 0},
      {1, 5, 0, 1, 5, 0},  {1, 5, 77, 3, 5, 77}, {8, 0, 0, 8, GamePlay::MapProgress::GetInstance()->GetSelectedStep(), 0},
  };
  for (const auto& c : cases) {
    sent_.clear();
    floor_.floorValue = c.floorValue;
    floor_.challengeId = c.challenge;
    items_.chosen = {6, 1};
    Play(c.mode);
    // 2999 ms must arrive as 2: the value is cut down, not rounded, which would give 3.
    stage_->elapsed = 2999;  // whole seconds
    // Each family of modes has its own sender; modes 1 and 8 share the floor's.
    switch (c.mode) {
      case 0: stage_->SendPlayStart(); break;
      case 7: stage_->SendPlayStartSurvive(); break;
      case 9: stage_->SendPlayStartMode9(); break;
      default: stage_->SendPlayStartFloor(); break;
    }
    // Fatal on purpose of the next line: sent_.back() on an empty vector would be undefined
    // behaviour.
    ASSERT_EQ(CountSent(107), 1) << c.mode;
    const PlayRequest* b = sent_.back().Body<PlayRequest>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->mode, c.requestMode) << c.mode;
    EXPECT_EQ(b->modeValue2, c.value2) << c.mode;
    EXPECT_EQ(b->modeValue, static_cast<uint32_t>(c.value)) << c.mode;
    EXPECT_EQ(b->playedSeconds, 2) << c.mode;
    EXPECT_EQ(b->itemCount, 2) << c.mode;
    EXPECT_EQ(b->itemIds[0], 6) << c.mode;
    EXPECT_EQ(b->itemIds[1], 1) << c.mode;
    EXPECT_EQ(b->songId, 1) << c.mode;
    // With key mode 0 and difficulty 1 the key is 2.
    EXPECT_EQ(b->levelKey, 0 * 5 + 1 + 1) << c.mode;
    stage_->Leave();
  }
}

TEST_F(PlayFlow, StartAnswerSetsTheTermsOfThePlay) {
  // The answer's modeFlag of 7 has to turn the revive flag into 1 and any other value, here 3,
  // into 0.
  for (uint8_t currency : {uint8_t{7}, uint8_t{3}}) {
    Play(GamePlay::kPlayNormal);
    ASSERT_TRUE(stage_->waitingStart);
    ReconProcess::GetInstance()->AddResponseTimeout(MessageManager::kPlayTimeoutId, stage_.get(), 0, 8000);
    PlayResponse a;
    a.playerValue = 4242;
    a.protectSeconds = 3;
    const int32_t prices[5] = {10, 20, 40, 80, 160};
    std::copy(std::begin(prices), std::end(prices), a.rewardValues);
    a.modeFlag = currency;
    a.itemCount = 2;
    a.itemIds[0] = 6;
    a.itemIds[1] = 9;
    a.value12 = 2;
    Deliver(Message(108, a));
    EXPECT_FALSE(ReconProcess::GetInstance()->HasResponseTimeout(MessageManager::kPlayTimeoutId, 0));
    EXPECT_EQ(mgr_->PlayKey(), 4242);
    EXPECT_FALSE(stage_->waitingStart);
    EXPECT_EQ(result_->invincibleDuration, 3000);
    // There are five prices but revives can go on past them: from the fifth on the last price
    // holds, so n = 5 and n = 6 still cost 160.
    for (int n = 0; n < 7; ++n) EXPECT_EQ(result_->GetRevivePrice(n), prices[std::min(n, 4)]) << n;
    EXPECT_EQ(result_->GetReviveFlag(), currency == 7 ? 1 : 0);
    EXPECT_EQ(items_.selected, (std::vector<uint16_t>{6, 9}));
    EXPECT_EQ(stage_->freeRevives, 2);
    EXPECT_TRUE(alerts_.shown.empty());
    stage_->Leave();
  }
  // A chart without notes is told.
  GamePlay::SongChart::GetInstance()->Reset();
  Play(GamePlay::kPlayNormal);
  Deliver(Message(108, PlayResponse{}));
  ASSERT_EQ(alerts_.shown.size(), 1u);
  // rfind with position 0 is a prefix test, so only the text up to the first button's bracket is
  // compared.
  EXPECT_EQ(alerts_.shown[0].rfind("[] no notes <", 0), 0u) << alerts_.shown[0];
}

// A garbled or hostile protection time becomes one the play can count
// (at most the longest protection, never below none), and is logged; the
// largest that fit the old product, and the int's end, no longer overflow.
TEST_F(PlayFlow, StartAnswerHoldsItsProtectionTimeToItsRange) {
  const struct {
    int32_t seconds;
    int32_t ms;
    const char* logged;  // null: taken as it came
  } cases[] = {
      {3, 3000, nullptr},
      {0, 0, nullptr},
      {GamePlay::kLongestProtectSeconds, GamePlay::kLongestProtectSeconds * 1000, nullptr},
      {2147483, GamePlay::kLongestProtectSeconds * 1000,
       "PlayFlow::OnPlayAnswer: protectSeconds 2147483 from the server is outside 0..600: 600 taken"},
      {INT32_MAX, GamePlay::kLongestProtectSeconds * 1000,
       "PlayFlow::OnPlayAnswer: protectSeconds 2147483647 from the server is outside 0..600: 600 taken"},
      {-1, 0, "PlayFlow::OnPlayAnswer: protectSeconds -1 from the server is outside 0..600: 0 taken"},
      {INT32_MIN, 0, "protectSeconds -2147483648 from the server is outside 0..600: 0 taken"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    Play(GamePlay::kPlayNormal);
    PlayResponse a;
    a.protectSeconds = c.seconds;
    // The capture surrounds the delivery alone, so output from Play cannot be taken for the
    // clamp's log line.
    testing::internal::CaptureStdout();
    Deliver(Message(108, a));
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(stage_->waitingStart);
    // A value above the range ends as 600 seconds, that is 600000 ms; a negative one ends as 0.
    EXPECT_EQ(result_->invincibleDuration, c.ms);
    // Compares two truths, so it checks both directions: a value out of range must be logged and
    // one within it must leave no line about protectSeconds.
    EXPECT_EQ(said.find("protectSeconds") != std::string::npos, c.logged != nullptr) << said;
    if (c.logged != nullptr) { EXPECT_NE(said.find(c.logged), std::string::npos) << said; }
    stage_->Leave();
  }
}

TEST_F(PlayFlow, RefusedStartAnswersAndGoesBack) {
  // Codes 1175 and 5059 have destinations of their own; with code 1234 the mode decides where the
  // player goes back to. A running match takes precedence over the mode: kind 10 leads to the
  // guild's match stage, kind 3 to the general one, and neither shows an alert.
  const struct {
    int mode;
    uint16_t code;
    bool match;
    int32_t kind;
    int stage;
    std::string alert;
  } cases[] = {
      {0, 1175, false, 0, StageId::kShortFloorMode, "[] short floor closed <OK>"},
      {0, 5059, false, 0, StageId::kSelectSong, "[] match full <stay> <go>"},
      {1, 1234, false, 0, StageId::kFloorStart, "[] refused <OK>"},
      {3, 1234, false, 0, StageId::kMusicRace, "[] refused <OK>"},
      {7, 1234, false, 0, StageId::kSurviveBegin, "[] refused <OK>"},
      {8, 1234, false, 0, StageId::kFriendsFloorStart, "[] refused <OK>"},
      {9, 1234, false, 0, StageId::kGuildSongStart, "[] refused <OK>"},
      {0, 1234, false, 0, StageId::kSelectSong, "[] refused <OK>"},
      {0, 1234, true, 10, StageId::kGuildPvp, ""},
      {0, 1234, true, 3, StageId::kPvpMain, ""},
  };
  for (const auto& c : cases) {
    alerts_.shown.clear();
    NativeAlert::ResetForTesting();
    match_.running = c.match;
    match_.kind = c.kind;
    match_.roomsCleared = 0;
    Play(c.mode);
    PlayResponse a;
    a.result = c.code;
    Deliver(Message(108, a));
    EXPECT_EQ(Current(), c.stage) << c.code << " mode " << c.mode;
    EXPECT_FALSE(stage_->waitingStart);
    // The refused match gives up its room exactly once; outside a match no room is touched.
    EXPECT_EQ(match_.roomsCleared, c.match ? 1 : 0);
    EXPECT_EQ(alerts_.shown, c.alert.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.alert})
        << c.code;
  }
  // An answer while another stage is current only ends its time-out.
  match_.running = false;
  Play(GamePlay::kPlayNormal);
  // Swaps the current stage without calling Leave, so the play keeps waitingStart and the checks
  // below can show that the refusal itself was not acted on.
  game_.currentStage = game_.FindStage(StageId::kLoading);
  ReconProcess::GetInstance()->AddResponseTimeout(MessageManager::kPlayTimeoutId, stage_.get(), 0, 8000);
  PlayResponse refused;
  refused.result = 1234;
  alerts_.shown.clear();
  Deliver(Message(108, refused));
  EXPECT_FALSE(ReconProcess::GetInstance()->HasResponseTimeout(MessageManager::kPlayTimeoutId, 0));
  EXPECT_TRUE(stage_->waitingStart);
  EXPECT_TRUE(alerts_.shown.empty());
}

// A start answer lost, sent twice, garbled or late: the play starts once,
// on the answer to the start the server counted, or the player is told and
// taken back. A late answer finds the reconnect prompt in its place; after
// Retry the start goes again with the play's serial, which the server
// answers with the answer it gave.
TEST_F(PlayFlow, AStartAnswerLostDoubledGarbledOrLateStartsThePlayOnce) {
  ReconProcess* recon = ReconProcess::GetInstance();
  PlayResponse granted;
  granted.playerValue = 77;
  granted.itemCount = 1;
  granted.itemIds[0] = 3;
  PlayResponse garbled;
  // A result code that is neither zero nor in the error table. It has to end like any other
  // refusal in the normal mode: one alert, and back to song selection.
  garbled.result = 0xBEEF;
  const struct {
    const char* name;
    bool timesOut;               // its time passes before anything comes
    std::vector<PlayResponse> answers;  // then these arrive
    bool retried;                // Retry, and the server's first answer again
    bool plays;
    int stage;
  } cases[] = {
      {"lost", true, {}, true, true, StageId::kGame},
      {"late", true, {granted}, true, true, StageId::kGame},
      {"doubled", false, {granted, granted}, false, true, StageId::kGame},
      {"garbled", false, {garbled}, false, false, StageId::kSelectSong},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sent_.clear();
    // The item fake outlives a case, so its counters are reset each time; otherwise a second pass
    // would see the items and messages of the first.
    items_.playMessages = 0;
    items_.counts[3] = 5;
    items_.used.clear();
    alerts_.shown.clear();
    NativeAlert::ResetForTesting();
    Play(GamePlay::kPlayNormal);
    stage_->SendPlayStart();
    // Its wait is the play stage's, as the game's registry names it.
    recon->AddResponseTimeout(MessageManager::kPlayTimeoutId, stage_.get(), 0, 8000);
    ASSERT_EQ(CountSent(107), 1);
    const uint32_t serial = sent_.back().head.word0;
    EXPECT_NE(serial, 0u) << "the play's serial";
    if (c.timesOut) {
      // Nine steps of 1000 ms pass the 8000 ms limit by a whole step, so the result does not
      // depend on whether a wait ends at the limit or just after it.
      for (int i = 0; i < 9; ++i) recon->Update(1000);
      EXPECT_FALSE(recon->HasResponseTimeout(MessageManager::kPlayTimeoutId, 0));
    }
    // In the late case the grant arrives after its wait has ended. It must be dropped, as the
    // check for waitingStart below shows, or the play would start behind the reconnect prompt.
    for (const PlayResponse& a : c.answers) Deliver(Message(108, a));
    if (c.retried) {
      EXPECT_TRUE(stage_->waitingStart) << "nothing started under the prompt";
      // Stands for the player's Retry after a new login. The stage does not send by itself here;
      // it asks the item side, which the fake counts in playMessages, and the test then makes the
      // send in its place.
      stage_->OnReconnectResult(GamePlay::kReconnectLoggedIn);
      ASSERT_EQ(items_.playMessages, 1) << "the start goes again";
      stage_->SendPlayStart();  // as the item manager sends it
      ASSERT_EQ(CountSent(107), 2);
      // The serial must survive the reconnect, because it is what ties the second request to the
      // same play.
      EXPECT_EQ(sent_.back().head.word0, serial) << "the same play";
      Deliver(Message(108, granted));
    }
    EXPECT_FALSE(stage_->waitingStart);
    EXPECT_EQ(Current(), c.stage);
    // Item 3 is listed once per use, so the doubled answer would show up here as two entries.
    EXPECT_EQ(items_.used, c.plays ? std::vector<int32_t>{3} : std::vector<int32_t>{}) << "the answer's items once";
    EXPECT_EQ(alerts_.shown.size(), c.plays ? 0u : 1u) << "a refusal is told";
    stage_->Leave();
  }
  // The next play is a play of its own.
  sent_.clear();
  Play(GamePlay::kPlayNormal);
  // Two sends with no reconnect between them get different serials, in contrast to the resend
  // after Retry above. Only the reconnect path may repeat a serial.
  stage_->SendPlayStart();
  stage_->SendPlayStart();
  ASSERT_EQ(CountSent(107), 2);
  EXPECT_NE(sent_[0].head.word0, sent_[1].head.word0);
}

// A start that cannot go out (the line is down) waits for the player's
// Retry rather than for an answer, and goes then as a play of its own.
TEST_F(PlayFlow, AStartOnAClosedLineGoesAfterTheRetry) {
  Play(GamePlay::kPlayNormal);
  // Play has registered a wait, but a start that never left has none; removing it sets up that
  // state before the line is closed.
  ReconProcess::GetInstance()->RemoveResponseTimeout(MessageManager::kPlayTimeoutId, 0);
  mgr_->m_bConnected = false;
  stage_->SendPlayStart();
  EXPECT_EQ(CountSent(107), 0);
  mgr_->m_bConnected = true;
  stage_->OnReconnectResult(GamePlay::kReconnectLoggedIn);
  EXPECT_EQ(items_.playMessages, 1);
  EXPECT_EQ(Current(), StageId::kGame);
}

// --- reports ---

TEST_F(PlayFlow, ReportsGoEveryFiveHundredJudgementsOutsideTrialAndNovice) {
  // The only note lies at 3900, far beyond the few 16 ms steps of a pass, so no judgement of the
  // play's own disturbs the counts set by hand.
  lbtest::LoadChartText(std::string(kShortChart) + "3900 0 tap\n");
  for (int mode : {GamePlay::kPlayNormal, GamePlay::kPlayTrial, GamePlay::kPlayNovice}) {
    sent_.clear();
    Play(mode, 0);
    stage_->waitingStart = false;
    stage_->Update(16);
    const bool reports = mode == GamePlay::kPlayNormal;
    for (int n : {500, 501, 1000, 1001}) {
      // Only the number of judgements matters, so default entries stand in for played notes.
      result_->judgements.resize(static_cast<size_t>(n));
      stage_->Update(16);
      // A report goes out when the count exceeds a full block, not when it reaches it: 500 gives
      // none, 501 one, 1000 still one and 1001 two.
      const int expected = !reports ? 0 : n > 1000 ? 2 : n > 500 ? 1 : 0;
      EXPECT_EQ(CountSent(109), expected) << "mode " << mode << " at " << n;
    }
    // Two blocks of 500 are reported; the 1001st judgement is still outstanding.
    EXPECT_EQ(stage_->reportedCount, reports ? 1000 : 0);
    stage_->Leave();
  }
}

TEST_F(PlayFlow, ReportAnswerEndsItsOwnTimeOutOnly) {
  Play(GamePlay::kPlayNormal);
  ReconProcess* recon = ReconProcess::GetInstance();
  // The wait is registered under sequence 7. The answer for 8 must leave it alone, because several
  // reports can be on their way at once and each ends only its own.
  recon->AddResponseTimeout(MessageManager::kReportTimeoutId, stage_.get(), 7, 15000);
  ReportResponse a;
  a.reportSeq = 8;
  Deliver(Message(110, a));
  EXPECT_TRUE(recon->HasResponseTimeout(MessageManager::kReportTimeoutId, 7));
  a.reportSeq = 7;
  Deliver(Message(110, a));
  EXPECT_FALSE(recon->HasResponseTimeout(MessageManager::kReportTimeoutId, 7));
}

// --- pause and resume ---

TEST_F(PlayFlow, PauseAndResume) {
  uint32_t now = 10000;
  // The clock reads now by reference, so assigning to it later moves the time by a known amount.
  lbtest::ScopedTimeSource clock([&now] { return now; });
  Play(GamePlay::kPlayNormal);
  // Waiting for the start answer: nothing to pause.
  stage_->Pause(false, true);
  EXPECT_FALSE(stage_->paused);
  stage_->waitingStart = false;
  stage_->countDown = 0;
  // A system pause during the count-down keeps the count-down.
  stage_->Update(16);
  stage_->Pause(false, false);
  ASSERT_TRUE(stage_->paused);
  // Nothing has cleared sent_ since the test began, so the count covers both Pause calls,
  // including the one that left paused false.
  EXPECT_EQ(CountSent(300, 365), 2);
  stage_->Resume();
  EXPECT_EQ(CountSent(300, 366), 1);
  stage_->Update(1000);
  // Resume starts a count-down of 3000 ms, and the 1000 ms update leaves 2000.
  ASSERT_FLOAT_EQ(stage_->countDown, 2000);
  // Without force, a pause during the count-down is ignored: the play does not stop and the 2000
  // ms stay.
  stage_->Pause(false, false);
  EXPECT_FALSE(stage_->paused);
  EXPECT_FLOAT_EQ(stage_->countDown, 2000);
  // A forced pause stops it anew; the survival clock stands still through
  // the pause and the count-down after it.
  result_->survivalClock[0] = 5000;
  // Marks the pause as one for a revive. Resume then refills the protection from its duration and
  // clears the mark, which is checked below.
  stage_->revivePopupShown = true;
  result_->invincibleDuration = 3000;
  result_->invincibleTime = 0;
  stage_->Pause(true, false);
  EXPECT_FLOAT_EQ(stage_->countDown, 3000);
  now = 12000;
  stage_->Resume();
  // The clock holds a starting time, so standing still means moving it forward: 2000 ms of pause
  // (12000 - 10000) and 3000 ms of count-down turn 5000 into 10000. A slot holding 0 has not begun
  // and stays 0.
  EXPECT_EQ(result_->survivalClock[0], 5000 + 2000 + 3000);
  EXPECT_EQ(result_->survivalClock[1], 0);
  EXPECT_EQ(result_->invincibleTime, 3000);
  EXPECT_FALSE(stage_->revivePopupShown);
  EXPECT_FALSE(stage_->started);
  stage_->Leave();
  // The novice play tells the server nothing.
  sent_.clear();
  Play(GamePlay::kPlayNovice);
  stage_->Pause(true, false);
  stage_->Resume();
  EXPECT_TRUE(sent_.empty());
}

// --- HP, revive and game over ---

TEST_F(PlayFlow, OutOfLifeByModeDifficultyAndMatch) {
  enum Outcome { kNothing, kItem, kSkill, kPopup, kOver };
  // In the normal mode at difficulty 0, and in modes 4 and 10, running out of life has no effect,
  // but a match makes even difficulty 0 count. Otherwise an item or the skill saves the play, then
  // the popup offers a paid revive, and a price of 0 or below means there is nothing to offer, so
  // the play is over. Survival's end leaves the play stage current, hence kGame in its last row.
  const struct {
    int mode, difficulty;
    bool match, item, skill;
    int32_t price;
    Outcome outcome;
    int stage;
  } cases[] = {
      {0, 0, false, true, false, 10, kNothing, StageId::kGame},
      {0, 0, true, false, false, 10, kPopup, StageId::kGame},
      {0, 1, false, true, false, 10, kItem, StageId::kGame},
      {0, 1, false, false, false, 10, kPopup, StageId::kGame},
      {0, 2, false, false, false, 0, kOver, StageId::kGameOver},
      {4, 2, false, true, false, 10, kNothing, StageId::kGame},
      {10, 2, false, true, false, 10, kNothing, StageId::kGame},
      {1, 0, false, false, true, 10, kSkill, StageId::kGame},
      {1, 0, false, false, false, 10, kPopup, StageId::kGame},
      {1, 0, false, false, false, -3, kOver, StageId::kFloorGameOver},
      {8, 0, false, false, false, 0, kOver, StageId::kFloorGameOver},
      {9, 0, false, false, false, 0, kOver, StageId::kFloorGameOver},
      {7, 0, false, true, false, 10, kItem, StageId::kGame},
      {7, 0, false, false, false, 0, kOver, StageId::kGame},
  };
  for (const auto& c : cases) {
    const std::string what = "mode " + std::to_string(c.mode) + " difficulty " + std::to_string(c.difficulty);
    match_.running = c.match;
    items_.counts.clear();
    items_.used.clear();
    if (c.item) items_.counts[8] = 1;
    game_.playMode = static_cast<GamePlay::PlayMode>(c.mode);
    role_.has = c.skill;
    role_.properties.clear();
    if (c.skill) role_.properties[16] = 30;
    Play(c.mode, c.difficulty);
    stage_->waitingStart = false;
    stage_->Update(16);
    const int32_t prices[5] = {c.price, c.price, c.price, c.price, c.price};
    // All five prices are equal, so the outcome does not depend on which revive is being priced.
    result_->SetRevivePrices(prices, 0);
    // The life is only set here; the check itself runs in the Update that follows.
    result_->hp = 0;
    stage_->Update(16);
    EXPECT_EQ(Current(), c.stage) << what;
    EXPECT_EQ(items_.used, c.outcome == kItem ? std::vector<int32_t>{8} : std::vector<int32_t>{}) << what;
    // The skill restores full life within the same step. Using the item leaves it at 0 at this
    // point, so only the item's use is checked.
    EXPECT_EQ(result_->hp, c.outcome == kSkill ? result_->maxHp : 0) << what;
    EXPECT_EQ(stage_->revivePopupShown, c.outcome == kPopup) << what;
    // The popup is the one outcome that stops the play, since it waits for the player's decision.
    EXPECT_EQ(stage_->paused, c.outcome == kPopup) << what;
    stage_->Leave();
  }
}

TEST_F(PlayFlow, ReviveAnswerResumesOrEndsThePlay) {
  Play(GamePlay::kPlayNormal);
  stage_->waitingStart = false;
  stage_->Update(16);
  const int32_t prices[5] = {30, 30, 30, 30, 30};
  result_->SetRevivePrices(prices, 1);
  result_->invincibleDuration = 3000;
  result_->hp = 0;
  // Running out of life with a price of 30 opens the popup and pauses the play, the state in which
  // a revive answer is expected.
  stage_->Update(16);
  ASSERT_TRUE(stage_->revivePopupShown);
  ReviveResponse granted;
  granted.value = 0;
  Deliver(Message(kSubMessageId, granted, 386));
  EXPECT_FALSE(stage_->paused);
  EXPECT_FALSE(stage_->revivePopupShown);
  EXPECT_EQ(result_->hp, result_->maxHp);
  // The granted revive refills the protection from its 3000 ms duration, so the player is not
  // struck down again at once.
  EXPECT_EQ(result_->invincibleTime, 3000);
  EXPECT_EQ(stage_->reviveCount, 1);
  EXPECT_EQ(stage_->freeRevives, 0);
  EXPECT_EQ(std::count(Heard().begin(), Heard().end(), 12), 1);
  // Refused: the play is over.
  ReviveResponse refused;
  refused.result = 9;
  Deliver(Message(kSubMessageId, refused, 386));
  EXPECT_EQ(Current(), StageId::kGameOver);
  // Sub-messages outside the play are not the stage's.
  Deliver(Message(kSubMessageId, granted, 386));
  EXPECT_EQ(Current(), StageId::kGameOver);
}

TEST_F(PlayFlow, SurvivalRivalsComeFromThePlayerList) {
  Play(GamePlay::kPlaySurvival);
  GamePlayerListNotify list;
  list.entries.resize(3);
  std::strcpy(list.entries[0].openId, "rival-1");
  std::strcpy(list.entries[0].nickName, "Ana");
  list.entries[0].value = 30;
  list.entries[1].value = 50;
  // Seconds that read negative as an int32 are no run: the entry is left out.
  list.entries[2].value = 0x80000000u;
  // The count travels beside the entries and has to be set along with them; it includes the entry
  // that will be left out.
  list.entryCount = 3;
  Deliver(Message(kSubMessageId, list, 467));
  ASSERT_EQ(stage_->GetHoldMap().size(), 2u);
  EXPECT_EQ(stage_->GetHoldMap()[0].openId, "rival-1");
  EXPECT_EQ(stage_->GetHoldMap()[0].nickname, "Ana");
  EXPECT_EQ(stage_->GetHoldMap()[0].seconds, 30);
  // A list with an error result must neither add to the rivals already held nor clear them.
  list.result = 1;
  Deliver(Message(kSubMessageId, list, 467));
  EXPECT_EQ(stage_->GetHoldMap().size(), 2u);
}

// --- the end of the chart ---

TEST_F(PlayFlow, EndOfTheChartByMode) {
  // Modes 7 and 10 send no final report: mode 7 stays on the play stage and mode 10 goes to the
  // login. In the normal mode a running match changes the destination from the summary to the
  // match's state stage.
  const struct {
    int mode;
    bool match, touched;
    int stage;
    int reports;
  } cases[] = {
      {0, false, true, StageId::kSummarize, 1},  {0, false, false, StageId::kSummarize, 1},
      {0, true, true, StageId::kPvpState, 1},    {1, false, true, StageId::kFloorSum, 1},
      {9, false, false, StageId::kFloorSum, 1},  {10, false, true, StageId::kLogin, 0},
      {7, false, true, StageId::kGame, 0},
  };
  for (const auto& c : cases) {
    sent_.clear();
    Heard().clear();
    match_.running = c.match;
    match_.songsEnded = 0;
    Play(c.mode, 0);
    stage_->waitingStart = false;
    stage_->Update(16);
    // A note is due at its chart time plus kTravel, so the tap at 3000 has to be touched then.
    const int32_t centre = 3000 + kTravel;
    if (c.touched) {
      RunTo(centre);
      screen_.HandleTouch(137, 558, 0, 1);
      // The touch needs an Update between its first and last event, so that the stage sees it held
      // for a step.
      stage_->Update(16);
      screen_.HandleTouch(137, 558, 2, 1);
    }
    // Stops one 16 ms step short of the end to show that the play has not finished early; the two
    // steps after it carry it over.
    RunTo(4000 + kTravel - 16);
    EXPECT_EQ(Current(), StageId::kGame) << c.mode;
    stage_->Update(16);
    stage_->Update(16);
    EXPECT_EQ(Current(), c.stage) << c.mode;
    EXPECT_EQ(CountSent(109), c.reports) << c.mode;
    // Sound 21 comes exactly when the chart's single note was touched.
    EXPECT_EQ(std::count(Heard().begin(), Heard().end(), 21), c.touched ? 1 : 0) << c.mode;
    EXPECT_EQ(match_.songsEnded, c.match ? 1 : 0);
    if (c.mode == GamePlay::kPlayFloor || c.mode == GamePlay::kPlayGuildSong) {
      EXPECT_EQ(std::count(Heard().begin(), Heard().end(), SoundManager::kMenuMusic), 1) << c.mode;
    }
    // Only the case that stays on the play stage still needs its Leave before the next pass.
    if (Current() == StageId::kGame) stage_->Leave();
  }
}

// --- events and time-outs ---

TEST_F(PlayFlow, StartPanelEventsLeadToThePlayStart) {
  Play(GamePlay::kPlayNormal);
  EventManager* events = EventManager::GetInstance();
  events->PostEvent(GameEvent::kStartPanelIn);
  // PostEvent only queues; the handlers run in this Update, so the checks have to come after it.
  events->Update();
  EXPECT_TRUE(stage_->panelDelayActive);
  EXPECT_EQ(stage_->panelDelay, 3000);
  events->PostEvent(GameEvent::kStartPanelOut);
  events->Update();
  EXPECT_EQ(items_.playMessages, 1);
  // Not while another stage is current.
  game_.currentStage = game_.FindStage(StageId::kSelectSong);
  events->PostEvent(GameEvent::kStartPanelOut);
  events->Update();
  EXPECT_EQ(items_.playMessages, 1);
}

TEST_F(PlayFlow, LostReportAnswersReachTheResultStage) {
  // The two result stages get the time-out passed on with its arguments. Song selection does not,
  // yet reportTimedOut is set in all three cases.
  for (int current : {StageId::kSummarize, StageId::kFloorSum, StageId::kSelectSong}) {
    log_.clear();
    Play(GamePlay::kPlayNormal);
    game_.currentStage = game_.FindStage(current);
    stage_->OnResponseTimeout(MessageManager::kReportTimeoutId, 4);
    EXPECT_TRUE(stage_->reportTimedOut);
    const std::vector<std::string> forwarded = {"OnResponseTimeout " + std::to_string(current) + " 1 4"};
    EXPECT_EQ(log_, current == StageId::kSelectSong ? std::vector<std::string>{} : forwarded) << current;
  }
}

}  // namespace
