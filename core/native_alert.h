// Alerts and the loading indicator: the plain functions through which every
// part of the game shows a message or a confirmation and waits for the
// player's answer, plus a few helpers used beside them.
//
// An alert is identified by a small id the caller chooses. The answer comes
// back as event 1 (confirmed) or 2 (cancelled) with the id in
// gSession->currentAlertId; the owner acts on its id and sets it back to 0.
// Alerts stack with the newest on top, so answers are taken newest first.
//
// Drawing belongs to the shell: bootstrap installs an AlertPresenter that
// shows each alert as a game popup and the spinner while loading. Without
// one, alerts are only logged (every alert is logged in any case).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/text_format.h"

// What the shell draws. Button 0 is the cancel position (also the single
// button of a one-button alert); button 1, when present, is the confirm
// button. A press answers NativeAlert::OnMsgBoxClick with its index.
class AlertPresenter {
 public:
  virtual ~AlertPresenter() = default;
  virtual void ShowAlert(const std::string& title, const std::string& message,
                         const std::vector<std::string>& buttons) = 0;
  virtual void ShowLoadingIndicator() {}
  virtual void HideLoadingIndicator() {}
};

// The presenter stays owned by the caller; null goes back to logging only.
void SetAlertPresenter(AlertPresenter* presenter);

// The build mode every part of the game reads; 1 in this system.
inline constexpr int kBuildMode = 1;

class NativeAlert {
 public:
  enum Kind : int32_t { kOneButton = 1, kTwoButtons = 2 };

  // Kind 2: two buttons (first = confirm, second = cancel); kind 1: one
  // button with the first text. Only shown alerts wait for an answer; any
  // other kind is logged and dropped, so it can never take another
  // alert's answer.
  static void Show(int id, const std::string& title, const std::string& message,
                   const std::string& firstButton, const std::string& secondButton, int kind);
  static void ShowMessage(const std::string& title, const std::string& message, const std::string& button);
  // Texts 76 and 77 of the text table as confirm and cancel.
  static void ShowConfirm(int id, const std::string& message);
  static void ShowTip(const std::string& message);
  static void ShowWithType(int id, const std::string& title, const std::string& message, int kind);

  // The player pressed button `buttonIndex` of the newest alert.
  static void OnMsgBoxClick(int buttonIndex);

  // Alerts waiting for an answer, oldest first (tests and the shell).
  static size_t PendingCount();
  static void ResetForTesting();
};

// A text of the text table through the game object's services; empty
// without a game object.
std::string TableText(int id);

// The common message box of all screens: one button, id 0.
void ShowMessageBox(const std::string& title, const std::string& message, const std::string& button);
void ShowAlertWithId(int id, const std::string& title, const std::string& message, const std::string& button);
void ShowConfirmAlert(int id, const std::string& title, const std::string& message,
                      const std::string& confirmText, const std::string& cancelText);
// One button with the first text; the second is not shown.
void ShowMessageBoxTwoTexts(const std::string& title, const std::string& message, const std::string& first,
                            const std::string& second);
void ShowMessageAlert(const std::string& title, const std::string& message, const std::string& button);
// Shows nothing in build mode 1.
void ShowOkAlert(const std::string& title, const std::string& message);

// Set currentAlertId to 0 and draw; an empty button text becomes the
// platform's own word.
void ShowSystemAlertOneButton(const std::string& title, const std::string& message, const std::string& button);
void ShowSystemAlertTwoButtons(const std::string& title, const std::string& message,
                               const std::string& confirmText, const std::string& cancelText);

// The loading indicator: up once however often it is shown; one hide takes
// it down. Showing stamps gSession->loadingShownTime for the frame loop's
// watchdog; hiding clears it.
void ShowLoading(bool flag = false);
void HideLoading();
bool IsLoadingShown();
// A wait for an answer ended without it (the frame loop's watchdog, a
// screen's own time-out). A request sent again after one is a resend and
// carries its first serial.
void NoteLoadingTimedOut();
uint32_t LoadingTimeOuts();

// `pattern` filled by lb::FormatText (so a table text may be the pattern),
// cut to 511 bytes without splitting a character, as a wide string.
void FormatWString(std::wstring& out, std::string_view pattern, std::initializer_list<lb::TextArg> args);

// "<data>/Library/Caches/res/".
std::string GetCachesResPath();
