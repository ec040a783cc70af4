// The local server's races from the real process: the first notice's race
// counts every player as signed up until one signs up otherwise, its race
// songs come as race.txt names them, and --answer refuses the next list.
#include <gtest/gtest.h>

#include <vector>

#include "net/protocol/subs_308_348.h"
#include "road_client.h"
#include "support/local_server.h"
#include "support/scoped_state.h"

using nettest::RoadClient;

TEST(RaceAnswers, EveryoneIsInTheFirstRaceAndItsSongsComeInOrder) {
  lbtest::LocalServerProcess server({"--answer", "318=1"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::ScopedLogMute mute;
  RoadClient client(server);
  auto info = [&](uint32_t division) {
    client.Ask<FetchRaceInfoRequest>(300, SubId::kFetchRaceInfoRequest).raceId = division;
    auto answer = client.Answer(SubId::kFetchRaceInfoResponse);
    return answer ? static_cast<int>(answer->Body<FetchRaceInfoResponse>()->signUpState) : -1;
  };
  EXPECT_EQ(info(1), 1) << "everyone is in division 1";
  EXPECT_EQ(info(5), 0) << "division 5 waits for a sign-up";

  auto songs = [&] {
    client.Ask<GALA2013GetSongRequest>(300, SubId::kGALA2013GetSongRequest).raceId = 1;
    return client.Answer(SubId::kGALA2013GetSongResponse);
  };
  auto refused = songs();
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(refused->Body<GALA2013GetSongResponse>()->result, 1) << "--answer 318=1";
  auto listed = songs();
  ASSERT_NE(listed, nullptr);
  const auto* body = listed->Body<GALA2013GetSongResponse>();
  EXPECT_EQ(body->result, 0);
  EXPECT_EQ(body->signUpState, 1);
  EXPECT_EQ(body->flag, 1);
  std::vector<uint16_t> ids;
  for (const RaceSongInfo& s : body->songs) ids.push_back(s.songId);
  EXPECT_EQ(ids, (std::vector<uint16_t>{2, 1, 4, 3, 99, 2})) << "a repeated song and one no table has";

  // A sign-up of the other kind is the player's own from then on.
  auto& signUp = client.Ask<RaceApplyRequest>(300, SubId::kRaceApplyRequest);
  signUp.raceId = 1;
  signUp.division = 2;
  ASSERT_NE(client.Answer(SubId::kRaceApplyResponse), nullptr);
  EXPECT_EQ(info(1), 2);
}
