/*
 * Logs that the rules popup is not built; Show still stores the requested kind.
 */
#include "modes/floor/floor_detail.h"

#include "platform/gaps.h"

MYUI::Window* FloorDetail::Create() {
  lb::LogNotBuilt("FloorDetail::Create", "the rules popup");
  return nullptr;
}

void FloorDetailUIImpl::Show(int32_t newKind) {
  kind = newKind;
  lb::LogNotBuilt("FloorDetailUIImpl::Show", "the rules popup");
}
