// The task messages between the my-guild panel managers. They carry no
// data: a receiver tells them apart by type name and reads the guild store.
#pragma once

#include "core/task_msg.h"

namespace GamePlay {

// The player's role or the leader changed (a leadership handed over).
class TaskMsgGuildBasicInfoChanged : public TaskMsg {
 public:
  static constexpr const char* kType = "TaskMsgGuildBasicInfoChanged";
  TaskMsgGuildBasicInfoChanged() : TaskMsg(kType) { Init(); }
};

// The guild's name or area changed on the server: fetch the details again.
class TaskMsgGuildUpdateBasicInfoFrmSvr : public TaskMsg {
 public:
  static constexpr const char* kType = "TaskMsgGuildUpdateBasicInfoFrmSvr";
  TaskMsgGuildUpdateBasicInfoFrmSvr() : TaskMsg(kType) { Init(); }
};

// An application was accepted or rejected.
class TaskMsgGuildApplyProc : public TaskMsg {
 public:
  static constexpr const char* kType = "TaskMsgGuildApplyProc";
  TaskMsgGuildApplyProc() : TaskMsg(kType) { Init(); }
};

// The player's guild details arrived while the my-guild stage is current.
class TaskMsgGetGuildBasicInfo : public TaskMsg {
 public:
  static constexpr const char* kType = "TaskMsgGetGuildBasicInfo";
  TaskMsgGetGuildBasicInfo() : TaskMsg(kType) { Init(); }
};

}  // namespace GamePlay
