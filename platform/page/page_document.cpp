/*
 * Works straight on the page's HTML text, with no tree built: the functions scan for '<', read the
 * tag there with ReadTag and use SkipOpaque to pass over comments and raw text, so markup inside
 * those is not taken for elements. Everything found is kept as byte offsets, which hold only for
 * the string they were read from. FindElementById yields such a span, TextOfElement reads through
 * it, and ApplyEdits writes through it, looking each element up again in the text as edited so
 * far. Input that never closes falls back to the end of the text or the next tag instead of
 * failing.
 */
#include "platform/page/page_document.h"
#include "platform/strings.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>

namespace lb::page {

namespace {

// The cast matters: std::tolower is undefined for a negative char, which is what UTF-8 bytes are
// where char is signed.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Only the page's side is folded, so `word` must already be lower case.
bool StartsNoCase(const std::string& s, size_t at, std::string_view word) {
  if (at + word.size() > s.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (Lower(s[at + i]) != word[i]) return false;
  return true;
}

// Candidates are tried only at '<', so the word has to begin with one ("<script", "</title").
size_t FindNoCase(const std::string& s, std::string_view lowerWord, size_t from) {
  for (size_t at = s.find('<', from); at != std::string::npos; at = s.find('<', at + 1))
    if (StartsNoCase(s, at, lowerWord)) return at;
  return std::string::npos;
}

// Just past the '>' of the tag at `at`; npos when it never closes.
size_t TagEnd(const std::string& s, size_t at) {
  // npos is passed on as it is; adding 1 would wrap it to 0 and look like a real offset.
  const size_t end = HtmlTagEnd(s, at);
  return end == std::string::npos ? end : end + 1;
}

bool IsVoid(const std::string& name) {
  static const std::set<std::string, std::less<>> kVoid = {"area", "base", "br", "col", "embed", "hr", "img", "input",
                                                           "link", "meta", "param", "source", "track", "wbr"};
  return kVoid.count(name) != 0;
}

// Inside these a '<' opens nothing; only the element's own end tag matters.
bool IsRawText(const std::string& name) {
  return name == "script" || name == "style" || name == "textarea" || name == "title";
}

struct Tag {
  size_t start = 0, end = 0;  // '<' and just past '>'
  std::string name;           // lower case
  bool closing = false, selfClosing = false;
};

// The tag at `at` ('<' followed by a name), or none.
std::optional<Tag> ReadTag(const std::string& s, size_t at) {
  Tag t;
  t.start = at;
  size_t i = at + 1;
  if (i < s.size() && s[i] == '/') {
    t.closing = true;
    ++i;
  }
  const size_t nameAt = i;
  while (i < s.size() && !IsSpace(s[i]) && s[i] != '/' && s[i] != '>') t.name += Lower(s[i++]);
  // A letter must come first, so "a < b", "</>" and "<!DOCTYPE" give no tag and callers step over
  // the '<' alone.
  if (i == nameAt || !std::isalpha(static_cast<unsigned char>(s[nameAt]))) return std::nullopt;
  t.end = TagEnd(s, at);
  if (t.end == std::string::npos) return std::nullopt;
  t.selfClosing = !t.closing && t.end >= 2 && s[t.end - 2] == '/';
  return t;
}

// The attributes of a start tag, names lower case, values as written.
std::vector<std::pair<std::string, std::string>> Attributes(const std::string& s, const Tag& t) {
  std::vector<std::pair<std::string, std::string>> out;
  // Skips '<' and the name, which fits start tags only: a closing tag has a '/' more. Callers rule
  // those out first.
  size_t i = t.start + 1 + t.name.size();
  const size_t stop = t.end - 1;
  while (i < stop) {
    while (i < stop && (IsSpace(s[i]) || s[i] == '/')) ++i;
    std::string name;
    while (i < stop && !IsSpace(s[i]) && s[i] != '=' && s[i] != '>' && s[i] != '/') name += Lower(s[i++]);
    // A stray '=' yields no name; stepping past it keeps the loop moving.
    if (name.empty()) {
      ++i;
      continue;
    }
    while (i < stop && IsSpace(s[i])) ++i;
    std::string value;
    if (i < stop && s[i] == '=') {
      ++i;
      while (i < stop && IsSpace(s[i])) ++i;
      if (i < stop && (s[i] == '"' || s[i] == '\'')) {
        const char q = s[i++];
        const size_t close = s.find(q, i);
        const size_t e = close == std::string::npos || close > stop ? stop : close;
        value = s.substr(i, e - i);
        i = e + 1;
      } else {
        while (i < stop && !IsSpace(s[i]) && s[i] != '>') value += s[i++];
      }
    }
    // An attribute without "=" gets an empty value, and repeated names are all kept in order: <a
    // id="x" hidden> gives (id, x) and (hidden, empty).
    out.emplace_back(std::move(name), std::move(value));
  }
  return out;
}

// Past a comment or a raw-text element that starts at `at`, else `at`.
size_t SkipOpaque(const std::string& s, size_t at, const std::optional<Tag>& tag) {
  if (s.compare(at, 4, "<!--") == 0) {
    const size_t end = s.find("-->", at + 4);
    return end == std::string::npos ? s.size() : end + 3;
  }
  if (tag && !tag->closing && !tag->selfClosing && IsRawText(tag->name)) {
    const size_t close = FindNoCase(s, "</" + tag->name, tag->end);
    if (close == std::string::npos) return s.size();
    const size_t end = TagEnd(s, close);
    return end == std::string::npos ? s.size() : end;
  }
  return at;
}

// One pass, and what was written out is not read again: "&amp;lt;" becomes "&lt;", not "<".
// Entities outside the table stay as written.
std::string DecodeEntities(const std::string& text) {
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&apos;", "'"}, {"&nbsp;", " "}};
  std::string out;
  for (size_t i = 0; i < text.size();) {
    bool replaced = false;
    if (text[i] == '&') {
      for (const auto& [entity, plain] : kEntities) {
        const std::string_view e = entity;
        if (text.compare(i, e.size(), e) == 0) {
          out += plain;
          i += e.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

// Letting through only lower-case letters and '-' keeps an edit to a single CSS word:
// "inline-block" passes, "block;color:red" does not.
bool IsDisplayWord(const std::string& v) {
  return !v.empty() && v.size() <= 32 &&
         std::all_of(v.begin(), v.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; });
}

}  // namespace

// In <a title="x>y"> the quoted '>' at 11 is jumped over and 14 is returned.
size_t HtmlTagEnd(const std::string& s, size_t at) {
  size_t i = at + 1;
  if (i < s.size() && s[i] == '/') ++i;
  while (i < s.size() && !IsSpace(s[i]) && s[i] != '/' && s[i] != '>') ++i;  // the name
  while (i < s.size()) {
    const char c = s[i];
    if (c == '>') return i;
    if (IsSpace(c) || c == '/') {
      ++i;
      continue;
    }
    // An attribute's name, then its value when "=" follows.
    while (i < s.size() && !IsSpace(s[i]) && s[i] != '/' && s[i] != '>' && s[i] != '=') ++i;
    while (i < s.size() && IsSpace(s[i])) ++i;
    // No value follows, so the outer loop looks at this same character afresh. At least one
    // character of the name was consumed, so the scan still advances.
    if (i >= s.size() || s[i] != '=') continue;
    ++i;
    while (i < s.size() && IsSpace(s[i])) ++i;
    if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
      const size_t close = s.find(s[i], i + 1);
      if (close == std::string::npos) return std::string::npos;
      i = close + 1;
    } else {
      while (i < s.size() && !IsSpace(s[i]) && s[i] != '>') ++i;
    }
  }
  return std::string::npos;
}

std::vector<PageScriptSource> ExtractScripts(const std::string& html) {
  std::vector<PageScriptSource> out;
  // Most pages have none: one look first.
  if (FindNoCase(html, "<script", 0) == std::string::npos) return out;
  size_t at = 0;
  // Only scripts that are kept count towards the limit, not those passed over for their type.
  while (out.size() < kMaxPageScripts) {
    at = html.find('<', at);
    if (at == std::string::npos) break;
    if (html.compare(at, 4, "<!--") == 0) {
      at = SkipOpaque(html, at, std::nullopt);
      continue;
    }
    const std::optional<Tag> tag = ReadTag(html, at);
    if (!tag) {
      ++at;
      continue;
    }
    if (tag->closing || tag->name != "script") {
      at = SkipOpaque(html, at, tag);
      // SkipOpaque left the position alone, so this is an ordinary tag: go past it, or the loop
      // would read it forever.
      if (at == tag->start) at = tag->end;
      continue;
    }
    std::string type, src;
    for (const auto& [name, value] : Attributes(html, *tag)) {
      if (name == "type") {
        type = value;
        for (char& c : type) c = Lower(c);
      } else if (name == "src") {
        src = value;
      }
    }
    const size_t close = FindNoCase(html, "</script", tag->end);
    const size_t textEnd = close == std::string::npos ? html.size() : close;
    const size_t closeEnd = close == std::string::npos ? std::string::npos : TagEnd(html, close);
    // Moved on before the type is judged, so that the `continue` below resumes after the element.
    at = closeEnd == std::string::npos ? html.size() : closeEnd;
    // No type, or one such as "text/javascript", runs; "application/json" or "module" holds
    // neither word and is passed over.
    const bool runs = type.empty() || type.find("javascript") != std::string::npos ||
                      type.find("ecmascript") != std::string::npos;
    if (!runs) continue;
    PageScriptSource s;
    if (!src.empty()) {
      s.src = src;
    } else {
      s.text = html.substr(tag->end, textEnd - tag->end);
      if (s.text.size() > kMaxScriptBytes) s.text.resize(kMaxScriptBytes);
    }
    out.push_back(std::move(s));
  }
  return out;
}

std::optional<ElementSpan> FindElementById(const std::string& html, const std::string& id) {
  // A bare `id` attribute reads as an empty value, which an empty id would otherwise match.
  if (id.empty()) return std::nullopt;
  size_t at = 0;
  std::optional<Tag> found;
  while (!found) {
    at = html.find('<', at);
    if (at == std::string::npos) return std::nullopt;
    const std::optional<Tag> tag = html.compare(at, 4, "<!--") == 0 ? std::nullopt : ReadTag(html, at);
    if (tag && !tag->closing) {
      // Checked before SkipOpaque, so a <textarea> or <script> can itself be found by id although
      // its content is never searched. The id is compared as written: case counts and entities are
      // not decoded.
      for (const auto& [name, value] : Attributes(html, *tag))
        if (name == "id" && value == id) found = tag;
    }
    if (found) break;
    const size_t next = SkipOpaque(html, at, tag);
    at = next != at ? next : (tag ? tag->end : at + 1);
  }
  ElementSpan span;
  span.tagStart = found->start;
  span.tagEnd = found->end;
  span.name = found->name;
  span.isVoid = IsVoid(found->name) || found->selfClosing;
  span.contentEnd = span.end = span.tagEnd;
  if (span.isVoid) return span;
  if (IsRawText(found->name)) {
    const size_t close = FindNoCase(html, "</" + found->name, found->end);
    span.contentEnd = close == std::string::npos ? html.size() : close;
    const size_t end = close == std::string::npos ? std::string::npos : TagEnd(html, close);
    span.end = end == std::string::npos ? html.size() : end;
    return span;
  }
  // Depth counts tags of the element's own name only. For <div id=a><div></div>x</div> it goes 1,
  // 2, 1, 0, so the content ends at the last </div>; badly nested tags of other names do not
  // disturb it.
  int depth = 1;
  size_t i = found->end;
  while (i < html.size()) {
    i = html.find('<', i);
    if (i == std::string::npos) break;
    const std::optional<Tag> tag = html.compare(i, 4, "<!--") == 0 ? std::nullopt : ReadTag(html, i);
    const size_t skipped = SkipOpaque(html, i, tag);
    if (skipped != i) {
      i = skipped;
      continue;
    }
    if (!tag) {
      ++i;
      continue;
    }
    if (tag->name == found->name) {
      if (tag->closing && --depth == 0) {
        span.contentEnd = tag->start;
        span.end = tag->end;
        return span;
      }
      if (!tag->closing && !tag->selfClosing) ++depth;
    }
    i = tag->end;
  }
  // Never closed: its own text up to the next tag.
  const size_t next = html.find('<', found->end);
  span.contentEnd = span.end = next == std::string::npos ? html.size() : next;
  return span;
}

std::string TextOfElement(const std::string& html, const ElementSpan& span) {
  std::string text;
  size_t i = span.tagEnd;
  while (i < span.contentEnd) {
    const size_t lt = html.find('<', i);
    const size_t stop = lt == std::string::npos ? span.contentEnd : std::min(lt, span.contentEnd);
    text.append(html, i, stop - i);
    if (stop >= span.contentEnd) break;
    const std::optional<Tag> tag = html.compare(stop, 4, "<!--") == 0 ? std::nullopt : ReadTag(html, stop);
    size_t next = SkipOpaque(html, stop, tag);
    if (next == stop) next = tag ? tag->end : stop + 1;
    i = std::min(next, span.contentEnd);
  }
  // Decoded only after the tags are gone, so "&lt;b&gt;" comes out as the text "<b>" instead of
  // being dropped as a tag.
  return DecodeEntities(text);
}

std::string ApplyEdits(const std::string& html, const DocumentEdits& edits) {
  std::string out = html;
  for (const auto& [id, edit] : edits) {
    // Looked up in `out`, since earlier edits shift the offsets. Edits run in id order, so one
    // that replaces an element's content can remove a later edit's target, which is then passed
    // over.
    std::optional<ElementSpan> span = FindElementById(out, id);
    if (!span) continue;
    if (edit.text && !span->isVoid) {
      // Done before the start tag is rewritten: the replacement begins at tagEnd, so tagStart and
      // tagEnd still hold below.
      out.replace(span->tagEnd, span->contentEnd - span->tagEnd, EscapeHtml(*edit.text));
    }
    if (edit.display && (edit.display->empty() || IsDisplayWord(*edit.display))) {
      if (edit.display->empty()) continue;
      // The start tag gains (or extends) its style; what the page said
      // comes first, so ours wins.
      Tag tag;
      tag.start = span->tagStart;
      tag.end = span->tagEnd;
      tag.name = span->name;
      std::string style;
      bool hasStyle = false;
      for (const auto& [name, value] : Attributes(out, tag))
        if (name == "style") {
          style = value;
          hasStyle = true;
        }
      std::string startTag = "<" + span->name;
      // Values are decoded before being escaped, so an entity the page already wrote is not
      // escaped twice.
      for (const auto& [name, value] : Attributes(out, tag))
        if (name != "style") startTag += " " + name + "=\"" + EscapeHtml(DecodeEntities(value)) + "\"";
      // A page style of "color:red" with display "none" becomes "color:red;display:none".
      style = (hasStyle ? style + ";" : std::string()) + "display:" + *edit.display;
      startTag += " style=\"" + EscapeHtml(DecodeEntities(style)) + "\"";
      startTag += span->isVoid && out[span->tagEnd - 2] == '/' ? "/>" : ">";
      out.replace(span->tagStart, span->tagEnd - span->tagStart, startTag);
    }
  }
  return out;
}

}  // namespace lb::page
