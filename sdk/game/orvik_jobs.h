// The game SDK's periodic work: one runner whose 300-second timer, while
// the game is in the foreground, runs every queued job whose own interval
// has passed, and the jobs: the token job (renews an expired NR token, logs
// a guest in again), the notice job and the advertisement job.
//
// A job runs at every firing once its interval has passed since its
// reference moment; only adding a job of the same id again renews that
// moment (the answers that a job's request brings do so). Everything runs
// on the main thread: the timer is a main-thread timer, the lifecycle
// notifications are posted there.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class OrvikJob {
 public:
  OrvikJob();
  virtual ~OrvikJob();
  virtual void doMyJob();

  std::string jobId = "orvikjob";
  int64_t lastUpdateTime = 0;  // seconds since 1970
  int32_t terminal = 0;        // the interval, seconds
  bool isRequesting = false;
};

class OrvikJobManger {
 public:
  static constexpr int64_t kLoopSeconds = 300;

  static OrvikJobManger* sharedInstance();

  // Follows the lifecycle: back in the foreground starts the timer, into
  // the background stops it. Once, at the facade's creation.
  void registerJobManger();
  // The first firing comes at the next timer run, then every 300 s.
  void startTimer();
  void stopTimer();
  bool IsTimerRunning() const { return timerId_ != 0; }

  // A job whose id is queued already only renews that job's reference
  // moment; another is appended. Then the timer starts.
  void addJob(std::shared_ptr<OrvikJob> job);
  // The first job of that id; the timer stops when the queue is empty.
  void removeJob(const std::string& jobId);
  void doMangerLoop();

  size_t JobCount() const { return jobQueue_.size(); }
  std::shared_ptr<OrvikJob> FindJob(const std::string& jobId) const;
  // Tests: an empty queue, no timer, no observers.
  void ResetForTesting();

 private:
  OrvikJobManger() = default;

  std::vector<std::shared_ptr<OrvikJob>> jobQueue_;
  int timerId_ = 0;
  std::vector<int> notes_;
};

// Keeps the stored login fresh: an NR access token past its expiry is
// renewed (not within 60 s of a return to the foreground), a guest is
// logged in again at every run.
class OrvikTokenJobs : public OrvikJob {
 public:
  static constexpr const char* kJobId = "OrvikTokenJobId";
  OrvikTokenJobs();
  ~OrvikTokenJobs() override;
  void doMyJob() override;
  // Stores now in "checktime".
  static void saveCheckTime();

 private:
  int note_ = 0;
};

// Sends the device-and-user report, whose answer brings the notices.
class OrvikAnnouncementJob : public OrvikJob {
 public:
  static constexpr const char* kJobId = "ORVIKAnnouncementJobId";
  OrvikAnnouncementJob();
  void doMyJob() override;
};

// Asks for the advertisements again.
class OrvikAdvertisementJob : public OrvikJob {
 public:
  static constexpr const char* kJobId = "ORVIKAdJobId";
  OrvikAdvertisementJob();
  void doMyJob() override;
};
