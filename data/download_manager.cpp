/*
 * Runs one file transfer at a time out of queues by priority, moved on by repeated calls of
 * Update. AddRequest queues a request or merges it into a queued one for the same file; Update
 * copies one request into running_ and starts the platform downloader. The platform's outcome
 * reports only mark running_, and a later Update turns the mark into a retry or into EndRunning,
 * which tells the listeners. busy_ means running_ holds a request, ready_ that an attempt may
 * start. Listeners are raw pointers owned elsewhere.
 */
#include "data/download_manager.h"

#include <algorithm>

#include "platform/http.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace GamePlay {

namespace {

class RealDownloader : public PlatformDownloader {
 public:
  void Start(const std::string& url, const std::string& name, int expectedLength, const std::string& folder,
             int width, int height) override {
    StartFileDownload(url.c_str(), name.c_str(), expectedLength, folder.c_str(), width, height);
  }
  void Stop() override { StopFileDownload(); }
};

// A folder from a caller: relative, every part a real name ("res/",
// "res/song/1" pass; "", "..", "a//b" do not).
bool IsSafeFolder(std::string folder) {
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  return lb::IsSafeRelativePath(folder);
}

}  // namespace

DownloadManager* DownloadManager::GetInstance() {
  static DownloadManager* instance = new DownloadManager();
  return instance;
}

// A downloader set in platform_ takes the place of the real one for both Start and Stop.
PlatformDownloader& DownloadManager::Platform() {
  static RealDownloader real;
  return platform_ ? *platform_ : real;
}

void DownloadManager::ResetForTesting() {
  for (auto& q : queues_) q.clear();
  running_ = DownloadRequest{};
  busy_ = false;
  ready_ = true;
  expectedLength_ = received_ = 0;
  refused_.clear();
}

size_t DownloadManager::QueuedCount(int priority) const {
  return priority >= 0 && priority < kPriorities ? queues_[priority].size() : 0;
}

void DownloadManager::AddRequest(const std::string& url, const std::string& fileName, const std::string& folder,
                                 DownResultHandler* listener, int32_t priority, int32_t attempts, int32_t width,
                                 int32_t height) {
  if (priority < 0 || priority >= kPriorities) return;
  // Names come from tables and the server: refused here, the requester
  // still hears an outcome (callers wait for one).
  const char* why = !lb::IsSafeComponent(fileName) ? "the file name is not one path component"
                    : !IsSafeFolder(folder)         ? "the folder leaves the caches folder"
                    : !lb::http::IsHttpUrl(url)     ? "the address is not http or https"
                    : url.size() > kMaxUrlBytes     ? "the address is longer than 511 bytes"
                                                    : nullptr;
  if (why) {
    LB_LOG("DownloadManager::AddRequest %s/%s refused: %s", folder.c_str(), fileName.c_str(), why);
    // Kept for the next Update, so the listener is not called back from inside its own AddRequest.
    if (listener) refused_.push_back({listener, fileName});
    return;
  }
  // Only the queue of this priority is searched. On a match the first request's address, size and
  // attempts stand, and the new call adds no more than its listener.
  for (DownloadRequest& r : queues_[priority]) {
    if (!r.SameFile(folder, fileName)) continue;
    if (listener && std::find(r.listeners.begin(), r.listeners.end(), listener) == r.listeners.end())
      r.listeners.push_back(listener);
    return;
  }
  DownloadRequest r;
  if (listener) r.listeners.push_back(listener);
  r.url = url;
  r.fileName = fileName;
  r.folder = folder;
  r.width = width;
  r.height = height;
  r.attemptsLeft = attempts;
  r.priority = priority;
  queues_[priority].push_back(std::move(r));
}

template <class Call>
void DownloadManager::Tell(const std::vector<DownResultHandler*>& listeners, Call call) {
  // A callback may remove a listener that is still ahead in this list. RemoveListener cannot reach
  // the list, so it notes the pointer and the loop skips it. The counter handles nested calls: the
  // notes are cleared only when the outermost one ends.
  ++telling_;
  for (DownResultHandler* l : listeners) {
    if (std::find(removedWhileTelling_.begin(), removedWhileTelling_.end(), l) != removedWhileTelling_.end()) continue;
    call(l);
  }
  if (--telling_ == 0) removedWhileTelling_.clear();
}

void DownloadManager::Update(int) {
  if (!refused_.empty()) {
    auto refused = std::move(refused_);
    refused_.clear();
    for (auto& [listener, name] : refused) {
      const std::string copy = name;
      tellingFailure_ = DownloadFailure::kNotStored;
      tellingStatus_ = 0;
      Tell({listener}, [&](DownResultHandler* l) { l->OnFileError(copy); });
      tellingFailure_ = DownloadFailure::kNone;
    }
  }
  if (ready_) {
    if (!busy_) {
      int from = -1;
      // The highest index goes first: with a song waiting at priority 0 and a cover thumb at 1,
      // the thumb is fetched first. Within one queue the oldest request leads.
      for (int p = kPriorities - 1; p >= 0 && from < 0; --p)
        if (!queues_[p].empty()) from = p;
      if (from < 0) return;
      // A copy: the original stays queued during the transfer, so that AddRequest finds it and
      // merges repeated requests instead of fetching the file twice. EndRunning removes it.
      running_ = queues_[from].front();
      busy_ = true;
    }
    ready_ = false;
    expectedLength_ = 0;
    received_ = 0;
    // With 2 attempts the first start leaves 1, so a failure is retried; the second start leaves
    // 0, and another failure goes to EndRunning. Counters and cause are reset before Start, so
    // that nothing reported during that call is overwritten.
    --running_.attemptsLeft;
    running_.failure = DownloadFailure::kNone;
    running_.status = 0;
    Platform().Start(running_.url, running_.fileName, 0, running_.folder, running_.width, running_.height);
    return;
  }
  // No outcome has been reported yet; the transfer goes on and the next Update looks again.
  if (!busy_ || running_.state == kRunning) return;
  if ((running_.state == kFailed || running_.state == kBadResponse) && running_.attemptsLeft > 0) {
    running_.state = kRunning;
    ready_ = true;  // the retry starts with the next frame
    return;
  }
  EndRunning();
}

void DownloadManager::EndRunning() {
  // The queued request may have gathered listeners after the transfer
  // started; they are told too, after the ones that were there, once each.
  std::vector<DownResultHandler*> listeners = running_.listeners;
  auto& queue = queues_[running_.priority];
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    if (!it->SameFile(running_.folder, running_.fileName)) continue;
    for (DownResultHandler* l : it->listeners)
      if (std::find(listeners.begin(), listeners.end(), l) == listeners.end()) listeners.push_back(l);
    // Erased before anyone is told, so a listener that asks for the same file again from its
    // callback gets a new request, not a merge into the finished one.
    queue.erase(it);
    break;
  }
  busy_ = false;
  const int32_t state = running_.state;
  const std::string name = running_.fileName;
  // A failure that came without its cause (a platform that does not tell)
  // counts as the network's when nothing arrived, else as not stored.
  DownloadFailure failure = running_.failure;
  if (failure == DownloadFailure::kNone && state == kFailed) failure = DownloadFailure::kNetwork;
  if (failure == DownloadFailure::kNone && state == kBadResponse) failure = DownloadFailure::kRefused;
  // A finished transfer reports no failure even if a cause was noted on the way. Cause and status
  // hold only during the callbacks and are reset right after, so a listener has to read them
  // there.
  tellingFailure_ = state == kFinished ? DownloadFailure::kNone : failure;
  tellingStatus_ = running_.status;
  Tell(listeners, [&](DownResultHandler* l) {
    const std::string copy = name;
    if (state == kFailed) l->OnError(copy);
    else if (state == kBadResponse) l->OnFileError(copy);
    else l->OnFinish(copy);
  });
  tellingFailure_ = DownloadFailure::kNone;
  tellingStatus_ = 0;
  // Raised after the telling; the next request starts with a later Update.
  ready_ = true;
}

void DownloadManager::CancelAll() {
  Platform().Stop();
  expectedLength_ = received_ = 0;
  busy_ = false;
  ready_ = true;
  queues_[0].clear();
}

// Must be called before a listener is destroyed. Its requests stay queued and are still fetched,
// even with nobody left to tell; CancelRequestsOf is the call that drops them.
void DownloadManager::RemoveListener(DownResultHandler* listener) {
  if (!listener) return;
  auto drop = [listener](std::vector<DownResultHandler*>& v) { std::erase(v, listener); };
  for (auto& q : queues_)
    for (DownloadRequest& r : q) drop(r.listeners);
  drop(running_.listeners);
  std::erase_if(refused_, [listener](const auto& p) { return p.first == listener; });
  if (telling_ > 0) removedWhileTelling_.push_back(listener);
}

void DownloadManager::CancelRequestsOf(DownResultHandler* listener) {
  if (!listener) return;
  // A request that others wait for too is kept, and so is one without listeners: with A and B
  // waiting, cancelling A leaves the transfer running for B.
  auto onlyFor = [listener](const std::vector<DownResultHandler*>& v) { return v.size() == 1 && v[0] == listener; };
  bool stopRunning = false;
  if (busy_) {
    // The running transfer's requesters: those it started with and those
    // merged into its queued request since.
    std::vector<DownResultHandler*> waiting = running_.listeners;
    for (const DownloadRequest& r : queues_[running_.priority])
      if (r.SameFile(running_.folder, running_.fileName))
        for (DownResultHandler* l : r.listeners)
          if (std::find(waiting.begin(), waiting.end(), l) == waiting.end()) waiting.push_back(l);
    stopRunning = onlyFor(waiting);
  }
  // The order matters: RemoveListener empties the lists that onlyFor compares, so both the running
  // transfer and the queues are judged before it.
  for (auto& q : queues_) std::erase_if(q, [&](const DownloadRequest& r) { return onlyFor(r.listeners); });
  RemoveListener(listener);
  if (stopRunning) {
    Platform().Stop();
    running_ = DownloadRequest{};
    expectedLength_ = received_ = 0;
    // While busy_ is false, SetOutcome and OnFailureCause ignore late reports from the stopped
    // transfer.
    busy_ = false;
    ready_ = true;
  }
}

void DownloadManager::OnResponse(int expectedLength) { expectedLength_ = expectedLength; }

void DownloadManager::OnProgress(int bytes) {
  if (!busy_) return;
  received_ += bytes;
  // Without an announced length there is no percentage, so the bytes are counted but nobody is
  // told.
  if (expectedLength_ < 1) return;
  // 50 of 200 bytes give 25; the fraction is cut off, and more bytes than announced stay at 100.
  int percent = static_cast<int>(static_cast<float>(received_) / static_cast<float>(expectedLength_) * 100.0);
  if (percent > 100) percent = 100;
  const std::string name = running_.fileName;
  // Listeners merged after the start are only in the queued request, so they hear the outcome but
  // no progress.
  const std::vector<DownResultHandler*> listeners = running_.listeners;
  Tell(listeners, [&](DownResultHandler* l) { l->OnProgress(name, percent); });
}

void DownloadManager::SetOutcome(const char* fileName, int32_t state) {
  // The first outcome of an attempt wins, and a report naming another file is ignored.
  if (!fileName || !busy_ || running_.state != kRunning || running_.fileName != fileName) return;
  running_.state = state;
}

void DownloadManager::OnFinished(const char* fileName) { SetOutcome(fileName, kFinished); }
void DownloadManager::OnFailed(const char* fileName) { SetOutcome(fileName, kFailed); }
void DownloadManager::OnBadResponse(const char* fileName) { SetOutcome(fileName, kBadResponse); }
void DownloadManager::OnFailureCause(DownloadFailure cause, long status) {
  // The cause has to arrive before OnFailed or OnBadResponse: once either has changed the state,
  // it is dropped here.
  if (!busy_ || running_.state != kRunning) return;
  running_.failure = cause;
  running_.status = status;
}

}  // namespace GamePlay
