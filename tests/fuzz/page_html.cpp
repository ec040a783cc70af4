// Any bytes as a web page: the text a page window receives (a notice page,
// an activity page, the Lumo login page), tamed and laid out at a phone's
// width. The layout must return a page (its title, links, fields) or an
// empty one, never recurse past the stack or read past the text.
#include <cstdint>
#include <string>

#include "platform/log.h"
#include "platform/page/page_engine.h"
#include "platform/page/page_fonts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool muted = (lb::SetLogMuted(true), true);
  (void)muted;
  static lb::page::EstimatedFonts fonts;
  lb::page::LayoutInput input;
  input.html.assign(reinterpret_cast<const char*>(data), size);
  input.baseUrl = "http://127.0.0.1:1/pages/a/index.html";
  input.width = 320;
  input.height = 480;
  const auto layout = lb::page::LayOut(input, fonts);
  // Touch what the window reads of a layout.
  size_t seen = layout->title.size();
  for (const auto& link : layout->links) seen += link.href.size();
  for (const auto& field : layout->fields) seen += field.name.size() + field.value.size();
  return seen == size_t(-1) ? 1 : 0;
}
