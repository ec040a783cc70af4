/*
 * Remembers which alerts await an answer, hands them to the presenter for drawing and turns button
 * presses into confirm or cancel events. The convenience functions lead to NativeAlert::Show,
 * which pushes an id and a kind; OnMsgBoxClick pops the newest pair, puts the id in the session
 * and posts the event. The ShowSystemAlert functions only draw, so calling one directly leaves no
 * entry for a press to answer. The loading indicator shares the same state object but is
 * independent of the alert stack.
 */
#include "core/native_alert.h"

#include "core/event_manager.h"
#include "core/game_services.h"
#include "core/session.h"
#include "data/text_ids.h"
#include "platform/captions.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/utf8.h"

namespace {

struct AlertState {
  // In step: one entry per shown alert, newest at the back.
  std::deque<int32_t> ids;
  std::deque<int32_t> kinds;
  // Holds only 0 or 1: ShowLoading returns early while it is positive, and HideLoading takes off
  // the single step.
  int32_t loadingCount = 0;
  // Only grows, apart from ResetForTesting, so two readings that differ show that a time-out fell
  // between them.
  uint32_t loadingTimeOuts = 0;
  bool loadingFlag = false;
  // Not owned, so it must be replaced or set to null before the presenter is destroyed.
  AlertPresenter* presenter = nullptr;
};

AlertState& State() {
  static AlertState state;
  return state;
}


}  // namespace

std::string TableText(int id) { return gSession ? gSession->Services().GetTableText(id) : std::string(); }

void SetAlertPresenter(AlertPresenter* presenter) { State().presenter = presenter; }

// ---------------------------------------------------------------- alerts

void NativeAlert::Show(int id, const std::string& title, const std::string& message,
                       const std::string& firstButton, const std::string& secondButton, int kind) {
  if (kind != kOneButton && kind != kTwoButtons) {
    // Queuing it would let the next answer take this id instead of the
    // alert the player actually pressed.
    LB_LOG("NativeAlert::Show id=%d kind=%d not shown: [%s] %s", id, kind, title.c_str(), message.c_str());
    return;
  }
  // Recorded before drawing, so a presenter that answers from inside ShowAlert already finds its
  // entry.
  State().ids.push_back(id);
  State().kinds.push_back(kind);
  if (kind == kTwoButtons)
    ShowSystemAlertTwoButtons(title, message, firstButton, secondButton);
  else
    ShowSystemAlertOneButton(title, message, firstButton);
}

void NativeAlert::ShowMessage(const std::string& title, const std::string& message, const std::string& button) {
  // An alert with id 0 takes a place in the stack too: its press pops that entry and posts an
  // event like any other.
  Show(0, title, message, button, std::string(), kOneButton);
}

void NativeAlert::ShowConfirm(int id, const std::string& message) {
  Show(id, std::string(), message, TableText(TextId::kConfirmOk), TableText(TextId::kConfirmCancel), kTwoButtons);
}

void NativeAlert::ShowTip(const std::string& message) {
  Show(0, std::string(), message, TableText(TextId::kConfirmOk), std::string(), kOneButton);
}

void NativeAlert::ShowWithType(int id, const std::string& title, const std::string& message, int kind) {
  Show(id, title, message, TableText(TextId::kConfirmOk), TableText(TextId::kConfirmCancel), kind);
}

void NativeAlert::OnMsgBoxClick(int buttonIndex) {
  AlertState& s = State();
  if (s.ids.empty() || s.kinds.empty()) return;
  int32_t id = s.ids.back();
  int32_t kind = s.kinds.back();
  s.ids.pop_back();
  s.kinds.pop_back();
  // Stored before the event is posted, so a listener finds the id in place.
  if (gSession) gSession->currentAlertId = id;
  // A one-button alert confirms whatever the index. With two buttons only index 1 confirms; 0 or
  // any other value cancels.
  bool confirmed = kind == kOneButton || (kind == kTwoButtons && buttonIndex == 1);
  LB_LOG("OnMsgBoxClick %d %d", buttonIndex, confirmed ? 1 : 0);
  EventManager::GetInstance()->PostEvent(confirmed ? GameEvent::kAlertConfirmed
                                                   : GameEvent::kAlertCancelled);
}

size_t NativeAlert::PendingCount() { return State().ids.size(); }

void NativeAlert::ResetForTesting() {
  // The installed presenter survives the reset; the stack and the loading state go back to their
  // defaults.
  AlertPresenter* presenter = State().presenter;
  State() = AlertState{};
  State().presenter = presenter;
}

void ShowMessageBox(const std::string& title, const std::string& message, const std::string& button) {
  NativeAlert::Show(0, title, message, button, std::string(), NativeAlert::kOneButton);
}

void ShowAlertWithId(int id, const std::string& title, const std::string& message, const std::string& button) {
  NativeAlert::Show(id, title, message, button, std::string(), NativeAlert::kOneButton);
}

void ShowConfirmAlert(int id, const std::string& title, const std::string& message, const std::string& confirmText,
                      const std::string& cancelText) {
  NativeAlert::Show(id, title, message, confirmText, cancelText, NativeAlert::kTwoButtons);
}

void ShowMessageBoxTwoTexts(const std::string& title, const std::string& message, const std::string& first,
                            const std::string& second) {
  NativeAlert::Show(0, title, message, first, second, NativeAlert::kOneButton);
}

void ShowMessageAlert(const std::string& title, const std::string& message, const std::string& button) {
  NativeAlert::ShowMessage(title, message, button);
}

void ShowOkAlert(const std::string& title, const std::string& message) {
  if (kBuildMode == 1) return;
  NativeAlert::Show(0, title, message, "OK", std::string(), NativeAlert::kOneButton);
}

void ShowSystemAlertOneButton(const std::string& title, const std::string& message, const std::string& button) {
  if (gSession) gSession->currentAlertId = 0;
  const std::string text = button.empty() ? lb::CaptionText(lb::Caption::kOk) : button;
  LB_LOG("Alert: [%s] %s (%s)", title.c_str(), message.c_str(), text.c_str());
  if (AlertPresenter* p = State().presenter) p->ShowAlert(title, message, {text});
}

void ShowSystemAlertTwoButtons(const std::string& title, const std::string& message, const std::string& confirmText,
                               const std::string& cancelText) {
  if (gSession) gSession->currentAlertId = 0;
  const std::string cancel = cancelText.empty() ? lb::CaptionText(lb::Caption::kCancel) : cancelText;
  const std::string confirm = confirmText.empty() ? lb::CaptionText(lb::Caption::kOk) : confirmText;
  LB_LOG("Alert: [%s] %s (%s | %s)", title.c_str(), message.c_str(), cancel.c_str(), confirm.c_str());
  // The order is turned round here: the confirm text, which Show takes first, lands at index 1,
  // the index OnMsgBoxClick tests for.
  if (AlertPresenter* p = State().presenter) p->ShowAlert(title, message, {cancel, confirm});
}

// ---------------------------------------------------------------- loading

void ShowLoading(bool flag) {
  AlertState& s = State();
  // A repeated call leaves before the time stamp below, so the watchdog keeps measuring from the
  // first show.
  if (s.loadingCount > 0) return;
  s.loadingFlag = flag;
  if (s.loadingCount == 0 && s.presenter) s.presenter->ShowLoadingIndicator();
  s.loadingCount = 1;
  if (gSession) {
    // 0 means "not shown" to the watchdog.
    uint32_t now = GetTimeMs();
    gSession->loadingShownTime = now != 0 ? now : 1;
  }
}

void HideLoading() {
  AlertState& s = State();
  // Cleared even when no indicator is up, so an old stamp cannot linger.
  if (gSession) gSession->loadingShownTime = 0;
  if (s.loadingCount == 0) return;
  s.loadingFlag = false;
  if (--s.loadingCount == 0 && s.presenter) s.presenter->HideLoadingIndicator();
}

bool IsLoadingShown() { return State().loadingCount > 0; }

void NoteLoadingTimedOut() { ++State().loadingTimeOuts; }

uint32_t LoadingTimeOuts() { return State().loadingTimeOuts; }

// ---------------------------------------------------------------- helpers

void FormatWString(std::wstring& out, std::string_view pattern, std::initializer_list<lb::TextArg> args) {
  constexpr size_t kMaxBytes = 511;
  std::string text = lb::FormatText(pattern, std::span<const lb::TextArg>(args.begin(), args.size()));
  // The limit counts UTF-8 bytes, so the cut comes before widening: 200 characters of three bytes
  // each are cut to 170, which take 510 bytes.
  lb::CutUtf8(text, kMaxBytes);
  out = Utf8ToWString(text);
}

std::string GetCachesResPath() { return GetCachesResDir(); }
