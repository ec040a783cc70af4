// The tutorial picture book as the player meets it: drawn from the
// bundle's layout and pictures, paged by taps and by the finger through
// the touch screen, closed by the last page's button, which records the
// tutorial as seen -- and no touch reaches the game below meanwhile.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game.h"
#include "bootstrap/game_wiring.h"
#include "bootstrap/novice_controller.h"
#include "data/game_config.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"
#include "ui/bundle_screen.h"
#include "ui/button.h"
#include "ui/scroll.h"

namespace {

using GamePlay::NoviceController;
using namespace MYUI;

class Novice : public lbtest::BundleScreen {
 protected:
  void SetUp() override {
    lbtest::BundleScreen::SetUp();
    if (IsSkipped()) return;
    // The game's own screen below: one button over all of it.
    game_ = LoadWindow("Tap/Demo.uilayout");
    under_ = new Button();
    under_->name = "Under";
    under_->PreferredSize = under_->CurrentSize = {960, 640};
    game_->AddChild(under_, 1);
    book_ = NoviceController::GetInstance();
    book_->onDone = [this] { ++done_; };
    book_->ShowNoviceView();
    Frame();
  }
  void TearDown() override {
    if (!IsSkipped()) book_->onDone = nullptr;
    lbtest::BundleScreen::TearDown();
  }
  void Tap(int x, int y) {
    Touch(x, y, 0);
    Touch(x, y, 2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Any touch on any control of the game's window.
  bool GameTouched() const { return !game_->SendersOf(UIEvent::kTouchDown).empty(); }

  lbtest::EventLogWindow* game_ = nullptr;
  Button* under_ = nullptr;
  NoviceController* book_ = nullptr;
  int done_ = 0;
};

TEST_F(Novice, TapsTurnThePagesAndTheLastButtonClosesTheBookOnce) {
  ASSERT_EQ(book_->pages.size(), 5u);
  ASSERT_NE(book_->clickButton, nullptr);
  EXPECT_EQ(book_->CurrentPage(), 0);
  EXPECT_FALSE(book_->pages[0]->BackImageA.IsEmpty()) << "novice1.jpg";
  EXPECT_EQ(book_->clickButton->Position, (Point{336, 416}));
  EXPECT_EQ(book_->clickButton->CurrentSize, (Size{316, 121}));
  SaveScreen("novice_page1");
  EXPECT_GT(BrightPixels(60, 40, 700, 80), 100) << "the first page's title";

  for (int page = 1; page <= 4; ++page) {
    SCOPED_TRACE(page);
    Tap(480, 300);
    EXPECT_EQ(book_->CurrentPage(), page) << "the indicator follows at once";
    Frames(18);  // a quarter of a second
    EXPECT_EQ(book_->scrollview->ScrollX, 960 * page);
    SaveScreen("novice_page" + std::to_string(page + 1));
    // Pages 2 to 4 hold their words left of the picture at x 520.
    if (page < 4) EXPECT_EQ(BrightPixels(496, 165, 520, 590), 0) << "the words run into the picture";
  }
  Tap(100, 100);  // the last page is a picture: nothing happens
  EXPECT_EQ(book_->CurrentPage(), 4);
  EXPECT_EQ(done_, 0);
  Tap(480, 470);  // its button
  EXPECT_EQ(done_, 1);
  EXPECT_EQ(book_->Parent, nullptr) << "the book is gone";
  EXPECT_FALSE(GameTouched()) << "no touch reached the game while the book was up";
  Tap(100, 100);
  EXPECT_EQ(done_, 1);
  EXPECT_TRUE(GameTouched()) << "now the game takes the touches again";
}

TEST_F(Novice, ADragMovesTheIndicatorOnlyWhenTheSlideEnds) {
  Touch(500, 300, 0);
  Touch(460, 300, 4);
  EXPECT_EQ(book_->scrollview->ScrollX, 40);
  Touch(460, 300, 2);
  int frames = 0;
  while (book_->scrollview->ScrollX != 960 && frames < 60) {
    EXPECT_EQ(book_->CurrentPage(), 0) << "while sliding";
    Frame();
    ++frames;
  }
  EXPECT_EQ(book_->scrollview->ScrollX, 960);
  Frames(2);
  EXPECT_EQ(book_->CurrentPage(), 1);
  // Back to the first page with the finger the other way.
  Touch(400, 300, 0);
  Touch(440, 300, 4);
  Touch(440, 300, 2);
  Frames(30);
  EXPECT_EQ(book_->scrollview->ScrollX, 0);
  EXPECT_EQ(book_->CurrentPage(), 0);
  // Upward and downward drags do not move the pages.
  Touch(400, 300, 0);
  Touch(400, 200, 4);
  EXPECT_EQ(book_->scrollview->ScrollY, 0);
  Touch(400, 200, 2);
  EXPECT_FALSE(GameTouched());
}

TEST_F(Novice, APictureThatCannotBeLoadedLeavesItsPageEmpty) {
  lbtest::TempDir data;
  lbtest::ScopedFolders folders("", data.path());
  data.Write("Documents/Upgrade/novice3.jpg", "not a picture");
  lbtest::ScopedLogMute mute;
  const unsigned before = lb::LogLineCount();
  book_->ShowNoviceView();
  EXPECT_GT(lb::LogLineCount(), before);
  EXPECT_TRUE(book_->pages[2]->BackImageA.IsEmpty());
  EXPECT_FALSE(book_->pages[1]->BackImageA.IsEmpty());
}

// The game's wiring shows the book and records the tutorial in the
// configuration's novice file when it is closed.
TEST_F(Novice, TheWiringRecordsTheTutorialAsSeen) {
  lbtest::TempDir data;
  lbtest::ScopedFolders folders("", data.path());
  lb::EnsureDataFolders();
  GamePlay::GameConfig* config = GamePlay::GameConfig::GetInstance();
  config->ReadNoviceFile();
  ASSERT_FALSE(config->IsNoviceDone());
  book_->SetVisible(false);
  book_->Parent->RemoveChild(book_, 0);
  GamePlay::BootServices services;
  services.ShowNovice();
  Frame();
  for (int page = 1; page <= 4; ++page) {
    Tap(480, 300);
    Frames(18);
  }
  Tap(480, 470);
  EXPECT_TRUE(config->IsNoviceDone());
}

}  // namespace
