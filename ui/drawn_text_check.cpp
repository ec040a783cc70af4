#include "ui/drawn_text_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstdlib>

#include "engine/baked_texts.h"
#include "engine/sprite_container.h"
#include "engine/sprite_instances.h"
#include "platform/captions.h"
#include "platform/utf8.h"
#include "ui/button.h"
#include "ui/combo_box.h"
#include "ui/edit_box.h"
#include "ui/label.h"
#include "ui/rich_text.h"
#include "ui/in_front.h"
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
    {"MainPage/PanelScroll/LabelScroll*", "edge", "",
     "the main page's notices scroll up through their band, the next one coming in as the last one leaves"},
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
    {"SelectMode/PanelMode*/ModeFace*/*", "under", "SelectMode/PanelMode*/PanelRect*",
     "the chosen mode's frame is a ring round its face: the face's words show through its clear middle"},
    {"SelectMode/PanelMode*/ModeFace*/*", "under", "SelectMode/PanelMode*/Panel1Lock*",
     "a locked mode's face is veiled by a see-through shade and its lock until it is unlocked"},
    {"Gaming/PanelSuperTime/ButtonUseSuperTime/*", "under", "Gaming/PanelSuperTime/PictureSuperTime*Effect",
     "the super-time button's ready glow is drawn round it and through its mark while it can be used"},
    {"*", "under", "ImePanel",
     "the keyboard band stands across the top of every screen while the player types, over what lies there"},
    {"ImePanel/*", "overlaps", "*",
     "the keyboard band stands across the top of every screen while the player types, over what lies there"},
    {"*Share/*Banner*", "under", "ShareBoard/*",
     "the share board stands over the card's foot while the player picks where to share; the shared picture is "
     "taken without it"},
    {"ShareBoard/*", "overlaps", "*Share/*Banner*",
     "the share board stands over the card's foot while the player picks where to share; the shared picture is "
     "taken without it"},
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

// The picture a control draws in its box as it stands, or null.
const ImageRef* DrawnImage(Control* c) {
  const int32_t state = c->GetDrawState();
  const ImageRef* image = nullptr;
  if (state == 0 && !c->BackImageA.IsEmpty()) image = &c->BackImageA;
  else if (state == 3 && !c->GrayImageA.IsEmpty()) image = &c->GrayImageA;
  if (auto* b = ControlAs<Button>(c); b && state == 2) image = b->DownImageA.IsEmpty() ? nullptr : &b->DownImageA;
  if (auto* m = ControlAs<MultiPicture>(c); m && m->State <= 9)
    image = m->StateImage[m->State].IsEmpty() ? nullptr : &m->StateImage[m->State];
  if (auto* p = ControlAs<PictureCondition>(c);
      p && p->Index != PictureCondition::kNone && p->Index < p->DataPictures.size() &&
      !p->DataPictures[p->Index].ImageA.IsEmpty())
    image = image ? image : &p->DataPictures[p->Index].ImageA;
  if (auto* box = ControlAs<CheckBox>(c); box && box->Checked && !box->CheckImage.IsEmpty())
    image = image ? image : &box->CheckImage;
  return image;
}

bool DrawsPicture(Control* c) {
  if (Probe()) {
    if (std::optional<bool> known = Probe()(c)) return *known;
  }
  return DrawnImage(c) != nullptr;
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
  Rect box = c->GetInnerRect();
  // A menu row's text starts after its indent (where its marks stand).
  if (auto* item = ControlAs<PopupMenuItem>(c)) box.left += item->Indent;
  return TextDraw{label->Text, label->TextFont, state == 3 ? label->GrayTextDetail : label->BackTextDetail,
                  box, label->TextSL, label->TextAlign, !label->AutoSize};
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

// [SECTION] ink and size

// Relative luminance of an sRGB colour (0xRRGGBB).
double Luminance(uint32_t rgb) {
  const auto channel = [](uint32_t v) {
    const double c = double(v & 0xFF) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(rgb >> 16) + 0.7152 * channel(rgb >> 8) + 0.0722 * channel(rgb);
}

double Contrast(uint32_t a, uint32_t b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string Hex(uint32_t rgb) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06x", unsigned(rgb & 0xFFFFFF));
  return buf;
}

// Where the game area lies in a drawn picture.
struct Screen {
  const lb::FrameImage* picture = nullptr;
  double left = 0, top = 0, scale = 1;

  static Screen Of(const DrawnTextOptions& o) {
    Screen s;
    s.picture = o.picture && o.picture->width > 0 && o.picture->height > 0 &&
                        o.picture->rgba.size() >= size_t(o.picture->width) * o.picture->height * 4
                    ? o.picture
                    : nullptr;
    if (!s.picture) return s;
    lb::ViewRect area = o.gameArea;
    if (area.width <= 0 || area.height <= 0) area = {0, 0, s.picture->width, s.picture->height};
    s.scale = double(area.width) / 960.0;
    s.left = area.x;
    // The view is placed from the bottom, as GL places it.
    s.top = double(s.picture->height - area.y - area.height);
    return s;
  }
  // 0xRRGGBB of each pixel of a design rectangle.
  std::vector<uint32_t> Pixels(const Rect& r) const {
    std::vector<uint32_t> out;
    if (!picture) return out;
    const int x0 = std::max(0, int(std::floor(left + r.left * scale)));
    const int y0 = std::max(0, int(std::floor(top + r.top * scale)));
    const int x1 = std::min(picture->width, int(std::ceil(left + r.right * scale)));
    const int y1 = std::min(picture->height, int(std::ceil(top + r.bottom * scale)));
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = &picture->rgba[(size_t(y) * picture->width + x) * 4];
        out.push_back(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
      }
    return out;
  }
};

// What lies under a text of `ink` in its drawn box: the pixels that are not
// the ink's own colour; their middle brightness is the background a reader
// sees. With almost none, the text is drawn in the colour of what it lies
// on. False when the box is too small to say.
bool BackgroundOf(const std::vector<uint32_t>& pixels, uint32_t ink, uint32_t* background) {
  constexpr int kInkLike = 40;
  if (pixels.size() < 12) return false;
  std::vector<std::pair<double, uint32_t>> others;
  for (uint32_t p : pixels) {
    int d = 0;
    for (int shift : {16, 8, 0}) d = std::max(d, std::abs(int((p >> shift) & 0xFF) - int((ink >> shift) & 0xFF)));
    if (d > kInkLike) others.push_back({Luminance(p), p});
  }
  if (others.size() * 7 < pixels.size()) {
    *background = ink;
    return true;
  }
  std::nth_element(others.begin(), others.begin() + others.size() / 2, others.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  *background = others[others.size() / 2].second;
  return true;
}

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
  // How the text is drawn: its ink (0xRRGGBB) and an outline around it,
  // its type size (0 when only its ink's height is known, `inkHeight`),
  // and whether it shows whole (not fading).
  uint32_t ink = 0;
  std::optional<uint32_t> outline;
  int32_t typeSize = 0;
  int32_t inkHeight = 0;
  bool opaque = true;
  // A word the stage draws faded (a rolling score's last digit under its
  // next): its motion's trail, not text read on its own.
  bool trail = false;
  // Words drawn into a window's picture: their ink against their own plate
  // is the art's (tests/sprite weighs it where the art is made); here only
  // what is drawn over them counts.
  bool inArt = false;
  // A disabled control's text is dimmed on purpose.
  bool disabled = false;
  // A picture a control's animation laid down (a sparkle, a glow): weighed
  // against the words of that control's own art (a banner's, under its
  // sparkle); an effect decorating other controls answers to the layout's
  // effect rules (screens/kit/effect_check.h), and its soft edges reach far
  // past what it covers.
  const Control* animationOf = nullptr;
  // A picture of the stage's layer over the screen (an energy unit flying
  // past): it hides what it passes for the moment, which is no fault, but
  // the ink under it is not weighed.
  bool veil = false;
};

struct Fault {
  std::string kind, path, other, line;
};

Rect Rounded(float l, float t, float r, float b) {
  return {int32_t(std::floor(l)), int32_t(std::floor(t)), int32_t(std::ceil(r)), int32_t(std::ceil(b))};
}

class Walk {
 public:
  Walk(Control* root, const DrawnTextOptions& options) : options_(options), screen_(Screen::Of(options)) {
    if (root == nullptr) return;
    // The stage's first pass lies under every window; its layer over the
    // screen went where the manager drew it, under the first modal popup.
    AddStageTexts(0);
    bool layered = false;
    for (size_t i = root->ZOrder.size(); i-- > 0;) {
      Control* w = root->ZOrder[i];
      if (!layered && StageLayerUnder() == w) {
        AddStageTexts(1);
        layered = true;
      }
      if (!w->Visible || w->TotalAlpha() < kUnseenAlpha) continue;
      Visit(w, NameOf(w), false);
    }
    if (!layered) AddStageTexts(1);
  }

  DrawnTextResult Report() {
    CheckPairs();
    CheckCaptions();
    CheckInk();
    DrawnTextResult out;
    for (const Fault& f : faults_)
      if (!Excepted(f)) out.faults.push_back(f.path + ": " + f.line);
    if (!screen_.picture) out.notChecked.push_back("ink contrast and type sizes: no picture of the screen was given");
    if (!unweighed_.empty())
      out.notChecked.push_back("ink contrast of " + std::to_string(unweighed_.size()) +
                               " texts fading or too small to sample (" + Sample(unweighed_) + ")");
    if (!unread_.empty())
      out.notChecked.push_back("the runs of " + std::to_string(unread_.size()) + " rich texts (" + Sample(unread_) +
                               ")");
    if (!stretched_.empty())
      out.notChecked.push_back("words in " + std::to_string(stretched_.size()) + " nine-part pictures (" +
                               Sample(stretched_) + ")");
    return out;
  }

 private:
  static std::string Sample(const std::vector<std::string>& paths) {
    std::string out;
    for (size_t i = 0; i < paths.size() && i < 3; ++i) out += (i ? ", " : "") + paths[i];
    if (paths.size() > 3) out += ", ...";
    return out;
  }

  bool Outside(const std::wstring& text) const {
    for (const std::wstring& o : options_.outsideTexts)
      if (!o.empty() && text.find(o) != std::wstring::npos) return true;
    return false;
  }

  void Add(const std::string& kind, const std::string& path, const std::string& other, const std::string& line) {
    faults_.push_back({kind, path, other, line});
  }

  // Words a player reads hold a letter or a digit; a lone star or note
  // drawn as a glyph is a mark, not text.
  static bool Readable(const std::string& words) {
    for (wchar_t ch : Utf8ToWString(words)) {
      // Letters of the Latin, Greek and Cyrillic blocks and of the CJK
      // scripts; the symbols and marks lie between them (U+2000-U+2E7F).
      if (ch < 0x80 ? std::isalnum(static_cast<unsigned char>(ch)) != 0 : (ch >= 0xC0 && ch < 0x2000) || ch >= 0x2E80)
        return true;
    }
    return false;
  }

  // Words drawn into a picture whose piece ends inside them: the player
  // reads part of a word ("FULL COM"), with no sign that more was meant.
  void CutByItsPicture(const Item& item) {
    Add("cut", item.path, "", Quoted(item.text) + " is cut by the edge of its picture: the player reads only part of it");
  }

  // The words of the stage's drawing of one pass, in the order drawn.
  void AddStageTexts(int pass) {
    if (!options_.stageTexts) return;
    for (const lb::DrawnBakedText& d : lb::LastDrawnBakedTexts()) {
      if (d.pass != pass || d.owner || (d.colour & 0xFF) < 13) continue;
      if (d.words.empty()) {
        Item veil;
        veil.path = "Stage/(picture)";
        veil.picture = veil.veil = true;
        veil.pictureRect = Intersect(Rounded(d.left, d.top, d.right, d.bottom), options_.screen);
        if (!veil.pictureRect.IsEmpty()) items_.push_back(std::move(veil));
        continue;
      }
      if (!Readable(d.words)) continue;
      Item item;
      item.path = "Stage/" + d.words;
      item.hasText = true;
      item.text = Utf8ToWString(d.words);
      item.textRect = Intersect(Rounded(d.left, d.top, d.right, d.bottom), options_.screen);
      if (item.textRect.IsEmpty()) continue;
      item.ink = d.colour >> 8;
      item.inkHeight = int32_t(std::lround(d.bottom - d.top));
      item.opaque = (d.colour & 0xFF) >= 242;
      item.trail = (d.colour & 0xFF) < 153;
      if (d.cut) CutByItsPicture(item);
      items_.push_back(std::move(item));
    }
  }

  // The words drawn into the picture a control shows, placed as the
  // renderer places the picture's key frame in the control's box.
  void AddPictureTexts(Control* c, const std::string& path, const Rect& clip) {
    const ImageRef* image = DrawnImage(c);
    if (!image || !image->frame) return;
    const SpriteKFrameIns* frame = image->frame;
    bool any = false;
    for (const SpriteModuleRef& ref : frame->moduleRefs) {
      const SpriteModuleIns* m = ref.container ? ref.container->GetModule(ref.moduleIndex) : nullptr;
      any = any || lb::BakedTextsOf(m) != nullptr;
    }
    if (!any) return;
    if (image->HasBorder()) {
      stretched_.push_back(path);
      return;
    }
    const float fw = float(int16_t(frame->bounds.right - frame->bounds.left));
    const float fh = float(int16_t(frame->bounds.bottom - frame->bounds.top));
    if (fw == 0 || fh == 0) return;
    const Rect box = OnScreen(c, c->GetRect());
    const float sx = float(box.Width()) / fw, sy = float(box.Height()) / fh;
    for (const SpriteModuleRef& ref : frame->moduleRefs) {
      const SpriteModuleIns* m = ref.container ? ref.container->GetModule(ref.moduleIndex) : nullptr;
      const std::vector<lb::BakedText>* texts = lb::BakedTextsOf(m);
      if (!texts || ref.flags != 0) continue;  // mirrored words are art, not text
      for (const lb::BakedText& t : *texts) {
        if (!Readable(t.words)) continue;
        Item item;
        item.c = c;
        item.path = path + "/\"" + t.words + "\"";
        item.hasText = true;
        item.text = Utf8ToWString(t.words);
        const float l = box.left + (ref.trans[0] + t.x) * sx, top = box.top + (ref.trans[1] + t.y) * sy;
        item.textRect = Intersect(Rounded(l, top, l + t.w * sx, top + t.h * sy), clip);
        if (item.textRect.IsEmpty()) continue;
        item.ink = t.colour >> 8;
        item.inkHeight = int32_t(std::lround(t.h * sy));
        item.opaque = c->TotalAlpha() >= 0.95f;
        item.inArt = true;
        if (t.cut) CutByItsPicture(item);
        items_.push_back(std::move(item));
      }
    }
  }

  // What the control's animations drew over it in the frame, in order: its
  // pictures (a sparkle, a glow) and its words (a banner's), before the
  // control's children.
  void AddAnimation(Control* c, const std::string& path, const Rect& clip) {
    for (const lb::DrawnBakedText& d : lb::LastDrawnBakedTexts()) {
      if (d.owner != c) continue;
      Item item;
      item.c = c;
      const Rect box = Intersect(Rounded(d.left, d.top, d.right, d.bottom), clip);
      if (box.IsEmpty()) continue;
      if (d.words.empty()) {
        item.path = path + "/(animation)";
        item.picture = true;
        item.pictureRect = box;
        item.animationOf = c;
      } else {
        if (!Readable(d.words)) continue;
        item.path = path + "/\"" + d.words + "\"";
        item.hasText = true;
        item.text = Utf8ToWString(d.words);
        item.textRect = box;
        item.ink = d.colour >> 8;
        item.inkHeight = int32_t(std::lround(d.bottom - d.top));
        item.opaque = (d.colour & 0xFF) >= 242;
        item.inArt = true;
        if (d.cut) CutByItsPicture(item);
      }
      items_.push_back(std::move(item));
    }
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
    if (ControlAs<RichLabel>(c)) unread_.push_back(path);
    if (std::optional<TextDraw> d = TextOf(c); d && !Blank(d->text)) Measure(c, path, *d, clip, scrolled, item);
    items_.push_back(item);
    if (item.picture) AddPictureTexts(c, path, clip);
    AddAnimation(c, path, clip);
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
    item.ink = d.style.textColor & 0xFFFFFF;
    if ((d.style.effect & FontStyle::kKindMask) == FontStyle::kOutline && (d.style.outlineColor >> 24) >= 0x80)
      item.outline = d.style.outlineColor & 0xFFFFFF;
    item.typeSize = d.font.size;
    item.opaque = c->TotalAlpha() >= 0.95f && (d.style.textColor >> 24) >= 0xF2;
    item.disabled = c->GetDrawState() == 3;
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
        if (p.hasText && Meets(t.textRect, p.textRect) && !Shadow(t, p) && !t.trail && !p.trail)
          Add("overlaps", p.path, t.path, Quoted(p.text) + " is drawn over the text " + t.path + " " + Quoted(t.text));
        else if (p.picture && Meets(t.textRect, p.pictureRect) && Covers(p, t))
          Add("under", t.path, p.path, Quoted(t.text) + " lies under the picture " + p.path + " (" + Box(p.pictureRect) +
                                           "), drawn after it");
      }
    }
  }

  // A caption laid over a button (a label of its own, drawn after the
  // button) reads as the button's only while it stays on it: one wider
  // than its button spills onto the page, or into the next button.
  void CheckCaptions() {
    for (size_t i = 0; i < items_.size(); ++i) {
      const Item& t = items_[i];
      // A text on a plate of its own (a button's caption, a count badge)
      // lies on that plate.
      if (!t.hasText || t.textRect.IsEmpty() || t.inArt || t.c == nullptr || t.picture || ControlAs<Button>(t.c))
        continue;
      // The picture it is drawn on: the last one under its middle. Only a
      // button makes it a caption; a badge's own plate over a button's
      // corner does not.
      const Point centre{(t.textRect.left + t.textRect.right) / 2, (t.textRect.top + t.textRect.bottom) / 2};
      const Item* under = nullptr;
      for (size_t j = i; j-- > 0;) {
        const Item& p = items_[j];
        if (p.layer) break;
        if (p.picture && !p.veil && p.animationOf == nullptr && p.pictureRect.Contains(centre)) {
          under = &p;
          break;
        }
      }
      if (under == nullptr || !ControlAs<Button>(under->c)) continue;
      const Rect& plate = under->pictureRect;
      if (t.textRect.left >= plate.left - kTouch && t.textRect.right <= plate.right + kTouch &&
          t.textRect.top >= plate.top - kTouch && t.textRect.bottom <= plate.bottom + kTouch)
        continue;
      std::string into;
      for (const Item& p : items_)
        if (&p != under && p.picture && !p.layer && ControlAs<Button>(p.c) && Meets(t.textRect, p.pictureRect)) {
          into = " into " + p.path;
          break;
        }
      Add("spills", t.path, under->path, Quoted(t.text) + " spills off the button " + under->path + " it captions" + into +
                                             " (" + Box(t.textRect) + " drawn, the button " + Box(plate) + ")");
    }
  }

  // Each text that is read as it lies (nothing drawn after it meets it, no
  // layer over it): its size on this screen and its ink against what lies
  // under it in the picture.
  void CheckInk() {
    if (!screen_.picture) return;
    size_t lastLayer = 0;
    for (size_t i = 0; i < items_.size(); ++i)
      if (items_[i].layer) lastLayer = i;
    for (size_t i = lastLayer; i < items_.size(); ++i) {
      const Item& t = items_[i];
      if (!t.hasText || t.textRect.IsEmpty() || CoveredLater(i)) continue;
      CheckSize(t);
      if (t.inArt || t.disabled) continue;
      uint32_t background = 0;
      if (!t.opaque || !BackgroundOf(screen_.Pixels(t.textRect), t.ink, &background)) {
        unweighed_.push_back(t.path);
        continue;
      }
      double ratio = Contrast(t.ink, background);
      if (t.outline) ratio = std::max(ratio, Contrast(t.ink, *t.outline));
      if (ratio >= kInkContrastFloor) continue;
      char figure[16];
      std::snprintf(figure, sizeof figure, "%.1f:1", ratio);
      Add("contrast", t.path, "", Quoted(t.text) + " in " + Hex(t.ink) + " on " + Hex(background) + " stands out " +
                                      figure + ", under the floor of " + std::to_string(int(kInkContrastFloor)) +
                                      ":1");
    }
  }

  void CheckSize(const Item& t) {
    const double scale = screen_.scale;
    if (t.typeSize > 0) {
      const double px = t.typeSize * scale;
      if (px + 0.01 < kLeastReadablePx)
        Add("small", t.path, "", Quoted(t.text) + " is set at " + std::to_string(t.typeSize) + " px, " + Px(px) +
                                     " on this screen: the least that reads is " + std::to_string(kLeastReadablePx) +
                                     " px");
    } else if (t.inkHeight > 0) {
      const double px = t.inkHeight * scale;
      if (px + 0.01 < kLeastReadableInkPx)
        Add("small", t.path, "", Quoted(t.text) + " stands " + Px(px) + " high on this screen: the least that reads is " +
                                     std::to_string(kLeastReadableInkPx) + " px");
    }
  }

  static std::string Px(double px) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%.1f px", px);
    return buf;
  }

  // Whether anything drawn after item `i` meets its text (a fault of its
  // own, or an excepted veil).
  bool CoveredLater(size_t i) const {
    const Item& t = items_[i];
    for (size_t j = i + 1; j < items_.size(); ++j) {
      const Item& p = items_[j];
      if ((p.hasText && Meets(t.textRect, p.textRect) && !Shadow(t, p)) ||
          (p.picture && Meets(t.textRect, p.pictureRect) && (p.veil || Covers(p, t))))
        return true;
    }
    return false;
  }

  // Whether picture `p`, drawn after text `t`, counts over it.
  static bool Covers(const Item& p, const Item& t) {
    return !p.veil && (p.animationOf == nullptr || p.animationOf == t.c);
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
  Screen screen_;
  std::vector<Item> items_;
  std::vector<Fault> faults_;
  std::vector<std::string> unweighed_, unread_, stretched_;
};

}  // namespace

void SetDrawnPictureProbe(DrawnPictureProbe probe) { Probe() = std::move(probe); }
void SetScrollingProbe(ScrollingProbe probe) { Scrolls() = std::move(probe); }

DrawnTextResult CheckDrawnScreen(Control* root, const DrawnTextOptions& options) {
  Walk walk(root, options);
  return walk.Report();
}

std::vector<std::string> CheckDrawnTexts(Control* root, const DrawnTextOptions& options) {
  return CheckDrawnScreen(root, options).faults;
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

std::string DrawnTextReport(Control* root, const std::vector<std::string>& faults,
                            const std::vector<std::string>& notChecked) {
  std::string out = "windows:";
  for (const std::string& w : DrawnWindows(root)) out += " " + w;
  out += "\n";
  if (faults.empty()) out += "clean\n";
  for (const std::string& f : faults) out += f + "\n";
  for (const std::string& n : notChecked) out += "not checked: " + n + "\n";
  return out;
}

}  // namespace MYUI
