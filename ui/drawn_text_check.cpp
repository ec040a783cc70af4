#include "ui/drawn_text_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/captions.h"
#include "platform/utf8.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/label.h"
#include "ui/rich_text.h"
#include "ui/scroll.h"
#include "ui/text_fit.h"
#include "ui/window.h"

namespace MYUI {

// [SECTION] the known exceptions

namespace {

// Each entry is a design decision a reviewer can read: why this text may be
// cut, or why something is drawn over it.
constexpr KnownTextException kKnownExceptions[] = {
    {"*/ShowText", "edge", "", "a ticker: its text slides through its band and leaves it at the ends"},
    {"*/lblCoinOld", "under", "*/picOldPriceStrike", "the old price is struck through: the line lies over it on purpose"},
    {"*/PanelPrice/LabelPrice", "under", "*/PanelPrice/PicturePriceLine",
     "the price before the noble discount is struck through on purpose"},
    {"*/MyGuildActivityItem/*", "under", "*/MyGuildActivityItem/Picture143",
     "a locked activity is veiled by a see-through shade over its whole row"},
    {"PaPaRandomLucky/picTile*", "under", "PaPaRandomLucky/Picture*",
     "the running light is a see-through frame lit over the tile it passes"},
    {"StarMall/*/BtnItem*", "under", "StarMall/*/PictureMask*", "an exchanged reward is veiled by a see-through mask"},
    {"GuildList/*", "under", "GuildList/PanelArea*", "the area chooser drops open over the page until an area is chosen"},
    {"GuildList/PanelArea/*", "overlaps", "GuildList/*",
     "the area chooser drops open over the page until an area is chosen"},
    {"GuildCreat/*", "under", "GuildCreat/pnlCreat/PanelArea*",
     "the area chooser drops open over the form until an area is chosen"},
    {"GuildCreat/pnlCreat/PanelArea/*", "overlaps", "GuildCreat/*",
     "the area chooser drops open over the form until an area is chosen"},
    {"WheelFortune/*", "under", "WheelFortune/pnlWheel/plReward*",
     "the prize panel stands over the wheel until its prize is taken"},
    {"MainPage/*", "under", "MainPage/PanelActivity*", "the events panel opens over the page's side until it is closed"},
    {"MainPage/PanelActivity/*", "overlaps", "MainPage/*",
     "the events panel opens over the page's side until it is closed"},
    {"*/lblPageTitle", "cut", "", "a page's title is the page's own: the window's bar cuts a long one with an ellipsis"},
    {"SdkBanner/*", "edge", "", "the banner's text slides through its band and leaves it at the ends"},
    {"SdkBanner/*", "under", "SdkBanner/*", "the banner's text slides under its icon, which stands at the band's left end"},
};

}  // namespace

std::span<const KnownTextException> KnownTextExceptions() { return kKnownExceptions; }

bool MatchesPattern(const std::string& pattern, const std::string& text) {
  // Classic glob with "*" only: remember the last star and retry from it.
  size_t p = 0, t = 0, star = std::string::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string::npos) {
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// [SECTION] what a control draws

namespace {

DrawnPictureProbe& Probe() {
  static DrawnPictureProbe probe;
  return probe;
}

ScrollingProbe& Scrolls() {
  static ScrollingProbe probe;
  return probe;
}

constexpr float kUnseenAlpha = 0.05f;
// Boxes that share less than this in either direction only touch: glyph
// rows and anti-aliased edges reach a pixel or two past them.
constexpr int32_t kTouch = 3;

bool Meets(const Rect& a, const Rect& b) {
  const Rect r = Intersect(a, b);
  return r.Width() >= kTouch && r.Height() >= kTouch;
}

std::string Kind(const Control* c) {
  const ZRGL::ClassInfo* info = c->GetClassInfo();
  return info && info->name ? info->name : "Control";
}

std::string NameOf(const Control* c) { return c->name.empty() ? "(" + Kind(c) + ")" : c->name; }

Rect OnScreen(Control* c, const Rect& local) {
  const Point p = c->GetScreenPosition();
  return local.Offset(p.x, p.y);
}

bool DrawsPicture(Control* c) {
  if (Probe()) {
    if (std::optional<bool> known = Probe()(c)) return *known;
  }
  const int32_t state = c->GetDrawState();
  bool drawn = false;
  if (state == 0) drawn = !c->BackImageA.IsEmpty();
  else if (state == 3) drawn = !c->GrayImageA.IsEmpty();
  if (auto* b = ControlAs<Button>(c); b && state == 2) drawn = !b->DownImageA.IsEmpty();
  if (auto* m = ControlAs<MultiPicture>(c); m && m->State <= 9) drawn = !m->StateImage[m->State].IsEmpty();
  if (auto* p = ControlAs<PictureCondition>(c);
      p && p->Index != PictureCondition::kNone && p->Index < p->DataPictures.size())
    drawn = drawn || !p->DataPictures[p->Index].ImageA.IsEmpty();
  if (auto* box = ControlAs<CheckBox>(c); box && box->Checked) drawn = drawn || !box->CheckImage.IsEmpty();
  return drawn;
}

// The text a control draws, with the font, style and box it is drawn in.
struct TextDraw {
  std::wstring text;
  FontDesc font;
  FontStyle style;
  Rect box;  // local
  bool singleLine = true;
  int32_t align = 0;
  bool fitted = false;  // cut to the box at the draw when too long
  bool typed = false;   // the player's own entry
};

bool Blank(const std::wstring& text) {
  return std::all_of(text.begin(), text.end(), [](wchar_t ch) { return ch == L' ' || ch == L'\n' || ch == 0; });
}

std::optional<TextDraw> TextOf(Control* c) {
  // Lists, rich texts and trees lay out their own rows and runs.
  if (ControlAs<Scrollable>(c) || ControlAs<RichLabel>(c) || ControlAs<RTElem>(c)) return std::nullopt;
  if (auto* cond = ControlAs<LabelCondition>(c)) {
    if (cond->Index == PictureCondition::kNone || cond->Index >= cond->DataTexts.size()) return std::nullopt;
    const DataText& entry = cond->DataTexts[cond->Index];
    return TextDraw{entry.text, cond->TextFont, entry.TextDetail, c->GetInnerRect(), cond->TextSL, cond->TextAlign, true};
  }
  auto* label = ControlAs<Label>(c);
  if (label == nullptr) return std::nullopt;
  const int32_t state = c->GetDrawState();
  if (auto* edit = ControlAs<EditBox>(c)) {
    if (edit->Text.empty())
      return TextDraw{edit->HintText, edit->HintFont, edit->HintTextDetail, c->GetInnerRect(), label->TextSL,
                      label->TextAlign, false};
    TextDraw d{edit->Password ? std::wstring(edit->Text.size(), L'*') : edit->Text, label->TextFont,
               state == 3 ? label->GrayTextDetail : label->BackTextDetail, c->GetInnerRect(), label->TextSL,
               label->TextAlign, true};
    d.typed = true;
    return d;
  }
  if (auto* box = ControlAs<CheckBox>(c)) {
    const int32_t width = FontImpl::GetInstance()->GetTextWidth(box->Text, box->TextFont, box->BackTextDetail);
    const Rect r = c->GetRect();
    return TextDraw{box->Text, box->TextFont, box->Enable ? box->BackTextDetail : box->GrayTextDetail,
                    {r.right, r.top, r.right + width, r.bottom}, box->TextSL, box->TextAlign, true};
  }
  if (auto* button = ControlAs<Button>(c); button && state == 2)
    return TextDraw{label->Text, label->TextFont, button->DownTextDetail,
                    c->GetInnerRect().Offset(button->DownTextOffset.x, button->DownTextOffset.y), label->TextSL,
                    label->TextAlign, !label->AutoSize};
  if (state != 0 && state != 3) return std::nullopt;
  return TextDraw{label->Text, label->TextFont, state == 3 ? label->GrayTextDetail : label->BackTextDetail,
                  c->GetInnerRect(), label->TextSL, label->TextAlign, !label->AutoSize};
}

// Where the text's glyphs land, in the control's own coordinates. A wrapped
// text that fits on one line is placed as one line.
Rect PlacedText(const std::wstring& shown, const TextDraw& d) {
  FontImpl* fonts = FontImpl::GetInstance();
  bool single = d.singleLine;
  if (!single && shown.find(L'\n') == std::wstring::npos && fonts->GetTextWidth(shown, d.font, d.style) <= d.box.Width())
    single = true;
  return fonts->MeasureText(shown, d.font, d.style, d.box, single, d.align);
}

std::string Utf8Of(const std::wstring& text) {
  std::string out = WStringToUtf8(text);
  for (char& ch : out)
    if (ch == '\n') ch = ' ';
  // Long texts are named by their start.
  if (text.size() > 60) out = WStringToUtf8(text.substr(0, 57)) + "...";
  return out;
}

std::string Quoted(const std::wstring& text) { return "\"" + Utf8Of(text) + "\""; }

// [SECTION] the walk

struct Item {
  Control* c = nullptr;
  std::string path;
  bool hasText = false;
  std::wstring text;   // as set
  Rect textRect;       // drawn, clipped, on screen
  bool picture = false;
  Rect pictureRect;    // drawn, clipped, on screen
  // What is drawn from here on lies over everything before by design: a
  // modal popup, or a picture over the whole screen (a screen's backdrop,
  // a popup's dim, a panel that covers its screen while it shows).
  bool layer = false;
};

struct Fault {
  std::string kind, path, other, line;
};

class Walk {
 public:
  Walk(Control* root, const DrawnTextOptions& options) : options_(options) {
    if (root == nullptr) return;
    for (size_t i = root->ZOrder.size(); i-- > 0;) {
      Control* w = root->ZOrder[i];
      if (!w->Visible || w->TotalAlpha() < kUnseenAlpha) continue;
      Visit(w, NameOf(w), false);
    }
  }

  std::vector<std::string> Report() {
    CheckPairs();
    std::vector<std::string> out;
    for (const Fault& f : faults_)
      if (!Excepted(f)) out.push_back(f.path + ": " + f.line);
    return out;
  }

 private:
  bool Outside(const std::wstring& text) const {
    for (const std::wstring& o : options_.outsideTexts)
      if (!o.empty() && text.find(o) != std::wstring::npos) return true;
    return false;
  }

  void Add(const std::string& kind, const std::string& path, const std::string& other, const std::string& line) {
    faults_.push_back({kind, path, other, line});
  }

  void Visit(Control* c, const std::string& path, bool scrolled) {
    if (!c->Visible || c->TotalAlpha() < kUnseenAlpha) return;
    const Rect clip = Intersect(c->GetClipRect(), options_.screen);
    Item item;
    item.c = c;
    item.path = path;
    if (DrawsPicture(c)) {
      item.pictureRect = Intersect(OnScreen(c, c->GetRect()), clip);
      item.picture = !item.pictureRect.IsEmpty();
      item.layer = item.pictureRect == options_.screen;
    }
    if (auto* popup = ControlAs<PopupWindow>(c); popup && popup->Modal) item.layer = true;
    if (std::optional<TextDraw> d = TextOf(c); d && !Blank(d->text)) Measure(c, path, *d, clip, scrolled, item);
    items_.push_back(item);
    const bool scrolls = scrolled || ControlAs<Scrollable>(c) != nullptr || (Scrolls() && Scrolls()(c));
    for (size_t i = c->ZOrder.size(); i-- > 0;) {
      Control* child = c->ZOrder[i];
      Visit(child, path + "/" + NameOf(child), scrolls);
    }
  }

  void Measure(Control* c, const std::string& path, const TextDraw& d, const Rect& clip, bool scrolled, Item& item) {
    FontImpl* fonts = FontImpl::GetInstance();
    auto* label = ControlAs<Label>(c);
    const std::wstring whole = label && !label->FittedFrom.empty() ? label->FittedFrom : d.text;
    const bool mayCut = d.typed || Outside(whole) || (label && label->FittedFromOutside);
    std::wstring cut;
    const bool cutNow = d.fitted && CutTextToBox(d.text, d.font, d.style, d.box, d.singleLine, &cut);
    const std::wstring& shown = cutNow ? cut : d.text;
    if (!mayCut) {
      if (cutNow) Add("cut", path, "", Quoted(d.text) + " " + Overflow(d.text, d) + ": the player reads " + Quoted(cut));
      else if (label && !label->FittedFrom.empty())
        Add("cut", path, "", Quoted(label->FittedFrom) + " was cut to " + Quoted(label->Text) + " in a " +
                                 std::to_string(d.box.Width()) + " px box");
    }
    // A box sized to its text (a few pixels over it) follows the text in
    // any language; a fixed box must hold each.
    const bool sizedToText =
        d.singleLine && d.box.Width() - fonts->GetTextWidth(d.text, d.font, d.style) <= kTouch + 1;
    if (!cutNow && d.fitted && !sizedToText) {
      // A caption shows in the system's language: the box holds each.
      for (const std::string& utf8 : lb::CaptionTextsLike(WStringToUtf8(d.text))) {
        const std::wstring other = Utf8ToWString(utf8);
        std::wstring otherCut;
        if (other != d.text && CutTextToBox(other, d.font, d.style, d.box, d.singleLine, &otherCut))
          Add("cut", path, "", "in its other language " + Quoted(other) + " " + Overflow(other, d));
      }
    }
    const Rect placed = OnScreen(c, PlacedText(shown, d));
    item.hasText = true;
    item.text = d.text;
    item.textRect = Intersect(placed, clip);
    // A parent that clips a text it does not scroll cuts its glyphs with
    // no ellipsis.
    if (!scrolled && !placed.IsEmpty() && !item.textRect.IsEmpty() &&
        (placed.left < clip.left - 1 || placed.right > clip.right + 1 || placed.top < clip.top - 1 ||
         placed.bottom > clip.bottom + 1)) {
      Add("edge", path, "", Quoted(d.text) + " runs past the edge its parent " + NameOf(c->Parent ? c->Parent : c) +
                                " clips at (" + Box(placed) + " drawn, " + Box(clip) + " shown)");
    }
  }

  static std::string Box(const Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " to " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
  }

  static std::string Overflow(const std::wstring& text, const TextDraw& d) {
    FontImpl* fonts = FontImpl::GetInstance();
    if (d.singleLine)
      return "is " + std::to_string(fonts->GetTextWidth(text, d.font, d.style)) + " px wide in a " +
             std::to_string(d.box.Width()) + " px box";
    return "wraps to " + std::to_string(fonts->GetTextHeight(text, d.font, d.style, d.box, false)) + " px in a " +
           std::to_string(d.box.Width()) + "x" + std::to_string(d.box.Height()) + " px box";
  }

  void CheckPairs() {
    for (size_t i = 0; i < items_.size(); ++i) {
      const Item& t = items_[i];
      if (!t.hasText || t.textRect.IsEmpty()) continue;
      for (size_t j = i + 1; j < items_.size(); ++j) {
        const Item& p = items_[j];
        // Past a layer the text lies under it by design.
        if (p.layer) break;
        if (p.hasText && Meets(t.textRect, p.textRect) && !Shadow(t, p))
          Add("overlaps", p.path, t.path, Quoted(p.text) + " is drawn over the text " + t.path + " " + Quoted(t.text));
        else if (p.picture && Meets(t.textRect, p.pictureRect))
          Add("under", t.path, p.path, Quoted(t.text) + " lies under the picture " + p.path + " (" + Box(p.pictureRect) +
                                           "), drawn after it");
      }
    }
  }

  // The same text a few pixels off: one is the other's drop shadow.
  static bool Shadow(const Item& a, const Item& b) {
    return a.text == b.text && std::abs(a.textRect.left - b.textRect.left) <= kTouch &&
           std::abs(a.textRect.top - b.textRect.top) <= kTouch;
  }

  bool Excepted(const Fault& f) const {
    for (const KnownTextException& e : kKnownExceptions) {
      if (f.kind != e.kind) continue;
      const std::string other = e.other;
      if (MatchesPattern(e.control, f.path) && (other.empty() || MatchesPattern(other, f.other))) return true;
      if (f.kind == "overlaps" && MatchesPattern(e.control, f.other) && (other.empty() || MatchesPattern(other, f.path)))
        return true;
    }
    return false;
  }

  const DrawnTextOptions& options_;
  std::vector<Item> items_;
  std::vector<Fault> faults_;
};

}  // namespace

void SetDrawnPictureProbe(DrawnPictureProbe probe) { Probe() = std::move(probe); }
void SetScrollingProbe(ScrollingProbe probe) { Scrolls() = std::move(probe); }

std::vector<std::string> CheckDrawnTexts(Control* root, const DrawnTextOptions& options) {
  Walk walk(root, options);
  return walk.Report();
}

std::vector<std::string> DrawnWindows(Control* root) {
  std::vector<std::string> out;
  if (root == nullptr) return out;
  for (size_t i = root->ZOrder.size(); i-- > 0;) {
    Control* w = root->ZOrder[i];
    if (w->Visible && w->TotalAlpha() >= kUnseenAlpha) out.push_back(NameOf(w));
  }
  return out;
}

std::string DrawnTextReport(Control* root, const std::vector<std::string>& faults) {
  std::string out = "windows:";
  for (const std::string& w : DrawnWindows(root)) out += " " + w;
  out += "\n";
  if (faults.empty()) out += "clean\n";
  for (const std::string& f : faults) out += f + "\n";
  return out;
}

}  // namespace MYUI
