// Pages loaded for the page windows: the web view's cookies, forms and
// bundle files, and the page view's pictures and style sheets fetched and
// laid out again with them, a picture that does not decode, a missing or
// self-importing sheet and a redirect loop included.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "http_peer.h"
#include "platform/http.h"
#include "platform/jpeg_writer.h"
#include "platform/page/page_loader.h"
#include "platform/page/page_pictures.h"
#include "platform/page/page_view.h"
#include "platform/paths.h"
#include "platform/picture_codec.h"
#include "platform/timers.h"
#include "platform/web_view.h"

namespace {

// Pages are loaded from a peer inside the process, whose handlers run on its own threads while the
// test thread pumps HTTP and timers. Web view tests follow a load through Watch, which notes what
// the view reports; page loader tests read the finished layout instead. Since loads move forward
// through Pump, a test starts a load and then pumps until the state it wants is there. Counters
// and flags shared with the handlers are atomic for that reason.
struct Watch : lb::WebViewDelegate {
  std::vector<std::string> asked;
  // Runs parallel to `asked`: the same index means the same navigation.
  std::vector<lb::WebNavigation> types;
  int finished = 0, failed = 0;
  std::string error;
  bool ShouldStartLoad(lb::WebView&, const std::string& url, lb::WebNavigation type) override {
    // Lets the load go on; the delegate records and refuses nothing.
    asked.push_back(url);
    types.push_back(type);
    return true;
  }
  void DidFinishLoad(lb::WebView&) override { ++finished; }
  void DidFailLoad(lb::WebView&, const std::string& e) override {
    ++failed;
    error = e;
  }
};

// Gives up after twenty seconds with a failure that does not end the test, so the checks after it
// still run. The condition is called on each pass and again after the loop, so it must bear
// repeated calls; one that collects results has to start afresh each time.
template <class Done>
void Pump(Done done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done() && std::chrono::steady_clock::now() < end) {
    lb::http::Pump();
    lb::Timers::Main().Run();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(done());
}

std::string Png(int w, int h) {
  lb::picture::Rgba p;
  p.width = w;
  p.height = h;
  // Four bytes a pixel, so 40 by 30 takes 4800 bytes. Each byte is 200, alpha included.
  p.pixels.assign(static_cast<size_t>(w) * h * 4, 200);
  const auto bytes = lb::picture::EncodePng(p);
  return std::string(bytes->begin(), bytes->end());
}

class PageLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    peer.server().Get("/set", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Set-Cookie", "visit=42; Path=/");
      res.set_content("<title>Set</title>", "text/html");
    });
    // Sends the request's Cookie header back as the title, so a test can read through Title() what
    // the view sent; without a cookie the title is empty.
    peer.server().Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("<title>" + req.get_header_value("Cookie") + "</title>", "text/html");
    });
    // A 303 tells the client to fetch the new address with GET, which is why /done is a Get
    // handler. The account value is already decoded when it goes into the address.
    peer.server().Post("/form", [](const httplib::Request& req, httplib::Response& res) {
      res.status = 303;
      res.set_header("Location", "/done?got=" + req.get_param_value("account"));
    });
    peer.server().Get("/done", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("<title>" + req.get_param_value("got") + "</title>", "text/html");
    });
    peer.server().Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    peer.server().Get("/pictures", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<body style='margin:0'><img src='good.png'><img src='broken.png' width=20 height=20>"
                      "<img src='gone.png'></body>",
                      "text/html");
    });
    const std::string png = Png(40, 30);
    peer.server().Get("/good.png", [png](const httplib::Request&, httplib::Response& res) {
      res.set_content(png, "image/png");
    });
    // Has the right content type and PNG signature but no picture data after it, so the fetch
    // succeeds and the decoding fails. gone.png has no handler and covers the other case, a fetch
    // answered with an error.
    peer.server().Get("/broken.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("\x89PNG\r\n\x1a\nnot really", "image/png");
    });
    peer.server().Get("/styled", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<head><link rel=stylesheet href='css/a.css'><link rel=stylesheet href='css/gone.css'></head>"
                      "<body style='margin:0'><div class=card></div></body>",
                      "text/html");
    });
    // Its import is relative to the sheet, not to the page, so b.css is asked for under /css/.
    peer.server().Get("/css/a.css", [this](const httplib::Request&, httplib::Response& res) {
      ++sheetsServed;
      res.set_content("@import 'b.css'; .card { width: 70px; height: 20px; background-color: #102030 }", "text/css");
    });
    // Imports itself: a loader that fetched it anew for each import would push sheetsServed past
    // two.
    peer.server().Get("/css/b.css", [this](const httplib::Request&, httplib::Response& res) {
      ++sheetsServed;
      res.set_content("@import 'b.css'; body { background-color: #405060 }", "text/css");
    });
    peer.server().Get("/held", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<body style='margin:0'><img src='good.png'><img src='held.png'><img src='wide.jpg'></body>",
                      "text/html");
    });
    // The loop lasts up to 3000 times 10 ms, thirty seconds, which is longer than the twenty Pump
    // waits, so the picture cannot turn up while a test is still looking.
    peer.server().Get("/held.png", [this, png](const httplib::Request&, httplib::Response& res) {
      // Never comes while the test looks (a bound, so the peer can stop).
      for (int i = 0; i < 3000 && !releaseHeld; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      res.set_content(png, "image/png");
    });
    peer.server().Get("/wide.jpg", [](const httplib::Request&, httplib::Response& res) {
      lb::picture::Rgba p;
      p.width = 1600;
      p.height = 1200;
      p.pixels.assign(static_cast<size_t>(p.width) * p.height * 4, 0xFF);
      std::vector<uint8_t> jpeg;
      lb::EncodeJpeg(p.pixels.data(), p.width, p.height, 80, &jpeg);
      res.set_content(std::string(jpeg.begin(), jpeg.end()), "image/jpeg");
    });
    // Forty pictures of noise, 160 KB each, under addresses
    // of their own.
    peer.server().Get("/many", [](const httplib::Request&, httplib::Response& res) {
      std::string html = "<body style='margin:0'>";
      for (int i = 0; i < 40; ++i) html += "<img src='noise/" + std::to_string(i) + ".png' width=20>";
      res.set_content(html, "text/html");
    });
    // One pattern serves all forty addresses with the same bytes, and the counter tells how many
    // requests really came.
    peer.server().Get(R"(/noise/\d+\.png)", [this](const httplib::Request&, httplib::Response& res) {
      ++noiseServed;
      res.set_content(Noise(), "image/png");
    });
    peer.server().Get("/fixed", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<title>Fixed</title><p>ok</p>", "text/html");
    });
    // The handlers are all registered by now; the serving thread starts here and reads them from
    // then on.
    ASSERT_TRUE(peer.Start());
    view = lb::WebView::Create();
    view->SetDelegate(&watch);
  }
  // Also runs when an assertion ended the test early. Without it the peer's destructor would wait
  // for the held handler to run out its loop.
  void TearDown() override { releaseHeld = true; }
  // Declared before peer and so destroyed after it: the held handler may still read the flag while
  // the peer is stopping.
  std::atomic<bool> releaseHeld{false};
  lbtest::HttpPeer peer;
  std::atomic<int> sheetsServed{0};
  std::atomic<int> noiseServed{0};
  // A static local is built once even if several serving threads ask together. Noise hardly
  // compresses, so the PNG stays near its raw 200 x 200 x 4 = 160000 bytes, and the fixed seed
  // gives the same pixels on each run.
  static const std::string& Noise() {
    static const std::string png = [] {
      lb::picture::Rgba p;
      p.width = p.height = 200;
      p.pixels.resize(static_cast<size_t>(p.width) * p.height * 4);
      uint32_t seed = 7;
      for (uint8_t& b : p.pixels) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
      const auto bytes = lb::picture::EncodePng(p);
      return std::string(bytes->begin(), bytes->end());
    }();
    return png;
  }
  Watch watch;
  // Declared after watch, so the view goes first and its delegate outlives it.
  std::unique_ptr<lb::WebView> view;
};

TEST_F(PageLoad, CookiesStayWithTheirViewAndFormsArePosted) {
  view->Load(peer.Url("/set"));
  Pump([&] { return watch.finished == 1; });
  view->Load(peer.Url("/echo"));
  Pump([&] { return watch.finished == 2; });
  EXPECT_EQ(view->Title(), "visit=42");
  EXPECT_NE(view->Html().find("<title>"), std::string::npos);

  // Another window keeps its own cookies.
  Watch other;
  std::unique_ptr<lb::WebView> second = lb::WebView::Create();
  second->SetDelegate(&other);
  second->Load(peer.Url("/echo"));
  Pump([&] { return other.finished == 1; });
  EXPECT_EQ(second->Title(), "");

  view->SubmitForm(peer.Url("/form"), "account=lane%2Dplayer", true);
  Pump([&] { return watch.finished == 3; });
  EXPECT_EQ(watch.failed, 0) << watch.error;
  EXPECT_EQ(view->Title(), "lane-player");
  // The redirect to /done is asked about as a navigation of its own. The list is set, echo, form,
  // done, so the form stands second from the end.
  EXPECT_EQ(watch.types[watch.types.size() - 2], lb::WebNavigation::kFormSubmitted);
  EXPECT_EQ(view->CurrentUrl(), peer.Url("/done?got=lane-player"));
}

TEST_F(PageLoad, ARedirectLoopEndsInAFailure) {
  view->Load(peer.Url("/loop"));
  Pump([&] { return watch.failed == 1; });
  EXPECT_EQ(watch.error, "too many redirects");
}

TEST_F(PageLoad, OnlyFilesOfTheBundleAreOpened) {
  const std::string bundle = lb::BundleDir();
  ASSERT_FALSE(bundle.empty());
  char real[PATH_MAX];
  // The address is built on the resolved folder, free of symbolic links.
  ASSERT_NE(realpath(bundle.c_str(), real), nullptr);
  const std::string page = std::string(real) + "/page_load_test.html";
  // 30 is the length of the text in bytes (7 + 15 + 8) and has to change with it.
  ASSERT_TRUE(lb::WriteWholeFile(page, "<title>From the bundle</title>", 30));
  view->Load("file://" + page);
  Pump([&] { return watch.finished == 1; });
  EXPECT_EQ(view->Title(), "From the bundle");
  // The page was written into the bundle folder itself, which stays after the test.
  std::remove(page.c_str());

  // An absolute path elsewhere, a path that begins with the bundle folder but climbs out of it,
  // and a relative one.
  for (const std::string& outside : {std::string("file:///etc/passwd"), "file://" + std::string(real) + "/../x.html",
                                     std::string("file:relative.html")}) {
    SCOPED_TRACE(outside);
    // Taken before each load, so the wait is for this address's failure and not an earlier one.
    const int failed = watch.failed;
    view->Load(outside);
    Pump([&] { return watch.failed == failed + 1; });
  }
}

TEST_F(PageLoad, PicturesArriveAndThePageIsLaidOutAgainAtTheirSize) {
  lb::page::PageLoader loader({0, 0, 600, 400});
  int changes = 0;
  loader.page().onChange = [&] { ++changes; };
  loader.Load(peer.Url("/pictures"));
  // No picture pending is not enough: the last arrival can start another layout, so the test also
  // waits for that to end and for the layout to miss nothing.
  Pump([&] {
    const auto l = loader.page().layout();
    return l && loader.page().PicturesPending() == 0 && !loader.page().IsLayingOut() && l->missingPictures.empty();
  });
  const auto l = loader.page().layout();
  std::vector<lb::page::Box> drawn;
  for (const lb::page::PaintItem& i : l->items)
    if (i.kind == lb::page::PaintItem::kPicture) drawn.push_back(i.box);
  ASSERT_EQ(drawn.size(), 1u) << "only the picture that decodes is drawn";
  EXPECT_EQ(drawn[0].width, 40);
  EXPECT_EQ(drawn[0].height, 30);
  EXPECT_FALSE(loader.page().ShowsFailure());
}

// Each picture is drawn as it comes: one that never arrives holds none of
// the others back. What is kept of a picture is as wide as the page area
// at most, while the page lays it out at its own size.
TEST_F(PageLoad, EachPictureIsDrawnAsItComesAndKeptNoWiderThanThePage) {
  lb::page::PageLoader loader({0, 0, 600, 400});
  loader.Load(peer.Url("/held"));
  std::vector<const lb::page::PaintItem*> drawn;
  Pump([&] {
    // Refilled on each call, since a new layout brings new items and the old pointers would lead
    // nowhere.
    drawn.clear();
    if (const auto l = loader.page().layout())
      for (const lb::page::PaintItem& i : l->items)
        if (i.kind == lb::page::PaintItem::kPicture) drawn.push_back(&i);
    return drawn.size() == 2;
  });
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(loader.page().PicturesPending(), 1) << "the held picture is still coming";
  EXPECT_EQ(drawn[0]->box.width, 40);
  EXPECT_EQ(drawn[1]->box.width, 1600) << "laid out at its own size";
  std::vector<uint8_t> kept;
  // A picture item's text is the path of the file kept for it.
  ASSERT_TRUE(lb::ReadWholeFile(drawn[1]->text, &kept));
  const std::optional<lb::picture::Rgba> file = lb::picture::Decode(kept.data(), kept.size());
  ASSERT_TRUE(file);
  // 1600 x 1200 brought down to the 600 wide page keeps its proportions: 1200 x 600 / 1600 = 450.
  EXPECT_EQ(file->width, 600);
  EXPECT_EQ(file->height, 450);
  releaseHeld = true;
}

// Linked sheets, and the sheets they import, are fetched like pictures and
// the page is laid out again with them; a sheet that is not there (an
// error page) and one that imports itself change nothing more.
TEST_F(PageLoad, StyleSheetsArriveAndThePageIsLaidOutAgainWithThem) {
  lb::page::PageLoader loader({0, 0, 600, 400});
  loader.Load(peer.Url("/styled"));
  // Finds the first filled box of a colour, or nothing while there is no layout yet. The sheets'
  // #102030 appears as 0xFF102030, with full alpha in front.
  auto fill = [&](uint32_t argb) -> std::optional<lb::page::Box> {
    const auto l = loader.page().layout();
    if (l)
      for (const lb::page::PaintItem& i : l->items)
        if (i.kind == lb::page::PaintItem::kFill && i.argb == argb) return i.box;
    return std::nullopt;
  };
  Pump([&] {
    return fill(0xFF102030) && fill(0xFF405060) && loader.page().PicturesPending() == 0 &&
           !loader.page().IsLayingOut();
  });
  EXPECT_EQ(fill(0xFF102030), (lb::page::Box{0, 0, 70, 20}));
  EXPECT_TRUE(fill(0xFF405060)) << "the imported sheet's rule";
  EXPECT_TRUE(loader.page().layout()->missingStyleSheets.empty());
  // a.css and b.css, one request each; the sheet that is not there has no handler and is not
  // counted.
  EXPECT_EQ(sheetsServed.load(), 2) << "each sheet once, however often it is imported";
  EXPECT_FALSE(loader.page().ShowsFailure());
}

TEST_F(PageLoad, ALoaderShowsItsRetryStateAndRetries) {
  lb::page::PageLoader loader({0, 0, 600, 400});
  loader.Load(peer.Url("/loop"));
  Pump([&] { return loader.page().ShowsFailure(); });
  // The same loader is used again, so a good load has to clear the failure the loop left.
  loader.Load(peer.Url("/fixed"));
  Pump([&] { return loader.page().layout() != nullptr && !loader.page().IsLayingOut(); });
  EXPECT_FALSE(loader.page().ShowsFailure());
}

// A page of many large pictures fetches no faster than they are decoded:
// what is fetched and not yet decoded stays within the page's budget (a
// fetch under way counting as the most it may bring), every picture comes
// in the end, and a page left while some wait hands all of it back.
TEST_F(PageLoad, FetchingWaitsForDecodingWithinThePagesBudget) {
  // Guards the test itself: small pictures might never bring the budget into play.
  ASSERT_GT(Noise().size(), 100u << 10);
  lb::page::PageLoader loader({0, 0, 600, 400});
  // Shared ownership lets the test read the budget whatever the page does with it.
  const std::shared_ptr<lb::page::PictureBudget> budget = loader.page().pictureBudget();
  loader.Load(peer.Url("/many"));
  uint64_t most = 0;
  int mostUnderWay = 0;
  const auto shown = [&] {
    const auto l = loader.page().layout();
    if (!l) return size_t{0};
    return static_cast<size_t>(std::count_if(l->items.begin(), l->items.end(),
                                             [](const auto& i) { return i.kind == lb::page::PaintItem::kPicture; }));
  };
  Pump([&] {
    // Sampled once a pass, between pumps, to find the highest amount held.
    most = std::max(most, budget->fetched.Held());
    mostUnderWay = std::max(mostUnderWay, loader.page().PicturesPending());
    return shown() == 40 && !loader.page().IsLayingOut();
  });
  std::printf("at most %llu bytes held, %d fetches under way\n", static_cast<unsigned long long>(most), mostUnderWay);
  EXPECT_LE(most, lb::page::PictureBudget::kFetchedBytes);
  // A fetch under way counts as kMaxPictureBytes, so no more can run at once than fit into the
  // budget whole.
  EXPECT_LE(mostUnderWay, static_cast<int>(lb::page::PictureBudget::kFetchedBytes / lb::page::PageView::kMaxPictureBytes));
  EXPECT_EQ(noiseServed.load(), 40);
  EXPECT_EQ(budget->fetched.Held(), 0u) << "everything decoded was handed back";

  // Left while its pictures come: nothing stays held, nothing is decoded
  // for it any more.
  lb::page::PageLoader second({0, 0, 600, 400});
  const std::shared_ptr<lb::page::PictureBudget> held = second.page().pictureBudget();
  second.Load(peer.Url("/many") + "?again");
  // The first page took 40 requests, so more than 44 means at least five for this one, and it is
  // left while others are still to come.
  Pump([&] { return noiseServed.load() > 44; });
  second.page().Clear();
  Pump([&] { return held->fetched.Held() == 0 && !second.page().IsLayingOut(); });
  // 80 would be both pages fetched in full, so a lower count shows that some of the second page's
  // pictures were never asked for.
  EXPECT_LT(noiseServed.load(), 80) << "the left page stopped fetching";
}

}  // namespace
