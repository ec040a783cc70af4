/*
 * Draws the plain text and picture controls and cuts text that is too large for its box. Label
 * text goes through SetText, which sizes an AutoSize label to it; at drawing, a label of fixed
 * size has its text shortened instead. Condition controls draw the entry their Index chooses, from
 * lists read out of the layout. The stored text stays whole, since a cut copy is made only for the
 * draw.
 */
#include "ui/label.h"

#include <tinyxml.h>

#include <algorithm>

#include "ui/attributes.h"
#include "ui/layout_values.h"
#include "ui/text_fit.h"
#include "ui/text_util.h"

namespace MYUI {

ZRGL_DEFINE_CLASS(Label, "Label", Control);
ZRGL_DEFINE_CLASS(Panel, "Panel", Control);
ZRGL_DEFINE_CLASS(Picture, "Picture", Control);
ZRGL_DEFINE_CLASS(PictureCondition, "PictureCondition", Picture);
ZRGL_DEFINE_CLASS(LabelCondition, "LabelCondition", PictureCondition);
ZRGL_DEFINE_CLASS(MultiPicture, "MultiPicture", Picture);

namespace {

uint32_t AlphaByteOf(const Control* c) {
  // The clamp keeps the product within one byte before the shift: a total alpha of 0.5 gives 127,
  // so 0x7F000000.
  float a = std::clamp(c->TotalAlpha(), 0.0f, 1.0f);
  return uint32_t(a * 255.0f) << 24;
}

}  // namespace

std::wstring FitTextToBox(const std::wstring& text, const FontDesc& font, const FontStyle& style, const Rect& box,
                          bool singleLine) {
  std::wstring cut;
  return CutTextToBox(text, font, style, box, singleLine, &cut) ? cut : text;
}

// Returns true only when the text had to be cut; `out` is written in that case alone, so callers
// must keep using the original on false.
bool CutTextToBox(const std::wstring& text, const FontDesc& font, const FontStyle& style, const Rect& box,
                  bool singleLine, std::wstring* out) {
  static const std::wstring kMore = L"...";
  FontImpl* fonts = FontImpl::GetInstance();
  if (text.empty()) return false;
  // Trailing spaces and line breaks go first, so the dots follow the last visible character. With
  // n of 0 only the dots remain.
  auto shortened = [&](size_t n) {
    std::wstring cut = text.substr(0, n);
    while (!cut.empty() && (cut.back() == L' ' || cut.back() == L'\n')) cut.pop_back();
    return cut + kMore;
  };
  if (singleLine) {
    // A box narrower than one character places its text by a point (the
    // layouts' text holders): nothing to fit.
    if (box.Width() < font.size || fonts->GetTextWidth(text, font, style) <= box.Width()) return false;
    // Space for the dots is set aside first. In a box 100 wide with dots of 12, room is 88: eight
    // characters of 10 fit, and a ninth would make 90.
    const int32_t room = box.Width() - fonts->GetTextWidth(kMore, font, style);
    int32_t width = 0;
    size_t n = 0;
    for (; n < text.size(); ++n) {
      const int32_t w = fonts->GetTextWidth(std::wstring_view(text).substr(n, 1), font, style);
      if (width + w > room) break;
      width += w;
    }
    *out = shortened(n);
    return true;
  }
  if (box.Width() < font.size || box.Height() <= 0) return false;
  // At least one line shows, however low the box.
  const int32_t room = std::max(box.Height(), font.size + 1);
  if (fonts->GetTextHeight(text, font, style, box, false) <= room) return false;
  // Bisects for the longest prefix that fits together with its dots. `over` starts at the whole
  // text, just found too tall; `fits` starts at 0 unmeasured, so the dots alone are the fallback.
  // With 8 characters of which 5 fit, it tries 4, 6 and 5, then stops.
  size_t fits = 0, over = text.size();
  while (over - fits > 1) {
    const size_t mid = (fits + over) / 2;
    if (fonts->GetTextHeight(shortened(mid), font, style, box, false) <= room) fits = mid;
    else over = mid;
  }
  *out = shortened(fits);
  return true;
}

// ---------------------------------------------------------------- Label

Label::Label() : BackTextDetail(DefaultTextStyle()), GrayTextDetail(DefaultTextStyle()) {}

LB_CONTROL_ATTRIBUTES(Label, Control,
    Attr<&Label::TextFont>("TextFont"),
    Attr<&Label::TextAlign>("TextAlign"),
    Attr<&Label::TextSL>("TextSL"),
    Attr<&Label::TextKey>("TextKey"),
    Attr<&Label::BackTextDetail>("BackTextDetail"),
    Attr<&Label::GrayTextDetail>("GrayTextDetail"))

void Label::Refresh() {
  // A label with a key gets the key's text back on every refresh, replacing one set by code;
  // without a key the current text stays.
  if (!TextKey.empty()) SetText(StringToWString(TextKey));
  Control::Refresh();
}

void Label::OnLoaded() {
  if (!TextKey.empty()) SetText(StringToWString(TextKey));
}

int32_t Label::SetText(const std::wstring& text) {
  // Cleared ahead of the comparison, so setting the same text again also forgets the earlier
  // fitting.
  FittedFrom.clear();
  FittedFromOutside = false;
  if (text == Text) return 0;
  Text = text;
  UIEventArgs a;
  a.Sender = this;
  return AutoFit(&a);
}

void Label::SetTextA(const std::string& text) { SetText(StringToWString(text)); }
std::string Label::GetTextA() const { return WStringToString(Text); }

int32_t Label::AutoFit(UIEventArgs* args) {
  // Comes before the early returns because a new text needs a redraw even when the size does not
  // change.
  Invalidate();
  if (!AutoSize || Text.empty()) return 0;
  Rect r = FontImpl::GetInstance()->MeasureText(Text, TextFont, BackTextDetail, GetInnerRect(), TextSL, TextAlign);
  // Padding is added around the measured text: from 10 to 60 with 4 on both sides, the width is 64
  // - 6 = 58.
  Size s{(r.right + Padding.right) - (r.left - Padding.left), (r.bottom + Padding.bottom) - (r.top - Padding.top)};
  // An unchanged size still answers 1 but notifies nobody, which spares a needless layout pass.
  if (s == PreferredSize) return 1;
  PreferredSize = s;
  UIEventArgs a;
  a.Sender = args ? args->Sender : this;
  NotifyResized(&a);
  return 1;
}

void Label::DrawTextIn(const Rect& box, FontStyle& style, const std::wstring& text) {
  style.textColor = (style.textColor & 0x00FFFFFF) | AlphaByteOf(this);
  FontImpl* fonts = FontImpl::GetInstance();
  // A text that fits is drawn as it stands: a steady frame copies nothing.
  std::wstring cut;
  // An AutoSize label is never cut, as its box follows the text. `cut` is declared outside the
  // expression because `shown` may refer to it until the draw.
  const std::wstring& shown = !AutoSize && CutTextToBox(text, TextFont, style, box, TextSL, &cut) ? cut : text;
  Rect placed = fonts->MeasureText(shown, TextFont, style, box, TextSL, TextAlign);
  fonts->DrawText(shown, TextFont, style, placed, TextSL, false, Rect{}, LineSpacing, TextAlign);
}

void Label::DrawContent() {
  if (Text.empty()) return;
  // Only states 0 and 3 draw text; in any other state the label shows none.
  int32_t state = GetDrawState();
  if (state == 3) DrawTextIn(GetInnerRect(), GrayTextDetail);
  else if (state == 0) DrawTextIn(GetInnerRect(), BackTextDetail);
}

// ---------------------------------------------------------------- Panel

void Panel::Layout() {
  (void)MeasureContent({0, 0});
  ArrangeChildren();
}

void Panel::ArrangeChildren() {
  DockChildren({0, 0});
  AlignChildrenHorz({0, 0});
  AlignChildrenVert({0, 0});
}

// ---------------------------------------------------------------- entries

void ReadDataPicture(const TiXmlElement* e, DataPicture& entry) {
  ReadColor(e, "Color", entry.Color);
  ReadImage(e, "ImageA", entry.ImageA);
}

void ReadDataText(const TiXmlElement* e, DataText& entry) {
  ReadString(e, "TextKey", entry.TextKey);
  ReadFontStyle(e, "TextDetail", entry.TextDetail);
  // Converted once at reading, so drawing needs no conversion. Code that changes TextKey later
  // must also update `text`.
  entry.text = StringToWString(entry.TextKey);
}

// ---------------------------------------------------------------- PictureCondition

LB_CONTROL_ATTRIBUTES(PictureCondition, Control,
    Attr<&PictureCondition::Index>("Index"),
    List<&PictureCondition::DataPictures, &ReadDataPicture, ListCopy::kAppend>("DataPictures", "DataPicture"))

void PictureCondition::Refresh() {
  Control::Refresh();
  // A refresh withdraws the chosen entry, so Index has to be set again afterwards for one to show.
  if (Index != kNone) {
    Index = kNone;
    Invalidate();
  }
}

void PictureCondition::DrawBackground() {
  // The control's own background goes down first and stays visible when no entry is chosen.
  Control::DrawBackground();
  // An index past the list draws no entry.
  if (Index == kNone || Index >= DataPictures.size()) return;
  const DataPicture& p = DataPictures[Index];
  Rect r = AcceptInputInnerRect ? GetInnerRect() : GetRect();
  // The entry supplies only the colour; its alpha byte is replaced by the control's total alpha.
  DrawImageWithOption(r, (p.Color & 0x00FFFFFF) | AlphaByteOf(this), p.ImageA);
}

// ---------------------------------------------------------------- LabelCondition

LB_CONTROL_ATTRIBUTES(LabelCondition, PictureCondition,
    Attr<&LabelCondition::TextFont>("TextFont"),
    Attr<&LabelCondition::TextAlign>("TextAlign"),
    Attr<&LabelCondition::TextSL>("TextSL"),
    List<&LabelCondition::DataTexts, &ReadDataText, ListCopy::kReplace>("DataTexts", "DataText"))

void LabelCondition::DrawContent() {
  // The same Index picks the picture and the text, but each list has its own bound: Index 2 with
  // one picture and three texts draws the text alone.
  if (Index == kNone || Index >= DataTexts.size()) return;
  DataText& entry = DataTexts[Index];
  FontImpl* fonts = FontImpl::GetInstance();
  std::wstring cut;
  const std::wstring& shown =
      CutTextToBox(entry.text, TextFont, entry.TextDetail, GetInnerRect(), TextSL, &cut) ? cut : entry.text;
  Rect placed = fonts->MeasureText(shown, TextFont, entry.TextDetail, GetInnerRect(), TextSL, TextAlign);
  fonts->DrawText(shown, TextFont, entry.TextDetail, placed, TextSL, false, Rect{}, 1, 3);
}

// ---------------------------------------------------------------- MultiPicture

namespace {

// Ten images named StateImage0 to StateImage9.
void ReadStateImages(const TiXmlElement* e, const Attribute<MultiPicture>& self, MultiPicture& to) {
  // The appended digit is a placeholder overwritten on each pass, which works because the indices
  // stay within one digit.
  std::string name = std::string(self.name) + "0";
  for (int i = 0; i < 10; ++i) {
    name.back() = char('0' + i);
    ReadImage(e, name.c_str(), to.StateImage[i]);
  }
}

void CopyStateImages(MultiPicture& to, const MultiPicture& from) {
  for (int i = 0; i < 10; ++i) to.StateImage[i] = from.StateImage[i];
}

}  // namespace

LB_CONTROL_ATTRIBUTES(MultiPicture, Control,
    Attribute<MultiPicture>{"StateImage", &ReadStateImages, &CopyStateImages})

void MultiPicture::DrawBackground() {
  // This bound protects the ten-element array, since SetState accepts any number; a state of 10 or
  // more shows the ordinary background.
  if (State <= 9) DrawImageWithOption(GetRect(), 0xFFFFFFFF, StateImage[State]);
  else Control::DrawBackground();
}

void MultiPicture::SetState(uint32_t state) {
  State = state;
  Invalidate();
}

}  // namespace MYUI
