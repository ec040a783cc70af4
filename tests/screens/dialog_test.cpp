// The message box through its real layout, art and touches.
#include <gtest/gtest.h>

#include "screens/dialog/dialog.h"
#include "screens/dialog/dialog_stage.h"
#include "support/screen_test.h"
#include "ui/button.h"

namespace {

using GamePlay::MessageBoxStage;
using lbtest::Near;

// One call of a handler. The tests expect code 1 from OK, 2 from Cancel, and 0 from both the close
// button and the mask.
struct Answer {
  std::string userString;
  int32_t code;
  bool visibleWhenCalled;
  bool operator==(const Answer&) const = default;
};
// Shared by all tests in the process, because Record is a free function with no fixture to write
// to.
std::vector<Answer>& Answers() {
  static std::vector<Answer> answers;
  return answers;
}
// Reads the box's visibility during the call itself, which is how the tests prove that the box was
// hidden before its handler ran.
void Record(MessageBoxParams params, int32_t answer) {
  Answers().push_back({params.userString, answer, MessageBoxStage::GetInstance()->GetWindow()->Visible});
}

class MessageBoxTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    // The tests compare the whole list, so answers left by an earlier test would break them.
    Answers().clear();
  }
  MessageBoxUIImpl* Box() { return MessageBoxStage::GetInstance()->GetWindow(); }
  // Takes a copy, so a test can change one field of its params and open again. The content is set
  // before the box shows, and two frames run before anything is read or touched.
  void Open(MessageBoxParams params) {
    Box()->SetContent(std::move(params));
    MessageBoxStage::GetInstance()->Show();
    Frames(2);
  }
};

constexpr uint32_t kButton = 0x2f7dd1, kSecondary = 0x2a3340;

TEST_F(MessageBoxTest, DefaultsAndTheTwoButtonsAsDrawn) {
  MessageBoxParams defaults;
  EXPECT_EQ(defaults.okText, L"OK");
  EXPECT_EQ(defaults.cancelText, L"Cancel");
  EXPECT_EQ(defaults.iconId, -1);
  EXPECT_EQ(defaults.closeOnMask, 1);
  EXPECT_FALSE(Box()->Visible) << "made hidden with the defaults applied";
  EXPECT_EQ(Box()->btnOK->Text, L"OK");

  MessageBoxParams p;
  p.title = L"Leave the room?";
  p.content = "Your match is still running. Leave it and go back to the main page?";
  Open(p);
  SaveScreen("message_box");
  ASSERT_TRUE(Box()->btnOK->Visible && Box()->btnCancel->Visible);
  const MYUI::Point ok = Box()->btnOK->GetScreenPosition(), cancel = Box()->btnCancel->GetScreenPosition();
  // Twelve pixels in from the left edge is the button's face, clear of the caption, which is
  // looked for from 40 pixels on.
  EXPECT_TRUE(Near(PixelAt(ok.x + 12, ok.y + 30), kButton));
  EXPECT_TRUE(Near(PixelAt(cancel.x + 12, cancel.y + 30), kSecondary));
  EXPECT_GT(BrightPixels(ok.x + 40, ok.y + 10, ok.x + 140, ok.y + 40), 10) << "the caption";
  EXPECT_LT((PixelAt(40, 40) >> 24) + ((PixelAt(40, 40) >> 16) & 0xFF), 0x20u) << "the mask is dark";
}

// Without an icon the text spans the full width, centred; with one it
// starts at the icon's right edge, free of alignment.
TEST_F(MessageBoxTest, TextPlacementFollowsTheIcon) {
  MessageBoxParams p;
  p.content = "No icon";
  Box()->SetContent(p);
  MYUI::Label* text = Box()->lblContent;
  const int32_t full = text->Parent->CurrentSize.width;
  EXPECT_EQ(text->AlignHorz, 2);
  EXPECT_EQ(text->Position.x, 0);
  EXPECT_EQ(text->CurrentSize.width, full);
  EXPECT_EQ(text->Text, L"No icon");

  p.iconId = 1;
  p.content = "Not enough energy. 100% of the price in diamonds?";
  Open(p);
  MYUI::Control* icon = Box()->multipicIcon;
  EXPECT_EQ(text->AlignHorz, 0);
  EXPECT_EQ(text->Position.x, icon->Position.x + icon->CurrentSize.width);
  // The text gets what remains right of the icon: in a parent 400 wide, an icon at 20 that is 60
  // wide leaves 400 - 20 - 60 = 320.
  EXPECT_EQ(text->CurrentSize.width, full - icon->Position.x - icon->CurrentSize.width);
  EXPECT_EQ(text->Text, L"Not enough energy. 100% of the price in diamonds?") << "a text, never a format";
  SaveScreen("message_box_icon");
  const MYUI::Point at = icon->GetScreenPosition();
  // The warning is a lit red triangle: read on its body beside the mark.
  EXPECT_TRUE(Near(PixelAt(at.x + 40, at.y + 40), 0xe74c3c, 30)) << "the warning icon";
}

TEST_F(MessageBoxTest, ButtonsAnswerAfterTheBoxIsHidden) {
  MessageBoxParams p;
  p.handler = &Record;
  // An empty caption is what hides a button; Cancel keeps its default text and stays.
  p.okText.clear();
  p.userString = "only-cancel";
  Open(p);
  EXPECT_FALSE(Box()->btnOK->Visible);
  ASSERT_FALSE(Press("btnOK")) << "a hidden button cannot be pressed";
  ASSERT_TRUE(Press("btnCancel"));
  EXPECT_EQ(Answers(), (std::vector<Answer>{{"only-cancel", 2, false}}));
  EXPECT_EQ(Sounds(), (std::vector<int>{2}));

  p.okText = L"Yes";
  p.userString = "ok";
  Open(p);
  ASSERT_TRUE(Press("btnOK"));
  p.userString = "close";
  Open(p);
  ASSERT_TRUE(Press("btnClose"));
  // The list grows over the three presses, and the false in each entry shows the box already
  // hidden at the call.
  EXPECT_EQ(Answers(), (std::vector<Answer>{{"only-cancel", 2, false}, {"ok", 1, false}, {"close", 0, false}}));
  EXPECT_EQ(Sounds(), (std::vector<int>{2, 2, 2}));
}

TEST_F(MessageBoxTest, TheMaskClosesSilentlyOnlyWhenAllowed) {
  MessageBoxParams p;
  p.handler = &Record;
  p.closeOnMask = 0;
  Open(p);
  // This point lies outside the box, on the mask.
  Tap(20, 20);
  EXPECT_TRUE(Box()->Visible);
  EXPECT_TRUE(Answers().empty());

  p.closeOnMask = 1;
  p.userString = "mask";
  Open(p);
  Tap(20, 20);
  EXPECT_FALSE(Box()->Visible);
  EXPECT_EQ(Answers(), (std::vector<Answer>{{"mask", 0, false}}));
  EXPECT_TRUE(Sounds().empty()) << "the mask plays no sound";
}

// The last request wins: the first one's handler is never called. A
// handler may open a new box at once and reads its own copy meanwhile.
TEST_F(MessageBoxTest, LastRequestWinsAndAHandlerMayOpenTheNext) {
  // Static, so the lambda below can write to it without a capture.
  static std::string seenInHandler;
  MessageBoxParams first;
  first.handler = &Record;
  first.userString = "first";
  // Left unanswered: the second Open replaces its content while the box is still up.
  Open(first);
  MessageBoxParams second;
  second.userString = "second";
  second.handler = [](MessageBoxParams params, int32_t answer) {
    Record(params, answer);
    MessageBoxParams next;
    next.title = L"Next";
    next.userString = "next";
    MessageBoxStage::GetInstance()->GetWindow()->SetContent(next);
    MessageBoxStage::GetInstance()->Show();
    // Read only after SetContent has replaced the box's content; a reference into the box would
    // give "next" here.
    seenInHandler = params.userString;
  };
  Open(second);
  ASSERT_TRUE(Press("btnOK"));
  EXPECT_EQ(Answers(), (std::vector<Answer>{{"second", 1, false}}));
  EXPECT_EQ(seenInHandler, "second") << "the handler's copy is its own";
  EXPECT_TRUE(Box()->Visible);
  EXPECT_EQ(Box()->Current().userString, "next");
  EXPECT_EQ(Box()->lblTitle->Text, L"Next");
}

TEST_F(MessageBoxTest, ShowOnAVisibleBoxOnlyRaisesIt) {
  MessageBoxParams p;
  Open(p);
  // Put in front so that Show has something to raise the box above, although it is already
  // visible.
  auto* later = new MYUI::FixedWindow();
  later->CurrentSize = {960, 640};
  manager_->AddChild(later, 0);  // in front
  ASSERT_EQ(manager_->ZOrder.front(), later);
  ASSERT_TRUE(Box()->Visible);
  MessageBoxStage::GetInstance()->Show();
  EXPECT_TRUE(Box()->Visible);
  EXPECT_EQ(manager_->ZOrder.front(), Box());
  Frames(1);
  ASSERT_TRUE(Press("btnOK")) << "in front, it takes the touch";
  EXPECT_FALSE(Box()->Visible);
}

}  // namespace
