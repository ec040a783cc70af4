#include "platform/serial_queue.h"

namespace lb {

SerialQueue::SerialQueue(std::string label) : label_(std::move(label)), worker_([this] { Run(); }) {}

SerialQueue::~SerialQueue() {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void SerialQueue::Async(std::function<void()> block) {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    blocks_.push_back(std::move(block));
  }
  wake_.notify_one();
}

void SerialQueue::Drain() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return blocks_.empty() && !busy_; });
}

void SerialQueue::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !blocks_.empty(); });
    // Blocks given before the end still run, so no write is lost.
    if (blocks_.empty()) return;
    auto block = std::move(blocks_.front());
    blocks_.pop_front();
    busy_ = true;
    lock.unlock();
    block();
    lock.lock();
    busy_ = false;
    if (blocks_.empty()) idle_.notify_all();
  }
}

}  // namespace lb
