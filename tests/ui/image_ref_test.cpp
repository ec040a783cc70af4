// A picture file shown as an image: its container is the sprite container
// manager's like every other one, so clearing the art takes it with the
// rest, and the next request builds it again over a live texture.
#include "ui/image_ref.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/sprite_container.h"
#include "engine/sprite_container_mgr.h"
#include "support/gl_fixture.h"

namespace {

class PictureImage : public lbtest::GlTest {
 protected:
  void TearDown() override {
    if (!IsSkipped()) SpriteContainerMgr::GetInstance()->Clear();
    lbtest::GlTest::TearDown();
  }
};

TEST_F(PictureImage, BelongsToTheSpriteContainerManager) {
  const std::string path = std::string(LANEBEAT_BUNDLE_DIR) + "/novice1.jpg";
  SpriteContainerMgr* mgr = SpriteContainerMgr::GetInstance();
  const MYUI::ImageRef first = MYUI::ImageRef::FromPicture(path);
  ASSERT_FALSE(first.IsEmpty());
  EXPECT_TRUE(mgr->Owns(first.frame->container));
  EXPECT_EQ(MYUI::ImageRef::FromPicture(path).frame, first.frame) << "one container per picture";

  mgr->Clear();
  const MYUI::ImageRef again = MYUI::ImageRef::FromPicture(path);
  ASSERT_FALSE(again.IsEmpty());
  EXPECT_TRUE(mgr->Owns(again.frame->container));
  EXPECT_NE(again.frame->container->GetTexture(0), nullptr) << "the cleared texture is loaded again";
}

}  // namespace
