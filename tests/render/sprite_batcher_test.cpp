// The batcher's staging side: batches, depth stamps, flag translation and
// capacities. No GL is touched until Flush, so these run without a context.
#include "engine/sprite_batcher.h"

#include <gtest/gtest.h>

#include "fakes/fake_texture.h"
#include "platform/log.h"

namespace {

using List = SpriteRendererStep;

struct Quad {
  SpriteVertex v[6] = {};
};

class BatcherTest : public ::testing::Test {
 protected:
  void SetUp() override { lb::SetLogMuted(true); }
  void TearDown() override { lb::SetLogMuted(false); }
  SpriteRendererStep step;
  Quad q;
  lbtest::FakeTexture a{16, 16}, b{16, 16};
};

TEST_F(BatcherTest, EqualQuadsMergeWithIncreasingDepth) {
  for (int i = 0; i < 3; ++i) step.AddQuad(q.v, &a, 0);
  const auto& main = step.List(List::kMainList);
  ASSERT_EQ(main.count, 1);
  EXPECT_EQ(main.batches[0].itemCount, 3);
  EXPECT_EQ(step.VertexCount(), 18);
  const float expected[] = {-100.0f, -99.99f, -99.98f};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(step.Staging()[i * 6 + k].z, expected[i]);
}

TEST_F(BatcherTest, TextureChangeStartsNewBatchAndKeepsOrder) {
  step.AddQuad(q.v, &a, 0);
  step.AddQuad(q.v, &b, 0);
  step.AddQuad(q.v, &a, 0);
  step.AddQuad(q.v, &a, MakeDrawFlags(0, 0, kBlendAdditive));
  const auto& main = step.List(List::kMainList);
  ASSERT_EQ(main.count, 4);
  EXPECT_EQ(main.batches[0].texture, &a);
  EXPECT_EQ(main.batches[1].texture, &b);
  EXPECT_EQ(main.batches[2].texture, &a);
  EXPECT_NE(main.batches[3].flags, main.batches[2].flags);
}

TEST(DrawFlags, BlendKindBecomesFactorCodes) {
  struct Case {
    uint32_t in, out;
  } cases[] = {
      {MakeDrawFlags(1, 2, kBlendAlpha), 0x09040201u},
      {MakeDrawFlags(1, 0, kBlendAdditive), 0x00040001u},
      {MakeDrawFlags(0, 1, kBlendMultiply), 0x04030100u},
      {0x00070000u, 0x00070000u},  // unknown kind kept
  };
  for (const Case& c : cases) EXPECT_EQ(TranslateDrawFlags(c.in), c.out) << std::hex << c.in;
}

TEST_F(BatcherTest, ListsTakeTheirOwnEntries) {
  step.AddCornerTriangles(q.v, &a, 0, 6, 0);
  step.AddCornerTriangles(q.v, &a, 0, 6, 1);
  step.AddCornerTriangles(q.v, &a, 0, 6, 2);  // no such list
  step.AddBackTriangles(q.v, &a, 0, 3);
  step.AddDepthQuad(q.v, &a, 0);
  step.AddTriangles(q.v, &a, 0, 5);
  step.AddColorQuad(q.v);
  EXPECT_EQ(step.List(List::kCornerList0).count, 1);
  EXPECT_EQ(step.List(List::kCornerList1).count, 1);
  EXPECT_EQ(step.List(List::kBackList).batches[0].itemSizes[0], 3);
  EXPECT_EQ(step.List(List::kDepthList).count, 1);
  EXPECT_EQ(step.List(List::kMainList).batches[0].kind, 2);
  EXPECT_EQ(step.List(List::kColorList).batches[0].itemCount, 1);
  EXPECT_EQ(step.VertexCount(), 6 + 6 + 3 + 6 + 5 + 6);
  // Only the colour quad was depth-stamped.
  EXPECT_EQ(step.DrawCounter(), 1);

  step.Reset();
  EXPECT_EQ(step.VertexCount(), 0);
  EXPECT_EQ(step.DrawCounter(), 0);
  EXPECT_EQ(step.List(List::kMainList).count, 0);
  EXPECT_EQ(step.List(List::kColorList).batches[0].itemCount, 0);
  step.AddQuad(q.v, &a, 0);
  EXPECT_FLOAT_EQ(step.Staging()[0].z, -100.0f);
}

TEST_F(BatcherTest, VertexCapacityRefusesPastTheLastVertex) {
  // 1,665 quads plus three vertices: 9,993 staged.
  for (int i = 0; i < 1665; ++i) step.AddTriangles(q.v, &a, 0, 6);
  step.AddTriangles(q.v, &a, 0, 3);
  ASSERT_EQ(step.VertexCount(), 9993);
  step.AddQuad(q.v, &a, 0);
  EXPECT_EQ(step.VertexCount(), 9999);
  EXPECT_EQ(step.Dropped(), 0);

  unsigned lines = lb::LogLineCount();
  step.AddQuad(q.v, &b, 0);
  step.AddTriangles(q.v, &a, 0, 1);
  EXPECT_EQ(step.VertexCount(), 9999);
  EXPECT_EQ(step.Dropped(), 2);
  EXPECT_EQ(lb::LogLineCount(), lines + 1) << "one line per frame, not per draw";
}

TEST_F(BatcherTest, FullBatchListDropsInsteadOfOverrunning) {
  // Alternating textures need a new batch per draw.
  for (int i = 0; i < List::kMainBatches; ++i) step.AddTriangles(q.v, i % 2 ? &a : &b, 0, 1);
  ASSERT_EQ(step.List(List::kMainList).count, List::kMainBatches);
  lbtest::FakeTexture c{16, 16};
  step.AddTriangles(q.v, &c, 0, 1);  // needs a batch that does not exist
  EXPECT_EQ(step.Dropped(), 1);
  step.AddTriangles(q.v, &a, 0, 1);  // still joins the last batch
  EXPECT_EQ(step.List(List::kMainList).count, List::kMainBatches);
  EXPECT_EQ(step.VertexCount(), List::kMainBatches + 1);

  for (int i = 0; i < List::kListBatches + 1; ++i) step.AddBackTriangles(q.v, i % 2 ? &a : &b, 0, 1);
  EXPECT_EQ(step.List(List::kBackList).count, List::kListBatches);
  EXPECT_EQ(step.Dropped(), 2);
}

TEST_F(BatcherTest, FullBatchSplitsAndFullColourListStillCountsDepth) {
  for (int i = 0; i < 500; ++i) step.AddQuad(q.v, &a, 0);
  const auto& main = step.List(List::kMainList);
  ASSERT_EQ(main.count, 2);
  EXPECT_EQ(main.batches[0].itemCount, 499);
  EXPECT_EQ(main.batches[1].itemCount, 1);

  step.Reset();
  for (int i = 0; i < 500; ++i) step.AddColorQuad(q.v);
  EXPECT_EQ(step.List(List::kColorList).batches[0].itemCount, 499);
  EXPECT_EQ(step.VertexCount(), 499 * 6);
  EXPECT_EQ(step.DrawCounter(), 500);
}

}  // namespace
