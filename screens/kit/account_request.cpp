#include "screens/kit/account_request.h"

#include <algorithm>
#include <optional>
#include <random>
#include <string>

#include "core/native_alert.h"
#include "net/message_manager.h"
#include "net/protocol/message_codec.h"
#include "platform/log.h"
#include "ui/control.h"
#include "ui/label.h"
#include "ui/ui_manager.h"

namespace ScreenKit {

namespace {

// While an account request waits for its answer the screens below take no
// touch: a clear, screen-sized modal kept in front, placed under the
// alerts already shown (an alert shown while it is up comes later in the
// modal list and takes its own press). It goes by itself in the first
// update after the wait box went down (the answer, or its time-out).
class WaitBoxBlocker : public MYUI::Panel {
 public:
  WaitBoxBlocker() {
    name = "WaitBoxBlocker";
    Position = {0, 0};
    PreferredSize = CurrentSize = {MYUI::UIManager::kWidth, MYUI::UIManager::kHeight};
    BackColor = 0;
    Alpha = 0.0f;
    KeepFront = true;
  }
  void Update(float seconds) override {
    MYUI::Panel::Update(seconds);
    if (IsLoadingShown() || leaving_) return;
    leaving_ = true;
    MYUI::UIManager* manager = MYUI::UIManager::GetInstance();
    if (manager == nullptr) return;
    std::erase(manager->modalList, this);
    SetVisible(false);
    manager->QueueCommand(this, 0);
    if (current_ == this) current_ = nullptr;
  }
  ~WaitBoxBlocker() override {
    if (current_ == this) current_ = nullptr;
  }

  static void Raise() {
    MYUI::UIManager* manager = MYUI::UIManager::GetInstance();
    if (manager == nullptr || current_ != nullptr) return;
    auto* blocker = new WaitBoxBlocker();
    manager->AddChild(blocker, 0);
    auto at = manager->modalList.end();
    for (auto it = manager->modalList.begin(); it != manager->modalList.end(); ++it)
      if ((*it)->KeepFront) {
        at = it;
        break;
      }
    manager->modalList.insert(at, blocker);
    current_ = blocker;
  }

 private:
  bool leaving_ = false;
  static inline WaitBoxBlocker* current_ = nullptr;
};

// The serial a request's head carries (word0) so the server answers it once.
// A request sent again after its wait timed out without an answer is the
// same request: it carries its first serial, and the server, when the first
// copy did arrive, answers "taken already" instead of granting or charging
// again. Any other request gets a new serial; they start at a random place
// so a new run of the game never repeats the serials of an earlier one.
class RequestSerials {
 public:
  uint32_t For(const MessageRecord& record) {
    MessageRecord plain = record;
    plain.head.word0 = 0;
    std::string print = ::DumpMsg(plain);
    const uint32_t timeOuts = LoadingTimeOuts();
    if (last_ && last_->print == print && last_->timeOuts != timeOuts) {
      LB_LOG("ScreenKit: request %d sent again after a time-out keeps its serial %u", record.KeyId(), last_->serial);
      last_->timeOuts = timeOuts;
      return last_->serial;
    }
    last_ = Last{std::move(print), Next(), timeOuts};
    return last_->serial;
  }
  // From the same run of numbers, leaving the last request as it was: a
  // request that keeps its own serial is never the repeat of another.
  uint32_t Fresh() { return Next(); }

 private:
  uint32_t Next() {
    if (next_ == 0) next_ = std::random_device{}();
    if (next_ == 0) ++next_;
    return next_++;
  }
  struct Last {
    std::string print;
    uint32_t serial;
    uint32_t timeOuts;
  };
  std::optional<Last> last_;
  uint32_t next_ = 0;
};

RequestSerials& Serials() {
  static RequestSerials serials;
  return serials;
}

}  // namespace

uint32_t AccountRequestSerial(const MessageRecord& record) { return Serials().For(record); }

void SendWithAccountSerial(const std::function<void()>& send) {
  if (!send) return;
  GamePlay::MessageManager* server = GamePlay::MessageManager::GetInstance();
  server->SetSerialChooser(&AccountRequestSerial);
  send();
  server->SetSerialChooser(nullptr);
}

uint32_t NewAccountSerial() { return Serials().Fresh(); }

void SendWithAccountSerial(uint32_t serial, const std::function<void()>& send) {
  if (!send) return;
  GamePlay::MessageManager* server = GamePlay::MessageManager::GetInstance();
  server->SetSerialChooser([serial](const MessageRecord&) { return serial; });
  send();
  server->SetSerialChooser(nullptr);
}

bool IsOnShownScreen(const MYUI::Control* control) {
  const MYUI::UIManager* manager = MYUI::UIManager::GetInstance();
  if (control == nullptr || manager == nullptr) return false;
  for (const MYUI::Control* c = control; c != nullptr; c = c->Parent) {
    if (c == manager) return true;
    if (!c->Visible) return false;
  }
  return false;
}

void ReleaseAccountButtons(MYUI::Control* root, const char* name) {
  if (root == nullptr || name == nullptr) return;
  if (root->name.rfind(name, 0) == 0 && !root->Enable) root->SetEnabled(true);
  for (MYUI::Control* child : root->Children) ReleaseAccountButtons(child, name);
}

bool SendAccountRequest(MYUI::Control* button, const std::function<void()>& send) {
  if (!IsOnShownScreen(button)) {
    LB_LOG("ScreenKit::SendAccountRequest %s: its screen is no longer shown; the press is ignored",
           button ? button->name.c_str() : "(none)");
    return false;
  }
  if (IsLoadingShown()) {
    LB_LOG("ScreenKit::SendAccountRequest %s: a request is on its way; the press sends nothing",
           button->name.c_str());
    return false;
  }
  SendWithAccountSerial(send);
  button->SetEnabled(false);
  ShowLoading();
  WaitBoxBlocker::Raise();
  return true;
}

}  // namespace ScreenKit
