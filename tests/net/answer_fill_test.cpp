// The answer fuzz target's filler (tests/fuzz/answer_fill.h): whatever the
// bytes, every described body it fills packs and unpacks again unchanged,
// and a valid wire body fills exactly what the codec unpacks from it, so
// recorded answers are seeds as they are.
#include "fuzz/answer_fill.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "net/message_record.h"
#include "net/protocol/message_codec.h"

namespace {

std::vector<uint8_t> Packed(const proto::StructDesc& d, const void* obj, int* rc) {
  std::vector<uint8_t> out(1 << 20);
  proto::PackBuffer b{out.data(), 0, out.size()};
  *rc = proto::PackStruct(d, obj, b, proto::kNewestVersion);
  out.resize(b.used);
  return out;
}

TEST(AnswerFill, AnyBytesFillEveryBodyIntoOneThatPacksAndUnpacksUnchanged) {
  std::mt19937 rng(157);
  size_t bodies = 0;
  for (int32_t id = 0; id < 2000; ++id) {
    const proto::MessageInfo* m = MsgId::IsMessage(id) ? proto::FindMessage(id) : proto::FindSubMessage(id);
    if (m == nullptr) continue;
    ++bodies;
    const proto::StructDesc& d = m->desc();
    for (int round = 0; round < 4; ++round) {
      // Mostly large values: lengths and counts far past their limits.
      std::vector<uint8_t> bytes(round * 700);
      for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng() % 3 == 0 ? rng() : 0xFF);
      void* filled = d.create();
      lbfuzz::FillFromBytes(d, filled, bytes.data(), bytes.size(), proto::kNewestVersion);
      int rc = 0;
      const std::vector<uint8_t> wire = Packed(d, filled, &rc);
      ASSERT_EQ(rc, 0) << m->name << " round " << round;
      void* again = d.create();
      proto::UnpackBuffer in{wire.data(), 0, wire.size()};
      ASSERT_EQ(proto::UnpackStruct(d, again, in, proto::kNewestVersion), 0) << m->name;
      EXPECT_EQ(Packed(d, again, &rc), wire) << m->name;
      // The wire form fills back to the same body.
      void* refilled = d.create();
      lbfuzz::FillFromBytes(d, refilled, wire.data(), wire.size(), proto::kNewestVersion);
      EXPECT_EQ(Packed(d, refilled, &rc), wire) << m->name;
      for (void* p : {filled, again, refilled}) d.destroy(p);
    }
  }
  EXPECT_GT(bodies, 300u);
}

}  // namespace
