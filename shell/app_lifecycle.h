// The application's lifecycle on the desktop: window focus, minimising and
// quitting, and the terminal's job-control and stop signals, turned into
// the delegate's messages in the phone's order.
//
//   launch                      -> did-finish-launching, then active once
//   focus lost                  -> will-resign-active
//   minimised, or SIGTSTP       -> will-resign-active (if active), then
//                                  did-enter-background
//   focus gained or restored    -> will-enter-foreground (from the
//   (or going on after SIGCONT)    background), then did-become-active
//   quit, SIGTERM, SIGINT       -> will-terminate
//   a URL of the game's schemes -> handed to the game SDK (--open-url, the
//                                  desktop's URL-scheme handler)
//
// A repeated event in the same state does nothing.
#pragma once

#include <functional>
#include <string>

enum class AppState { kNotLaunched, kActive, kInactive, kBackground, kTerminated };

class AppLifecycle {
 public:
  // The frame clock's stop and start (the view's stopAnimation and
  // startAnimation).
  void SetAnimationHooks(std::function<void()> stop, std::function<void()> start);

  void Launch();
  void FocusLost();
  void FocusGained();
  void Minimised();
  void Restored();
  void Terminate();
  // What the game SDK answered: whether an adapter read the URL.
  bool OpenURL(const std::string& url);

  AppState state() const { return state_; }

 private:
  void Resign();
  void Become();
  std::function<void()> stopAnimation_, startAnimation_;
  AppState state_ = AppState::kNotLaunched;
};
