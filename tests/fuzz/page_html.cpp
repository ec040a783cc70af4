// Any bytes as a web page: the text a page window receives (a notice page,
// an activity page, the Lumo login page), tamed and laid out at a phone's
// width, its inline scripts run with every host function of the page's
// object model (document, location, local storage, timers, the bridge),
// the document they leave laid out again, and the page drawn as its share
// picture. The layout must return a page (its title, links, fields) or an
// empty one, never recurse past the stack or read past the text; scripts
// must end within their budget and their heap.
//
// Fast enough to cover ground: the input is cut at kMaxInput, the layout
// keeps its master sheet between inputs, one script context serves many
// inputs (PageScriptHarness) and a run has a short budget, and the share
// picture is a strip of the page. Every input allocates and frees a lot
// (the layout's tree, the script heap): the sanitizer's quarantine of
// freed memory and its allocation stacks are kept small, so the target
// stays well under 256 MB.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/page/page_document.h"
#include "platform/page/page_engine.h"
#include "platform/page/page_fonts.h"
#include "platform/page/page_raster.h"
#include "platform/page/page_script.h"
#include "platform/page/page_storage.h"

namespace {

constexpr size_t kMaxInput = 4u << 10;
constexpr int kScriptBudgetMs = 5;
constexpr const char* kUrl = "http://127.0.0.1:1/pages/a/index.html";

size_t Touch(const lb::page::PageLayout& layout) {
  size_t seen = layout.title.size();
  for (const auto& link : layout.links) seen += link.href.size();
  for (const auto& field : layout.fields) seen += field.name.size() + field.value.size();
  return seen;
}

}  // namespace

// Read by the address sanitizer at start (a build without it never calls
// it): a small quarantine, freed memory given back, and allocation stacks
// of two frames. The quick unwinder cannot see past the caller in code
// built without frame pointers (the libraries, the optimised build), and
// every distinct stack is kept for good: deeper, the garbage frames it
// reads grew the sanitizer's stack store past 256 MB within minutes. A
// finding is replayed with full stacks:
//   ASAN_OPTIONS=fast_unwind_on_malloc=0:malloc_context_size=30 fuzz_page_html <input>
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=16:malloc_context_size=2:allocator_release_to_os_interval_ms=500";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool prepared = [] {
    lb::SetLogMuted(true);
    lb::page::PageStorage::KeepInMemory(true);
    return true;
  }();
  (void)prepared;
  static lb::page::EstimatedFonts fonts;
  static lb::page::PageScriptHarness scripts(kScriptBudgetMs, 4u << 20);
  lb::page::LayoutInput input;
  input.html.assign(reinterpret_cast<const char*>(data), size < kMaxInput ? size : kMaxInput);
  input.baseUrl = kUrl;
  input.width = 320;
  input.height = 480;
  auto layout = lb::page::LayOut(input, fonts);
  size_t seen = Touch(*layout);

  std::vector<lb::page::PageScript::Source> run;
  for (const lb::page::PageScriptSource& s : lb::page::ExtractScripts(input.html))
    if (!s.text.empty()) run.push_back({"script", s.text});
  if (!run.empty()) {
    const lb::page::PageScriptHarness::Result changed = scripts.RunPage(kUrl, input.html, run);
    seen += changed.title.size();
    if (changed.html != input.html) {
      input.html = changed.html;
      layout = lb::page::LayOut(input, fonts);
      seen += Touch(*layout);
    }
  }
  // Each input starts with empty storage: a crash replays from its input
  // alone, and nothing an input wrote outlives it.
  lb::page::PageStorage::ForgetLoaded();
  const lb::picture::Rgba picture = lb::page::RenderPage(*layout, 0, input.width, 40, fonts);
  seen += picture.pixels.size();
  return seen == size_t(-1) ? 1 : 0;
}
