#include "ui/label.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

#include "ui/layout_values.h"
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
  float a = std::clamp(c->TotalAlpha(), 0.0f, 1.0f);
  return uint32_t(a * 255.0f) << 24;
}

// Each child of the list element is one entry: the child itself when it
// has the entry's name, else its first child of that name.
template <class Entry, class Reader>
void ReadEntries(const TiXmlElement* element, const char* list, const char* entryName,
                 std::vector<Entry>& out, Reader read) {
  const TiXmlElement* l = FindElement(element, list);
  if (!l) return;
  for (const TiXmlElement* c = l->FirstChildElement(); c; c = c->NextSiblingElement()) {
    Entry e;
    const TiXmlElement* src = strcmp(c->Value(), entryName) == 0 ? c : c->FirstChildElement(entryName);
    if (src) read(src, e);
    out.push_back(std::move(e));
  }
}

}  // namespace

// ---------------------------------------------------------------- Label

Label::Label() : BackTextDetail(DefaultTextStyle()), GrayTextDetail(DefaultTextStyle()) {}

void Label::ReadAttributes(const TiXmlElement* e) {
  Control::ReadAttributes(e);
  ReadFontDesc(e, "TextFont", TextFont);
  ReadInt(e, "TextAlign", TextAlign);
  ReadBool(e, "TextSL", TextSL);
  ReadString(e, "TextKey", TextKey);
  ReadFontStyle(e, "BackTextDetail", BackTextDetail);
  ReadFontStyle(e, "GrayTextDetail", GrayTextDetail);
}

void Label::CopyAttributes(const Control* other) {
  Control::CopyAttributes(other);
  const Label* o = ControlAs<Label>(other);
  if (!o) return;
  TextFont = o->TextFont;
  TextSL = o->TextSL;
  TextAlign = o->TextAlign;
  TextKey = o->TextKey;
  BackTextDetail = o->BackTextDetail;
  GrayTextDetail = o->GrayTextDetail;
}

void Label::Refresh() {
  if (!TextKey.empty()) SetText(StringToWString(TextKey));
  Control::Refresh();
}

void Label::OnLoaded() {
  if (!TextKey.empty()) SetText(StringToWString(TextKey));
}

int32_t Label::SetText(const std::wstring& text) {
  if (text == Text) return 0;
  Text = text;
  UIEventArgs a;
  a.Sender = this;
  return AutoFit(&a);
}

void Label::SetTextA(const std::string& text) { SetText(StringToWString(text)); }
std::string Label::GetTextA() const { return WStringToString(Text); }

int32_t Label::AutoFit(UIEventArgs* args) {
  Invalidate();
  if (!AutoSize || Text.empty()) return 0;
  Rect r = FontImpl::GetInstance()->MeasureText(Text, TextFont, BackTextDetail, GetInnerRect(), TextSL, TextAlign);
  Size s{(r.right + Padding.right) - (r.left - Padding.left), (r.bottom + Padding.bottom) - (r.top - Padding.top)};
  if (s == PreferredSize) return 1;
  PreferredSize = s;
  UIEventArgs a;
  a.Sender = args ? args->Sender : this;
  NotifyResized(&a);
  return 1;
}

void Label::DrawTextIn(const Rect& box, FontStyle& style) {
  style.textColor = (style.textColor & 0x00FFFFFF) | AlphaByteOf(this);
  FontImpl* fonts = FontImpl::GetInstance();
  Rect placed = fonts->MeasureText(Text, TextFont, style, box, TextSL, TextAlign);
  fonts->DrawText(Text, TextFont, style, placed, TextSL, false, Rect{}, LineSpacing, TextAlign);
}

void Label::DrawContent() {
  if (Text.empty()) return;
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
  entry.text = StringToWString(entry.TextKey);
}

// ---------------------------------------------------------------- PictureCondition

void PictureCondition::ReadAttributes(const TiXmlElement* e) {
  Control::ReadAttributes(e);
  int16_t index = int16_t(Index);
  ReadShort(e, "Index", index);
  Index = uint16_t(index);
  ReadEntries(e, "DataPictures", "DataPicture", DataPictures, ReadDataPicture);
}

void PictureCondition::CopyAttributes(const Control* other) {
  Control::CopyAttributes(other);
  const PictureCondition* o = ControlAs<PictureCondition>(other);
  if (!o) return;
  Index = o->Index;
  DataPictures.insert(DataPictures.end(), o->DataPictures.begin(), o->DataPictures.end());
}

void PictureCondition::Refresh() {
  Control::Refresh();
  if (Index != kNone) {
    Index = kNone;
    Invalidate();
  }
}

void PictureCondition::DrawBackground() {
  Control::DrawBackground();
  // An index past the list draws no entry.
  if (Index == kNone || Index >= DataPictures.size()) return;
  const DataPicture& p = DataPictures[Index];
  Rect r = AcceptInputInnerRect ? GetInnerRect() : GetRect();
  DrawImageWithOption(r, (p.Color & 0x00FFFFFF) | AlphaByteOf(this), p.ImageA);
}

// ---------------------------------------------------------------- LabelCondition

void LabelCondition::ReadAttributes(const TiXmlElement* e) {
  PictureCondition::ReadAttributes(e);
  ReadFontDesc(e, "TextFont", TextFont);
  ReadInt(e, "TextAlign", TextAlign);
  ReadBool(e, "TextSL", TextSL);
  ReadEntries(e, "DataTexts", "DataText", DataTexts, ReadDataText);
}

void LabelCondition::CopyAttributes(const Control* other) {
  PictureCondition::CopyAttributes(other);
  const LabelCondition* o = ControlAs<LabelCondition>(other);
  if (!o) return;
  TextFont = o->TextFont;
  TextAlign = o->TextAlign;
  TextSL = o->TextSL;
  DataTexts = o->DataTexts;
}

void LabelCondition::DrawContent() {
  if (Index == kNone || Index >= DataTexts.size()) return;
  DataText entry = DataTexts[Index];
  FontImpl* fonts = FontImpl::GetInstance();
  Rect placed = fonts->MeasureText(entry.text, TextFont, entry.TextDetail, GetInnerRect(), TextSL, TextAlign);
  fonts->DrawText(entry.text, TextFont, entry.TextDetail, placed, TextSL, false, Rect{}, 1, 3);
}

// ---------------------------------------------------------------- MultiPicture

void MultiPicture::ReadAttributes(const TiXmlElement* e) {
  Control::ReadAttributes(e);
  char name[] = "StateImage0";
  for (int i = 0; i < 10; ++i) {
    name[10] = char('0' + i);
    ReadImage(e, name, StateImage[i]);
  }
}

void MultiPicture::CopyAttributes(const Control* other) {
  Control::CopyAttributes(other);
  const MultiPicture* o = ControlAs<MultiPicture>(other);
  if (!o) return;
  for (int i = 0; i < 10; ++i) StateImage[i] = o->StateImage[i];
}

void MultiPicture::DrawBackground() {
  if (State <= 9) DrawImageWithOption(GetRect(), 0xFFFFFFFF, StateImage[State]);
  else Control::DrawBackground();
}

void MultiPicture::SetState(uint32_t state) {
  State = state;
  Invalidate();
}

}  // namespace MYUI
