/*
 * Holds shared jobs in a vector and walks it from a repeating timer, calling doMyJob on those
 * whose elapsed seconds exceed their interval. Queue and timer move together: addJob starts the
 * timer, and removeJob stops it once nothing is queued. The walk never writes a job's reference
 * time, so a due job stays due until addJob brings a newer time under the same id. The concrete
 * jobs read the stored login and pass their requests to the HTTP, push and advertisement
 * singletons.
 */
#include "sdk/game/orvik_jobs.h"

#include <algorithm>

#include "platform/defaults.h"
#include "platform/note_center.h"
#include "platform/timers.h"
#include "sdk/game/advertisement_helper.h"
#include "sdk/game/lq_common_methods.h"
#include "sdk/game/lq_platform.h"
#include "sdk/game/openapi_common.h"
#include "sdk/game/openapi_http.h"
#include "sdk/game/orvik_logger.h"
#include "sdk/game/push_helper.h"

// [SECTION] the base job
// [SECTION] the runner
// [SECTION] the jobs

// [SECTION] the base job

OrvikJob::OrvikJob() { OrvikLogf("%s*** orvik job init", "-[OrvikJob init]"); }

OrvikJob::~OrvikJob() = default;

void OrvikJob::doMyJob() { OrvikLogf("%s*** do ORVIK jobs", "-[OrvikJob doMyJob]"); }

// [SECTION] the runner

OrvikJobManger* OrvikJobManger::sharedInstance() {
  static OrvikJobManger* instance = new OrvikJobManger();
  return instance;
}

void OrvikJobManger::registerJobManger() {
  // Filled notes_ means the observers are in place; a second registration would run both handlers
  // twice per lifecycle change. The ids are kept so that ResetForTesting can remove the observers.
  if (!notes_.empty()) return;
  lb::NoteCenter& notes = lb::NoteCenter::Default();
  notes_.push_back(notes.Add(lb::kNoteWillEnterForeground, [this](const std::string&) { startTimer(); }));
  notes_.push_back(notes.Add(lb::kNoteDidEnterBackground, [this](const std::string&) { stopTimer(); }));
}

void OrvikJobManger::startTimer() {
  // A second Every would overwrite the id of the running timer, which stopTimer could then no
  // longer cancel.
  if (timerId_ != 0) return;
  timerId_ = lb::Timers::Main().Every(kLoopSeconds * 1000, [this] { doMangerLoop(); }, true);
}

void OrvikJobManger::stopTimer() {
  if (timerId_ == 0) return;
  lb::Timers::Main().Cancel(timerId_);
  // Zero stands for "no timer"; with the old id left here, the next startTimer would return
  // without starting one.
  timerId_ = 0;
}

void OrvikJobManger::addJob(std::shared_ptr<OrvikJob> job) {
  if (!job) return;
  bool queued = false;
  for (const std::shared_ptr<OrvikJob>& q : jobQueue_)
    if (q->jobId == job->jobId) {
      // The queued object stays and the passed one is dropped: its time is copied, but a different
      // interval in it has no effect.
      q->lastUpdateTime = job->lastUpdateTime;
      queued = true;
    }
  if (!queued) jobQueue_.push_back(std::move(job));
  startTimer();
}

void OrvikJobManger::removeJob(const std::string& jobId) {
  auto it = std::find_if(jobQueue_.begin(), jobQueue_.end(),
                         [&](const std::shared_ptr<OrvikJob>& j) { return j->jobId == jobId; });
  if (it != jobQueue_.end()) jobQueue_.erase(it);
  if (jobQueue_.empty()) stopTimer();
}

void OrvikJobManger::doMangerLoop() {
  OrvikLogf("%s*** do manger loop", "-[OrvikJobManger doMangerLoop]");
  // By index against the current length: a job may add jobs while it runs,
  // and holds itself while it does.
  for (size_t i = 0; i < jobQueue_.size(); ++i) {
    std::shared_ptr<OrvikJob> job = jobQueue_[i];
    const int64_t now = OpenApiCommon::Now();
    // The comparison is strict. With an interval of 300 and a reference time of 1000, a pass at
    // 1300 skips the job (300 < 300 is false) and one at 1301 runs it.
    if (job->terminal < now - job->lastUpdateTime) job->doMyJob();
  }
}

std::shared_ptr<OrvikJob> OrvikJobManger::FindJob(const std::string& jobId) const {
  for (const std::shared_ptr<OrvikJob>& j : jobQueue_)
    if (j->jobId == jobId) return j;
  return nullptr;
}

void OrvikJobManger::ResetForTesting() {
  stopTimer();
  jobQueue_.clear();
  for (int id : notes_) lb::NoteCenter::Default().Remove(id);
  notes_.clear();
}

// [SECTION] the jobs

namespace {

// The player of the stored login, or empty.
std::string StoredOpenId() {
  LoginRet ret;
  LQPlatform::GetInstance()->LQGetLoginRecord(ret);
  return ret.open_id;
}

}  // namespace

OrvikTokenJobs::OrvikTokenJobs() {
  jobId = kJobId;
  terminal = 300;
  lastUpdateTime = OpenApiCommon::Now();
  // The handler captures nothing, since saveCheckTime is static, so it holds no pointer to this
  // job; the destructor still has to remove it by its id.
  note_ = lb::NoteCenter::Default().Add(lb::kNoteWillEnterForeground, [](const std::string&) { saveCheckTime(); });
}

OrvikTokenJobs::~OrvikTokenJobs() { lb::NoteCenter::Default().Remove(note_); }

void OrvikTokenJobs::saveCheckTime() {
  lb::Defaults::Standard().SetInt("checktime", OpenApiCommon::Now());
  lb::Defaults::Standard().Synchronize();
}

void OrvikTokenJobs::doMyJob() {
  OrvikLogf("%s*** do orviktoken jobs", "-[OrvikTokenJobs doMyJob]");
  LoginRet ret;
  const int platform = LQPlatform::GetInstance()->LQGetLoginRecord(ret);
  const int64_t now = OpenApiCommon::Now();
  // Written by saveCheckTime on a return to the foreground. With 1000 stored, an expired NR token
  // is left alone at 1060 and renewed from 1061 on.
  const int64_t checkTime = lb::Defaults::Standard().GetInt64("checktime");
  for (const TokenRet& t : ret.token) {
    // The token type must match the platform of the stored login. The loop returns after its first
    // request, so one run sends at most one.
    if (t.type == eToken_NRAccess && platform == ePlatform_NR) {
      // Not within a minute of coming back: the game renews on its own then.
      if (now >= t.expiration && now - checkTime >= 61) {
        OpenApiHttp::sharedInstance()->sendQueryNRExpiredLoginInfo();
        return;
      }
    } else if (t.type == eToken_GuestAccess && platform == ePlatform_Guest) {
      OpenApiHttp::sharedInstance()->sendGuestLogin();
      return;
    }
  }
}

OrvikAnnouncementJob::OrvikAnnouncementJob() {
  jobId = kJobId;
  // Read once, at construction. As addJob copies just the time into a queued job, a later change
  // of this setting does not reach a job already in the queue.
  terminal = static_cast<int32_t>(LQCommonMethods::getNoticeTimeFromInfo());
  lastUpdateTime = OpenApiCommon::Now();
}

void OrvikAnnouncementJob::doMyJob() { PushHelper::sharedInstance()->sendDeviceAndUserInfo(StoredOpenId()); }

OrvikAdvertisementJob::OrvikAdvertisementJob() {
  jobId = kJobId;
  terminal = static_cast<int32_t>(LQCommonMethods::getAdTimeFromInfo());
  lastUpdateTime = OpenApiCommon::Now();
}

void OrvikAdvertisementJob::doMyJob() { AdvertisementHelper::sharedInstance()->getAdvertiseData(StoredOpenId()); }
