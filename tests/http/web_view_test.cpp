// The platform web view: pages fetched from a peer, each address it would
// go to put to its delegate first, titles read from the page.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "http_peer.h"
#include "platform/http.h"
#include "platform/timers.h"
#include "platform/web_view.h"

namespace {

// Loads pages from a peer in the test process and checks what the view asks and tells its
// delegate. Recorder logs each address put to it with its navigation type, turns away those with a
// given prefix, and counts starts, finishes and failures. A test calls Load or GoBack, then
// RunUntilIdle pumps transfers and timers until the recorder counts one more end. The last test
// needs no peer and checks the text helpers for titles, relative addresses and refresh targets.
struct Recorder : lb::WebViewDelegate {
  std::vector<std::string> asked;
  std::vector<int> types;
  std::string refuse;  // addresses starting so are turned away
  int started = 0, finished = 0, failed = 0;
  std::string error;
  bool ShouldStartLoad(lb::WebView&, const std::string& url, lb::WebNavigation type) override {
    asked.push_back(url);
    types.push_back(static_cast<int>(type));
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. An empty prefix would match every address, hence the check before it.
    return refuse.empty() || url.rfind(refuse, 0) != 0;
  }
  void DidStartLoad(lb::WebView&) override { ++started; }
  void DidFinishLoad(lb::WebView&) override { ++finished; }
  void DidFailLoad(lb::WebView&, const std::string& e) override {
    ++failed;
    error = e;
  }
};

// Waits for one end more than were counted on entry, so call it while the load is still open and
// with the recorder that is the view's delegate. A load that had already ended would keep it here
// for the full 20 seconds.
void RunUntilIdle(lb::WebView& view, Recorder& r) {
  const int ends = r.finished + r.failed;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (r.finished + r.failed == ends && std::chrono::steady_clock::now() < deadline) {
    lb::http::Pump();
    lb::Timers::Main().Run();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(view.IsLoading());
}

class WebViewPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    peer.server().Get("/", [](const httplib::Request&, httplib::Response& res) {
      // Capitals in the tag, white space around the text and an entity: the title must still read
      // "Lanes & Notes".
      res.set_content("<html><head><TITLE>\n  Lanes &amp; Notes\t </title></head></html>", "text/html");
    });
    peer.server().Get("/second", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<title>Second</title>", "text/html");
    });
    peer.server().Get("/hop", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/second");
    });
    peer.server().Get("/store", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("https://store.example/app/id123456789");
    });
    peer.server().Get("/app", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("lumoapp://open?x=1");
    });
    peer.server().Get("/refresh", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html><head><META HTTP-EQUIV=Refresh CONTENT=\"0; URL=/second\"></head></html>", "text/html");
    });
    peer.server().Get("/loop", [](const httplib::Request&, httplib::Response& res) {
      // The page refreshes to itself, so only the view's own limit can end the load.
      res.set_content("<meta http-equiv=\"refresh\" content=\"0;url=/loop\">", "text/html");
    });
    peer.server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
      // The filler alone is as long as the limit, so the title in front takes the page past it.
      res.set_content("<title>Big</title>" + std::string(lb::WebView::kMaxPageBytes, 'x'), "text/html");
    });
    ASSERT_TRUE(peer.Start());
    view = lb::WebView::Create();
    view->SetDelegate(&rec);
  }
  lbtest::HttpPeer peer;
  Recorder rec;
  // Declared after the recorder so that it is destroyed first, while its delegate still exists.
  std::unique_ptr<lb::WebView> view;
};

TEST_F(WebViewPeer, ThePageArrivesWithItsTitleAndEntersTheHistory) {
  view->Load(peer.Url("/"));
  EXPECT_TRUE(view->IsLoading());
  RunUntilIdle(*view, rec);
  EXPECT_EQ(rec.finished, 1);
  EXPECT_EQ(view->Title(), "Lanes & Notes");
  EXPECT_EQ(view->CurrentUrl(), peer.Url("/"));
  // The first page has nothing before it; it takes the second load to make a step back possible.
  EXPECT_FALSE(view->CanGoBack());

  view->Load(peer.Url("/second"));
  RunUntilIdle(*view, rec);
  ASSERT_TRUE(view->CanGoBack());
  view->GoBack();
  RunUntilIdle(*view, rec);
  EXPECT_EQ(view->Title(), "Lanes & Notes");
  EXPECT_TRUE(view->CanGoForward());
  // A step through the history is put to the delegate too, marked with its own type.
  EXPECT_EQ(rec.types.back(), static_cast<int>(lb::WebNavigation::kBackForward));
}

TEST_F(WebViewPeer, EveryRedirectIsPutToTheDelegate) {
  view->Load(peer.Url("/hop"));
  RunUntilIdle(*view, rec);
  EXPECT_EQ(rec.asked, (std::vector<std::string>{peer.Url("/hop"), peer.Url("/second")}));
  // The address after the redirect becomes the current one, not the one that was asked for.
  EXPECT_EQ(view->CurrentUrl(), peer.Url("/second"));
  EXPECT_EQ(view->Title(), "Second");
}

TEST_F(WebViewPeer, AStoreLinkTurnedAwayIsNeverFetched) {
  rec.refuse = "https://store.example/";
  view->Load(peer.Url("/store"));
  RunUntilIdle(*view, rec);
  EXPECT_EQ(rec.asked.back(), "https://store.example/app/id123456789");
  // Turning a redirect away ends the whole load as a failure, so the caller isn't left waiting.
  EXPECT_EQ(rec.failed, 1);
  EXPECT_EQ(rec.finished, 0);
}

TEST_F(WebViewPeer, AnAppSchemeIsAskedAboutButNotFetched) {
  view->Load(peer.Url("/app"));
  RunUntilIdle(*view, rec);
  EXPECT_EQ(rec.asked.back(), "lumoapp://open?x=1");
  EXPECT_EQ(rec.failed, 1);
  // The delegate allowed the address, yet the load failed: the peer saw the request for /app and
  // no other.
  EXPECT_EQ(peer.seen().size(), 1u);
}

TEST_F(WebViewPeer, ARefreshIsFollowedAsARedirectWithinTheSameLimits) {
  view->Load(peer.Url("/refresh"));
  RunUntilIdle(*view, rec);
  EXPECT_EQ(rec.asked, (std::vector<std::string>{peer.Url("/refresh"), peer.Url("/second")}));
  EXPECT_EQ(view->Title(), "Second");

  Recorder loop;
  // A fresh recorder starts its counts at zero, apart from the load before.
  view->SetDelegate(&loop);
  view->Load(peer.Url("/loop"));
  RunUntilIdle(*view, loop);
  EXPECT_EQ(loop.failed, 1);
  EXPECT_EQ(loop.error, "too many redirects");
  // The first address and ten refreshes followed make 11; the next one is over the limit.
  EXPECT_EQ(loop.asked.size(), 11u);

  Recorder big;
  view->SetDelegate(&big);
  view->Load(peer.Url("/big"));
  RunUntilIdle(*view, big);
  EXPECT_EQ(big.failed, 1);
  EXPECT_EQ(big.finished, 0);
}

TEST_F(WebViewPeer, StoppingEndsTheLoadOnce) {
  view->Load(peer.Url("/"));
  // Stopped before a Pump, the load reports its failure from within Stop. The second Stop finds no
  // load and must not report again.
  view->Stop();
  EXPECT_FALSE(view->IsLoading());
  EXPECT_EQ(rec.failed, 1);
  view->Stop();
  EXPECT_EQ(rec.failed, 1);
}

TEST(WebViewText, TitlesAndRedirectTargets) {
  EXPECT_EQ(lb::HtmlTitle("<p>no title</p>"), "");
  EXPECT_EQ(lb::HtmlTitle("<title>   </title>"), "");
  // A title that is never closed runs to the end of the text.
  EXPECT_EQ(lb::HtmlTitle("<title>open"), "open");
  EXPECT_EQ(lb::HtmlTitle("<title lang=en>a&lt;b&gt;&quot;c&#39;</title>"), "a<b>\"c'");
  // The length is given because the literal holds a NUL, where a plain conversion would stop: 7
  // for the opening tag, 4 for the text and 8 for the closing tag make 19. The NUL comes out as
  // U+FFFD in UTF-8.
  EXPECT_EQ(lb::HtmlTitle(std::string("<title>N\0ul</title>", 19)), "N\xEF\xBF\xBDul") << "a NUL as the page reads it";
  // A bare name replaces the last part of the path and drops the query, so "c" turns /a/b?q=1 into
  // /a/c, while "?z=2" keeps /a/b. Two slashes keep only the base's scheme, and a location with
  // its own scheme is left as it is.
  const struct {
    const char *base, *location, *want;
  } cases[] = {
      {"http://h:1/a/b?q=1", "https://o/x", "https://o/x"},
      {"http://h:1/a/b?q=1", "//o/x", "http://o/x"},
      {"http://h:1/a/b?q=1", "/x", "http://h:1/x"},
      {"http://h:1/a/b?q=1", "c", "http://h:1/a/c"},
      {"http://h:1/a/b?q=1", "?z=2", "http://h:1/a/b?z=2"},
      {"http://h:1", "c", "http://h:1/c"},
      {"http://h:1/a", "shop-app://x", "shop-app://x"},
  };
  for (const auto& c : cases) EXPECT_EQ(lb::ResolveUrl(c.base, c.location), c.want) << c.base << " + " << c.location;
  // Entities in the target are decoded and inner quotes dropped. A delay without an address, a
  // meta tag that has name instead of http-equiv, and a tag cut off in mid-value each give an
  // empty target.
  const struct {
    const char *html, *want;
  } refreshes[] = {
      {R"(<meta http-equiv="refresh" content="0; url=auth://h/#a=1&amp;B=2">)", "auth://h/#a=1&B=2"},
      {R"(<META content='3;URL="Next.html"' http-equiv='REFRESH'>)", "Next.html"},
      {R"(<meta http-equiv="refresh" content="5">)", ""},
      {R"(<meta name="refresh" content="0;url=/x">)", ""},
      {R"(<meta http-equiv="refresh" content="0;url=)", ""},
  };
  for (const auto& c : refreshes) EXPECT_EQ(lb::MetaRefreshTarget(c.html), c.want) << c.html;
}

}  // namespace
