// Named notifications of the main thread: the application's lifecycle
// (posted by the shell) and whatever the SDKs post among themselves.
// Observers run at once, in the order they were added, on the thread that
// posts (the main thread).
#pragma once

#include <functional>
#include <map>
#include <string>

namespace lb {

// The lifecycle's names, in the order a trip to the background posts them.
inline constexpr const char* kNoteWillResignActive = "WillResignActive";
inline constexpr const char* kNoteDidEnterBackground = "DidEnterBackground";
inline constexpr const char* kNoteWillEnterForeground = "WillEnterForeground";
inline constexpr const char* kNoteDidBecomeActive = "DidBecomeActive";
inline constexpr const char* kNoteWillTerminate = "WillTerminate";

class NoteCenter {
 public:
  using Observer = std::function<void(const std::string& name)>;
  static NoteCenter& Default();

  // Returns an id for Remove.
  int Add(const std::string& name, Observer observer);
  void Remove(int id);
  // An observer added or removed during a post takes effect from the next.
  void Post(const std::string& name);
  void Clear();

 private:
  struct Entry {
    std::string name;
    Observer observer;
  };
  int nextId_ = 1;
  std::map<int, Entry> entries_;
};

}  // namespace lb
