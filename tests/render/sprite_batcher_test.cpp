// The batcher's staging side: batches, depth stamps, flag translation and
// growth past the first room. No GL is touched until Flush, so these run without a context.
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
  ASSERT_EQ(main.batches.size(), 1u);
  EXPECT_EQ(main.batches[0].itemCount, 3u);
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
  ASSERT_EQ(main.batches.size(), 4u);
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
  EXPECT_EQ(step.List(List::kCornerList0).batches.size(), 1u);
  EXPECT_EQ(step.List(List::kCornerList1).batches.size(), 1u);
  EXPECT_EQ(step.Item(List::kBackList, 0, 0).count, 3u);
  EXPECT_EQ(step.List(List::kDepthList).batches.size(), 1u);
  EXPECT_EQ(step.List(List::kMainList).batches[0].kind, 2);
  EXPECT_EQ(step.List(List::kColorList).batches[0].itemCount, 1u);
  EXPECT_EQ(step.VertexCount(), 6 + 6 + 3 + 6 + 5 + 6);
  // Only the colour quad was depth-stamped.
  EXPECT_EQ(step.DrawCounter(), 1);

  step.Reset();
  EXPECT_EQ(step.VertexCount(), 0);
  EXPECT_EQ(step.DrawCounter(), 0);
  EXPECT_TRUE(step.List(List::kMainList).batches.empty());
  EXPECT_EQ(step.List(List::kColorList).batches[0].itemCount, 0u);
  step.AddQuad(q.v, &a, 0);
  EXPECT_FLOAT_EQ(step.Staging()[0].z, -100.0f);
}

// Past the first room nothing is refused: every draw keeps its vertices,
// its list and its batch, and the room stays for the next frame.
TEST_F(BatcherTest, StagingGrowsPastTheFirstRoomAndKeepsIt) {
  const int quads = List::kInitialVertices / 6 + 500;
  for (int i = 0; i < quads; ++i) {
    SetVertexColor(q.v[0], static_cast<uint32_t>(i));
    step.AddQuad(q.v, i % 2 ? &a : &b, 0);
    step.AddBackTriangles(q.v, &a, 0, 3);
  }
  ASSERT_EQ(step.VertexCount(), quads * 9);
  EXPECT_EQ(step.List(List::kMainList).batches.size(), static_cast<size_t>(quads));
  EXPECT_EQ(step.List(List::kBackList).batches.size(), 1u);
  EXPECT_EQ(step.List(List::kBackList).batches[0].itemCount, static_cast<uint32_t>(quads));
  // The last quad's vertices are where its item says, with its colour.
  const SpriteItem& last = step.Item(List::kMainList, quads - 1, 0);
  EXPECT_EQ(last.count, 6u);
  EXPECT_EQ(step.Staging()[last.first].color[2], static_cast<uint8_t>(quads - 1));
  const int room = step.VertexCapacity();
  EXPECT_GE(room, quads * 9);
  step.Reset();
  EXPECT_EQ(step.VertexCapacity(), room);
}

// A run built in place (the play's notes) is one item of its corner list,
// in the batch of its texture; vertices written before the room grows
// stay, and a run of another texture starts a new batch.
TEST_F(BatcherTest, RunsAreBuiltInPlaceAsOneItem) {
  step.AddCornerTriangles(q.v, &a, 0, 6, 0);
  const int quads = List::kInitialVertices / 6 + 10;  // past the first room
  for (int i = 0; i < quads; ++i) {
    SpriteVertex* out = step.RunRoom(6 * (i + 1)) + 6 * i;
    for (int k = 0; k < 6; ++k) out[k].x = static_cast<float>(i);
  }
  step.AddCornerRun(6 * quads, &a, 0, 0);
  SpriteVertex* out = step.RunRoom(6);
  out[0].x = -1;
  step.AddCornerRun(6, &b, 0, 0);
  step.AddCornerRun(6, &b, 0, 2);  // no such list
  const auto& corner = step.List(List::kCornerList0);
  ASSERT_EQ(corner.batches.size(), 2u);
  EXPECT_EQ(corner.batches[0].itemCount, 2u) << "the run joins the batch of its texture";
  const SpriteItem& run = step.Item(List::kCornerList0, 0, 1);
  EXPECT_EQ(run.first, 6u);
  EXPECT_EQ(run.count, static_cast<uint32_t>(6 * quads));
  for (int i = 0; i < quads; i += quads / 7) EXPECT_EQ(step.Staging()[run.first + 6 * i + 5].x, static_cast<float>(i));
  EXPECT_EQ(step.Staging()[step.Item(List::kCornerList0, 1, 0).first].x, -1.0f);
  EXPECT_EQ(step.VertexCount(), 6 + 6 * quads + 6);
  EXPECT_EQ(step.DrawCounter(), 0) << "corner runs take no depth stamp";
}

// Quads past the last depth stamp share it: they stay inside the depth
// range (z below 0) and do not wrap under the earlier ones.
TEST_F(BatcherTest, DepthStampsStopAtTheLastStep) {
  for (int i = 0; i < List::kDepthSteps + 5; ++i) step.AddColorQuad(q.v);
  EXPECT_EQ(step.DrawCounter(), List::kDepthSteps + 5);
  const SpriteVertex* s = step.Staging();
  const float lastStep = (10000.0f - (List::kDepthSteps - 1)) / -100.0f;
  EXPECT_FLOAT_EQ(s[(List::kDepthSteps - 1) * 6].z, lastStep);
  EXPECT_FLOAT_EQ(s[(List::kDepthSteps + 4) * 6].z, lastStep);
  EXPECT_LT(lastStep, 0.0f);
  EXPECT_EQ(step.List(List::kColorList).batches[0].itemCount, static_cast<uint32_t>(List::kDepthSteps + 5));
}

}  // namespace
