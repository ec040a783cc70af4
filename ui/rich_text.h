// Text made of differently styled pieces.
//
// A rich label draws its segments one after another as one flowing text,
// each in its own style. A rich text is a scrollable column of paragraphs
// (RTMass labels holding their lines), each as high as its lines, which
// reports a click on a link (a control whose class is, or derives from,
// "RTLink"). No markup is parsed here: screens build the paragraphs.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/label.h"
#include "ui/scroll.h"

namespace MYUI {

class RichLabel : public Label {
  ZRGL_DECLARE_CLASS();

 public:
  std::vector<DataText> Segments;

  void ReadAttributes(const TiXmlElement* element) override;
  void CopyAttributes(const Control* other) override;
  // The label's refresh, then the text from the segments again.
  void Refresh() override;
  // The label's text becomes the segments' texts joined.
  void OnLoaded() override;
  int32_t GetDrawState() override { return 0; }
  void DrawContent() override;
};

// The rich-text elements: class records for is-a tests, no behaviour of
// their own.
class RTElem : public Label {
  ZRGL_DECLARE_CLASS();
};

// A paragraph: its lines are its children, listed top to bottom, each
// given an equal share of the paragraph's height.
class RTMass : public RTElem {
  ZRGL_DECLARE_CLASS();

 public:
  std::vector<Control*> Lines;

  void ArrangeChildren() override;
  void NotifyChildRemoved(UIEventArgs* args) override;
  // Adds `line` as a child and as the last line.
  void AddLine(Control* line);
};

class RTIcon : public RTElem {
  ZRGL_DECLARE_CLASS();
};

class RTText : public RTElem {
  ZRGL_DECLARE_CLASS();
};

class RTLink : public RTText {
  ZRGL_DECLARE_CLASS();
};

class RichText : public Scrollable {
  ZRGL_DECLARE_CLASS();

 public:
  int32_t LineHeight = 0;
  int32_t ExtraWidth = 0;
  std::vector<Control*> Paragraphs;  // children, top to bottom

  void ReadAttributes(const TiXmlElement* element) override;
  void CopyAttributes(const Control* other) override;
  // Also removes and destroys every paragraph.
  void Refresh() override;
  void ArrangeChildren() override;
  void Layout() override;
  void NotifyChildRemoved(UIEventArgs* args) override;
  void OnClick(UIEventArgs* args) override;

  // Adds `paragraph` as a child and as the last paragraph.
  void AddParagraph(Control* paragraph);
  // Removes and destroys a paragraph; nothing for other controls.
  void RemoveParagraph(Control* paragraph);
  void ClearParagraphs();

 private:
  int32_t LinesOf(const Control* paragraph) const;
};

}  // namespace MYUI
