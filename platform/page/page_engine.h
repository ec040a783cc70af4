// The page engine: HTML and CSS laid out by litehtml into a paint list.
//
// LayOut is a plain function of its inputs, run on a page worker (never
// on the frame). A layout no longer wanted (its page left, the process
// ending) ends at its next element, in every pass: parsing, styling,
// measuring and drawing. A text is kept only as far as the page area shows it:
// a word wider than the area (a page's million letters without a blank)
// is cut at its edges, so the frame never draws what no one sees. The page text is made safe for the layout's recursion
// first: nesting deeper than kMaxDepth keeps its text but loses its tags,
// and a page longer than kMaxBytes, or of more than kMaxNodes elements and
// words (what a layout of the window's budget holds), is cut. Scripts are left out (they run
// in the page's own script context, page_script.h) and <noscript> is not
// shown. Linked style sheets
// and @import come from the input; those it lacks are named in the
// layout for the window to fetch.
#pragma once

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "platform/page/page_fonts.h"
#include "platform/page/page_paint.h"

namespace lb::page {

inline constexpr int kMaxDepth = 64;
inline constexpr size_t kMaxBytes = 1u << 20;
// The widest colspan/rowspan/span kept; larger ones are held to it.
inline constexpr long kMaxSpan = 64;
// The most places a table's grid may have (its rows by its widest row).
inline constexpr long kMaxGridCells = 16384;
// The tallest page laid out; what lies below is not shown.
inline constexpr int kMaxHeight = 1 << 16;
// The longest title kept.
inline constexpr size_t kMaxTitleBytes = 1024;
// What a page is laid out with at most, counted in the layout's objects:
// a word or a blank one (some hundreds of bytes), an element three or more
// (its styles: a form control's ten), so the largest layout takes about a
// hundred megabytes while it is made.
inline constexpr size_t kMaxNodes = 200000;
// The largest font size drawn; a page's larger ones are held to it.
inline constexpr int kMaxFontSize = 255;

struct LayoutInput {
  std::string html;
  std::string baseUrl;  // the page's address, against which links resolve
  int width = 0;        // the page area's width
  int height = 0;       // the page area's height (the viewport)
  PictureBook pictures;
  // The page's linked and imported style sheets by resolved address; an
  // empty text stands for one that did not arrive.
  std::map<std::string, std::string> styleSheets;
  // Set once the page is no longer wanted (from any thread): the layout
  // ends as an abandoned one does.
  std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
};

// The most style sheets one layout takes in (links and imports together):
// a sheet that imports itself ends there.
inline constexpr int kMaxStyleSheets = 16;

// Never null; an empty page for empty input.
std::shared_ptr<const PageLayout> LayOut(const LayoutInput& input, PageFonts& fonts);

// The end of the process: layouts not begun are not made, and the one
// under way skips its measuring and its paint list (its result is empty).
// For the exit only; nothing undoes it but ResumeLayoutsForTesting.
void AbandonLayouts();
bool LayoutsAbandoned();
void ResumeLayoutsForTesting();

// The page text the layout sees (exposed for tests).
std::string Tame(const std::string& html, bool* trimmed);
// A style sheet as the layout sees it: selectors past a bound are dropped
// (their rules then match nothing).
std::string TameCss(const std::string& css);

}  // namespace lb::page
