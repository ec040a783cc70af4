#include "modes/floor/floor_detail.h"

#include "platform/gaps.h"
#include "platform/log.h"

namespace GamePlay {

FloorDetailUIImpl* FloorDetailUIImpl::Create() { return new FloorDetailUIImpl(); }

void FloorDetailUIImpl::Show(int32_t kind) {
  LB_LOG("FloorDetailUIImpl::Show kind %d", kind);
  lb::LogNotBuilt("FloorDetailUIImpl::Show", "the rules popup");
}

}  // namespace GamePlay
