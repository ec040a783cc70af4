#include "platform/serial_queue.h"

#include <atomic>
#include <set>

namespace lb {
namespace {

// Never destroyed: queues that outlive main() still leave it.
struct Live {
  std::mutex mutex;
  std::set<SerialQueue*> queues;
};
Live& LiveQueues() {
  static Live* live = new Live();
  return *live;
}

std::atomic<size_t> gPending{0};

}  // namespace

SerialQueue::SerialQueue(std::string label) : label_(std::move(label)), worker_([this] { Run(); }) {
  std::lock_guard<std::mutex> guard(LiveQueues().mutex);
  LiveQueues().queues.insert(this);
}

void SerialQueue::DrainAll() {
  // Not held while draining: a block may make a queue of its own. The
  // caller is the one thread that ends queues (the end of the process).
  std::set<SerialQueue*> queues;
  {
    std::lock_guard<std::mutex> guard(LiveQueues().mutex);
    queues = LiveQueues().queues;
  }
  for (SerialQueue* queue : queues) queue->Drain();
}

SerialQueue::~SerialQueue() {
  {
    std::lock_guard<std::mutex> guard(LiveQueues().mutex);
    LiveQueues().queues.erase(this);
  }
  {
    std::lock_guard<std::mutex> guard(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

size_t SerialQueue::PendingBlocks() { return gPending.load(std::memory_order_acquire); }

void SerialQueue::Async(std::function<void()> block) {
  gPending.fetch_add(1, std::memory_order_acq_rel);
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
    gPending.fetch_sub(1, std::memory_order_acq_rel);
    lock.lock();
    busy_ = false;
    if (blocks_.empty()) idle_.notify_all();
  }
}

}  // namespace lb
