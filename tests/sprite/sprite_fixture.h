// Small containers written to a temporary folder for the sprite tests.
#pragma once

#include <string>
#include <vector>

#include "engine/bsprite_format.h"
#include "engine/sprite_container_mgr.h"
#include "support/temp_dir.h"

namespace spritetest {

inline std::string WriteContainer(const lbtest::TempDir& dir, const std::string& rel,
                                  const bsprite::File& file) {
  std::vector<uint8_t> bytes;
  std::string why;
  if (!bsprite::Write(file, &bytes, &why)) ADD_FAILURE() << why;
  return dir.Write(rel, std::string(bytes.begin(), bytes.end()));
}

// One module on one page, one key frame showing it at (0, 0) with the
// given bounds and one hit rectangle, and one animation of that frame.
inline bsprite::File OneFrame(uint16_t w = 40, uint16_t h = 20, const std::string& page = "page") {
  bsprite::File f;
  f.modules = {{0, 0, 0, 0, w, h}};
  f.moduleRefs = {{0, 0, 0, 0}};
  f.hitRects = {{0, 0, w, h}};
  f.keyFrames = {{1, 0, 1, {0, 0, w, h}}};
  f.frameRefs = {{0, 2, 0, 0, 0}};
  f.animations = {{1, 0}};
  f.textures = {page};
  return f;
}

// Every test starts from an empty manager with its root in `dir`.
class SpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SpriteContainerMgr::GetInstance()->Clear();
    SpriteContainerMgr::GetInstance()->rootPath = dir.path() + "/";
  }
  void TearDown() override { SpriteContainerMgr::GetInstance()->Clear(); }
  lbtest::TempDir dir;
};

}  // namespace spritetest
