// Messages per second through the codec engine: the login answer with a
// full player's song records, and a report of 500 judged notes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "net/protocol/core_bodies.h"
#include "net/protocol/message_codec.h"

namespace {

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
  for (uint16_t i = 0; i < 500; ++i) r.notes[i] = {i, static_cast<uint8_t>(5 + i % 6)};
  r.detailCount = 40;
  r.details.resize(40);
  return rec;
}

void Pack(benchmark::State& state, const MessageRecord& rec) {
  std::vector<uint8_t> buf(81920);
  for (auto _ : state) {
    proto::PackBuffer b{buf.data(), 0, buf.size()};
    benchmark::DoNotOptimize(PackMsg(rec, b, 155));
  }
  state.SetItemsProcessed(state.iterations());
}

void Unpack(benchmark::State& state, const MessageRecord& rec) {
  std::vector<uint8_t> buf(81920);
  proto::PackBuffer p{buf.data(), 0, buf.size()};
  if (PackMsg(rec, p, 155) != 0) state.SkipWithError("pack failed");
  MessageRecord into;  // reused, as the receive pump does
  for (auto _ : state) {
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

}  // namespace

BENCHMARK(BM_PackLoginAnswer);
BENCHMARK(BM_UnpackLoginAnswer);
BENCHMARK(BM_PackReport500);
BENCHMARK(BM_UnpackReport500);
