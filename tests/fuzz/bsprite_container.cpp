// Any bytes through the container reader: a bad file fails cleanly; a file
// that reads writes back to the same tables and builds a whole container.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/bsprite_format.h"
#include "engine/sprite_container.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lb::SetLogMuted(true);
  bsprite::File file;
  if (!bsprite::Parse(data, size, &file, "fuzz")) return 0;
  std::vector<uint8_t> again;
  bsprite::File back;
  // The skipped high bytes of name characters are written as 0, so the
  // bytes may differ; what they say may not.
  if (!bsprite::Write(file, &again) || !bsprite::Parse(again.data(), again.size(), &back) ||
      !(back == file))
    std::abort();
  // One page name for every page keeps the fuzzer away from the disk.
  SpriteContainer* c = new SpriteContainer(file, "fuzz-no-such-page.png");
  for (size_t i = 0; i < c->AnimationCount(); ++i) c->GetAnimation(i)->GetLastFrame();
  for (size_t i = 0; i < c->KeyFrameCount(); ++i) c->GetKeyFrame(i)->HitTest(1, 1);
  c->Release();
  return 0;
}
