/*
 * Keeps a list of receivers per type string and calls them inside Send. Nothing is queued, so a
 * message without subscribers is dropped.
 */
#include "core/task_msg.h"

#include <algorithm>

namespace GamePlay {

TaskMsgManager* TaskMsgManager::GetInstance() {
  static TaskMsgManager* instance = new TaskMsgManager();
  return instance;
}

void TaskMsgManager::Register(const std::string& type, IMsgReciever* receiver) {
  std::vector<IMsgReciever*>& list = receivers_[type];
  if (std::find(list.begin(), list.end(), receiver) == list.end()) list.push_back(receiver);
}

void TaskMsgManager::Unregister(const std::string& type, IMsgReciever* receiver) {
  auto entry = receivers_.find(type);
  if (entry == receivers_.end()) return;
  auto it = std::find(entry->second.begin(), entry->second.end(), receiver);
  if (it != entry->second.end()) entry->second.erase(it);
}

void TaskMsgManager::UnregisterAll(IMsgReciever* receiver) {
  // The lists hold raw pointers, so a receiver must leave before it is destroyed; one erase per
  // type suffices, as Register admits no duplicates.
  for (auto& entry : receivers_) {
    auto it = std::find(entry.second.begin(), entry.second.end(), receiver);
    if (it != entry.second.end()) entry.second.erase(it);
  }
}

void TaskMsgManager::Send(TaskMsg* msg) {
  if (msg == nullptr) return;
  auto entry = receivers_.find(msg->GetType());
  if (entry == receivers_.end()) return;
  // By index, re-reading the size: the vector may grow during a call.
  std::vector<IMsgReciever*>& list = entry->second;
  // The reference survives subscriptions to new types too, since inserting into a std::map moves
  // no existing entry.
  for (size_t i = 0; i < list.size(); ++i) list[i]->OnTaskMsg(msg);
}

}  // namespace GamePlay
