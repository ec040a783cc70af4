// Messages per second through the codec engine: the login answer with a
// full player's song records, a report of 500 judged notes, the game-score
// answer and a full message-box page. The small answers should be at least
// as fast as the report; numbers from a Debug build say little.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "net/protocol/bodies_116_160.h"
#include "net/protocol/bodies_161_216.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_codec.h"

namespace {

// The song list is resized before the loop writes it by index, and its count is set to the same
// 200, so the count and the entries that get packed agree.
MessageRecord LoginAnswer() {
  MessageRecord rec;
  rec.head.msgId = 102;
  auto& r = rec.SetBody<LoginResponse>();
  r.player.songRecords.songCount = 200;
  r.player.songRecords.songs.resize(200);
  for (uint16_t i = 0; i < 200; ++i) {
    SongRecordInfo& s = r.player.songRecords.songs[i];
    s.songId = i;
    s.chartCount = 6;
    // Slot c holds the value c + 1 and a score of 800000 + c, so the six charts of a song run from
    // 1 with 800000 to 6 with 800005.
    for (uint8_t c = 0; c < 6; ++c) s.charts[c] = ChartRecordInfo{static_cast<uint8_t>(c + 1), 5, 800000u + c, 0, 1400000000, 1, 2, 3, 4, 1};
  }
  r.player.boughtSongs.songCount = 300;
  r.hiddenSongs.hiddenCount = 50;
  r.sessionKey.encryptCount = 5;
  return rec;
}

MessageRecord Report() {
  MessageRecord rec;
  rec.head.msgId = 109;
  auto& r = rec.SetBody<ReportRequest>();
  r.noteCount = 500;
  r.notes.resize(500);
  // The second value cycles through 5 to 10: note 0 gets 5, note 5 gets 10 and note 6 gets 5
  // again.
  for (uint16_t i = 0; i < 500; ++i) r.notes[i] = {i, static_cast<uint8_t>(5 + i % 6)};
  r.detailCount = 40;
  r.details.resize(40);
  return rec;
}

MessageRecord ScoreAnswer() {
  MessageRecord rec;
  rec.head.msgId = 215;
  auto& r = rec.SetBody<GameScoreResponse>();
  r.grade = 6;
  r.score = 812345;
  r.bestScore = 799000;
  r.maxCombo = 640;
  r.rankValue = 12;
  r.expPart1 = 30;
  r.perfectCount = 600;
  return rec;
}

MessageRecord MsgBoxPage() {
  MessageRecord rec;
  rec.head.msgId = 136;
  auto& r = rec.SetBody<FetchMsgBoxPageResponse>();
  r.total = 90;
  r.entryCount = 30;
  r.entries.resize(30);
  for (MsgBoxEntryInfo& e : r.entries) {
    // Each fill stops one byte short of the array's size, which leaves the last byte for the
    // terminator. The sizeof works only while these members are arrays; on a pointer it would give
    // the pointer's size.
    std::memset(e.senderName, 'n', sizeof e.senderName - 1);
    std::memset(e.text, 't', sizeof e.text - 1);
    std::memset(e.text6, 'k', sizeof e.text6 - 1);
    e.time = 1400000000;
  }
  return rec;
}

// The initialiser runs before main, so the build type is already in the context when the benchmark
// library prints its header. An empty macro is shown as "(none)".
const bool kBuildTypeStated = [] {
  benchmark::AddCustomContext("build_type", LANEBEAT_BUILD_TYPE[0] ? LANEBEAT_BUILD_TYPE : "(none)");
  return true;
}();

// The record and the 80 KiB buffer are made outside the timed loop, so neither building the
// message nor allocating memory counts towards the result.
void Pack(benchmark::State& state, const MessageRecord& rec) {
  std::vector<uint8_t> buf(81920);
  for (auto _ : state) {
    // A new PackBuffer each round starts at offset 0 again; one kept across rounds would go on
    // from where the last message ended.
    proto::PackBuffer b{buf.data(), 0, buf.size()};
    benchmark::DoNotOptimize(PackMsg(rec, b, 155));
  }
  state.SetItemsProcessed(state.iterations());
}

// Packs the record once, untimed, and then decodes those same bytes in every round.
void Unpack(benchmark::State& state, const MessageRecord& rec) {
  std::vector<uint8_t> buf(81920);
  proto::PackBuffer p{buf.data(), 0, buf.size()};
  // After SkipWithError the loop below runs no rounds, so a failed pack is reported as an error
  // and not as a time.
  if (PackMsg(rec, p, 155) != 0) state.SkipWithError("pack failed");
  MessageRecord into;  // reused, as the receive pump does
  for (auto _ : state) {
    // The limit is p.used, the packed length, and not the size of the whole buffer, so decoding
    // can't run on into the unused zeros behind the message.
    proto::UnpackBuffer b{buf.data(), 0, p.used};
    benchmark::DoNotOptimize(UnpackMsg(into, b));
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * p.used));
}

void BM_PackLoginAnswer(benchmark::State& s) { Pack(s, LoginAnswer()); }
void BM_UnpackLoginAnswer(benchmark::State& s) { Unpack(s, LoginAnswer()); }
void BM_PackReport500(benchmark::State& s) { Pack(s, Report()); }
void BM_UnpackReport500(benchmark::State& s) { Unpack(s, Report()); }
void BM_PackScoreAnswer(benchmark::State& s) { Pack(s, ScoreAnswer()); }
void BM_UnpackScoreAnswer(benchmark::State& s) { Unpack(s, ScoreAnswer()); }
void BM_PackMsgBoxPage30(benchmark::State& s) { Pack(s, MsgBoxPage()); }
void BM_UnpackMsgBoxPage30(benchmark::State& s) { Unpack(s, MsgBoxPage()); }

}  // namespace

BENCHMARK(BM_PackLoginAnswer);
BENCHMARK(BM_UnpackLoginAnswer);
BENCHMARK(BM_PackReport500);
BENCHMARK(BM_UnpackReport500);
BENCHMARK(BM_PackScoreAnswer);
BENCHMARK(BM_UnpackScoreAnswer);
BENCHMARK(BM_PackMsgBoxPage30);
BENCHMARK(BM_UnpackMsgBoxPage30);
