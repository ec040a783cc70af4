// The local server's answers along the song road, from the real process:
// the new-message count after login, the PaPa unlock, a chart unlock, the
// message tabs and pages, the short rank list, marks and the race best.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/message_dispatcher.h"
#include "net/message_manager.h"
#include "net/protocol/bodies_116_160.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_codec.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_391_417.h"
#include "net/protocol/subs_418_450.h"
#include "road_client.h"
#include "support/local_server.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

using nettest::RoadClient;

TEST(SongRoadAnswers, TheServerAnswersTheSongRoad) {
  lbtest::LocalServerProcess server({"--answer", "420=1008"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  RoadClient client(server);
  auto count = client.Find(139);
  ASSERT_NE(count, nullptr) << "the new-message count after login";
  EXPECT_EQ(count->Body<MsgBoxCountNotify>()->count, 4);

  client.Ask<SelectModeQueryRequest>(300, 420);
  auto refused = client.Answer(421);
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(refused->Body<SelectModeQueryResponse>()->result, 1008) << "--answer 420=1008";
  client.Ask<SelectModeQueryRequest>(300, 420);
  EXPECT_EQ(client.Answer(421)->Body<SelectModeQueryResponse>()->result, 0);

  auto& unlock = client.Ask<BuySongLevelRequest>(300, 359);
  unlock.songId = 2;
  unlock.levelKey = 7;
  auto bought = client.Answer(360);
  ASSERT_NE(bought, nullptr);
  EXPECT_EQ(bought->Body<BuySongLevelResponse>()->songId, 2);
  EXPECT_EQ(bought->Body<BuySongLevelResponse>()->levelKey, 7);

  client.Ask<FetchMsgBoxRequest>(137);
  auto tabs = client.Answer(138);
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->Body<FetchMsgBoxResponse>()->tabs.size(), 6u);
  EXPECT_EQ(tabs->Body<FetchMsgBoxResponse>()->tabs[0].kind, 1);
  auto& page = client.Ask<FetchMsgBoxPageRequest>(135);
  page.kind = 1;
  page.start = 25;
  page.pageSize = 25;
  auto rest = client.Answer(136);
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(rest->Body<FetchMsgBoxPageResponse>()->total, 30);
  EXPECT_EQ(rest->Body<FetchMsgBoxPageResponse>()->entries.size(), 5u) << "from 25: the last five";

  auto& rank = client.Ask<FetchRankRequest>(111);
  rank.songId = 1;
  rank.levelKey = 1;
  rank.count = 3;  // the song information's short list
  auto ranks = client.Answer(112);
  ASSERT_NE(ranks, nullptr);
  EXPECT_EQ(ranks->Body<FetchRankResponse>()->wM_ushNumber, 3);
  EXPECT_STREQ(ranks->Body<FetchRankResponse>()->entries[0].nickName, "Jonas");

  auto& mark = client.Ask<MarkSongRequest>(143);
  mark.songId = 3;
  mark.mark = 1;
  auto marked = client.Answer(144);
  ASSERT_NE(marked, nullptr);
  EXPECT_EQ(marked->Body<MarkSongResponse>()->songId, 3);
  EXPECT_EQ(marked->Body<MarkSongResponse>()->mark, 1);

  client.Ask<FetchMusicInfoRequest>(300, 338);
  auto best = client.Answer(339);
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(best->Body<FetchMusicInfoResponse>()->value1, 0u) << "a new player has no race best";
}

// The PaPa song selection's two requests, from the built papa.txt: the
// results of the pairs asked for in their order (one never played), the
// champion and the own rank; --answer makes a busy server once.
TEST(SongRoadAnswers, TheServerAnswersThePaPaSelection) {
  lbtest::LocalServerProcess server({"--answer", "401=1191", "--answer", "405=1191"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  RoadClient client(server);
  auto ask = [&client] {
    auto& r = client.Ask<FetchPaPaRecordsRequest>(300, 401);
    r.songs = {{2, 1}, {7, 2}, {1, 1}};
    r.songCount = 3;
    return client.Answer(402);
  };
  auto busy = ask();
  ASSERT_NE(busy, nullptr);
  EXPECT_EQ(busy->Body<FetchPaPaRecordsResponse>()->result, 1191) << "--answer 401=1191";
  auto records = ask();
  ASSERT_NE(records, nullptr);
  const auto* r = records->Body<FetchPaPaRecordsResponse>();
  ASSERT_EQ(r->result, 0);
  ASSERT_EQ(r->recordCount, 3);
  ASSERT_EQ(r->records.size(), 3u);
  // A new player has played nothing: no stars, mark or best of its own;
  // the other players' top and its holder stand.
  EXPECT_EQ(r->records[0].value1, 2u);
  EXPECT_EQ(r->records[0].flag3, 0) << "stars";
  EXPECT_EQ(r->records[0].value4, 0u) << "all perfect";
  EXPECT_EQ(r->records[0].value5, 0u);
  EXPECT_EQ(r->records[0].value6, 600u);
  EXPECT_STREQ(r->records[0].text7, "road-tester");
  EXPECT_EQ(r->records[1].value1, 7u) << "a song without a record: never played";
  EXPECT_EQ(r->records[1].flag2, 2);
  EXPECT_EQ(r->records[1].value5, 0u);
  EXPECT_STREQ(r->records[1].text7, "");
  EXPECT_EQ(r->records[2].value6, 520u) << "top score";
  EXPECT_STREQ(r->records[2].text7, "friend-mira");

  client.Ask<FetchPaPaPlayerRequest>(300, 405);
  EXPECT_EQ(client.Answer(406)->Body<FetchPaPaPlayerResponse>()->result, 1191) << "--answer 405=1191";
  client.Ask<FetchPaPaPlayerRequest>(300, 405);
  auto champion = client.Answer(406);
  ASSERT_NE(champion, nullptr);
  const auto* c = champion->Body<FetchPaPaPlayerResponse>();
  EXPECT_EQ(c->result, 0);
  EXPECT_STREQ(c->openId, "friend-mira");
  EXPECT_STREQ(c->nickName, "Mira");
  EXPECT_EQ(c->value2, 0u) << "no PaPa play yet: not ranked";
}

// A PaPa song's rank list (kind 15) comes from papa.txt's top lines of that
// song and difficulty, from the first index asked and no more than asked.
TEST(SongRoadAnswers, TheServerAnswersAPaPaSongsRankList) {
  lbtest::LocalServerProcess server(std::vector<std::string>{});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  RoadClient client(server);
  const struct {
    uint16_t song;
    uint8_t difficulty;
    uint16_t first, count;
    std::vector<std::string> names;
  } cases[] = {
      {1, 1, 0, 25, {"Mira", "Jonas", "Tester"}},
      {1, 1, 1, 1, {"Jonas"}},
      {1, 2, 0, 25, {"Jonas", "Mira"}},
      {2, 3, 0, 25, {}},
  };
  for (const auto& c : cases) {
    auto& rank = client.Ask<FetchRankRequest>(111);
    rank.songId = c.song;
    rank.levelKey = c.difficulty;
    rank.rankKind = 15;
    rank.firstIndex = c.first;
    rank.count = c.count;
    auto answer = client.Answer(112);
    ASSERT_NE(answer, nullptr);
    const auto* body = answer->Body<FetchRankResponse>();
    EXPECT_EQ(body->value2, c.song);
    EXPECT_EQ(body->value3, c.difficulty);
    EXPECT_EQ(body->rankKind, 15);
    ASSERT_EQ(body->wM_ushNumber, c.names.size()) << c.song << "/" << int(c.difficulty);
    for (size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(std::string(body->entries[i].nickName), c.names[i]);
  }
}

// The game-over screen sends a lost song's result and does not wait: the
// server keeps quiet about it and still answers the next won one.
TEST(SongRoadAnswers, ALostPaPaSongsResultIsNotAnswered) {
  lbtest::LocalServerProcess server(std::vector<std::string>{});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  RoadClient client(server);
  const auto start = [&] {
    auto& play = client.Ask<PaPaPlayRequest>(300, 387);
    play.songId = 1;
    play.difficulty = 1;
    return client.Answer(388);
  };
  ASSERT_NE(start(), nullptr);
  const size_t before = client.ReceivedCount();
  auto& lost = client.Ask<PaPaResultRequest>(300, 391);
  lost.songId = 1;
  lost.difficulty = 1;
  lost.gameOver = 1;
  client.Send();
  ASSERT_NE(start(), nullptr);
  auto& won = client.Ask<PaPaResultRequest>(300, 391);
  won.songId = 1;
  won.difficulty = 1;
  ASSERT_NE(client.Answer(392), nullptr) << server.Output();
  int answers = 0;
  for (size_t i = before; i < client.ReceivedCount(); ++i) answers += client.At(i)->KeyId() == 392;
  EXPECT_EQ(answers, 1) << "only the won song's result is answered";
  EXPECT_NE(server.Output().find("lost; not answered"), std::string::npos) << server.Output();
}

// A won PaPa song's result carries the reported play's counts, its bonuses
// at the data file's rates and the data file's experience with the best
// before it, then the rank answer (its place on the song's list, naming
// the player it passed) and, when the file asks for one, the level-up.
TEST(SongRoadAnswers, APaPaResultIsFollowedByItsRankAndLevelUp) {
  lbtest::TempDir data;
  const std::string shipped = std::string(LANEBEAT_SOURCE_DIR) + "/assets/server/";
  for (const char* name : {"songs.txt", "player.txt", "main_page.txt", "messages.txt", "play.txt"})
    data.Write(name, lbtest::ReadFile(shipped + name));
  data.Write("papa.txt", lbtest::ReadFile(shipped + "papa.txt") + "top 1 1 papa-low Low 40\nlevel-up 7 65535 2 3 4\n");
  // The player levels the experience is added by.
  data.Write("tables/vireo_level_client.csv",
             lbtest::ReadFile(std::string(LANEBEAT_SOURCE_DIR) + "/assets/tables/vireo_level_client.csv"));
  lbtest::LocalServerProcess server({"--data", data.path()});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  RoadClient client(server);
  auto& play = client.Ask<PaPaPlayRequest>(300, 387);
  play.songId = 1;
  play.difficulty = 1;
  ASSERT_NE(client.Answer(388), nullptr) << server.Output();
  auto& report = client.Ask<PaPaReportRequest>(300, 389);
  uint16_t note = 0;
  for (uint8_t grade : {1, 1, 2, 4, 1, 3}) report.notes.push_back(PaPaNoteJudgement{note++, grade});
  report.noteCount = static_cast<uint16_t>(report.notes.size());
  ASSERT_NE(client.Answer(390), nullptr) << server.Output();
  auto& result = client.Ask<PaPaResultRequest>(300, 391);
  result.songId = 1;
  result.difficulty = 1;
  const size_t before = client.ReceivedCount();
  const auto answer = client.Answer(392);
  ASSERT_NE(answer, nullptr) << server.Output();
  const auto* r = answer->Body<PaPaResultResponse>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->value1, 12u * 3 + 10 + 5) << "the play's own count: 12, 10 and 5 a hit";
  EXPECT_EQ(r->bestValue, 0u) << "the best before this play: none yet";
  EXPECT_EQ(r->value2, 3u) << "the longest run without a miss";
  // 5 gold a best-grade note (3), 20 a star (3), 5 a note of the longest
  // run (3).
  EXPECT_EQ(r->flag1, 3u) << "stars";
  EXPECT_EQ((std::vector<uint32_t>{r->value3, r->value4, r->value5}), (std::vector<uint32_t>{15, 60, 15}));
  EXPECT_EQ((std::vector<uint32_t>{r->value6, r->value7, r->value8}), (std::vector<uint32_t>{30, 10, 5}));
  EXPECT_EQ((std::vector<uint32_t>{r->value9, r->value10, r->value11, r->value12}),
            (std::vector<uint32_t>{3, 1, 1, 1}));
  const auto rank = client.Await(414, before);
  ASSERT_NE(rank, nullptr) << server.Output();
  const auto* n = rank->Body<PaPaPlayerInfoNotify>();
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->value1, 4u) << "below Mira, Jonas and the tester";
  EXPECT_EQ(n->kind, 1u);
  EXPECT_STREQ(n->openId, "papa-low");
  EXPECT_EQ(n->value3, 40u);
  EXPECT_EQ(n->value4, 5u);
  const auto up = client.Await(384, before);
  ASSERT_NE(up, nullptr) << server.Output();
  EXPECT_EQ(up->Body<LevelUpNotify>()->value2, 65535u);
}
