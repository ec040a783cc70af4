/*
 * Fills the window shown when a song pack's trial is over and leads from it to the shop. Refresh
 * runs at each entry: it puts the layout's picture back, looks up the pack by the trial id and
 * writes its name, song count and title picture over the last state. A touch on the shop button
 * first files a request for the tried pack and then changes the stage.
 */
#include "modes/trial/test_game_over_ui.h"

#include <string>

#include "app/game.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/song_files.h"
#include "data/song_package.h"
#include "data/text_ids.h"
#include "platform/paths.h"
#include "platform/utf8.h"
#include "screenbase/song_pictures.h"
#include "screens/kit/item_port.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/image_ref.h"

namespace {

const MYUI::ControlBinding<TestGameOver> kBindings[] = {
    LB_BIND_CONTROL(TestGameOver, Label3),      LB_BIND_CONTROL(TestGameOver, Panel1),
    LB_BIND_CONTROL(TestGameOver, lblCount),    LB_BIND_CONTROL(TestGameOver, lblX),
    LB_BIND_CONTROL(TestGameOver, picSong),     LB_BIND_CONTROL(TestGameOver, Picture22),
    LB_BIND_CONTROL(TestGameOver, btnGotoShop), LB_BIND_CONTROL(TestGameOver, Picture23),
    LB_BIND_CONTROL(TestGameOver, Picture20),   LB_BIND_CONTROL(TestGameOver, Button4),
};

std::wstring Text(int32_t id) { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }

// Makes the label visible as well as filling it, and turns pressing off because it only displays
// text. A label the layout lacks is skipped.
void ShowText(MYUI::Label* label, const std::wstring& text) {
  if (label == nullptr) return;
  label->SetVisible(true);
  label->SetText(text);
  label->SetCanPress(false);
}

}  // namespace

void TestGameOver::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<TestGameOver>> TestGameOver::Bindings() { return kBindings; }

MYUI::Window* TestGameOver::Create() { return ScreenKit::CreateScreen<TestGameOverImpl>("TestGameOver"); }

TestGameOverImpl* TestGameOverImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new TestGameOverImpl();
}

TestGameOverImpl::TestGameOverImpl() { AddSpriteSet("TestGameOver"); }

void TestGameOverImpl::Refresh() {
  // Each entry starts from the layout's picture: a pack without its title
  // on the device must not show the one tried before it.
  if (picSong) {
    // Only the first refresh sees the picture untouched, so it is remembered then. Later ones
    // restore it, together with its visibility, before the pack's own title is tried.
    if (!layoutTaken_) {
      layoutTaken_ = true;
      layoutPicture_ = picSong->BackImageA;
      layoutPictureShown_ = picSong->Visible;
    } else {
      picSong->BackImageA = layoutPicture_;
      // The image field is assigned directly, so the control is told to redraw itself.
      picSong->Invalidate();
      picSong->SetVisible(layoutPictureShown_);
    }
  }
  const int32_t packId = GamePlay::Items().GetTrialPackageId();
  if (const GamePlay::PackageRecord* pack = GamePlay::SongPackageList::GetInstance()->FindById(packId)) {
    // The name is cut at its field's end by the table; a character cut in
    // two there is dropped by the conversion.
    ShowText(lblX, Utf8ToWString(pack->description));
    std::wstring count;
    // The number and the table text are simply joined: for 12 songs the label reads "12" followed
    // by that text.
    FormatWString(count, "%d", {pack->statedSongCount});
    ShowText(lblCount, count + Text(TextId::kTrialPackSongs));
    SetPackagePicture(*pack);
  }
  if (Label3) Label3->SetText(Text(TextId::kTrialOver));
  if (btnGotoShop) btnGotoShop->SetText(Text(TextId::kTrialGoToShop));
  for (MYUI::Picture* sparkle : {Picture20, Picture23}) {
    if (sparkle == nullptr) continue;
    sparkle->SetLoopAnimPlaying(true);
    sparkle->SetCanPress(false);
    sparkle->SetLoopAnimOption(1);
  }
}

void TestGameOverImpl::SetPackagePicture(const GamePlay::PackageRecord& record) {
  SongFiles::ShowPackTitle(picSong, record.packageName,
                           {.visibility = SongFiles::ShowOptions::kShowWhenShown, .who = "TestGameOverImpl::SetPackagePicture"});
}

void TestGameOverImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* sender = args ? args->Sender : nullptr;
  // The sender is known not to be null at the comparison, so a missing shop button can never match
  // it.
  if (sender == nullptr || sender != btnGotoShop) return;
  // Filed before the stage changes, so that the request is already there when the shop is entered.
  GamePlay::Items().RequestShopForTrialPack();
  if (GamePlay::Game* game = GamePlay::Game::GetInstance()) game->ChangeStage(GamePlay::StageId::kShopping);
}
