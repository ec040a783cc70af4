// The local server's guilds, from the real process: the lists by area, a
// search, applications kept per player, a new guild led by its maker, the
// player's guild, and --guild's membership.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_488_525.h"
#include "net/protocol/subs_526_562.h"
#include "road_client.h"
#include "support/local_server.h"
#include "support/scoped_state.h"

using nettest::RoadClient;

namespace {

// An unanswered request gives the single name "no answer", so it cannot pass for an area without
// guilds, which gives an empty list. The names keep the answer's order, and the tests compare that
// too.
std::vector<std::string> ListNames(RoadClient& client, uint8_t area) {
  client.Ask<FetchGuildListRequest>(300, 528).area = area;
  auto answer = client.Answer(529);
  std::vector<std::string> names;
  if (!answer) return {"no answer"};
  for (const GuildInfo& g : answer->Body<FetchGuildListResponse>()->guilds) names.push_back(g.guildName);
  return names;
}

// Gives the server's result code, or one of two values of its own: -1 when no answer came, -2 when
// the answer names another guild than the one asked about. Withdrawing uses messages 508 and 509,
// applying 504 and 505.
int Apply(RoadClient& client, uint32_t id, bool withdraw = false) {
  if (withdraw) client.Ask<GuildApplyCancelRequest>(300, 508).guildId = LongId{0, id};
  else client.Ask<GuildApplyRequest>(300, 504).guildId = LongId{0, id};
  auto answer = client.Answer(withdraw ? 509 : 505);
  if (!answer) return -1;
  // Both answers are read through CreateGuildResponse, which has the guild id and result needed
  // here. The cast on one arm gives the conditional a common pointer type.
  const CreateGuildResponse* r = withdraw ? static_cast<const CreateGuildResponse*>(answer->Body<GuildApplyCancelResponse>())
                                           : answer->Body<GuildApplyResponse>();
  return r->guildId == LongId{0, id} ? r->result : -2;
}

// Only word2 of each id is kept, the half that Apply fills with the guild's number. The order is
// the answer's, so the comparisons below also check the order of applying.
std::vector<uint32_t> AppliedIds(RoadClient& client) {
  client.Ask<FetchAppliedGuildsRequest>(300, 506);
  auto answer = client.Answer(507);
  std::vector<uint32_t> ids;
  if (answer)
    for (const LongId& id : answer->Body<FetchAppliedGuildsResponse>()->guildIds) ids.push_back(id.word2);
  return ids;
}

// Hands back the whole message instead of its body: the body belongs to the message, so a caller
// that keeps a pointer into it must hold on to the message as well.
std::shared_ptr<MessageRecord> MyGuild(RoadClient& client) {
  client.Ask<FetchMyGuildInfoRequest>(300, 516);
  return client.Answer(517);
}

}  // namespace

// The steps build on each other. The applications need a player without a guild, so they come
// before the creation; after it, both applying and creating again are refused with 5028.
TEST(GuildAnswers, AreasSearchApplicationsAndANewGuild) {
  lbtest::LocalServerProcess server(std::vector<std::string>{});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  RoadClient client(server, "GUILD-A");
  EXPECT_EQ(client.Find(102)->Body<LoginResponse>()->guildValue, 1u) << "the guild song of guild.txt";

  EXPECT_EQ(ListNames(client, 1).size(), 6u);
  EXPECT_EQ(ListNames(client, 2), (std::vector<std::string>{"East Wind", "Harbor Lights"}));
  EXPECT_TRUE(ListNames(client, 3).empty());

  // The percent signs in this guild's name and in its leader's name must come through as plain
  // text; passing either through a printf-style format would change it.
  std::strcpy(client.Ask<FindGuildRequest>(300, 530).text, "100% Combo");
  auto found = client.Answer(531);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Body<FindGuildResponse>()->result, 0);
  EXPECT_STREQ(found->Body<FindGuildResponse>()->guild.leaderName, "Mira%d");
  // Only the case of one letter differs from the name found above.
  std::strcpy(client.Ask<FindGuildRequest>(300, 530).text, "100% combo");
  auto missing = client.Answer(531);
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->Body<FindGuildResponse>()->result, 5026) << "names are matched exactly";

  // 5024 is the result for a player who is in no guild; the guild song's page gives the same code
  // in the last test.
  EXPECT_EQ(MyGuild(client)->Body<FetchMyGuildInfoResponse>()->result, 5024);
  EXPECT_EQ(Apply(client, 1001), 0);
  EXPECT_EQ(Apply(client, 2001), 0);
  // Applying a second time to 1001 succeeds but adds nothing: the list below holds it once, still
  // in first place.
  EXPECT_EQ(Apply(client, 1001), 0);
  // An unknown guild id gets the same 5026 as a search that finds nothing.
  EXPECT_EQ(Apply(client, 9999), 5026);
  EXPECT_EQ(AppliedIds(client), (std::vector<uint32_t>{1001, 2001}));
  EXPECT_EQ(Apply(client, 1001, true), 0);
  EXPECT_EQ(AppliedIds(client), (std::vector<uint32_t>{2001}));
  {
    // The first player's application to 2001 still stands while this second player asks, so an
    // empty list here shows the two are kept apart.
    RoadClient other(server, "GUILD-B");
    EXPECT_TRUE(AppliedIds(other).empty()) << "applications are kept per player";
  }

  // Gives the result code, or -1 without an answer. The name is copied with strcpy, so it must fit
  // the request's guildName.
  auto create = [&client](const char* name, uint8_t area) {
    CreateGuildRequest& ask = client.Ask<CreateGuildRequest>(300, 502);
    std::strcpy(ask.guildName, name);
    ask.area = area;
    auto answer = client.Answer(503);
    return answer ? static_cast<int>(answer->Body<CreateGuildResponse>()->result) : -1;
  };
  EXPECT_EQ(create("Night Owls", 1), 5027) << "a taken name";
  EXPECT_EQ(create("New Lanes", 0), 5029) << "no area";
  // The two refusals before this leave the player without a guild, and the one for area 0 does not
  // reserve the name: "New Lanes" is accepted as soon as it comes with a real area.
  EXPECT_EQ(create("New Lanes", 3), 0);
  EXPECT_EQ(create("Second", 3), 5028) << "already in a guild";
  EXPECT_EQ(ListNames(client, 3), (std::vector<std::string>{"New Lanes"}));
  auto mine = MyGuild(client);
  ASSERT_NE(mine, nullptr);
  const auto* g = mine->Body<FetchMyGuildInfoResponse>();
  EXPECT_EQ(g->result, 0);
  EXPECT_STREQ(g->guildName, "New Lanes");
  EXPECT_EQ(g->area, 3);
  // Position 1 is the leader's, which the maker gets at once; the leader's id below is the
  // player's own.
  EXPECT_EQ(g->myPosition, 1);
  EXPECT_STREQ(g->leaderOpenId, "GUILD-A");
  EXPECT_EQ(g->memberCount, 1u);
  EXPECT_EQ(Apply(client, 1002), 5028) << "a member applies nowhere";
}

TEST(GuildAnswers, TheGuildSwitchMakesEveryPlayerAMember) {
  // The role stays text because it is joined to the guild's id to form the switch's value, as in
  // "1001:3". Each role needs a server of its own, since the switch is read from the command line.
  for (const char* role : {"1", "3"}) {
    SCOPED_TRACE(role);
    lbtest::LocalServerProcess server({"--guild", std::string("1001:") + role});
    ASSERT_TRUE(server.Ready()) << server.Output();
    lbtest::ScopedLogMute mute;
    RoadClient client(server, "GUILD-C");
    auto mine = MyGuild(client);
    ASSERT_NE(mine, nullptr);
    const auto* g = mine->Body<FetchMyGuildInfoResponse>();
    EXPECT_EQ(g->result, 0);
    EXPECT_STREQ(g->guildName, "Night Owls");
    EXPECT_EQ(g->myPosition, std::atoi(role));
    EXPECT_EQ(g->memberCount, 5u) << "four member lines and the player";
    // Role 1 puts the player in the leader's place instead of guild-owl-1; role 3 leaves the
    // guild's own leader.
    EXPECT_STREQ(g->leaderOpenId, role[0] == '1' ? "GUILD-C" : "guild-owl-1");
  }
  // A guild id the server does not know stops it from getting ready, and its output names the id.
  lbtest::LocalServerProcess unknown({"--guild", "42:2"});
  EXPECT_FALSE(unknown.Ready());
  EXPECT_NE(unknown.Output().find("--guild names guild 42"), std::string::npos) << unknown.Output();
}

namespace {

// A page of the guild rank: the names, and the answer's total and first.
std::vector<std::string> RankNames(RoadClient& client, uint8_t area, uint16_t first, uint16_t* total = nullptr) {
  auto& ask = client.Ask<FetchGuildRankRequest>(300, 532);
  ask.area = area;
  ask.first = first;
  ask.count = 20;
  auto answer = client.Answer(533);
  if (!answer) return {"no answer"};
  const auto* r = answer->Body<FetchGuildRankResponse>();
  // The total is written only when an answer came; otherwise the caller's variable keeps its
  // earlier value.
  if (total) *total = r->total;
  std::vector<std::string> names;
  for (const GuildInfo& g : r->guilds) names.push_back(g.guildName);
  return names;
}

// Asks for up to 20 entries from `first` on. Kind 1 is the guild song's ranking, kind 0 the guild
// match's week rank.
std::shared_ptr<MessageRecord> SongPage(RoadClient& client, uint8_t kind, uint16_t first) {
  auto& ask = client.Ask<FetchGuildPageRequest>(300, 547);
  ask.kind = kind;
  ask.first = first;
  ask.count = 20;
  return client.Answer(548);
}

}  // namespace

TEST(GuildAnswers, RanksByAreaAndTheGuildSongsMembers) {
  lbtest::LocalServerProcess server({"--guild", "1001:3"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  RoadClient client(server, "GUILD-D");
  uint16_t total = 0;
  const std::vector<std::string> first = RankNames(client, 1, 0, &total);
  EXPECT_EQ(total, 35);
  ASSERT_EQ(first.size(), 20u);
  EXPECT_EQ(first[2], "Night Owls") << "by activity among the area's 35";
  // With 35 guilds and pages of 20, the page from 0 is full, the one from 20 holds the remaining
  // 15, and one from 40 is past the end and empty, not an error.
  EXPECT_EQ(RankNames(client, 1, 20).size(), 15u);
  EXPECT_TRUE(RankNames(client, 1, 40).empty());
  // Area 0 means every area in a rank request, whereas a new guild with area 0 is refused.
  RankNames(client, 0, 0, &total);
  EXPECT_EQ(total, 38) << "all areas";
  RankNames(client, 2, 0, &total);
  EXPECT_EQ(total, 2);

  // The guild song's ranking: the simulated members' scores; a player who
  // finished no guild song play is not on it.
  auto page = SongPage(client, 1, 0);
  ASSERT_NE(page, nullptr);
  const auto* r = page->Body<FetchGuildPageResponse>();
  EXPECT_EQ(r->result, 0);
  EXPECT_EQ(r->kind, 1) << "the kind echoed";
  EXPECT_EQ(r->total, 4);
  std::vector<std::string> ids;
  for (const GuildSongPlayerInfo& e : r->entries) ids.push_back(e.openId);
  EXPECT_EQ(ids, (std::vector<std::string>{"guild-owl-1", "guild-owl-2", "guild-owl-3", "guild-owl-4"}));
  // A finished guild song play is scored as a floor's and enters the
  // ranking with its score; a worse one later leaves the best.
  const auto play = [&](uint32_t hits, uint32_t misses) {
    // Gives the score the server worked out, or 0 without an answer, which the check on the first
    // play would catch. Play mode 9 marks a guild song play.
    auto& result = client.Ask<FloorResultRequest>(300, 310);
    result.playMode = 9;
    result.stats.hitCount = hits;
    result.stats.missCount = misses;
    auto scored = client.Answer(311);
    return scored ? scored->Body<FloorResultResponse>()->value3 : 0u;
  };
  const uint32_t best = play(250, 3);
  EXPECT_GT(best, 0u);
  // Both plays have 253 notes (250 + 3 and 100 + 153), so only the share of hits differs. The
  // worse play is sent before the ranking is read, so the pages below show that it did not replace
  // the best.
  EXPECT_LT(play(100, 153), best);
  // Its place: after every member with more (98400, 91200, 64300, 31000).
  size_t place = 0;
  // Counting the members with a higher score gives the player's index from zero: a best of 70000
  // would be beaten by 98400 and 91200 and stand at index 2.
  for (uint32_t member : {98400u, 91200u, 64300u, 31000u}) place += member > best ? 1 : 0;
  // The ranking must look the same to the player and to another member. GUILD-MATE has played
  // nothing, so its own visit does not raise the total above 5.
  for (const char* who : {"GUILD-D", "GUILD-MATE"}) {
    SCOPED_TRACE(who);
    RoadClient viewer(server, who);
    auto after = SongPage(viewer, 1, 0);
    ASSERT_NE(after, nullptr);
    const auto* ranked = after->Body<FetchGuildPageResponse>();
    EXPECT_EQ(ranked->total, 5);
    ASSERT_EQ(ranked->entries.size(), 5u);
    EXPECT_STREQ(ranked->entries[place].openId, "GUILD-D");
    EXPECT_EQ(ranked->entries[place].score, best);
  }

  // Asked after the player's guild song plays, which must leave no trace in this list.
  auto week = SongPage(client, 0, 0);
  ASSERT_NE(week, nullptr);
  EXPECT_EQ(week->Body<FetchGuildPageResponse>()->kind, 0);
  // Kind 0 is the guild match's week rank: the guild's own four members by
  // their guild points, not the song's scores, nor another guild's members.
  std::vector<std::string> weekIds;
  for (const GuildSongPlayerInfo& e : week->Body<FetchGuildPageResponse>()->entries) weekIds.push_back(e.openId);
  EXPECT_EQ(weekIds, (std::vector<std::string>{"guild-owl-1", "guild-owl-2", "guild-owl-3", "guild-owl-4"}));
  EXPECT_EQ(week->Body<FetchGuildPageResponse>()->total, 4u);
  EXPECT_EQ(week->Body<FetchGuildPageResponse>()->entries[0].score, 1850u);
}

TEST(GuildAnswers, NoGuildNoSongRanks) {
  lbtest::LocalServerProcess server(std::vector<std::string>{});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  RoadClient client(server, "GUILD-E");
  auto page = SongPage(client, 1, 0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Body<FetchGuildPageResponse>()->result, 5024);
  // The kind is echoed even when the page is refused.
  EXPECT_EQ(page->Body<FetchGuildPageResponse>()->kind, 1);
}
