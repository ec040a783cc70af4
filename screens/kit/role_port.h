// What the screens ask of the player's roles: the current role's picture,
// head, level and bonus, another role's picture, name and level, and the
// heads kept per control. The role data of the social feature answers;
// bootstrap wires it. Every default logs once that it is not wired and
// answers "no role", so a screen runs without it and a test installs a
// double (tests/fakes/).
#pragma once

#include <cstdint>
#include <string>

namespace MYUI {
class Control;
class Picture;
}  // namespace MYUI

namespace GamePlay {

class RolePort {
 public:
  virtual ~RolePort() = default;

  // Shows the current role's picture in `picture` (with `defaultPicture`
  // while it loads); false when there is no current role.
  virtual bool ShowCurrentRolePicture(MYUI::Picture* picture, MYUI::Picture* defaultPicture);
  // A role's picture id; 0 when the role is unknown (the picture hides).
  virtual int32_t GetRolePictureId(int32_t roleId);
  virtual bool HasCurrentRole();
  virtual int32_t GetCurrentRolePictureId();
  virtual int32_t GetCurrentRoleLevel();
  // Shows a role's small head in `picture` through a loader kept for that
  // control; Reset forgets what the loader shows.
  virtual void ShowRoleHead(MYUI::Picture* picture, int32_t pictureId);
  virtual void ResetRoleHead(MYUI::Picture* picture);
  // The current role's large picture in `picture` through a loader kept
  // for that control; nothing without a current role.
  virtual void ShowCurrentRoleHd(MYUI::Picture* picture);
  // `value` raised by the current role's bonus percentage (the value
  // itself without a role).
  virtual int32_t ApplyRoleBonus(int32_t value);
  // A role's large picture in `picture` through a loader kept for that
  // control (fetched when missing); a role without a picture shows none.
  virtual void ShowRolePicture(MYUI::Picture* picture, int32_t roleId);
  // The name of an owned role; false when the player does not own it.
  virtual bool FindOwnedRoleName(int32_t roleId, std::string& name);
  // The name and level of a time-limited role (table 28); false without
  // its row.
  virtual bool FindTimeLimitRole(int32_t id, std::string& name, int32_t& level);
  // The level of an owned role (above 0: owned); 0 when the player does not
  // own it.
  virtual int32_t GetOwnedRoleLevel(int32_t roleId);
};

// Not owned; null restores the defaults.
void SetRolePort(RolePort* port);
RolePort& Roles();

}  // namespace GamePlay
