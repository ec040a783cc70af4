// The one statistics block under each profile a result message names.
#include <gtest/gtest.h>

#include <vector>

#include "net/protocol/play_result_stats.h"

namespace {

// Default values are enough here, because the size depends on the profile and version and not on
// what the fields hold.
size_t PackedSize(StatsProfile profile, int version) {
  PlayResultStats s;
  std::vector<uint8_t> out(512);
  proto::PackBuffer b{out.data(), 0, out.size()};
  EXPECT_EQ(proto::PackStruct(PlayResultStats::DescFor(profile)(), &s, b, version), 0);
  return b.used;
}

}  // namespace

TEST(PlayResultStats, ProfilesGateTheirFieldGroups) {
  struct Case {
    StatsProfile profile;
    int version;
    size_t bytes;
  };
  // The whole block is 100 bytes: 19 u32, 2 u16 and ten u16 buckets.
  const Case cases[] = {
      {StatsProfile::Full, 1, 100},
      {StatsProfile::GameScore, 46, 80},  // no itemSaveCount at any version
      {StatsProfile::GameScore, 50, 88},
      {StatsProfile::GameScore, 52, 96},
      {StatsProfile::GameScore, 0, 96},
      {StatsProfile::FloorResult, 49, 84},
      {StatsProfile::FloorResult, 51, 92},
      {StatsProfile::RaceResult, 52, 100},
      {StatsProfile::PaPaResult, 56, 100},
      {StatsProfile::SurviveResult, 96, 96},
      {StatsProfile::SurviveResult, 97, 100},
  };
  // Version 0 stands for the newest one, so GameScore gives 96 there as at 52: the 100-byte block
  // less the four bytes of itemSaveCount.
  for (const Case& c : cases)
    EXPECT_EQ(PackedSize(c.profile, c.version), c.bytes)
        << "profile " << static_cast<int>(c.profile) << " at " << c.version;
}

// GameScore leaves itemSaveCount out, so the 9 set here must have no effect on the bytes and must
// not come back.
TEST(PlayResultStats, AbsentFieldReadsZero) {
  PlayResultStats in;
  in.endHp = 7;
  in.itemSaveCount = 9;
  in.hitOffsetBuckets[0] = 3;
  std::vector<uint8_t> out(512);
  proto::PackBuffer pb{out.data(), 0, out.size()};
  const proto::StructDesc& d = PlayResultStats::DescFor(StatsProfile::GameScore)();
  ASSERT_EQ(proto::PackStruct(d, &in, pb, 52), 0);
  // endHp is followed directly by the buckets.
  EXPECT_EQ(out[59], 7);
  // Numbers travel high byte first: endHp fills bytes 56 to 59, and the first u16 bucket follows
  // as 0, 3.
  EXPECT_EQ(out[60], 0);
  EXPECT_EQ(out[61], 3);
  PlayResultStats back;
  // A leftover value shows that the reader clears an absent field instead of skipping it.
  back.itemSaveCount = 5;
  proto::UnpackBuffer ub{out.data(), 0, pb.used};
  ASSERT_EQ(proto::UnpackStruct(d, &back, ub, 52), 0);
  EXPECT_EQ(ub.pos, pb.used);
  EXPECT_EQ(back.itemSaveCount, 0u);
  EXPECT_EQ(back.hitOffsetBuckets[0], 3);
}
