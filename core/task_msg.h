// Typed notes handed synchronously to every receiver subscribed to their
// type. The sender owns the message; nothing here owns a receiver.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace GamePlay {

class TaskMsg {
 public:
  explicit TaskMsg(std::string type) : m_type(std::move(type)) {}
  virtual ~TaskMsg() = default;
  const std::string& GetType() const { return m_type; }
  // Hooks for messages that carry state; a subclass's constructor calls
  // Init once its type is set.
  virtual void Init() {}
  virtual void Finish() {}

 protected:
  // By convention the message class's own name.
  std::string m_type;
};

class IMsgReciever {
 public:
  virtual ~IMsgReciever() = default;
  virtual void OnTaskMsg(TaskMsg* msg) = 0;
};

class TaskMsgManager {
 public:
  static TaskMsgManager* GetInstance();
  virtual ~TaskMsgManager() = default;

  // A receiver is kept once per type.
  void Register(const std::string& type, IMsgReciever* receiver);
  // Removes the first occurrence; the type's entry stays.
  void Unregister(const std::string& type, IMsgReciever* receiver);
  void UnregisterAll(IMsgReciever* receiver);
  // Calls every receiver of the message's type in subscription order; a
  // receiver subscribed during the call is called too. Receivers must not
  // unsubscribe from the type being delivered while it is delivered.
  void Send(TaskMsg* msg);

 private:
  TaskMsgManager() = default;
  std::map<std::string, std::vector<IMsgReciever*>> receivers_;
};

}  // namespace GamePlay
