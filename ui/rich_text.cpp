// [SECTION] index: rich label | elements and paragraphs | rich text
#include "ui/rich_text.h"

#include <algorithm>

#include "ui/attributes.h"

namespace MYUI {

ZRGL_DEFINE_CLASS(RichLabel, "RichLabel", Label);
ZRGL_DEFINE_CLASS(RTElem, "RTElem", Label);
ZRGL_DEFINE_CLASS(RTMass, "RTMass", RTElem);
ZRGL_DEFINE_CLASS(RTIcon, "RTIcon", RTElem);
ZRGL_DEFINE_CLASS(RTText, "RTText", RTElem);
ZRGL_DEFINE_CLASS(RTLink, "RTLink", RTText);
ZRGL_DEFINE_CLASS(RichText, "RichText", Scrollable);

// ---------------------------------------------------------------------------
// [SECTION] Rich label

LB_CONTROL_ATTRIBUTES(RichLabel, Label,
    List<&RichLabel::Segments, &ReadDataText, ListCopy::kReplace>("DataTexts", "DataText"))

void RichLabel::Refresh() {
  Label::Refresh();
  OnLoaded();
}

void RichLabel::OnLoaded() {
  std::wstring all;
  for (const DataText& s : Segments) all += s.text;
  SetText(all);
}

// Relies on Text being the segments joined, as OnLoaded leaves it: the measurement takes Text
// while the drawing takes Segments, so code that changes Segments must rebuild Text before the
// next draw.
void RichLabel::DrawContent() {
  if (Text.empty()) return;
  FontImpl* fonts = FontImpl::GetInstance();
  // The whole text decides where the first segment starts; each segment
  // then starts where the one before it ended, in its own colours.
  const Rect m = fonts->MeasureText(Text, TextFont, BackTextDetail, GetInnerRect(), TextSL, TextAlign);
  Point pen{m.left, m.top};
  for (const DataText& s : Segments)
    pen = fonts->DrawText(s.text, TextFont, s.TextDetail, m, TextSL, true, Rect{pen.x, pen.y, pen.x, pen.y}, 1, 3);
}

// ---------------------------------------------------------------------------
// [SECTION] Elements and paragraphs

void RTMass::ArrangeChildren() {
  if (Lines.empty()) return;
  // The early return above keeps this from dividing by zero. The remainder is dropped: a height of
  // 100 over 3 lines gives 33 each and leaves one pixel at the bottom.
  const int32_t h = CurrentSize.height / int32_t(Lines.size());
  UIEventArgs self = SenderRecord(this);
  for (size_t i = 0; i < Lines.size(); ++i) {
    Control* line = Lines[i];
    Scrollable::MoveChild(line, {0, int32_t(i) * h}, &self);
    const Size size = line->ClampSize({CurrentSize.width, h});
    // Lines that already have their size are skipped, so a settled paragraph sends no layout
    // notifications.
    if (size == line->CurrentSize) continue;
    line->CurrentSize = size;
    line->NotifyLayoutChanged(&self);
  }
}

// Param1 carries the removed child. Its pointer leaves Lines before the base class handles the
// removal, so that no later arrange reaches it.
void RTMass::NotifyChildRemoved(UIEventArgs* a) {
  if (a) Lines.erase(std::remove(Lines.begin(), Lines.end(), reinterpret_cast<Control*>(a->Param1)), Lines.end());
  RTElem::NotifyChildRemoved(a);
}

void RTMass::AddLine(Control* line) {
  if (!line) return;
  AddChild(line, 1);
  // Lists the line only if it now has this paragraph as its parent, so Lines does not name a
  // control that was not taken in as a child.
  if (line->Parent == this) Lines.push_back(line);
  InvalidateLayout();
}

// ---------------------------------------------------------------------------
// [SECTION] Rich text

LB_CONTROL_ATTRIBUTES(RichText, Scrollable,
    Attr<&RichText::LineHeight>("LineHeight"))

int32_t RichText::LinesOf(const Control* p) const {
  // A control that is not an RTMass counts as having no lines, so it is offered a height of 0 and
  // keeps only what ClampSize grants it.
  const RTMass* mass = ControlAs<RTMass>(p);
  return mass ? int32_t(mass->Lines.size()) : 0;
}

// The height is counted from the lines, not measured: with a LineHeight of 20, paragraphs of 2 and
// 3 lines give 100 plus padding and bar. The bar sizes are added because the inner rectangle
// leaves them out.
void RichText::Layout() {
  const Rect r = GetInnerRect();
  int32_t lines = 0;
  for (const Control* p : Paragraphs) lines += LinesOf(p);
  ApplyContentSize({r.Width() + ExtraWidth + Padding.left + Padding.right + VBarWidth(),
                    LineHeight * lines + Padding.top + Padding.bottom + HBarHeight()});
}

void RichText::ArrangeChildren() {
  PlaceScrollBars();
  const Rect p = GetPreferredInnerRect();
  const Rect r = GetInnerRect();
  int32_t top = p.top - OffsetY();
  UIEventArgs self = SenderRecord(this);
  for (size_t i = 0; i < Paragraphs.size(); ++i) {
    Control* paragraph = Paragraphs[i];
    MoveChild(paragraph, {p.left - OffsetX(), top}, &self);
    const Size size = paragraph->ClampSize({r.right + ExtraWidth - r.left, LineHeight * LinesOf(paragraph)});
    if (!(size == paragraph->CurrentSize)) {
      paragraph->CurrentSize = size;
      paragraph->NotifyLayoutChanged(&self);
    }
    // Advances by the clamped height rather than the requested one, so a paragraph held to a
    // larger minimum pushes the next down instead of overlapping it.
    top += paragraph->CurrentSize.height;
  }
}

void RichText::AddParagraph(Control* paragraph) {
  if (!paragraph) return;
  AddChild(paragraph, 1);
  if (paragraph->Parent == this) Paragraphs.push_back(paragraph);
  InvalidateLayout();
}

void RichText::RemoveParagraph(Control* paragraph) {
  auto it = std::find(Paragraphs.begin(), Paragraphs.end(), paragraph);
  if (it == Paragraphs.end()) return;
  // Leaves the list before the child is removed, so nothing that runs during the removal finds it
  // in Paragraphs.
  Paragraphs.erase(it);
  RemoveChild(paragraph, 1);
}

void RichText::ClearParagraphs() {
  // Works on a copy, because RemoveParagraph erases from Paragraphs and would invalidate the
  // iterators of a loop over it.
  const std::vector<Control*> all = Paragraphs;
  for (Control* p : all) RemoveParagraph(p);
}

void RichText::Refresh() {
  Label::Refresh();
  ClearParagraphs();
}

void RichText::NotifyChildRemoved(UIEventArgs* a) {
  if (a)
    Paragraphs.erase(std::remove(Paragraphs.begin(), Paragraphs.end(), reinterpret_cast<Control*>(a->Param1)),
                     Paragraphs.end());
  Scrollable::NotifyChildRemoved(a);
}

void RichText::OnClick(UIEventArgs* a) {
  // A press that moved was a scroll, not a click on the link.
  if (!a || !a->Sender || a->Sender->Moved || a->Button != 1) return;
  if (!a->Sender->IsA(RTLink::StaticClassInfo())) return;
  UIEventArgs e = SenderRecord(this);
  // The event's sender is the rich text itself, so a listener finds the clicked link in Param1.
  e.Param1 = reinterpret_cast<intptr_t>(a->Sender);
  SendEvent(UIEvent::kRichTextLink, &e);
}

}  // namespace MYUI
