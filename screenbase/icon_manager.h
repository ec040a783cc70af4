// Icons of reward and prize lists (song backgrounds, item icons, role heads,
// wheel-of-fortune icons), each named by a kind and an id. The icon manager
// keeps one task per (kind, id) while its picture is on its way: the task
// finds the stored picture or downloads it once, then fills every picture
// control that asked for it in the meantime, and is deleted.
//
// Waiting controls are held weakly: a control destroyed while its icon is
// on the way leaves its task (a later outcome writes into nothing). A task
// whose record does not exist (an unknown song, a role the player does not
// own, a negative icon number) or whose name is not one safe path
// component ends at once, with a log line, leaving the control as it is.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/down_result_handler.h"
#include "ui/weak_control.h"

namespace MYUI {
class Control;
}

namespace GamePlay {

// The roles the icons of kinds 9 and 10 need; the role data installs it.
class IconRoleView {
 public:
  virtual ~IconRoleView() = default;
  // The picture id of the player's own role `roleId`; false when the
  // player has no such role.
  virtual bool FindOwnRolePictureId(int32_t roleId, int32_t& pictureId) const = 0;
  // The picture id of the role in the character table; 0 when unknown.
  virtual int32_t GetRolePictureId(int32_t roleId) const = 0;
};
// Not owned; null: no roles (kind 9 ends at once, kind 10 takes picture 0).
void SetIconRoleView(const IconRoleView* view);

using IconKey = std::pair<int32_t, int32_t>;  // (kind, id)

class IconTaskEvent {
 public:
  virtual void OnTaskDone(const IconKey& key) = 0;
  virtual ~IconTaskEvent() = default;
};

class IconTask : public DownResultHandler {
 public:
  // Icon kinds (anything else is a wheel-of-fortune icon).
  enum : int32_t { kSongBg = 3, kItem = 5, kSongBg2 = 8, kOwnRoleHead = 9, kRoleHead = 10 };

  ~IconTask() override;
  void Init(IconTaskEvent* owner, const IconKey& key);
  // Adds a waiting control (null and repeats ignored); the first one
  // starts the task. The task may be done, and deleted, before this
  // returns.
  void AddControl(MYUI::Control* control);

  void OnFinish(const std::string& name) override;
  void OnError(const std::string& name) override;
  void OnFileError(const std::string& name) override;

  size_t WaitingCount() const;

 private:
  void Start();
  // Uses the stored picture, else queues its download.
  void BuildPath(const std::string& setName, const std::string& fileName, const std::string& folder, bool png);
  void FillControls();
  // The received name without its 4-character suffix is this task's file.
  bool IsMine(const std::string& name) const;
  void Done();

  std::string fileName_;
  std::string localPath_;
  std::string setName_;
  IconTaskEvent* owner_ = nullptr;
  std::vector<MYUI::WeakControl> waiting_;
  int32_t kind_ = 0;
  int32_t id_ = 0;
  bool started_ = false;
};

class IconManager : public IconTaskEvent {
 public:
  static IconManager* GetInstance();

  void RequestIcon(int32_t kind, int32_t id, MYUI::Control* control);
  void OnTaskDone(const IconKey& key) override;

  size_t TaskCount() const { return tasks_.size(); }
  bool HasTask(int32_t kind, int32_t id) const { return tasks_.count({kind, id}) != 0; }

 private:
  IconManager() = default;
  std::map<IconKey, std::unique_ptr<IconTask>> tasks_;
};

}  // namespace GamePlay
