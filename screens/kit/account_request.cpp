#include "screens/kit/account_request.h"

#include <algorithm>
#include <optional>
#include <random>
#include <string>

#include "core/native_alert.h"
#include "net/answer_ledger.h"
#include "net/message_manager.h"
#include "net/protocol/message_codec.h"
#include "platform/log.h"
#include "ui/control.h"
#include "ui/label.h"
#include "ui/ui_manager.h"

namespace ScreenKit {

namespace {

void ForgetAnsweredRequest();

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
    // The wait box went with the line (the reconnect prompt took its
    // place): the answer went too, so the press again after the reconnect
    // is the same request.
    if (!GamePlay::MessageManager::GetInstance()->m_bConnected) NoteLoadingTimedOut();
    if (LoadingTimeOuts() != timeOutsAtRaise_) WaitEndedUnanswered();
    else ForgetAnsweredRequest();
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

  // `spent`: the button the request spent (null when a confirmed alert
  // took the press).
  static void Raise(MYUI::Control* spent, int32_t answerId) {
    MYUI::UIManager* manager = MYUI::UIManager::GetInstance();
    if (manager == nullptr || current_ != nullptr) return;
    static const int32_t forgetSpent = MYUI::AddControlDestroyedListener([](MYUI::Control* c) {
      if (current_ != nullptr && current_->spent_ == c) current_->spent_ = nullptr;
    });
    (void)forgetSpent;
    auto* blocker = new WaitBoxBlocker();
    blocker->spent_ = spent;
    blocker->answerId_ = answerId;
    blocker->timeOutsAtRaise_ = LoadingTimeOuts();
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
  // The wait box went down without the answer (the watchdog's time-out
  // message, or the line lost under it): the press may be made again, and
  // sends the same request with its serial. An answer that still comes
  // for the first copy is dropped, not acted on behind the player's back:
  // the press again gets it from the server.
  void WaitEndedUnanswered() {
    if (answerId_ != 0) GamePlay::MessageManager::GetInstance()->WriteOffAnswers(answerId_);
    if (spent_ != nullptr && !spent_->Enable) spent_->SetEnabled(true);
    spent_ = nullptr;
  }

  bool leaving_ = false;
  MYUI::Control* spent_ = nullptr;
  int32_t answerId_ = 0;
  uint32_t timeOutsAtRaise_ = 0;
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
  // Its answer came: the same request pressed again, whatever times out
  // meanwhile, is another purchase.
  void Answered() { last_.reset(); }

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

void ForgetAnsweredRequest() { Serials().Answered(); }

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

namespace {

// The request goes out under the wait box; `spent` (when given) stays
// disabled until its screen gives it back or the wait ends unanswered.
void SendUnderWaitBox(MYUI::Control* spent, const std::function<void()>& send) {
  int32_t sent = 0;  // the request's key id, whose answer the wait is for
  GamePlay::MessageManager* server = GamePlay::MessageManager::GetInstance();
  server->SetSerialChooser([&sent](const MessageRecord& record) {
    sent = record.KeyId();
    return AccountRequestSerial(record);
  });
  send();
  server->SetSerialChooser(nullptr);
  if (spent != nullptr) spent->SetEnabled(false);
  ShowLoading();
  WaitBoxBlocker::Raise(spent, GamePlay::AnswerLedger::CountedAnswerOf(sent));
}

}  // namespace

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
  SendUnderWaitBox(button, send);
  return true;
}

bool SendConfirmedAccountRequest(const std::function<void()>& send) {
  if (IsLoadingShown()) {
    LB_LOG("ScreenKit::SendConfirmedAccountRequest: a request is on its way; the confirmation sends nothing");
    return false;
  }
  SendUnderWaitBox(nullptr, send);
  return true;
}

}  // namespace ScreenKit
