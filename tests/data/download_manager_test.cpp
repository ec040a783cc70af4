// The download manager frame by frame on a fake platform downloader: the
// test plays the platform's reports and looks at what the listeners hear.
#include "data/download_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fakes/fake_platform_downloader.h"
#include "platform/log.h"

namespace {

using GamePlay::DownloadManager;
using Log = std::vector<std::string>;

// Both listeners of a case write to the same log under their own id, so the expected lines also
// fix the order in which they are told.
class Listener : public GamePlay::DownResultHandler {
 public:
  Listener(std::string id, Log& log) : id_(std::move(id)), log_(log) {}
  void OnFinish(const std::string& n) override {
    log_.push_back(id_ + " finish " + n);
    // The hook runs inside the manager's own notification, which lets a case remove listeners or
    // cancel requests while the manager is still telling them.
    if (onFinish) onFinish();
  }
  void OnError(const std::string& n) override { log_.push_back(id_ + " error " + n); }
  void OnFileError(const std::string& n) override { log_.push_back(id_ + " file error " + n); }
  void OnProgress(const std::string& n, int p) override { log_.push_back(id_ + " " + n + " " + std::to_string(p) + "%"); }
  std::function<void()> onFinish;

 private:
  std::string id_;
  Log& log_;
};

// A case is a script plus two expected logs. They are kept apart, so the order of a listener line
// relative to a platform line is not checked.
struct Case {
  const char* name;
  std::function<void(DownloadManager&, Listener&, Listener&, Log& platform)> run;
  Log heard;     // what the listeners heard
  Log platform;  // what the platform was asked
};

const std::string kUrl = "http://127.0.0.1:1/";

// Frames: Update once each.
void Frames(DownloadManager& m, int n) {
  for (int i = 0; i < n; ++i) m.Update(16);
}

// The array is taken by reference so that its length is deduced, and a new case needs no count to
// be updated.
template <size_t N>
void RunCases(const Case (&cases)[N]) {
  for (const Case& c : cases) {
    DownloadManager& m = *DownloadManager::GetInstance();
    lbtest::FakePlatformDownloader platform;
    m.SetPlatformForTesting(&platform);
    // The manager is a singleton, so it is reset before and after each case; queued requests from
    // one case would otherwise show up in the next.
    m.ResetForTesting();
    Log heard;
    Listener a("A", heard), b("B", heard);
    c.run(m, a, b, platform.log);
    EXPECT_EQ(heard, c.heard) << c.name;
    EXPECT_EQ(platform.log, c.platform) << c.name;
    m.ResetForTesting();
    // The fake platform and the listeners are locals of this loop, so the manager must let go of
    // the platform before the iteration ends.
    m.SetPlatformForTesting(nullptr);
  }
}

TEST(DownloadManagerTest, ThePartsCases) {
  lb::SetLogMuted(true);
  const Case cases[] = {
      {"merged names: one transfer, told in call order, the second URL ignored",
       [](DownloadManager& m, Listener& a, Listener& b, Log&) {
         // The arguments that matter here are the URL, file name, folder, listener, priority and
         // number of attempts; the last two stay 0 throughout.
         m.AddRequest(kUrl + "x", "f.png", "res", &a, 1, 2, 0, 0);
         m.AddRequest(kUrl + "other", "f.png", "res", &b, 1, 2, 0, 0);
         Frames(m, 1);
         m.OnFinished("f.png");
         Frames(m, 2);
       },
       {"A finish f.png", "B finish f.png"},
       {"start res/f.png http://127.0.0.1:1/x"}},
      {"same name at 0 and 2: two transfers, 2 first",
       [](DownloadManager& m, Listener& a, Listener& b, Log&) {
         // Requests merge only within one priority. These two stay separate although name and
         // folder match, and the one at 2 starts first even though it was added later.
         m.AddRequest(kUrl + "low", "f", "res", &a, 0, 2, 0, 0);
         m.AddRequest(kUrl + "high", "f", "res", &b, 2, 2, 0, 0);
         Frames(m, 1);
         m.OnFinished("f");
         Frames(m, 2);
         // The platform reports by bare name, so this second "f" is taken as the outcome of
         // whichever transfer is running, now the one at priority 0.
         m.OnFinished("f");
         Frames(m, 1);
       },
       {"B finish f", "A finish f"},
       {"start res/f http://127.0.0.1:1/high", "start res/f http://127.0.0.1:1/low"}},
      {"one listener twice is told once",
       [](DownloadManager& m, Listener& a, Listener&, Log&) {
         m.AddRequest(kUrl + "x", "f", "res", &a, 1, 2, 0, 0);
         m.AddRequest(kUrl + "x", "f", "res", &a, 1, 2, 0, 0);
         Frames(m, 1);
         m.OnFinished("f");
         Frames(m, 1);
       },
       {"A finish f"},
       {"start res/f http://127.0.0.1:1/x"}},
      {"two failures with 2 attempts: restarted one frame later, then one error",
       [](DownloadManager& m, Listener& a, Listener&, Log& platform) {
         m.AddRequest(kUrl + "x", "f", "res", &a, 1, 2, 0, 0);
         Frames(m, 1);
         m.OnFailed("f");
         Frames(m, 1);  // sees the failure: the retry is scheduled
         // The marker goes into the platform's own log, so the expected list proves that the
         // restart falls in the frame after the one that saw the failure.
         platform.push_back("-- frame");
         Frames(m, 1);  // the retry starts
         m.OnFailed("f");
         // Both attempts are used up. The extra frames show that no third start follows and that
         // the error is told once.
         Frames(m, 3);
       },
       {"A error f"},
       {"start res/f http://127.0.0.1:1/x", "-- frame", "start res/f http://127.0.0.1:1/x"}},
      {"404 twice: a file error",
       [](DownloadManager& m, Listener& a, Listener&, Log&) {
         m.AddRequest(kUrl + "x", "f", "res", &a, 1, 2, 0, 0);
         Frames(m, 1);
         // A bad response uses up an attempt and is retried like a failure. Only the final report
         // differs: a file error instead of an error.
         m.OnBadResponse("f");
         Frames(m, 2);
         m.OnBadResponse("f");
         Frames(m, 1);
       },
       {"A file error f"},
       {"start res/f http://127.0.0.1:1/x", "start res/f http://127.0.0.1:1/x"}},
      {"priority 1 behind a running 0 goes before the other 0s",
       [](DownloadManager& m, Listener& a, Listener& b, Log&) {
         m.AddRequest(kUrl + "a", "a", "res", &a, 0, 2, 0, 0);
         m.AddRequest(kUrl + "b", "b", "res", &a, 0, 2, 0, 0);
         Frames(m, 1);
         // Priority 1 does not interrupt the running "a". It only decides what comes next, so "c"
         // starts before "b", which was queued earlier.
         m.AddRequest(kUrl + "c", "c", "res", &b, 1, 2, 0, 0);
         m.OnFinished("a");
         Frames(m, 2);
         m.OnFinished("c");
         Frames(m, 2);
         m.OnFinished("b");
         Frames(m, 1);
       },
       {"A finish a", "B finish c", "A finish b"},
       {"start res/a http://127.0.0.1:1/a", "start res/c http://127.0.0.1:1/c", "start res/b http://127.0.0.1:1/b"}},
      {"CancelAll during 1 restarts next frame; during 0 drops untold",
       [](DownloadManager& m, Listener& a, Listener& b, Log&) {
         m.AddRequest(kUrl + "one", "one", "res", &a, 1, 2, 0, 0);
         Frames(m, 1);
         // The transfer at priority 1 is stopped but its request is kept, so the log shows "stop"
         // and then the same start again.
         m.CancelAll();
         Frames(m, 1);
         m.AddRequest(kUrl + "zero", "zero", "res", &b, 0, 2, 0, 0);
         m.OnFinished("one");
         Frames(m, 2);
         m.CancelAll();  // during "zero"
         // The finish arrives after the cancel and is ignored. At priority 0 the request is gone
         // as well, so B hears nothing and three more frames start nothing.
         m.OnFinished("zero");
         Frames(m, 3);
       },
       {"A finish one"},
       {"start res/one http://127.0.0.1:1/one", "stop", "start res/one http://127.0.0.1:1/one",
        "start res/zero http://127.0.0.1:1/zero", "stop"}},
      {"a stray name or a second outcome changes nothing",
       [](DownloadManager& m, Listener& a, Listener&, Log&) {
         // With a single attempt, a failure wrongly taken from the stray name below would end the
         // request at once and show up as an error.
         m.AddRequest(kUrl + "x", "f", "res", &a, 1, 1, 0, 0);
         Frames(m, 1);
         m.OnFailed("other");
         Frames(m, 1);
         m.OnFinished("f");
         // The first outcome stands: "f" has already finished, so neither this failure nor the
         // null name after it adds a line.
         m.OnFailed("f");
         m.OnFinished(nullptr);
         Frames(m, 2);
       },
       {"A finish f"},
       {"start res/f http://127.0.0.1:1/x"}},
      {"progress: 250 of 1000 is 25, 1200 is 100, no length none",
       [](DownloadManager& m, Listener& a, Listener&, Log&) {
         m.AddRequest(kUrl + "x", "f", "res", &a, 1, 2, 0, 0);
         Frames(m, 1);
         m.OnResponse(1000);
         m.OnProgress(250);
         // OnProgress takes the bytes received since the last report, not a total. 250 of 1000
         // gives 25%, then 250 + 950 = 1200 would give 120% and is held at 100%.
         m.OnProgress(950);
         m.OnFinished("f");
         Frames(m, 2);
         m.AddRequest(kUrl + "y", "g", "res", &a, 1, 2, 0, 0);
         Frames(m, 1);
         // With a length of 0 there is nothing to take a percentage of, so the 500 bytes below
         // produce no progress line.
         m.OnResponse(0);
         m.OnProgress(500);
         m.OnFinished("g");
         Frames(m, 1);
       },
       {"A f 25%", "A f 100%", "A finish f", "A finish g"},
       {"start res/f http://127.0.0.1:1/x", "start res/g http://127.0.0.1:1/y"}},
      {"a listener removed while queued is not told; one removed in a call stops the rest from hearing it",
       [](DownloadManager& m, Listener& a, Listener& b, Log&) {
         m.AddRequest(kUrl + "x", "f", "res", &a, 1, 2, 0, 0);
         m.AddRequest(kUrl + "x", "f", "res", &b, 1, 2, 0, 0);
         // B still waits for the merged request, so the transfer starts anyway and only A is left
         // out.
         m.RemoveListener(&a);
         Frames(m, 1);
         m.OnFinished("f");
         Frames(m, 1);
         m.AddRequest(kUrl + "y", "g", "res", &a, 1, 2, 0, 0);
         m.AddRequest(kUrl + "y", "g", "res", &b, 1, 2, 0, 0);
         // A was added first and is told first. Its callback removes B before B's turn, so the
         // manager has to cope with its listener list changing during the loop.
         a.onFinish = [&m, &b] { m.RemoveListener(&b); };
         Frames(m, 2);
         m.OnFinished("g");
         Frames(m, 1);
       },
       {"B finish f", "A finish g"},
       {"start res/f http://127.0.0.1:1/x", "start res/g http://127.0.0.1:1/y"}},
      {"priority 3 does nothing",
       [](DownloadManager& m, Listener& a, Listener&, Log&) {
         // Priorities 0 to 2 are used elsewhere. A request at 3 is dropped silently: no start, and
         // no error to the listener either.
         m.AddRequest(kUrl + "x", "f", "res", &a, 3, 2, 0, 0);
         Frames(m, 3);
       },
       {},
       {}},
      {"the same name in two folders at 1 is two files",
       [](DownloadManager& m, Listener& a, Listener& b, Log&) {
         m.AddRequest(kUrl + "item/7.png", "7.png", "res/icon/item", &a, 1, 2, 0, 0);
         m.AddRequest(kUrl + "luckyturn/7.png", "7.png", "res/icon/luckyturn", &b, 1, 2, 0, 0);
         Frames(m, 1);
         // The folder is part of what identifies a request, but the report carries only "7.png".
         // It can be matched because the second transfer starts only after the first has ended.
         m.OnFinished("7.png");
         Frames(m, 2);
         m.OnFinished("7.png");
         Frames(m, 1);
       },
       {"A finish 7.png", "B finish 7.png"},
       {"start res/icon/item/7.png http://127.0.0.1:1/item/7.png",
        "start res/icon/luckyturn/7.png http://127.0.0.1:1/luckyturn/7.png"}},
      {"a listener merged after its transfer started is told too, once",
       [](DownloadManager& m, Listener& a, Listener& b, Log&) {
         m.AddRequest(kUrl + "x", "f", "res", &a, 1, 2, 0, 0);
         Frames(m, 1);
         // B joins the transfer already running instead of starting another, while the repeated
         // request from A adds nothing.
         m.AddRequest(kUrl + "x", "f", "res", &b, 1, 2, 0, 0);
         m.AddRequest(kUrl + "x", "f", "res", &a, 1, 2, 0, 0);
         m.OnFinished("f");
         Frames(m, 2);
       },
       {"A finish f", "B finish f"},
       {"start res/f http://127.0.0.1:1/x"}},
      {"refused requests end with a file error at the next frame",
       [](DownloadManager& m, Listener& a, Listener& b, Log&) {
         // The five refusals cover a parent step in the name, one in the folder, an empty folder
         // part, a file URL and an overlong URL. None reaches the platform, and the listeners are
         // told in the order of the calls.
         m.AddRequest(kUrl + "x", "../f", "res", &a, 1, 2, 0, 0);
         m.AddRequest(kUrl + "x", "f", "res/../..", &a, 1, 2, 0, 0);
         m.AddRequest(kUrl + "x", "f", "res//x", &a, 1, 2, 0, 0);
         m.AddRequest("file:///etc/passwd", "f", "res", &b, 1, 2, 0, 0);
         m.AddRequest(kUrl + std::string(600, 'a'), "f", "res", &b, 1, 2, 0, 0);
         Frames(m, 1);
       },
       {"A file error ../f", "A file error f", "A file error f", "B file error f", "B file error f"},
       {}},
  };
  RunCases(cases);
  lb::SetLogMuted(false);
}

// One requester withdraws (the song download stopping): what only it waits
// for goes, what it shares with another requester stays.
TEST(DownloadManagerTest, CancellingOneRequesterLeavesTheOthers) {
  const Case cases[] = {
      {"its running transfer stops and the next request starts a frame later",
       [](DownloadManager& m, Listener& a, Listener& b, Log&) {
         m.AddRequest(kUrl + "1", "1.mp3", "res/song/1", &a, 0, 2, 0, 0);
         m.AddRequest(kUrl + "2", "2.mp3", "res/song/2", &a, 0, 2, 0, 0);
         m.AddRequest(kUrl + "p", "p.png", "res/icon/item", &b, 0, 2, 0, 0);
         Frames(m, 1);
         // Only A waits for "1.mp3", so the platform is told to stop, and A's queued "2.mp3" goes
         // too. That leaves "p.png" to start in the next frame.
         m.CancelRequestsOf(&a);
         m.OnFinished("1.mp3");  // too late: changes nothing
         Frames(m, 1);
         m.OnFinished("p.png");
         Frames(m, 3);
       },
       {"B finish p.png"},
       {"start res/song/1/1.mp3 http://127.0.0.1:1/1", "stop", "start res/icon/item/p.png http://127.0.0.1:1/p"}},
      {"a shared transfer goes on for the other requester",
       [](DownloadManager& m, Listener& a, Listener& b, Log&) {
         m.AddRequest(kUrl + "1", "1.mp3", "res/song/1", &a, 0, 2, 0, 0);
         m.AddRequest(kUrl + "1", "1.mp3", "res/song/1", &b, 0, 2, 0, 0);
         Frames(m, 1);
         // B still waits for the same file, so no "stop" appears in the platform's log and only B
         // hears the outcome.
         m.CancelRequestsOf(&a);
         // No length was reported through OnResponse, so these bytes give no percentage.
         m.OnProgress(10);
         m.OnFinished("1.mp3");
         Frames(m, 2);
       },
       {"B finish 1.mp3"},
       {"start res/song/1/1.mp3 http://127.0.0.1:1/1"}},
      {"a requester merged after the start keeps the transfer going",
       [](DownloadManager& m, Listener& a, Listener& b, Log&) {
         m.AddRequest(kUrl + "1", "1.mp3", "res/song/1", &a, 0, 2, 0, 0);
         Frames(m, 1);
         m.AddRequest(kUrl + "1", "1.mp3", "res/song/1", &b, 0, 2, 0, 0);
         // B was merged into the running transfer after its start, and that has to count as a
         // reason to keep it going.
         m.CancelRequestsOf(&a);
         m.OnFinished("1.mp3");
         Frames(m, 2);
       },
       {"B finish 1.mp3"},
       {"start res/song/1/1.mp3 http://127.0.0.1:1/1"}},
      {"its queued requests go; another's running transfer and queues stay",
       [](DownloadManager& m, Listener& a, Listener& b, Log&) {
         m.AddRequest(kUrl + "p", "p.png", "res/icon/item", &b, 1, 2, 0, 0);
         m.AddRequest(kUrl + "1", "1.mp3", "res/song/1", &a, 0, 2, 0, 0);
         m.AddRequest(kUrl + "q", "q.png", "res/icon/item", &b, 0, 2, 0, 0);
         Frames(m, 1);
         m.CancelRequestsOf(&a);
         // "p.png" is running at priority 1 and "1.mp3" has just been removed, so "q.png" is the
         // one request left in queue 0.
         EXPECT_EQ(m.QueuedCount(0), 1u);
         m.OnFinished("p.png");
         Frames(m, 2);
         m.OnFinished("q.png");
         Frames(m, 2);
       },
       {"B finish p.png", "B finish q.png"},
       {"start res/icon/item/p.png http://127.0.0.1:1/p", "start res/icon/item/q.png http://127.0.0.1:1/q"}},
      {"withdrawing from inside its own outcome stops nothing more",
       [](DownloadManager& m, Listener& a, Listener& b, Log&) {
         m.AddRequest(kUrl + "1", "1.mp3", "res/song/1", &a, 0, 2, 0, 0);
         m.AddRequest(kUrl + "1", "1.mp3", "res/song/1", &b, 0, 2, 0, 0);
         m.AddRequest(kUrl + "2", "2.mp3", "res/song/2", &a, 0, 2, 0, 0);
         // A withdraws while being told of its finished file. There is nothing left to stop, B
         // must still be told, and A's queued "2.mp3" must never start, which the three frames
         // below confirm.
         a.onFinish = [&m, &a] { m.CancelRequestsOf(&a); };
         Frames(m, 1);
         m.OnFinished("1.mp3");
         Frames(m, 3);
       },
       {"A finish 1.mp3", "B finish 1.mp3"},
       {"start res/song/1/1.mp3 http://127.0.0.1:1/1"}},
  };
  RunCases(cases);
}

}  // namespace
