// The edit box and the keyboard bridge's panel drawn from the bundle:
// build/screens/edit_box_hint.png, edit_box_text.png, edit_box_password.png
// and keyboard_panel.png.
#include <gtest/gtest.h>

#include "bundle_screen.h"
#include "platform/text_input.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/ime_controller.h"
#include "ui/keyboard_focus.h"

namespace {

using MYUI::EditBox;
namespace E = MYUI::UIEvent;

// Loads an edit box from a real layout, drives it with touches and delivered text, and checks both
// screen pixels and the keyboard panel's fields. SetUp draws one frame, so a test starts with a
// box that is already laid out. A tap on the box opens the panel, and delivered text then shows in
// both. Keyboard and touch hooks are shared state, so TearDown undoes them before the base class
// tears down.
class EditBoxScreen : public lbtest::BundleScreen {
 protected:
  void SetUp() override {
    BundleScreen::SetUp();
    // A skip inside the base SetUp returns only from that function, so it is asked for again
    // before a window is loaded.
    if (IsSkipped()) return;
    InstallKeyboardTouchHooks();  // as the bootstrap does
    window = LoadWindow("Tap/EditBoxDemo.uilayout");
    box = MYUI::ControlAs<EditBox>(window->FindControlByName("txtName"));
    ASSERT_NE(box, nullptr);
    Frame();
  }
  void TearDown() override {
    if (!IsSkipped()) {
      CloseImeKeyboard();
      MYUI::TouchProc::GetInstance()->SetKeyboardHooks(nullptr, nullptr);
    }
    BundleScreen::TearDown();
  }
  void Tap(int x, int y) {
    Touch(x, y, 0);
    Touch(x, y, 2);
  }
  // White text pixels inside the box's well.
  int TextPixels() {
    MYUI::Point p = box->GetScreenPosition();
    return BrightPixels(p.x + 4, p.y + 4, p.x + box->CurrentSize.width - 4, p.y + box->CurrentSize.height - 4);
  }

  lbtest::EventLogWindow* window = nullptr;
  EditBox* box = nullptr;
};

TEST_F(EditBoxScreen, HintTextAndPassword) {
  EXPECT_EQ(box->HintText, L"Tap to enter your name");
  SaveScreen("edit_box_hint");
  EXPECT_EQ(TextPixels(), 0) << "the hint is muted, not white";

  box->SetText(L"Lanebeat 中文");
  Frame();
  SaveScreen("edit_box_text");
  // Kept as the yardstick for the masked drawing: ten visible characters here against three stars
  // below, so no exact pixel count is needed.
  const int text = TextPixels();
  EXPECT_GT(text, 40);

  box->Password = true;
  box->SetText(L"abc");
  box->Invalidate();
  Frame();
  SaveScreen("edit_box_password");
  EXPECT_GT(TextPixels(), 0);
  EXPECT_LT(TextPixels(), text) << "three stars are fewer pixels than the name";
  EXPECT_EQ(box->Text, L"abc");
}

TEST_F(EditBoxScreen, ThePanelOpensAboveEverythingWithTheTypedText) {
  box->SetOkButtonWidth(120);
  box->SetOkButtonText(L"OK");
  Frame();  // the panel joined the UI manager
  MYUI::Point p = box->GetScreenPosition();
  Tap(p.x + 20, p.y + 20);
  ASSERT_TRUE(ImeController::SharedInstance()->IsShown());
  lb::DeliverText("abc");
  Frame();
  SaveScreen("keyboard_panel");
  EXPECT_EQ(box->Text, L"abc");
  EXPECT_TRUE(lbtest::Near(PixelAt(2, 2), 0xFFFFFF)) << "the white band";
  EXPECT_FALSE(lbtest::Near(PixelAt(2, 60), 0xFFFFFF)) << "only a band across the top";
  EXPECT_GT(TextPixels(), 0) << "the box shows the text under the panel";

  MYUI::ImePanel* panel = ImeController::SharedInstance()->Panel();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->btnOK, nullptr);
  EXPECT_EQ(panel->CurrentSize.width, 960);
  EXPECT_EQ(panel->txtInput->Text, L"abc");
  EXPECT_EQ(panel->caretIndex, 3);

  // The OK button is the panel's: touching it raises 0x1504 and keeps the
  // keyboard; touching the field does nothing.
  window->log.clear();
  Tap(900, 20);
  // x 900 falls on the button, which spans 836 to 956. Asking for both ids also proves that no
  // kInputEnd came.
  EXPECT_EQ(window->IdsOf(box, {E::kInputEvent, E::kInputEnd}), (std::vector<int32_t>{E::kInputEvent}));
  Tap(100, 20);
  EXPECT_TRUE(ImeController::SharedInstance()->IsShown());

  // The panel is 960 wide with margins and a gap of 4. Width 120 puts the button at 960 - 4 - 120
  // = 836 and leaves the field 836 - 4 - 4 = 828. Zero or less hides the button, and the field
  // takes 960 - 8 = 952. The -1 is not compared.
  struct Case {
    int32_t width;
    bool shown;
    int32_t fieldWidth, buttonLeft;
  } cases[] = {{120, true, 828, 836}, {0, false, 952, -1}, {80, true, 868, 876}, {-5, false, 952, -1}};
  for (const Case& c : cases) {
    LayoutImeOkButton(c.width);
    EXPECT_EQ(panel->btnOK->Visible, c.shown) << c.width;
    EXPECT_EQ(panel->txtInput->CurrentSize.width, c.fieldWidth) << c.width;
    EXPECT_EQ(panel->txtInput->Position.x, 4);
    if (c.shown) {
      EXPECT_EQ(panel->btnOK->Position.x, c.buttonLeft) << c.width;
      EXPECT_EQ(panel->btnOK->CurrentSize.width, c.width);
    }
  }
  // The last case must be one that hides the button: x 900 now lies in the field, which spans 4 to
  // 956.
  window->log.clear();
  Tap(900, 20);
  EXPECT_TRUE(window->IdsOf(box, {E::kInputEvent, E::kInputEnd}).empty())
      << "with the button hidden, the band's right end is the field's";
  EXPECT_TRUE(ImeController::SharedInstance()->IsShown());
}

TEST_F(EditBoxScreen, ThePanelUnderlinesTheCompositionAndMasksPasswords) {
  MYUI::Point p = box->GetScreenPosition();
  Tap(p.x + 20, p.y + 20);
  lb::DeliverText("ab");
  lb::DeliverKey(lb::TextKey::kLeft);
  // kLeft put the cursor between a and b, at 1. The composition goes in there, and its own cursor
  // of 2 gives a caret of 1 + 2 = 3. The box keeps only the delivered text.
  lb::DeliverComposition("ni", 2);
  MYUI::ImePanel* panel = ImeController::SharedInstance()->Panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->txtInput->Text, L"anib") << "the composition sits at the cursor";
  EXPECT_EQ(panel->compositionStart, 1);
  EXPECT_EQ(panel->compositionLength, 2);
  EXPECT_EQ(panel->caretIndex, 3);
  EXPECT_EQ(box->Text, L"ab");
  lb::DeliverKey(lb::TextKey::kEscape);
  Frame();

  // A password typed into the bridge is not shown in the clear either.
  box->Password = true;
  // Emptied first, or the earlier "ab" would still be in the box when "pw" arrives.
  box->SetText(L"");
  Tap(p.x + 20, p.y + 20);
  lb::DeliverText("pw");
  EXPECT_EQ(panel->txtInput->Text, L"**");
  EXPECT_EQ(box->Text, L"pw");
}

}  // namespace
