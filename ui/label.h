// The plain display controls: labels (one wide text), panels (containers
// that dock and align their children), pictures (only their background),
// picture and label conditions (one entry of a list chosen by an index)
// and multi-pictures (ten state images chosen by a state number).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/control.h"
#include "ui/font.h"

namespace MYUI {

class Label : public Control {
  ZRGL_DECLARE_CLASS();

 public:
  Label();

  FontDesc TextFont;
  bool TextSL = true;
  int32_t TextAlign = 0;
  std::string TextKey;
  std::wstring Text;
  // The whole text when the code cut it to fit (TextUtil's fitting), so a
  // check can tell a cut name from a text that was short anyway; empty
  // otherwise. A later SetText forgets it.
  std::wstring FittedFrom;
  // FittedFrom came from outside the game (a player's name the server
  // sent): a fixed box cuts it with an ellipsis by design.
  bool FittedFromOutside = false;
  // The layout's type size once TextUtil::FitName has set a name smaller
  // to fit it whole (0 before): every name starts from it again.
  int32_t FitFontSize = 0;
  int32_t LineSpacing = 1;
  FontStyle BackTextDetail;
  FontStyle GrayTextDetail;

  void ReadAttributes(const TiXmlElement* element) override;
  void CopyAttributes(const Control* other) override;
  void Refresh() override;
  void OnLoaded() override;
  void DrawContent() override;
  // Sizes the label to its text when AutoSize is set; always redraws.
  virtual int32_t AutoFit(UIEventArgs* args);

  // 0 when the text is the one shown (nothing happens), else AutoFit's
  // answer.
  int32_t SetText(const std::wstring& text);
  void SetTextA(const std::string& text);
  std::string GetTextA() const;

  // The text drawing shared by every text control: the style's text alpha
  // becomes the control's total alpha (kept in `style`), then the text is
  // placed in `box` and drawn.
  void DrawTextIn(const Rect& box, FontStyle& style) { DrawTextIn(box, style, Text); }
  // The same with a text of the caller's (an edit box's stars).
  void DrawTextIn(const Rect& box, FontStyle& style, const std::wstring& text);
};

class Panel : public Control {
  ZRGL_DECLARE_CLASS();

 public:
  void ArrangeChildren() override;
  void Layout() override;
};

class Picture : public Control {
  ZRGL_DECLARE_CLASS();
};

struct DataPicture {
  uint32_t Color = 0;
  ImageRef ImageA;
};

struct DataText {
  std::wstring text;
  std::string TextKey;
  FontStyle TextDetail;
};

void ReadDataPicture(const TiXmlElement* element, DataPicture& entry);
void ReadDataText(const TiXmlElement* element, DataText& entry);

class PictureCondition : public Picture {
  ZRGL_DECLARE_CLASS();

 public:
  static constexpr uint16_t kNone = 0xFFFF;

  uint16_t Index = kNone;
  std::vector<DataPicture> DataPictures;

  void ReadAttributes(const TiXmlElement* element) override;
  void CopyAttributes(const Control* other) override;
  void Refresh() override;
  int32_t GetDrawState() override { return 0; }
  void DrawBackground() override;
};

class LabelCondition : public PictureCondition {
  ZRGL_DECLARE_CLASS();

 public:
  FontDesc TextFont;
  int32_t TextAlign = 3;
  bool TextSL = true;
  std::vector<DataText> DataTexts;

  void ReadAttributes(const TiXmlElement* element) override;
  void CopyAttributes(const Control* other) override;
  void DrawContent() override;
};

class MultiPicture : public Picture {
  ZRGL_DECLARE_CLASS();

 public:
  uint32_t State = 0;
  ImageRef StateImage[10];

  void ReadAttributes(const TiXmlElement* element) override;
  void CopyAttributes(const Control* other) override;
  void DrawBackground() override;
  void SetState(uint32_t state);
};

}  // namespace MYUI
