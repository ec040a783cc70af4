// Body types bound to their ids: a request is prepared by its type, so a
// body cannot go out under another id, and every id of the tables has a
// type of its own.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "net/message_record.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_codec.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/shared_structs.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_418_450.h"
#include "net/protocol/subs_488_525.h"

namespace {

// What the preparing calls accept (MessageManager::PrepareSub<T>() asks for
// a SubBodyType, proto::PrepareBody<T>() for a MessageBodyType): anything
// else is a compile error, never a cast at run time.
template <class T>
concept Preparable = requires(MessageRecord& r) { proto::PrepareBody<T>(r); };

static_assert(Preparable<LoginRequest> && Preparable<FetchItemsRequest>);
static_assert(!Preparable<ChartRecordInfo>, "a nested structure names no message");
static_assert(SubBodyType<FetchItemsRequest> && !SubBodyType<LoginRequest>,
              "a message body is not prepared as a sub-message");
static_assert(FetchItemsRequest::kId == SubId::kFetchItemsRequest && LoginRequest::kId == MsgId::kLoginRequest);
static_assert(FloorResultAgainRequest::kId != FloorResultRequest::kId);

TEST(MessageIds, APreparedBodyCarriesItsOwnId) {
  MessageRecord r;
  proto::PrepareBody<LoginRequest>(r).clientVersion = 7;
  EXPECT_EQ(r.head.msgId, 101u);
  EXPECT_EQ(r.KeyId(), 101);
  ASSERT_NE(r.Body<LoginRequest>(), nullptr);

  proto::PrepareBody<FetchItemsRequest>(r);
  EXPECT_EQ(r.head.msgId, 300u);
  EXPECT_EQ(r.subId, 418);
  EXPECT_EQ(r.Body<LoginRequest>(), nullptr);
}

// Ids that share their fields still have types of their own: a 310 record
// is never read as 492's body, and both pack the same bytes.
TEST(MessageIds, RepeatedLayoutsAreTypesOfTheirOwn) {
  MessageRecord a, b;
  FloorResultRequest& first = proto::PrepareBody<FloorResultRequest>(a);
  FloorResultAgainRequest& again = proto::PrepareBody<FloorResultAgainRequest>(b);
  first.hp = again.hp = 77;
  first.floorId = again.floorId = 5;
  EXPECT_EQ(b.subId, 492);
  EXPECT_EQ(a.Body<FloorResultAgainRequest>(), nullptr);
  EXPECT_EQ(b.Body<FloorResultRequest>(), nullptr);

  std::vector<uint8_t> packedA(4096), packedB(4096);
  proto::PackBuffer pa{packedA.data(), 0, packedA.size()}, pb{packedB.data(), 0, packedB.size()};
  ASSERT_EQ(PackMsgBody(a, pa, 131), 0);
  ASSERT_EQ(PackMsgBody(b, pb, 131), 0);
  packedA.resize(pa.used);
  packedB.resize(pb.used);
  ASSERT_GT(packedA.size(), 4u);
  // Only the sub id in front differs.
  EXPECT_EQ(std::vector<uint8_t>(packedA.begin() + 4, packedA.end()),
            std::vector<uint8_t>(packedB.begin() + 4, packedB.end()));
}

// Every id of the tables answers with its own row and its own structure.
TEST(MessageIds, EveryIdIsBoundToOneBodyType) {
  std::map<const proto::StructDesc*, int32_t> owner;
  size_t rows = 0;
  auto check = [&](int32_t id, const proto::MessageInfo* m) {
    if (m == nullptr) return;
    ++rows;
    EXPECT_EQ(m->id, id) << m->name;
    const proto::StructDesc* d = &m->desc();
    auto [it, fresh] = owner.emplace(d, id);
    EXPECT_TRUE(fresh) << d->name << " is the body of " << it->second << " and " << id;
  };
  for (int32_t id = 0; id <= 1600; ++id) {
    check(id, proto::FindMessage(id));
    if (SubId::IsSub(id)) check(id, proto::FindSubMessage(id));
    EXPECT_FALSE(MsgId::IsMessage(id) && SubId::IsSub(id)) << id;
  }
  // 117 message rows and 251 sub-message rows.
  EXPECT_EQ(rows, 368u);
}

}  // namespace
