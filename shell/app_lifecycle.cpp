#include "shell/app_lifecycle.h"

#include "app/wakeup_record.h"
#include "platform/note_center.h"
#include "platform/notif.h"
#include "sdk/game/lq_interface.h"
#include "shell/my_lq.h"
#include "shell/ul_delegate.h"

void AppLifecycle::SetAnimationHooks(std::function<void()> stop, std::function<void()> start) {
  stopAnimation_ = std::move(stop);
  startAnimation_ = std::move(start);
}

void AppLifecycle::Launch() {
  if (state_ != AppState::kNotLaunched) return;
  GamePlay::WakeupRecord::GetInstance();
  ULDelegate::applicationDidFinishLaunching();
  // Some window managers never give a new window the focus: the launch
  // counts as coming to the front once.
  state_ = AppState::kInactive;
  Become();
}

void AppLifecycle::Resign() {
  if (stopAnimation_) stopAnimation_();
  lb::Notif::SetActive(false);
  GamePlay::WakeupRecord::GetInstance();
  ULDelegate::applicationWillResignActive();
  lb::NoteCenter::Default().Post(lb::kNoteWillResignActive);
}

void AppLifecycle::Become() {
  if (startAnimation_) startAnimation_();
  GamePlay::WakeupRecord::GetInstance();
  ULDelegate::applicationDidBecomeActive();
  state_ = AppState::kActive;
  lb::Notif::SetActive(true);
  lb::NoteCenter::Default().Post(lb::kNoteDidBecomeActive);
}

void AppLifecycle::FocusLost() {
  if (state_ != AppState::kActive) return;
  Resign();
  state_ = AppState::kInactive;
}

void AppLifecycle::Minimised() {
  if (state_ == AppState::kActive) Resign();
  if (state_ != AppState::kActive && state_ != AppState::kInactive) return;
  GamePlay::WakeupRecord::GetInstance();
  ULDelegate::applicationDidEnterBackground();
  state_ = AppState::kBackground;
  lb::NoteCenter::Default().Post(lb::kNoteDidEnterBackground);
}

void AppLifecycle::FocusGained() {
  if (state_ == AppState::kBackground) {
    GamePlay::WakeupRecord::GetInstance();
    ULDelegate::applicationWillEnterForeground();
    state_ = AppState::kInactive;
    lb::NoteCenter::Default().Post(lb::kNoteWillEnterForeground);
  }
  if (state_ == AppState::kInactive) Become();
}

void AppLifecycle::Restored() { FocusGained(); }

void AppLifecycle::Terminate() {
  if (state_ == AppState::kTerminated) return;
  if (stopAnimation_) stopAnimation_();
  GamePlay::WakeupRecord::GetInstance();
  lb::NoteCenter::Default().Post(lb::kNoteWillTerminate);
  ULDelegate::applicationWillTerminate();
  state_ = AppState::kTerminated;
}

bool AppLifecycle::OpenURL(const std::string& url) {
  // Only a launched and living game reads URLs: its SDK must exist to hear them.
  if (state_ == AppState::kNotLaunched || state_ == AppState::kTerminated) return false;
  // A URL is a use of the game SDK: it starts now if the start-up has not
  // started it yet, so its observer hears the URL.
  MyLQ::Instance();
  return LQInterface::HandleOpenURL(url);
}
