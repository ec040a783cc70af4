// The page engine on small fixture pages: where text, boxes and pictures
// land in the paint list, what the page view does with a drag and a tap,
// how its forms are typed into and sent, and pages built to hurt it.
#include <gtest/gtest.h>

#include <malloc.h>
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include <png.h>

#include "platform/page/page_engine.h"
#include "platform/page/page_fonts.h"
#include "platform/page/page_view.h"
#include "platform/text_input.h"
#include "platform/timers.h"
#include "platform/utf8.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

using lb::page::Box;
using lb::page::PaintItem;
using lb::page::PageLayout;

std::shared_ptr<const PageLayout> Lay(const std::string& html, int width, lb::page::PictureBook pictures = {}) {
  lb::page::LayoutInput in;
  in.html = html;
  in.baseUrl = "http://pages.test/dir/page.html";
  in.width = width;
  in.height = 400;
  in.pictures = std::move(pictures);
  lb::page::EstimatedFonts fonts;
  return lb::page::LayOut(in, fonts);
}

std::vector<const PaintItem*> Items(const PageLayout& l, PaintItem::Kind kind) {
  std::vector<const PaintItem*> out;
  for (const PaintItem& i : l.items)
    if (i.kind == kind) out.push_back(&i);
  return out;
}

// The fills of a colour.
std::vector<Box> Fills(const PageLayout& l, uint32_t argb) {
  std::vector<Box> out;
  for (const PaintItem* i : Items(l, PaintItem::kFill))
    if (i->argb == argb) out.push_back(i->box);
  return out;
}

int Lines(const PageLayout& l) {
  std::vector<int> tops;
  for (const PaintItem* t : Items(l, PaintItem::kText))
    if (std::find(tops.begin(), tops.end(), t->box.y) == tops.end()) tops.push_back(t->box.y);
  return static_cast<int>(tops.size());
}

TEST(PageEngine, TextWrapsAtThePageWidthInWordsAndInCjk) {
  const std::string latin = "<p>" + std::string(40, ' ') + "Lanes fill with notes and every note waits for a finger "
                            "that reaches it right on the line of judgement.</p>";
  const std::string cjk = "<p>每一个音符都在判定线上等待手指准时落下，按得越准分数越高。</p>";
  struct Case {
    const std::string* html;
    int width;
  };
  for (const Case& c : {Case{&latin, 200}, Case{&latin, 600}, Case{&cjk, 160}, Case{&cjk, 700}}) {
    SCOPED_TRACE(c.width);
    std::shared_ptr<const PageLayout> l = Lay(*c.html, c.width);
    ASSERT_FALSE(Items(*l, PaintItem::kText).empty());
    for (const PaintItem* t : Items(*l, PaintItem::kText)) EXPECT_LE(t->box.Right(), c.width - 8) << t->text;
  }
  EXPECT_GT(Lines(*Lay(latin, 200)), Lines(*Lay(latin, 600)));
  EXPECT_GT(Lines(*Lay(cjk, 160)), 2) << "text without blanks still wraps";
  EXPECT_EQ(Lines(*Lay(cjk, 700)), 1);
}

TEST(PageEngine, CssColourBorderAndBackgroundLandWhereTheyShould) {
  std::shared_ptr<const PageLayout> l = Lay(
      "<html><head><title>Boxes &amp; more</title><style>"
      "body { margin: 0; padding: 10px; background-color: #101010 }"
      ".card { margin: 10px 20px; width: 200px; height: 50px; background-color: #336699;"
      " border: 4px solid #ff0000; color: #00ff00; font-size: 20px; font-weight: bold }"
      "</style></head><body><div class=card>Hi</div></body></html>",
      400);
  EXPECT_EQ(l->title, "Boxes & more");
  // The border box is 30,20 and 208 x 58; the background fills it.
  const std::vector<Box> background = Fills(*l, 0xFF336699);
  ASSERT_EQ(background.size(), 1u);
  EXPECT_EQ(background[0], (Box{30, 20, 208, 58}));
  const std::vector<Box> border = Fills(*l, 0xFFFF0000);
  EXPECT_EQ(border, (std::vector<Box>{{30, 20, 208, 4}, {30, 74, 208, 4}, {30, 20, 4, 58}, {234, 20, 4, 58}}));
  const std::vector<const PaintItem*> texts = Items(*l, PaintItem::kText);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->argb, 0xFF00FF00u);
  EXPECT_EQ(texts[0]->fontSize, 20);
  EXPECT_TRUE(texts[0]->bold);
  EXPECT_EQ(texts[0]->box.x, 34) << "inside the border";
  EXPECT_EQ(texts[0]->box.y, 24);
  // The page's own background comes first, behind the card.
  ASSERT_FALSE(l->items.empty());
  EXPECT_EQ(l->items.front().argb, 0xFF101010u);
}

TEST(PageEngine, APictureIsDrawnAtItsSizeOnceItsSizeIsKnown) {
  const std::string html = "<body style='margin:0'><img src='../pic/a.png'><p>after</p></body>";
  std::shared_ptr<const PageLayout> before = Lay(html, 400);
  EXPECT_EQ(before->missingPictures, std::vector<std::string>{"http://pages.test/pic/a.png"});
  EXPECT_TRUE(Items(*before, PaintItem::kPicture).empty());

  std::shared_ptr<const PageLayout> after =
      Lay(html, 400, {{"http://pages.test/pic/a.png", lb::page::PagePicture{64, 48, "/cache/a.png"}}});
  EXPECT_TRUE(after->missingPictures.empty());
  const std::vector<const PaintItem*> pictures = Items(*after, PaintItem::kPicture);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0]->box, (Box{0, 0, 64, 48}));
  EXPECT_EQ(pictures[0]->text, "/cache/a.png");
  const std::vector<const PaintItem*> texts = Items(*after, PaintItem::kText);
  ASSERT_FALSE(texts.empty());
  EXPECT_GE(texts[0]->box.y, 48) << "the text below makes room for the picture";

  // Away from the page's corner, at its own size, at the size its tag
  // gives, and as a CSS background placed inside its box.
  const lb::page::PictureBook book = {{"http://pages.test/pic/a.png", lb::page::PagePicture{64, 48, "/cache/a.png"}}};
  std::shared_ptr<const PageLayout> placed =
      Lay("<body style='margin:0'><div style='padding:37px 0 0 53px'><img src='../pic/a.png'></div>"
          "<div style='padding:11px 0 0 29px'><img src='../pic/a.png' width=32 height=72></div>"
          "<div style='margin-left:100px;width:200px;height:100px;background:url(../pic/a.png) no-repeat 10px 20px'>"
          "</div></body>",
          400, book);
  const std::vector<const PaintItem*> three = Items(*placed, PaintItem::kPicture);
  ASSERT_EQ(three.size(), 3u);
  // Backgrounds are painted before inline content: the CSS one comes first.
  EXPECT_EQ(three[1]->box, (Box{53, 37, 64, 48}));
  // An inline picture's line keeps room below it for the font's descent.
  const int gap = three[2]->box.y - (37 + 48 + 11);
  EXPECT_TRUE(gap >= 0 && gap < 8) << gap;
  EXPECT_EQ(three[2]->box, (Box{29, 37 + 48 + 11 + gap, 32, 72}));
  EXPECT_EQ(three[0]->box, (Box{100 + 10, three[2]->box.y + 72 + gap + 20, 64, 48}));

  // A picture that did not decode takes the size its tag gives, and draws nothing.
  std::shared_ptr<const PageLayout> broken =
      Lay("<img src='b.png' width=30 height=20><span>x</span>", 400, {{"http://pages.test/dir/b.png", {}}});
  EXPECT_TRUE(Items(*broken, PaintItem::kPicture).empty());
  EXPECT_TRUE(broken->missingPictures.empty());
}

// Linked and imported style sheets come from the window: those it lacks
// are named, those it has apply, a sheet's imports resolve against the
// sheet, and a sheet that imports itself ends.
TEST(PageEngine, StyleSheetsAreNamedUntilGivenThenApply) {
  lb::page::LayoutInput in;
  in.html = "<html><head><link rel=stylesheet href='../css/site.css'><style>@import url(inline.css);</style></head>"
            "<body style='margin:0'><div class=card></div><p class=note>x</p></body></html>";
  in.baseUrl = "http://pages.test/dir/page.html";
  in.width = 400;
  in.height = 400;
  lb::page::EstimatedFonts fonts;
  std::shared_ptr<const PageLayout> bare = lb::page::LayOut(in, fonts);
  EXPECT_EQ(bare->missingStyleSheets,
            (std::vector<std::string>{"http://pages.test/css/site.css", "http://pages.test/dir/inline.css"}));
  EXPECT_TRUE(Items(*bare, PaintItem::kFill).empty());

  in.styleSheets = {{"http://pages.test/css/site.css", ".card { width: 50px; height: 40px; background-color: #123456 }"
                                                       "@import 'more.css';"},
                    {"http://pages.test/dir/inline.css", "@import url(inline.css); .note { color: #00ff00 }"}};
  std::shared_ptr<const PageLayout> styled = lb::page::LayOut(in, fonts);
  EXPECT_EQ(styled->missingStyleSheets, std::vector<std::string>{"http://pages.test/css/more.css"});
  const std::vector<const PaintItem*> fills = Items(*styled, PaintItem::kFill);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0]->box, (Box{0, 0, 50, 40}));
  EXPECT_EQ(fills[0]->argb, 0xFF123456u);
  const std::vector<const PaintItem*> texts = Items(*styled, PaintItem::kText);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0]->argb, 0xFF00FF00u);
}

TEST(PageEngine, ScriptsAndNoscriptAreLeftOutOfTheLayout) {
  std::shared_ptr<const PageLayout> l =
      Lay("<p>shown</p><script>var x = '<p>written</p>';</script><noscript><p>plain words</p></noscript>", 400);
  std::string all;
  for (const PaintItem* t : Items(*l, PaintItem::kText)) all += t->text + " ";
  EXPECT_EQ(all.find("written"), std::string::npos);
  EXPECT_EQ(all.find("plain"), std::string::npos);
  EXPECT_NE(all.find("shown"), std::string::npos);
}

// Pages built to hurt: each lays out, shows what it can and comes back.
TEST(PageEngine, HostilePagesAreShownAsFarAsTheyCanBe) {
  std::string deep;
  for (int i = 0; i < 10000; ++i) deep += "<div>";
  deep += "bottom";
  for (int i = 0; i < 10000; ++i) deep += "</div>";
  std::shared_ptr<const PageLayout> l = Lay(deep, 400);
  EXPECT_TRUE(l->trimmed);
  ASSERT_EQ(Items(*l, PaintItem::kText).size(), 1u);
  EXPECT_EQ(Items(*l, PaintItem::kText)[0]->text, "bottom");

  std::string big = "<p>";
  while (big.size() < (20u << 20)) big += "many words on a very long page ";
  l = Lay(big, 400);
  EXPECT_TRUE(l->trimmed);
  EXPECT_LE(l->height, lb::page::kMaxHeight);
  EXPECT_FALSE(l->items.empty());

  // A NUL reads as a replacement character: the page goes on after it.
  l = Lay(std::string("<p>before</p>\0<p>after</p>", 26), 400);
  std::string texts;
  for (const PaintItem* t : Items(*l, PaintItem::kText)) texts += t->text + "|";
  EXPECT_NE(texts.find("after"), std::string::npos) << texts;
  EXPECT_NE(texts.find("\xEF\xBF\xBD"), std::string::npos) << texts;

  for (const char* css : {"<style>p { color: #12; border: solid solid solid; {{{ } .x { background: url(</style><p>x",
                          "<style>@media (((( { p { color: red } </style><p style='width:-5px;height:1e99px'>y",
                          "<table><tr><td colspan=99999 rowspan=-1>z</table>", "<a href=", "<<<>>><p", ""}) {
    SCOPED_TRACE(css);
    EXPECT_NE(Lay(css, 400), nullptr);
  }
}

// A text wider than the page area (it never scrolls sideways) keeps only
// what the area shows: the frame draws a bounded run whatever the page
// holds, and what follows the text is laid out as before.
TEST(PageEngine, AWordWiderThanThePageIsCutAtTheAreasEdges) {
  // A page is cut at 1 MB: the longest word that leaves room for what follows.
  const std::string word(1000000, 'a');
  const struct {
    const char* name;
    std::string html;
  } cases[] = {
      {"a million letters", "<p>" + word + "</p><p>after</p>"},
      {"a million NULs", "<p>" + std::string(1000000, '\0') + "</p><p>after</p>"},
      {"kept on one line", "<pre>" + word.substr(0, 5000) + " " + word.substr(0, 5000) + "</pre><p>after</p>"},
      {"indented far left", "<p style='text-indent:-100000px'>" + word.substr(0, 30000) + "</p><p>after</p>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::shared_ptr<const PageLayout> l = Lay(c.html, 600);
    bool after = false;
    size_t longest = 0;
    for (const PaintItem* t : Items(*l, PaintItem::kText)) {
      after = after || t->text == "after";
      longest = std::max(longest, t->text.size());
      EXPECT_LE(t->box.Right(), 600 + 16) << "at most the character that crosses the right edge";
      EXPECT_GT(t->box.Right(), 0);
      EXPECT_GE(t->box.x, -16) << "at most the character that crosses the left edge";
    }
    EXPECT_TRUE(after);
    // Each character at least a pixel wide; a NUL three bytes as U+FFFD.
    EXPECT_LE(longest, 3u * 600u + 3u);
    EXPECT_GT(longest, 10u) << "the part in view is there";
  }
}

// A layout whose page was left ends with nothing.
TEST(PageEngine, ALayoutOfAPageNoLongerWantedEndsEmpty) {
  lb::page::LayoutInput in;
  in.html = "<p>" + std::string(1u << 20, 'a') + "</p>";
  in.width = 600;
  in.height = 400;
  in.cancelled->store(true);
  lb::page::EstimatedFonts fonts;
  EXPECT_TRUE(lb::page::LayOut(in, fonts)->items.empty());
}

// The bytes the process's allocator holds now.
size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// -1 once the thread of the clock has ended.
int64_t CpuMs(clockid_t clock) {
  timespec ts{};
  if (clock_gettime(clock, &ts) != 0) return -1;
  return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Pages of the largest kinds, each a text of under 1 MB: their layouts are
// cut to what the window's budget holds, and one let go at any moment of
// it (parsing, styling, measuring, drawing) ends at its next element. What
// it takes after it was let go is its thread's own processor time (a busy
// machine stretches the wall clock, never that).
TEST(PageEngine, LargePagesAreCutToTheBudgetAndALayoutLetGoEndsWhereverItIs) {
  std::string breaks, words, inputs;
  for (int i = 0; i < 200000; ++i) breaks += "x<br>";
  for (int i = 0; words.size() < (1u << 20) - 16; ++i) words += (i % 7 == 0 ? "w " : "ab ");
  for (int i = 0; i < 30000; ++i) inputs += "<input>";
  std::string styled, wide;
  while (styled.size() < (1u << 20) - 64) styled += "<b style='border:1px solid red;background:#eee'>b</b>";
  for (uint32_t c = 0; wide.size() < (1u << 20) - 4; ++c) lb::AppendUtf8(wide, 0x4E00 + c % 20000);
  const struct {
    const char* name;
    const std::string& html;
  } pages[] = {{"200,000 line breaks", breaks}, {"500,000 words", words}, {"30,000 inputs", inputs},
               {"styled elements", styled}, {"a page of CJK", wide}};
  lb::page::EstimatedFonts fonts;
  for (const auto& page : pages) {
    SCOPED_TRACE(page.name);
    ASSERT_LE(page.html.size(), lb::page::kMaxBytes);
    lb::page::LayoutInput in;
    in.html = page.html;
    in.width = 600;
    in.height = 400;
    // The heap while it is laid out, read by a thread beside it.
    const size_t heapBefore = HeapInUse();
    std::atomic<size_t> heapPeak{heapBefore};
    std::atomic<bool> laidOut{false};
    std::thread watch([&] {
      while (!laidOut) {
        heapPeak = std::max(heapPeak.load(), HeapInUse());
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      }
    });
    const int64_t from = CpuMs(CLOCK_THREAD_CPUTIME_ID);
    const std::shared_ptr<const PageLayout> whole = lb::page::LayOut(in, fonts);
    const int64_t wholeMs = CpuMs(CLOCK_THREAD_CPUTIME_ID) - from;
    laidOut = true;
    watch.join();
    const double heapMb = static_cast<double>(heapPeak - heapBefore) / 1048576.0;
    EXPECT_LT(heapMb, 128.0) << "what a layout may take of the window's budget";
    EXPECT_TRUE(whole->trimmed) << "cut to the budget";
    EXPECT_FALSE(whole->items.empty());
    EXPECT_LE(whole->items.size() + whole->fields.size(), 2 * lb::page::kMaxNodes);
    std::printf("%s: laid out in %lld ms of processor time, %zu items, heap +%.1f MB\n", page.name,
                static_cast<long long>(wholeMs), whole->items.size(), heapMb);
    int64_t longest = 0;
    for (const double moment : {0.02, 0.2, 0.4, 0.6, 0.8, 0.95}) {
      SCOPED_TRACE(moment);
      lb::page::LayoutInput again = in;
      again.cancelled = std::make_shared<std::atomic<bool>>(false);
      std::atomic<bool> done{false};
      std::atomic<int64_t> endCpu{0};
      std::shared_ptr<const PageLayout> result;
      std::thread worker([&] {
        result = lb::page::LayOut(again, fonts);
        endCpu = CpuMs(CLOCK_THREAD_CPUTIME_ID);
        done = true;
      });
      clockid_t clock;
      ASSERT_EQ(pthread_getcpuclockid(worker.native_handle(), &clock), 0);
      int64_t at = -1;
      while (!done) {
        at = CpuMs(clock);
        if (at < 0 || at >= static_cast<int64_t>(moment * static_cast<double>(wholeMs))) break;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      again.cancelled->store(true);
      worker.join();
      // A layout that ended before it was let go has its items.
      if (at < 0 || !result->items.empty()) continue;
      longest = std::max<int64_t>(longest, endCpu - at);
      // At most the parser's own pass over the page (the one pass with no
      // way out), the elements it made, and their freeing. Under the
      // address sanitizer each free goes through its quarantine: the
      // page of CJK, a few hundred thousand elements, took 0.5 to 1.4 s
      // of it, by how busy the machine was.
#if defined(__SANITIZE_ADDRESS__)
      EXPECT_LT(endCpu - at, 3000);
#else
      EXPECT_LT(endCpu - at, 400);
#endif
    }
    std::printf("%s: at most %lld ms of processor time after it was let go\n", page.name,
                static_cast<long long>(longest));
  }
}

// The layout keeps a grid cell for every column and row a span covers, so a
// span is held to a bound before the page is laid out.
TEST(PageEngine, ASelectorTooLongForAnyPageIsDroppedAndTheRestApplies) {
  std::string chain;
  for (int i = 0; i < 3000; ++i) chain += "div>";
  const std::string css = chain + "p { color: #ff0000 } p { color: #00ff00 }";
  const std::string tamed = lb::page::TameCss(css);
  EXPECT_EQ(tamed.find("div>div"), std::string::npos);
  EXPECT_NE(tamed.find("p { color: #00ff00 }"), std::string::npos);
  std::shared_ptr<const PageLayout> l = Lay("<style>" + css + "</style><p>shown</p>", 400);
  ASSERT_EQ(Items(*l, PaintItem::kText).size(), 1u);
  EXPECT_EQ(Items(*l, PaintItem::kText)[0]->argb, 0xFF00FF00u) << "the rule after it applies";
}

TEST(PageEngine, TableSpansAreHeldToABound) {
  const std::string bound = std::to_string(lb::page::kMaxSpan);
  struct Case {
    const char* page;
    const char* wanted;  // what the tamed tag holds
  } cases[] = {
      {"<table><tr><td colspan=999999>z</td></tr></table>", "colspan="},
      {"<table><tr><TD ROWSPAN = \"100000\">z</table>", "ROWSPAN = \""},
      {"<table><colgroup span='70000'></colgroup><tr><th colspan=3 rowspan=65>z</table>", "span='"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    const std::string tamed = lb::page::Tame(c.page, nullptr);
    EXPECT_NE(tamed.find(std::string(c.wanted) + bound), std::string::npos) << tamed;
    EXPECT_EQ(tamed.find("99999"), std::string::npos) << tamed;
    EXPECT_NE(Lay(c.page, 400), nullptr);
  }
  // Spans a page may mean are left as written.
  EXPECT_NE(lb::page::Tame("<td colspan=3 rowspan=12>", nullptr).find("colspan=3 rowspan=12"), std::string::npos);
  // A negative span is one; a tag behind a bracket that starts no tag (the
  // parser reads that bracket as text, and a quote in it as nothing) is
  // held like any other.
  const struct {
    const char* page;
    const char* wanted;
  } more[] = {
      {"<table><tr><td rowspan=-1 colspan=+9>z</table>", "rowspan=1 colspan=9"},
      {"<table><tr><td>x<\b td style=\"w><tr><td colspan=99999>y</table>", "colspan=64"},
      {"<table><!x\"><tr><td colspan=99999>y</table>", "colspan=64"},
      {"<table><tr><td/colspan=99999>y</table>", "colspan=64"},
  };
  // A table's grid (its rows by its widest row) is bounded: rows and cells
  // past the bound are left out, whatever the spans.
  auto count = [](const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  std::string wide = "<table>", tall = "<table>";
  for (int r = 0; r < 1000; ++r) wide += "<tr><td colspan=64>x";
  for (int r = 0; r < 600; ++r) tall += "<tr><td>x";
  tall += "<tr>";
  for (int c = 0; c < 600; ++c) tall += "<td>y";
  for (const std::string* page : {&wide, &tall}) {
    bool cut = false;
    const std::string tamed = lb::page::Tame(*page + "</table>", &cut);
    EXPECT_TRUE(cut);
    const size_t rows = count(tamed, "<tr"), cells = count(tamed, "<td");
    EXPECT_GT(rows, 0u);
    EXPECT_LE(rows * std::max<size_t>(1, page == &wide ? 64 : cells - rows + 1), static_cast<size_t>(lb::page::kMaxGridCells));
  }
  EXPECT_EQ(count(lb::page::Tame(wide, nullptr), "<tr"), static_cast<size_t>(lb::page::kMaxGridCells / 64));

  // Raw text too deep for its tag is never read as tags.
  std::string deep;
  for (int i = 0; i < lb::page::kMaxDepth + 4; ++i) deep += "<div>";
  for (const char* raw : {"title", "textarea", "style"}) {
    const std::string tamed =
        lb::page::Tame(deep + "<" + raw + "><table><tr><td colspan=99999>x</" + raw + ">", nullptr);
    EXPECT_EQ(tamed.find("<td"), std::string::npos) << raw;
  }
  for (const auto& c : more) {
    SCOPED_TRACE(c.page);
    const std::string tamed = lb::page::Tame(c.page, nullptr);
    EXPECT_NE(tamed.find(c.wanted), std::string::npos) << tamed;
    EXPECT_EQ(tamed.find("99999"), std::string::npos) << tamed;
  }
}

TEST(PageEngine, InputButtonsShowTheirCaptionsAndItalicAndStruckTextAreMarked) {
  std::shared_ptr<const PageLayout> l =
      Lay("<form><input type=submit value='Send it'><input type=button value=Other><input type=submit>"
          "<input type=text value=typed></form><p><i>slanted</i> <s>struck</s> <em><del>both</del></em></p>",
          500);
  auto text = [&](const std::string& t) -> const PaintItem* {
    for (const PaintItem* i : Items(*l, PaintItem::kText))
      if (i->text == t) return i;
    return nullptr;
  };
  ASSERT_EQ(l->fields.size(), 4u);
  const char* captions[] = {"Send it", "Other", "Submit"};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(captions[i]);
    const PaintItem* caption = text(captions[i]);
    ASSERT_NE(caption, nullptr);
    const Box& box = l->fields[i].box;
    EXPECT_TRUE(box.Contains(caption->box.x, caption->box.y) && box.Contains(caption->box.Right() - 1, caption->box.Bottom() - 1));
    EXPECT_NEAR(caption->box.x + caption->box.width / 2.0, box.x + box.width / 2.0, 1.0) << "centred";
  }
  EXPECT_EQ(text("typed"), nullptr) << "a text field's value is the window's to draw";
  ASSERT_NE(text("slanted"), nullptr);
  EXPECT_TRUE(text("slanted")->italic);
  EXPECT_FALSE(text("slanted")->strike);
  ASSERT_NE(text("struck"), nullptr);
  EXPECT_TRUE(text("struck")->strike);
  ASSERT_NE(text("both"), nullptr);
  EXPECT_TRUE(text("both")->italic && text("both")->strike);
}

// The page view on the main thread, its layouts coming back from the worker.
class PageViewTest : public ::testing::Test {
 protected:
  // The wait is the layout's own work, so it is bounded by the processor
  // time the process spends (a loaded machine or a sanitized build
  // stretches the wall clock, not that); the wall clock only ends a wait
  // that hardly gets the processor, at four times the bound.
  void Settle(lb::page::PageView& view) {
    const int64_t cpuEnd = CpuMs(CLOCK_PROCESS_CPUTIME_ID) + 20000;
    const auto wallEnd = std::chrono::steady_clock::now() + std::chrono::seconds(80);
    do {
      lb::Timers::Main().Run();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while ((view.IsLayingOut() || !view.layout()) && CpuMs(CLOCK_PROCESS_CPUTIME_ID) < cpuEnd &&
             std::chrono::steady_clock::now() < wallEnd);
    ASSERT_FALSE(view.IsLayingOut());
  }
  static const lb::OverlayView* Named(const lb::OverlayView& v, const std::string& name) {
    if (v.name == name) return &v;
    for (const auto& child : v.subviews())
      if (const lb::OverlayView* found = Named(*child, name)) return found;
    return nullptr;
  }
};

// A 4 x 4 picture in libpng's `format` from 8-bit RGBA pixels of one colour.
std::string Png(uint32_t format, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 4;
  image.height = 4;
  image.format = format;
  const bool linear = (format & PNG_FORMAT_FLAG_LINEAR) != 0;
  const size_t channels = PNG_IMAGE_SAMPLE_CHANNELS(format);
  std::vector<uint16_t> wide;
  std::vector<uint8_t> narrow;
  for (int i = 0; i < 16; ++i) {
    const uint8_t rgba[4] = {r, g, b, a};
    const uint8_t grey[2] = {r, a};
    const uint8_t* src = channels <= 2 ? grey : rgba;
    for (size_t c = 0; c < channels; ++c) {
      narrow.push_back(src[c]);
      wide.push_back(static_cast<uint16_t>(src[c] * 257));
    }
  }
  const void* pixels = linear ? static_cast<const void*>(wide.data()) : static_cast<const void*>(narrow.data());
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr)) return {};
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, nullptr)) return {};
  out.resize(size);
  return out;
}

// Pictures of the kinds the host's loader never read (16-bit, grey, grey
// with alpha) are kept as 8-bit RGBA, so they are drawn, with their pixels.
TEST_F(PageViewTest, PicturesOfEveryPngKindAreKeptAsPixelsTheHostDraws) {
  lbtest::TempDir dir;
  lbtest::ScopedFolders folders(dir.path() + "/bundle", dir.path() + "/data");
  const struct {
    const char* name;
    uint32_t format;
    uint8_t r, g, b, a;
    uint32_t shown;  // the pixel on the white page, 0xRRGGBB
  } cases[] = {
      {"rgba16", PNG_FORMAT_LINEAR_RGB_ALPHA, 255, 0, 0, 255, 0xFF0000},
      {"rgb16", PNG_FORMAT_LINEAR_RGB, 0, 0, 255, 255, 0x0000FF},
      {"grey", PNG_FORMAT_GRAY, 128, 128, 128, 255, 0x808080},
      {"grey_alpha", PNG_FORMAT_GA, 40, 40, 40, 255, 0x282828},
      {"grey_clear", PNG_FORMAT_GA, 40, 40, 40, 0, 0xFFFFFF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = Png(c.format, c.r, c.g, c.b, c.a);
    ASSERT_FALSE(bytes.empty());
    dir.Write(std::string("bundle/") + c.name + ".png", bytes);
    lb::page::PageView view({0, 0, 200, 100});
    const std::string base = "file://" + dir.path() + "/bundle/";
    view.Show("<body style='margin:0'><img src='" + std::string(c.name) + ".png' width=40 height=40></body>",
              base + "page.html");
    Settle(view);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Items(*view.layout(), PaintItem::kPicture).empty() && std::chrono::steady_clock::now() < end) {
      lb::Timers::Main().Run();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Settle(view);
    const std::vector<const PaintItem*> pictures = Items(*view.layout(), PaintItem::kPicture);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->box, (Box{0, 0, 40, 40}));
    // The kept file: PNG, 8 bits a sample, RGBA (colour type 6).
    const std::string kept = lbtest::ReadFile(pictures[0]->text);
    ASSERT_GT(kept.size(), 26u);
    EXPECT_EQ(kept.compare(1, 3, "PNG"), 0);
    EXPECT_EQ(static_cast<int>(kept[24]), 8);
    EXPECT_EQ(static_cast<int>(kept[25]), 6);
    const lb::picture::Rgba drawn = view.Snapshot();
    const uint8_t* px = &drawn.pixels[(20 * static_cast<size_t>(drawn.width) + 20) * 4];
    EXPECT_EQ((uint32_t(px[0]) << 16 | uint32_t(px[1]) << 8 | px[2]), c.shown);
  }
}

TEST_F(PageViewTest, ADragScrollsALongPageWithinItsLength) {
  lb::page::PageView view({0, 0, 600, 300});
  std::string html = "<body style='margin:0'>";
  for (int i = 0; i < 60; ++i) html += "<p style='margin:0;height:40px'>row " + std::to_string(i) + "</p>";
  html += "<a href='end.html'>the end</a></body>";
  view.Show(html, "http://pages.test/list.html");
  Settle(view);
  ASSERT_TRUE(view.layout());
  const int height = view.layout()->height;
  EXPECT_GE(height, 60 * 40);
  view.view()->onDrag(0, -500);  // the finger goes up: the page moves on
  EXPECT_EQ(view.offsetY(), 500);
  EXPECT_EQ(Named(*view.view(), "pageLink1"), nullptr) << "the link is below the area: nothing to press";
  view.view()->onDrag(0, -100000);
  EXPECT_EQ(view.offsetY(), height - 300);
  const lb::OverlayView* mark = Named(*view.view(), "pageLink1");
  ASSERT_NE(mark, nullptr);
  EXPECT_FALSE(mark->hidden);
  view.view()->onDrag(0, 100000);
  EXPECT_EQ(view.offsetY(), 0);
}

// A page changed every frame (as its scripts may) is laid out at most
// every kRelayoutGapMs, the newest text each time, and that it had to be
// cut to be shown is said once. Fifteen thousand fields make marks only
// for those in sight, at most kMaxMarks, numbered in page order.
TEST_F(PageViewTest, AChangingPageIsLaidOutAFewTimesASecondAndMarksOnlyWhatIsInSight) {
  lb::page::PageView view({0, 0, 600, 300});
  std::string deep;
  for (int i = 0; i < 100; ++i) deep += "<div>";
  testing::internal::CaptureStdout();
  view.Show(deep + "<p>0</p>", "http://pages.test/changing.html");
  Settle(view);
  const uint64_t started = view.LayoutsStarted();
  const auto from = std::chrono::steady_clock::now();
  for (int i = 1; i <= 300; ++i) {
    view.Update(deep + "<p>frame " + std::to_string(i) + "</p>");
    lb::Timers::Main().Run();
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
  }
  Settle(view);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_LE(static_cast<double>(view.LayoutsStarted() - started),
            seconds * 1000.0 / lb::page::PageView::kRelayoutGapMs + 2);
  std::string shown;
  for (const PaintItem* t : Items(*view.layout(), PaintItem::kText)) shown += t->text + " ";
  EXPECT_NE(shown.find("300"), std::string::npos) << shown;
  size_t said = 0;
  for (size_t at = out.find("was cut to be shown"); at != std::string::npos; at = out.find("was cut to be shown", at + 1))
    ++said;
  EXPECT_EQ(said, 1u) << out;

  std::string fields = "<style>input { width: 20px; height: 2px; margin: 0; border: 0 }</style><body style='margin:0'>";
  for (int i = 0; i < 15000; ++i) fields += "<input>";
  view.Show(fields, "http://pages.test/fields.html");
  Settle(view);
  ASSERT_EQ(view.layout()->fields.size(), 15000u);
  size_t marks = 0;
  for (const auto& m : view.view()->subviews().front()->subviews()) {
    marks += 1;
    EXPECT_EQ(m->name.rfind("pageField", 0), 0u) << m->name;
  }
  EXPECT_EQ(marks, static_cast<size_t>(lb::page::PageView::kMaxMarks));
  EXPECT_NE(Named(*view.view(), "pageField1"), nullptr);
  view.ScrollTo(view.layout()->height);
  EXPECT_EQ(Named(*view.view(), "pageField1"), nullptr) << "scrolled away";
  size_t first = 0;
  const auto& all = view.layout()->fields;
  while (first < all.size() && all[first].box.y + all[first].box.height / 2.0 < view.offsetY()) ++first;
  ASSERT_GT(first, 9000u);
  EXPECT_NE(Named(*view.view(), "pageField" + std::to_string(first + 1)), nullptr) << "numbered in page order";
}

TEST_F(PageViewTest, ALinksBoxAnswersATapWithItsAddress) {
  lb::page::PageView view({0, 0, 600, 300});
  std::vector<std::string> opened;
  view.onLink = [&](const std::string& url) { opened.push_back(url); };
  view.Show("<body style='margin:0'><p style='margin:0'>Read <a href='next.html?p=2'>the next page</a> or "
            "<a href='/top'>go up</a>.</p><p><a href='#here'>here</a></p></body>",
            "http://pages.test/dir/one.html");
  Settle(view);
  const std::shared_ptr<const PageLayout> l = view.layout();
  ASSERT_GE(l->links.size(), 2u);
  auto centre = [&](const std::string& href) {
    for (const lb::page::PageLink& link : l->links)
      if (link.href == href) return std::pair<double, double>(link.box.x + link.box.width / 2.0, link.box.y + link.box.height / 2.0);
    ADD_FAILURE() << href;
    return std::pair<double, double>(-1, -1);
  };
  auto [x1, y1] = centre("next.html?p=2");
  view.view()->onTap(x1, y1);
  auto [x2, y2] = centre("/top");
  view.view()->onTap(x2, y2);
  auto [x3, y3] = centre("#here");
  view.view()->onTap(x3, y3);  // the same page: nowhere to go
  view.view()->onTap(590, 290);  // no link there
  EXPECT_EQ(opened, (std::vector<std::string>{"http://pages.test/dir/next.html?p=2", "http://pages.test/top"}));
  EXPECT_NE(Named(*view.view(), "pageLink2"), nullptr);
}

TEST_F(PageViewTest, AFormIsTypedIntoAndSentWithItsFields) {
  lb::page::PageView view({0, 0, 700, 400});
  struct Sent {
    std::string url, body;
    bool post = false;
  };
  std::vector<Sent> sent;
  view.onSubmit = [&](const std::string& url, const std::string& body, bool post) { sent.push_back({url, body, post}); };
  view.Show("<body style='margin:0'><form method=post action='/login'>"
            "<input type=hidden name=state value='s 1'>"
            "<p><input name=account></p><p><input type=password name=password></p>"
            "<button name=allow value=1>Allow</button></form>"
            "<form action='find?old=1'><input name=q value='a&b'><input type=submit value=Go></form></body>",
            "http://pages.test/dir/login.html");
  Settle(view);
  const std::shared_ptr<const PageLayout> l = view.layout();
  auto tapField = [&](const std::string& name) {
    for (const lb::page::PageField& f : l->fields)
      if (f.name == name || (name == "Go" && f.value == "Go")) {
        view.view()->onTap(f.box.x + 3, f.box.y + 3);
        return;
      }
    ADD_FAILURE() << name;
  };
  tapField("account");
  EXPECT_TRUE(lb::IsTextInputActive());
  lb::DeliverText("lanebeat-player");
  lb::DeliverKey(lb::TextKey::kBackspace);
  lb::DeliverText("r");
  tapField("password");
  lb::DeliverText("s3cret pass");
  auto index = [&](const std::string& name) {
    for (size_t i = 0; i < l->fields.size(); ++i)
      if (l->fields[i].name == name) return static_cast<int>(i);
    return -1;
  };
  ASSERT_EQ(view.FocusedField(), index("password"));
  EXPECT_EQ(view.view()->fieldTexts.at(index("password")), "•••••••••••") << "a password shows as dots";
  EXPECT_EQ(view.view()->fieldTexts.at(index("account")), "lanebeat-player");
  tapField("allow");
  EXPECT_FALSE(lb::IsTextInputActive()) << "sending ends the typing";
  tapField("Go");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].url, "http://pages.test/login");
  EXPECT_TRUE(sent[0].post);
  EXPECT_EQ(sent[0].body, "account=lanebeat-player&password=s3cret%20pass&allow=1&state=s%201");
  EXPECT_EQ(sent[1].url, "http://pages.test/dir/find?q=a%26b");
  EXPECT_FALSE(sent[1].post);

  // Return sends the form of the field being typed into.
  tapField("q");
  lb::DeliverKey(lb::TextKey::kReturn);
  EXPECT_EQ(sent.size(), 3u);
}

TEST_F(PageViewTest, AFailureShowsTheRetryButtonWhichAsksAgain) {
  lb::page::PageView view({0, 0, 600, 300});
  int retries = 0;
  view.onRetry = [&] { ++retries; };
  view.ShowFailure("could not load");
  EXPECT_TRUE(view.ShowsFailure());
  auto* retry = const_cast<lb::OverlayView*>(Named(*view.view(), "btnPageRetry"));
  ASSERT_NE(retry, nullptr);
  static_cast<lb::OverlayButton*>(retry)->Press();
  EXPECT_EQ(retries, 1);
  EXPECT_FALSE(view.ShowsFailure());
}

}  // namespace
