// A labelled queue that runs its blocks one at a time, in the order they
// were given, on a worker thread of its own.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace lb {

class SerialQueue {
 public:
  explicit SerialQueue(std::string label);
  ~SerialQueue();
  SerialQueue(const SerialQueue&) = delete;
  SerialQueue& operator=(const SerialQueue&) = delete;

  const std::string& Label() const { return label_; }
  void Async(std::function<void()> block);
  // Returns once every block given before the call has run.
  void Drain();
  // Drains every queue that exists: the process ends only after their
  // blocks, which may still reach objects the exit handlers destroy.
  static void DrainAll();
  // Blocks given to any queue that have not finished yet. A game on the
  // stepped clock keeps to real time while there are some, so work a
  // worker does in real time is not outrun by the game's clock.
  static size_t PendingBlocks();

 private:
  void Run();

  std::string label_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> blocks_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace lb
