/*
 * Measures a loaded control tree against the notes of its layout file and returns the faults as
 * text lines. CheckLayoutTree hands the root to a Walker, whose Walk goes down the tree: it checks
 * a control's texts and its children's boxes, then the overlaps and captions among those children.
 * The path built on the way, less its file prefix, is the key under which CollectNotes stored a
 * control's notes, so both must join names alike. Digits of unknown value travel as kDigit and
 * become the font's widest digit just before measuring.
 */
#include "screens/kit/layout_check.h"

#include <tinyxml.h>

#include <algorithm>
#include <string_view>

#include "platform/utf8.h"
#include "platform/xml_file.h"
#include "ui/button.h"
#include "ui/control.h"
#include "ui/font.h"
#include "ui/geometry.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/scroll.h"
#include "ui/text_util.h"

namespace ScreenKit {

namespace {

// A private use code point, so a digit yet to be chosen stays apart from real digits until
// WithDigit replaces it.
constexpr wchar_t kDigit = 0xE000;  // stands for the font's widest digit

// Trims spaces and drops parts that are empty or all spaces, so callers may read the first
// character unchecked: " a ;; b" split on ";" gives "a" and "b".
std::vector<std::string> SplitOn(std::string_view text, char separator) {
  std::vector<std::string> out;
  size_t start = 0;
  // A start equal to the size is still a valid substr offset and gives an empty part, which is
  // dropped; end + 1 then passes the size and ends the loop.
  while (start <= text.size()) {
    size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    std::string part(text.substr(start, end - start));
    const size_t first = part.find_first_not_of(' ');
    const size_t last = part.find_last_not_of(' ');
    if (first != std::string::npos) out.push_back(part.substr(first, last - first + 1));
    start = end + 1;
  }
  return out;
}

// The swap is for literal texts and arguments; ExpandShows passes false for table rows, whose "#"
// is an ordinary character.
std::wstring Widen(const std::string& utf8, bool hashIsDigit) {
  std::wstring text = Utf8ToWString(utf8);
  if (hashIsDigit) std::replace(text.begin(), text.end(), L'#', kDigit);
  return text;
}

// The pattern's placeholders (as FormatText reads them) filled from `args`
// in order; a missing value is four widest digits or a six-letter name.
std::wstring Fill(const std::wstring& pattern, const std::vector<std::string>& args) {
  std::wstring out;
  size_t next = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != L'%') {
      out += pattern[i];
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == L'%') {
      out += L'%';
      ++i;
      continue;
    }
    // Skips flags, width and precision, so "%02d" is one placeholder; the width is passed over and
    // does not pad the value.
    size_t j = i + 1;
    while (j < pattern.size() && (pattern[j] == L'-' || pattern[j] == L'.' || (pattern[j] >= L'0' && pattern[j] <= L'9'))) ++j;
    // A pattern that ends inside a placeholder keeps its tail as written, so "50%" stays "50%".
    if (j >= pattern.size()) {
      out += pattern.substr(i);
      break;
    }
    const wchar_t kind = pattern[j];
    if (kind != L'd' && kind != L'i' && kind != L'u' && kind != L's' && kind != L'f') {
      // Not a placeholder: the percent sign alone is copied and the loop goes on with the
      // character after it, so "5% off" comes out unchanged and uses up no argument.
      out += pattern[i];
      continue;
    }
    if (next < args.size()) out += Widen(args[next], true);
    else if (kind == L's') out += L"Mmmmmm";
    else out += std::wstring(4, kDigit);
    ++next;
    i = j;
  }
  return out;
}

std::wstring WithDigit(const std::wstring& text, wchar_t digit) {
  std::wstring out = text;
  std::replace(out.begin(), out.end(), kDigit, digit);
  return out;
}

// The strict comparison keeps the first of equally wide digits, so a font with even digits gives
// 0.
wchar_t WidestDigit(const MYUI::FontDesc& font, const MYUI::FontStyle& style) {
  MYUI::FontImpl* fonts = MYUI::FontImpl::GetInstance();
  wchar_t widest = L'0';
  int32_t best = -1;
  for (wchar_t d = L'0'; d <= L'9'; ++d) {
    const int32_t w = fonts->GetTextWidth(std::wstring(1, d), font, style);
    if (w > best) {
      best = w;
      widest = d;
    }
  }
  return widest;
}

bool IsScrolling(const MYUI::Control* c) { return MYUI::ControlAs<MYUI::Scrollable>(c) != nullptr; }

}  // namespace

bool IsTextControl(const MYUI::Control* c, const std::string& shows) {
  // The class name is compared exactly, so a control class with another name is no text control
  // even if it can be seen as a Label.
  const std::string kind = c->GetClassInfo()->name ? c->GetClassInfo()->name : "";
  if (kind == "Label") return true;
  if (kind == "LabelCondition") return true;
  if (kind == "Button" || kind == "Toggle" || kind == "CheckBox" || kind == "RadioBox") {
    const auto* label = MYUI::ControlAs<MYUI::Label>(c);
    return !shows.empty() || (label && !label->TextKey.empty());
  }
  return false;
}

bool OverlaysList(const std::string& overlays, const std::string& name) {
  for (const std::string& n : SplitOn(overlays, ','))
    if (n == "*" || n == name) return true;
  return false;
}

namespace {

// The state of one check. Notes and lookup are held by reference and must outlive the walker;
// faults gathers lines in the order the walk meets them.
struct Walker {
  const LayoutNotes& notes;
  size_t prefix;  // of every path: the file's name and ":"
  const TextLookup& lookup;
  std::vector<std::string> faults;

  void Fault(const std::string& where, const std::string& what) { faults.push_back(where + ": " + what); }

  // With the file name "a", prefix is 2 and "a:Main/Btn" looks up "Main/Btn". The path must be at
  // least prefix long, or substr throws. The static empty note gives the returned reference
  // something lasting to refer to when there is no entry.
  const ControlNotes& NotesOf(const std::string& where) const {
    static const ControlNotes kNone;
    auto it = notes.find(where.substr(prefix));
    return it == notes.end() ? kNone : it->second;
  }
  bool IsTextAt(const MYUI::Control* c, const std::string& where) const { return IsTextControl(c, NotesOf(where).shows); }

  void CheckText(MYUI::Control* c, const std::string& where, const std::wstring& text, const MYUI::FontDesc& font,
                 const MYUI::FontStyle& style, bool singleLine) {
    if (text.empty()) return;
    MYUI::FontImpl* fonts = MYUI::FontImpl::GetInstance();
    const std::wstring shown = WithDigit(text, WidestDigit(font, style));
    const MYUI::Rect box = c->GetInnerRect();
    const std::string utf8 = WStringToUtf8(shown);
    // A single line must fit the width exactly but has 2 px of slack in height: font size 20
    // counts as 21 px, which passes in a 19 px box and fails in an 18 px one. Height is tested
    // only when the width fits, so one text gives at most one fault here.
    if (singleLine) {
      const int32_t w = fonts->GetTextWidth(shown, font, style);
      if (w > box.Width())
        Fault(where, "\"" + utf8 + "\" is " + std::to_string(w) + " px wide in a " + std::to_string(box.Width()) +
                         " px box");
      else if (font.size + 1 > box.Height() + 2)
        Fault(where, "\"" + utf8 + "\" is " + std::to_string(font.size + 1) + " px high in a " +
                         std::to_string(box.Height()) + " px box");
      return;
    }
    const int32_t h = fonts->GetTextHeight(shown, font, style, box, false);
    if (h > box.Height() + 2)
      Fault(where, "\"" + utf8 + "\" wraps to " + std::to_string(h) + " px in a " + std::to_string(box.Height()) +
                       " px box");
  }

  void CheckTexts(MYUI::Control* c, const std::string& where) {
    if (c->AutoSize) return;  // sized to its text
    std::vector<std::string> unknown;
    // Unknown names are reported here; CheckCaptions expands the same note but passes null, so a
    // name is not reported twice.
    const std::vector<std::wstring> shows = ExpandShows(NotesOf(where).shows, lookup, &unknown);
    for (const std::string& name : unknown) Fault(where, "Shows names no text: " + name);
    if (auto* cond = MYUI::ControlAs<MYUI::LabelCondition>(c)) {
      // Each entry is measured in its own style; a Shows text belongs to no entry and takes the
      // default one.
      for (const MYUI::DataText& entry : cond->DataTexts) CheckText(c, where, entry.text, cond->TextFont, entry.TextDetail, cond->TextSL);
      for (const std::wstring& t : shows) CheckText(c, where, t, cond->TextFont, MYUI::DefaultTextStyle(), cond->TextSL);
      return;
    }
    auto* label = MYUI::ControlAs<MYUI::Label>(c);
    if (label == nullptr) return;
    // Without a TextKey the label's present text is not measured, only what Shows lists.
    if (!label->TextKey.empty()) CheckText(c, where, label->Text, label->TextFont, label->BackTextDetail, label->TextSL);
    for (const std::wstring& t : shows) CheckText(c, where, t, label->TextFont, label->BackTextDetail, label->TextSL);
  }

  // The text controls of `c`'s subtree with their paths, the scrolling
  // contents left out (their rows are checked as templates).
  void Texts(MYUI::Control* c, const std::string& where, std::vector<std::pair<MYUI::Control*, std::string>>& out) {
    // A hidden control shows only when the code says; what it may then
    // cover is the code's to keep apart (the screens' picture tests).
    if (!c->Visible) return;
    if (IsTextAt(c, where)) out.push_back({c, where});
    if (IsScrolling(c)) return;
    for (MYUI::Control* child : c->Children) Texts(child, where + "/" + child->name, out);
  }

  static MYUI::Rect ScreenBox(MYUI::Control* c) {
    const MYUI::Point p = c->GetScreenPosition();
    return {p.x, p.y, p.x + c->CurrentSize.width, p.y + c->CurrentSize.height};
  }

  // Two texts that lie in different children of one parent may overlap only
  // where one of them, or the child that holds it, says it is drawn over
  // the other.
  void CheckOverlaps(MYUI::Control* c, const std::string& where) {
    // One group for each child, empty ones included, so that groups[i] and c->Children[i] stay in
    // step below.
    std::vector<std::vector<std::pair<MYUI::Control*, std::string>>> groups;
    for (MYUI::Control* child : c->Children) {
      groups.emplace_back();
      Texts(child, where + "/" + child->name, groups.back());
    }
    // Taking j below i compares each pair of children once and no child with itself; texts that
    // share a child are left to Walk's visit of that child.
    for (size_t i = 0; i < groups.size(); ++i)
      for (size_t j = 0; j < i; ++j)
        for (const auto& [a, atPath] : groups[i])
          for (const auto& [b, bPath] : groups[j]) {
            const MYUI::Rect ra = ScreenBox(a), rb = ScreenBox(b);
            // Boxes that only touch do not overlap: one ending at x 100 and another starting at
            // 100 pass.
            if (ra.right <= rb.left || rb.right <= ra.left || ra.bottom <= rb.top || rb.bottom <= ra.top) continue;
            // A box without area can lie within another and get past the edge test above, yet it
            // covers nothing.
            if (ra.IsEmpty() || rb.IsEmpty()) continue;
            MYUI::Control* ca = c->Children[i];
            MYUI::Control* cb = c->Children[j];
            const std::string& oa = NotesOf(atPath).overlays;
            const std::string& ob = NotesOf(bPath).overlays;
            const std::string& oca = NotesOf(where + "/" + ca->name).overlays;
            const std::string& ocb = NotesOf(where + "/" + cb->name).overlays;
            // A text's own note must name the other text. The note of the child that holds it may
            // name either the other text or the child holding that one.
            if (OverlaysList(oa, b->name) || OverlaysList(ob, a->name) || OverlaysList(oca, cb->name) ||
                OverlaysList(ocb, ca->name) || OverlaysList(oca, b->name) || OverlaysList(ocb, a->name))
              continue;
            // Cutting the common parent's path and its slash leaves the other text's path as seen
            // from that parent.
            Fault(atPath, "overlaps " + bPath.substr(where.size() + 1) + " (neither says it is drawn over the other)");
          }
  }

  // A caption is a label laid over a button (listed before it, so drawn
  // after it): each text it may show stays on the button, or it spills
  // onto the page or into the next button. A label on a plate of its own
  // (a count badge over a button's corner) is no caption.
  void CheckCaptions(MYUI::Control* c, const std::string& where) {
    MYUI::FontImpl* fonts = MYUI::FontImpl::GetInstance();
    for (size_t i = 0; i < c->Children.size(); ++i) {
      MYUI::Control* text = c->Children[i];
      const std::string at = where + "/" + text->name;
      auto* label = MYUI::ControlAs<MYUI::Label>(text);
      if (!text->Visible || label == nullptr || MYUI::ControlAs<MYUI::Button>(text) || !text->BackImageA.IsEmpty() ||
          !IsTextAt(text, at))
        continue;
      const MYUI::Rect box = ScreenBox(text);
      const MYUI::Point centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
      // What it is drawn on: the first shown sibling after it under its middle.
      MYUI::Control* under = nullptr;
      for (size_t j = i + 1; j < c->Children.size() && under == nullptr; ++j)
        if (c->Children[j]->Visible && ScreenBox(c->Children[j]).Contains(centre)) under = c->Children[j];
      MYUI::Control* button = MYUI::ControlAs<MYUI::Button>(under);
      // Only the first shown sibling under the middle counts: a picture lying between label and
      // button makes the label no caption of that button.
      if (button == nullptr) continue;
      const MYUI::Rect plate = ScreenBox(button);
      std::vector<std::wstring> shown = ExpandShows(NotesOf(at).shows, lookup, nullptr);
      if (!label->TextKey.empty()) shown.push_back(label->Text);
      for (const std::wstring& t : shown) {
        if (t.empty()) continue;
        const std::wstring whole = WithDigit(t, WidestDigit(label->TextFont, label->BackTextDetail));
        // The ink is where the aligned text lands, not the label's box, so a label wider than its
        // button passes while its text stays on it. On a button from 100 to 200, ink from 95 to
        // 180 spills on the left.
        const MYUI::Rect ink = fonts->MeasureText(whole, label->TextFont, label->BackTextDetail, box, label->TextSL,
                                                  label->TextAlign);
        if (ink.left >= plate.left && ink.right <= plate.right) continue;
        Fault(at, "\"" + WStringToUtf8(whole) + "\" spills off the button " + button->name + " it captions (" +
                      std::to_string(ink.left) + " to " + std::to_string(ink.right) + ", the button " +
                      std::to_string(plate.left) + " to " + std::to_string(plate.right) + ")");
      }
    }
  }

  void Walk(MYUI::Control* c, const std::string& where) {
    if (IsTextAt(c, where)) CheckTexts(c, where);
    const bool scrolls = IsScrolling(c);
    // Screen positions are subtracted to place a child within its parent: a child at 130, 80 wide,
    // in a parent at 100 spans 30 to 110 and so leaves a parent 100 wide.
    const MYUI::Point origin = c->GetScreenPosition();
    for (MYUI::Control* child : c->Children) {
      const std::string at = where + "/" + child->name;
      const MYUI::Point p = child->GetScreenPosition();
      const int32_t x0 = p.x - origin.x, y0 = p.y - origin.y;
      const int32_t x1 = x0 + child->CurrentSize.width, y1 = y0 + child->CurrentSize.height;
      if (!scrolls && child->Visible && MYUI::ControlAs<MYUI::ScrollBar>(child) == nullptr && !NotesOf(at).slides &&
          (x0 < 0 || y0 < 0 || x1 > c->CurrentSize.width || y1 > c->CurrentSize.height))
        Fault(at, "reaches outside its parent (" + std::to_string(x0) + "," + std::to_string(y0) + " to " +
                      std::to_string(x1) + "," + std::to_string(y1) + " in " + std::to_string(c->CurrentSize.width) +
                      "x" + std::to_string(c->CurrentSize.height) + ")");
      // The walk also enters hidden children and scrolled rows, so their own texts are still
      // measured although the box test above passes them over.
      Walk(child, at);
    }
    if (!scrolls) CheckOverlaps(c, where);
    CheckCaptions(c, where);
  }
};

}  // namespace

std::vector<std::wstring> ExpandShows(const std::string& shows, const TextLookup& lookup,
                                      std::vector<std::string>* unknown) {
  std::vector<std::wstring> out;
  for (const std::string& entry : SplitOn(shows, ';')) {
    // SplitOn drops empty parts, so entry[0] exists. It also cuts at ";" before the kind is known,
    // so a literal text cannot contain one.
    if (entry[0] == '=') {
      out.push_back(Widen(entry.substr(1), true));
      continue;
    }
    if (entry[0] == '#') {
      // atoi gives 0 when no number follows, which the clamp raises to 1: "#6" is six digits, "#"
      // one and "#40" twelve.
      const int n = std::clamp(std::atoi(entry.c_str() + 1), 1, 12);
      out.push_back(std::wstring(size_t(n), kDigit));
      continue;
    }
    std::string name = entry;
    std::vector<std::string> args;
    const size_t open = entry.find('(');
    // "kA(1,b)" gives the name "kA" and the arguments "1" and "b". An empty argument is dropped,
    // not kept as a gap, so in "kA(,5)" the 5 fills the first placeholder.
    if (open != std::string::npos && entry.back() == ')') {
      name = entry.substr(0, open);
      args = SplitOn(std::string_view(entry).substr(open + 1, entry.size() - open - 2), ',');
    }
    // Calling an empty std::function would throw, so without a lookup each name counts as unknown.
    const std::vector<std::string> texts = lookup ? lookup(name) : std::vector<std::string>{};
    if (texts.empty() && unknown) unknown->push_back(name);
    // A name that stands for several rows gives one text for each, all filled with the same
    // arguments.
    for (const std::string& t : texts) out.push_back(Fill(Widen(t, false), args));
  }
  return out;
}

std::vector<std::string> CheckLayoutTree(MYUI::Control* root, const std::string& where, const LayoutNotes& notes,
                                         const TextLookup& lookup) {
  // The prefix is the length of the file name plus its colon, just what the next line puts before
  // the root's name; change one and the notes are no longer found.
  Walker walker{notes, where.size() + 1, lookup, {}};
  if (root != nullptr) walker.Walk(root, where + ":" + root->name);
  return walker.faults;
}

namespace {

// Siblings are handled by the loop and deeper levels by recursion. A control without a Name still
// takes an empty place in the path.
void CollectNotes(const TiXmlElement* e, const std::string& parent, LayoutNotes& out) {
  for (; e != nullptr; e = e->NextSiblingElement()) {
    const char* name = e->Attribute("Name");
    const std::string path = parent.empty() ? std::string(name ? name : "") : parent + "/" + (name ? name : "");
    ControlNotes n;
    lb::ReadXmlString(e, "Overlays", n.overlays);
    lb::ReadXmlString(e, "Shows", n.shows);
    lb::ReadXmlBool(e, "Slides", n.slides);
    // Controls without notes are left out, which NotesOf answers with its empty note. Siblings of
    // one name share a path, so the later one with notes replaces the earlier.
    if (!n.overlays.empty() || !n.shows.empty() || n.slides) out[path] = n;
    // The Children element only wraps the child controls and adds nothing to the path.
    if (const TiXmlElement* children = e->FirstChildElement("Children"))
      CollectNotes(children->FirstChildElement(), path, out);
  }
}

}  // namespace

LayoutNotes ReadLayoutNotes(const std::string& uiFile) {
  LayoutNotes out;
  TiXmlDocument doc;
  // A file that does not load gives the same empty result as one without notes.
  if (!MYUI::LoadUiDocument(doc, uiFile)) return out;
  const TiXmlElement* top = doc.RootElement();
  // The document's root element is no control, so paths start with the elements inside it.
  if (top != nullptr) CollectNotes(top->FirstChildElement(), "", out);
  return out;
}

}  // namespace ScreenKit
