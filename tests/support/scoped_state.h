// Guards for process-wide state that a test changes: whatever ends the
// test (a failed ASSERT included), the previous value comes back.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "platform/captions.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace lbtest {

// Expected error lines stay out of the test output while this lives.
class ScopedLogMute {
 public:
  ScopedLogMute() : was_(lb::SetLogMuted(true)) {}
  ~ScopedLogMute() { lb::SetLogMuted(was_); }
  ScopedLogMute(const ScopedLogMute&) = delete;
  ScopedLogMute& operator=(const ScopedLogMute&) = delete;

 private:
  bool was_;
};

// Sets an environment variable for one scope (and the processes started in
// it); the old value, or none, comes back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had_)
      ::setenv(name_, old_.c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// Points the bundle and the data folder elsewhere; an empty path leaves
// that folder as it is.
class ScopedFolders {
 public:
  ScopedFolders(const std::string& bundle, const std::string& data)
      : bundle_(lb::BundleDir()), data_(lb::DataDir()) {
    if (!bundle.empty()) lb::SetBundleDir(bundle);
    if (!data.empty()) lb::SetDataDir(data);
  }
  ~ScopedFolders() {
    lb::SetBundleDir(bundle_);
    lb::SetDataDir(data_);
  }
  ScopedFolders(const ScopedFolders&) = delete;
  ScopedFolders& operator=(const ScopedFolders&) = delete;

 private:
  std::string bundle_, data_;
};

// The millisecond clock reads `source` while this lives.
class ScopedTimeSource {
 public:
  explicit ScopedTimeSource(std::function<uint32_t()> source) {
    lb::SetTimeSourceForTesting(std::move(source));
  }
  ~ScopedTimeSource() { lb::SetTimeSourceForTesting(nullptr); }
  ScopedTimeSource(const ScopedTimeSource&) = delete;
  ScopedTimeSource& operator=(const ScopedTimeSource&) = delete;
};

// Sets a variable (a root path, a flag) and restores it.
template <typename T>
class ScopedValue {
 public:
  ScopedValue(T& target, T value) : target_(target), saved_(std::move(target)) { target_ = std::move(value); }
  ~ScopedValue() { target_ = std::move(saved_); }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;

 private:
  T& target_;
  T saved_;
};

// Runs `undo` when the scope ends, for state without a setter pair.
template <typename F>
class OnExit {
 public:
  explicit OnExit(F undo) : undo_(std::move(undo)) {}
  ~OnExit() { undo_(); }
  OnExit(const OnExit&) = delete;
  OnExit& operator=(const OnExit&) = delete;

 private:
  F undo_;
};

// The captions in one language while this lives; afterwards the locale
// chooses again.
class ScopedCaptionLanguage {
 public:
  explicit ScopedCaptionLanguage(lb::CaptionLanguage language) { lb::SetCaptionLanguage(language); }
  ~ScopedCaptionLanguage() { lb::ResetCaptionLanguage(); }
  ScopedCaptionLanguage(const ScopedCaptionLanguage&) = delete;
  ScopedCaptionLanguage& operator=(const ScopedCaptionLanguage&) = delete;
};

}  // namespace lbtest
