/*
 * Stands in for the role data with an answer of no role: false, 0 and drawing calls that only log.
 * SetRolePort redirects Roles() for the whole program, the rank rows in screen_kit.cpp included.
 */
#include "screens/kit/role_port.h"

#include "platform/gaps.h"
#include "screens/kit/port_slot.h"

namespace GamePlay {

bool RolePort::ShowCurrentRolePicture(MYUI::Picture*, MYUI::Picture*) {
  lb::LogUnwired("RolePort::ShowCurrentRolePicture");
  return false;
}
int32_t RolePort::GetRolePictureId(int32_t) {
  lb::LogUnwired("RolePort::GetRolePictureId");
  return 0;
}
bool RolePort::HasCurrentRole() {
  lb::LogUnwired("RolePort::HasCurrentRole");
  return false;
}
// ShowRankRowRole treats a picture id below 1 as no role, so this 0 hides both the head and the
// level of a row.
int32_t RolePort::GetCurrentRolePictureId() {
  lb::LogUnwired("RolePort::GetCurrentRolePictureId");
  return 0;
}
int32_t RolePort::GetCurrentRoleLevel() {
  lb::LogUnwired("RolePort::GetCurrentRoleLevel");
  return 0;
}
void RolePort::ShowRoleHead(MYUI::Picture*, int32_t) { lb::LogUnwired("RolePort::ShowRoleHead"); }
void RolePort::ResetRoleHead(MYUI::Picture*) { lb::LogUnwired("RolePort::ResetRoleHead"); }
void RolePort::ShowCurrentRoleHd(MYUI::Picture*) { lb::LogUnwired("RolePort::ShowCurrentRoleHd"); }
// Hands the input back instead of 0, so a value of 250 stays 250 when no role can raise it.
int32_t RolePort::ApplyRoleBonus(int32_t value) {
  lb::LogUnwired("RolePort::ApplyRoleBonus");
  return value;
}
void RolePort::ShowRolePicture(MYUI::Picture*, int32_t) { lb::LogUnwired("RolePort::ShowRolePicture"); }
// The name is left untouched on false, so callers must check the result before reading it.
bool RolePort::FindOwnedRoleName(int32_t, std::string&) {
  lb::LogUnwired("RolePort::FindOwnedRoleName");
  return false;
}
bool RolePort::FindTimeLimitRole(int32_t, std::string&, int32_t&) {
  lb::LogUnwired("RolePort::FindTimeLimitRole");
  return false;
}
int32_t RolePort::GetOwnedRoleLevel(int32_t) {
  lb::LogUnwired("RolePort::GetOwnedRoleLevel");
  return 0;
}

namespace {
constinit PortSlot<RolePort> gSlot;
}  // namespace

void SetRolePort(RolePort* port) { gSlot.Set(port); }
RolePort& Roles() { return gSlot.Get(); }

}  // namespace GamePlay
