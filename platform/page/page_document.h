// The little of a page's document its scripts may read and change, on the
// page's text itself: its <script> elements in document order, the
// elements that carry an id, and the edits scripts make to those (their
// text, whether they are shown). The edited text is what the page view
// lays out again.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/strings.h"

namespace lb::page {

// The most scripts a page runs, and the longest one taken.
inline constexpr size_t kMaxPageScripts = 32;
inline constexpr size_t kMaxScriptBytes = 256u << 10;

struct PageScriptSource {
  std::string text;  // an inline script's text
  std::string src;   // a linked script's address as written (text empty)
};

// The page's scripts in document order: inline texts and linked addresses.
// Scripts of a type that is not script (templates, data) are skipped; at
// most kMaxPageScripts are given.
std::vector<PageScriptSource> ExtractScripts(const std::string& html);

// Where an element with an id lies in the text.
struct ElementSpan {
  size_t tagStart = 0;      // '<' of its start tag
  size_t tagEnd = 0;        // just past its start tag's '>'
  size_t contentEnd = 0;    // '<' of its end tag (tagEnd for a void element)
  size_t end = 0;           // just past its end tag
  std::string name;         // tag name, lower case
  bool isVoid = false;
};

// The first element whose id is `id`, if any.
std::optional<ElementSpan> FindElementById(const std::string& html, const std::string& id);

// The element's text with its tags taken out and the common entities read.
std::string TextOfElement(const std::string& html, const ElementSpan& span);

struct ElementEdit {
  std::optional<std::string> text;     // its whole content, as text
  std::optional<std::string> display;  // its CSS display; empty: the page's own
};
using DocumentEdits = std::map<std::string, ElementEdit>;  // by id

// The page's text with the edits made (elements that are not there are
// left out).
std::string ApplyEdits(const std::string& html, const DocumentEdits& edits);

// Where the tag that starts at `at` ('<' and its name) ends: its '>', read
// as the page's parser reads it (a quote opens a value only right after
// "="; an unquoted value ends at a blank or '>'); npos when it never ends.
size_t HtmlTagEnd(const std::string& html, size_t at);

// Text as HTML text: lb::EscapeHtml (platform/strings.h).
using lb::EscapeHtml;

}  // namespace lb::page
