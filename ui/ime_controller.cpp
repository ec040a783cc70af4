// [SECTION] index: panel | controller: opening and hiding, the OK button,
// text from the desktop | bridge functions
#include "ui/ime_controller.h"

#include "platform/log.h"
#include "platform/utf8.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/font.h"
#include "ui/keyboard_focus.h"
#include "ui/ui_manager.h"

namespace MYUI {

// Stands between the desktop's text input and the edit box that has the keyboard. Platform text,
// paste and key events reach the controller, which edits field_, shows the result in the panel and
// passes changed text on to KeyboardFocus; shown_ gates all of these events. The panel is made on
// first need and may be destroyed from outside, so the controller keeps the text, OK title and OK
// width itself and works without a panel. The bridge functions at the end forward to the one
// controller.
ZRGL_DEFINE_CLASS(ImePanel, "ImePanel", FixedWindow);

namespace {

// Moves and resizes a control to r, given in its parent's coordinates. Preferred and current size
// are set together, before the layout notification, so its handlers see the final size.
void Place(Control* c, const Rect& r) {
  UIEventArgs a = SenderRecord(c);
  c->Position = {r.left, r.top};
  c->NotifyMoved(&a);
  c->PreferredSize = c->CurrentSize = {r.Width(), r.Height()};
  c->NotifyLayoutChanged(&a);
}

constexpr uint16_t kCaretFrame = 3;  // of the "Input" art

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Panel

void ImePanel::OnLoaded() {
  FixedWindow::OnLoaded();
  // Either control may be missing from the layout, so the code that uses these two pointers tests
  // them first.
  txtInput = ControlAs<Label>(FindControlByName("txtInput"));
  btnOK = ControlAs<Button>(FindControlByName("btnOK"));
  caretImage = ImageRef("Input", kCaretFrame);
}

void ImePanel::OnButtonClick(UIEventArgs* args) {
  FixedWindow::OnButtonClick(args);
  if (args && btnOK && args->Sender == btnOK) ImeController::SharedInstance()->OnOkPressed();
}

// Shows the composition inside the text at the cursor without making it part of the field. With
// text "abcd", cursor 2 and composition "xy" the label reads "abxycd", the composition starts at 2
// with length 2, and the caret index is 4. The cursor must lie within 0..text.size(), or insert
// throws.
void ImePanel::ShowText(const std::wstring& text, int32_t cursor, const std::wstring& composition, bool masked) {
  std::wstring shown = text;
  shown.insert(size_t(cursor), composition);
  // Masked after the insertion, so the composition is hidden too; the length stays the same, which
  // keeps the indices below valid.
  if (masked) shown.assign(shown.size(), L'*');
  compositionStart = cursor;
  compositionLength = int32_t(composition.size());
  caretIndex = cursor + compositionLength;
  if (txtInput) txtInput->SetText(shown);
  Invalidate();
}

// Shares the panel's width between field and button; vertical edges stay as they are. In a panel
// 480 wide, a button width of 60 ends the field at 420 - 2 * kMargin and starts the button at 420
// - kMargin, one margin apart. A width below 1 hides the button and gives its room to the field.
void ImePanel::LayoutOkButton(int32_t width) {
  if (!txtInput || !btnOK) return;
  const int32_t w = CurrentSize.width;
  const Rect field = txtInput->GetRect().Offset(txtInput->Position.x, txtInput->Position.y);
  const Rect button = btnOK->GetRect().Offset(btnOK->Position.x, btnOK->Position.y);
  if (width < 1) {
    Place(txtInput, {kMargin, field.top, w - kMargin, field.bottom});
    btnOK->SetVisible(false);
  } else {
    Place(txtInput, {kMargin, field.top, w - 2 * kMargin - width, field.bottom});
    Place(btnOK, {w - width - kMargin, button.top, w - kMargin, button.bottom});
    btnOK->SetVisible(true);
  }
  Invalidate();
}

void ImePanel::DrawForeground() {
  FixedWindow::DrawForeground();
  IRenderer* r = GetActiveRenderer();
  if (!r || !txtInput || !txtInput->Visible) return;
  const Point origin = GetScreenPosition();
  const Point at = txtInput->GetScreenPosition();
  // The label's inner rectangle, brought from screen coordinates into the panel's own by
  // subtracting the panel's origin.
  const Rect box = txtInput->GetInnerRect().Offset(at.x - origin.x, at.y - origin.y);
  const std::wstring& shown = txtInput->Text;
  FontImpl* fonts = FontImpl::GetInstance();
  FontStyle& style = txtInput->BackTextDetail;
  // The text is drawn left-aligned from the box's left edge; a prefix's
  // width is where the characters after it start.
  auto xAfter = [&](int32_t count) {
    if (count <= 0) return box.left;
    // The prefix comes from the label's own text, so a masked password is measured as asterisks,
    // matching what is drawn.
    const std::wstring prefix = shown.substr(0, size_t(count));
    const Rect placed = fonts->MeasureText(prefix, txtInput->TextFont, style, box, true, txtInput->TextAlign);
    return placed.right;
  };
  const int32_t size = txtInput->TextFont.size;
  // Underline and caret hang on the box's middle line. For a box from 10 to 50 and font size 20
  // the middle is 30, the underline covers 40 to 42 and the caret 18 to 42.
  const int32_t middle = (box.top + box.bottom) / 2;
  if (compositionLength > 0) {
    const int32_t left = xAfter(compositionStart), right = xAfter(compositionStart + compositionLength);
    r->DrawImage({left, middle + size / 2, right, middle + size / 2 + 2}, 0xFFFFFFFF, caretImage, 0);
  }
  const int32_t x = xAfter(caretIndex);
  r->DrawImage({x, middle - size / 2 - 2, x + 2, middle + size / 2 + 2}, 0xFFFFFFFF, caretImage, 0);
}

}  // namespace MYUI

// ---------------------------------------------------------------------------
// [SECTION] Controller: opening and hiding

namespace {

// The field holds one line: line breaks and other control characters of a
// paste or a commit are dropped.
std::wstring Printable(const std::string& utf8) {
  std::wstring s = Utf8ToWString(utf8);
  // Dropped characters leave no space behind: "ab\r\ncd" becomes "abcd".
  std::erase_if(s, [](wchar_t c) { return c < 32 || c == 0x7F; });
  return s;
}

bool FocusedBoxIsPassword() {
  const MYUI::EditBox* box = KeyboardFocus::GetInstance()->GetFocus();
  return box && box->Password;
}

}  // namespace

ImeController* ImeController::SharedInstance() {
  // Never deleted, since the text input sink and the destroyed listener both hold this pointer.
  static ImeController* instance = new ImeController();
  return instance;
}

ImeController::ImeController() {
  lb::SetTextInputSink(this);
  destroyedToken_ = MYUI::AddControlDestroyedListener([this](MYUI::Control* c) {
    // The panel hangs in the UI manager's tree and can go with it; forgetting it here makes the
    // next Panel() call build a new one.
    if (c == panel_) panel_ = nullptr;
  });
}

// Null while there is no UI manager; a later call tries again. A new panel starts hidden and takes
// over the OK width and title stored before it existed.
MYUI::ImePanel* ImeController::Panel() {
  if (panel_) return panel_;
  MYUI::UIManager* manager = MYUI::UIManager::GetInstance();
  if (!manager) return nullptr;
  auto* panel = new MYUI::ImePanel();
  panel->AddSpriteSet("Input");
  panel->LoadLayout(MYUI::ImePanel::kLayout, 1);
  if (!panel->txtInput || !panel->btnOK)
    LB_LOG("ImeController::Panel %s lacks txtInput or btnOK; typing still reaches the edit box",
           MYUI::ImePanel::kLayout);
  panel->KeepFront = true;
  panel->Visible = false;
  manager->AddChild(panel, 1);
  panel_ = panel;
  panel->LayoutOkButton(okWidth_);
  if (panel->btnOK) panel->btnOK->SetText(okTitle_);
  return panel_;
}

// Only stores the values; CallKeyboard puts them into the field.
void ImeController::SetInput(const std::wstring& text, float maxLength) {
  inputed_ = text;
  maxLength_ = maxLength;
}

void ImeController::CallKeyboard() {
  field_.SetMaxLength(maxLength_);
  if (shown_) {
    // Another box may have taken the keyboard without a touch (a touch
    // would have closed it first): its text replaces the field's.
    if (field_.Text() != inputed_) {
      field_.Set(inputed_);
      Redraw();
    }
    return;
  }
  shown_ = true;
  field_.Set(inputed_);
  if (MYUI::ImePanel* panel = Panel()) {
    panel->SetVisible(true);
    panel->BringToFront();
  }
  Redraw();
  lb::StartTextInput();
  if (panel_ && panel_->txtInput) {
    const MYUI::Point at = panel_->txtInput->GetScreenPosition();
    lb::SetTextInputRect(at.x, at.y, panel_->txtInput->CurrentSize.width, panel_->txtInput->CurrentSize.height);
  }
  KeyboardFocus::GetInstance()->OnKeyboardHeight(0);
}

void ImeController::CloseKeyboard() {
  // Also ends a nested call, should clearing the focus below lead back here.
  if (!shown_) return;
  // Hidden before the box hears it: a box that takes the keyboard back in
  // its handler opens the panel anew.
  shown_ = false;
  field_.Compose(L"");
  lb::StopTextInput();
  if (panel_) panel_->SetVisible(false);
  // Last, because a handler may reopen the keyboard from here; stopping text input or hiding the
  // panel afterwards would undo that.
  KeyboardFocus::GetInstance()->ClearFocus();
}

// ---------------------------------------------------------------------------
// [SECTION] Controller: the OK button and the field

void ImeController::LayoutOkButton(int32_t width) {
  okWidth_ = width;
  if (MYUI::ImePanel* panel = Panel()) panel->LayoutOkButton(width);
}

void ImeController::SetOkTitle(const std::wstring& title) {
  okTitle_ = title;
  if (MYUI::ImePanel* panel = Panel())
    if (panel->btnOK) panel->btnOK->SetText(title);
}

// Redraws without reporting a change, so a box that sets the text does not get it back through
// OnTextChanged.
void ImeController::SetText(const std::wstring& text) {
  field_.Set(text);
  Redraw();
}

bool ImeController::TakeTouch(int32_t x, int32_t y) {
  if (!shown_ || !panel_) return false;
  const MYUI::Point at = panel_->GetScreenPosition();
  if (!panel_->GetRect().Offset(at.x, at.y).Contains({x, y})) return false;
  if (MYUI::Button* ok = panel_->btnOK; ok && ok->Visible) {
    const MYUI::Point b = ok->GetScreenPosition();
    if (ok->GetRect().Offset(b.x, b.y).Contains({x, y})) OnOkPressed();
  }
  // A touch on the panel beside the OK button is taken as well, though nothing happens.
  return true;
}

void ImeController::OnOkPressed() {
  if (shown_) KeyboardFocus::GetInstance()->OnOkPressed();
}

void ImeController::Changed() {
  // Drawn before the focus hears of it: its handler may set another text or close the keyboard,
  // and that must have the last word.
  Redraw();
  KeyboardFocus::GetInstance()->OnTextChanged(field_.Text());
}

void ImeController::Redraw() {
  // The password flag is asked for on each redraw, since the focus can pass to another box while
  // the panel stays open.
  if (panel_) panel_->ShowText(field_.Text(), field_.Cursor(), field_.Composition(), FocusedBoxIsPassword());
}

// ---------------------------------------------------------------------------
// [SECTION] Controller: text from the desktop

void ImeController::OnComposition(const std::string& utf8, int) {
  if (!shown_) return;
  // Unfinished text is only drawn; the edit box hears nothing until the commit.
  field_.Compose(Printable(utf8));
  Redraw();
}

void ImeController::OnTextCommitted(const std::string& utf8) {
  if (!shown_) return;
  const std::wstring s = Printable(utf8);
  // A commit that ends a composition is inserted and trimmed; plain typing
  // over the limit is refused.
  const bool changed = field_.IsComposing() ? field_.Insert(s) : field_.Type(s);
  if (changed) Changed();
  else Redraw();
}

void ImeController::OnPaste(const std::string& utf8) {
  if (!shown_) return;
  if (field_.Insert(Printable(utf8))) Changed();
}

void ImeController::OnKey(lb::TextKey key) {
  if (!shown_) return;
  using lb::TextKey;
  // Tested before the composition check, so both keys close the panel even in the middle of a
  // composition.
  if (key == TextKey::kReturn || key == TextKey::kEscape) {
    CloseKeyboard();
    return;
  }
  // The input method edits its own composition.
  if (field_.IsComposing()) return;
  // Edits go through Changed so the box hears of them; cursor moves need only a redraw. A call
  // returning false does neither.
  switch (key) {
    case TextKey::kBackspace:
      if (field_.Backspace()) Changed();
      break;
    case TextKey::kDelete:
      if (field_.Delete()) Changed();
      break;
    case TextKey::kLeft:
      if (field_.MoveLeft()) Redraw();
      break;
    case TextKey::kRight:
      if (field_.MoveRight()) Redraw();
      break;
    case TextKey::kHome:
      if (field_.MoveHome()) Redraw();
      break;
    case TextKey::kEnd:
      if (field_.MoveEnd()) Redraw();
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Bridge functions

void OpenImeKeyboard(const std::wstring& text, int32_t maxLength) {
  ImeController* c = ImeController::SharedInstance();
  // The text and limit go in first, because CallKeyboard reads the stored values.
  c->SetInput(text, float(maxLength));
  c->CallKeyboard();
}

void CloseImeKeyboard() { ImeController::SharedInstance()->CloseKeyboard(); }

void LayoutImeOkButton(int32_t width) { ImeController::SharedInstance()->LayoutOkButton(width); }

void SetImeOkTitle(const std::wstring& title) { ImeController::SharedInstance()->SetOkTitle(title); }

void SetImeText(const std::wstring& text) { ImeController::SharedInstance()->SetText(text); }

void InstallKeyboardTouchHooks() {
  // Made now, not by the first touch (a play's first touch allocates
  // nothing).
  KeyboardFocus::GetInstance();
  MYUI::TouchProc::GetInstance()->SetKeyboardHooks(
      [] { return KeyboardFocus::GetInstance()->HasFocus(); }, [] { KeyboardFocus::GetInstance()->CloseKeyboard(); },
      [](int32_t x, int32_t y) { return ImeController::SharedInstance()->TakeTouch(x, y); });
}
