// The local server's answers along the song road, from the real process:
// the new-message count after login, the PaPa unlock, a chart unlock, the
// message tabs and pages, the short rank list, marks and the race best.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/message_dispatcher.h"
#include "net/message_manager.h"
#include "net/protocol/bodies_116_160.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_codec.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_418_450.h"
#include "road_client.h"
#include "support/local_server.h"
#include "support/scoped_state.h"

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
  EXPECT_EQ(best->Body<FetchMusicInfoResponse>()->value1, 777000u);
}
