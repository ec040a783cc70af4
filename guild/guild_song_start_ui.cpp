// [SECTION] index: bindings | opening and closing | the song | rank rows |
// frames | touches and scrolling
#include "guild/guild_song_start_ui.h"

#include <vector>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/song_files.h"
#include "data/text_ids.h"
#include "engine/flash_display.h"
#include "gameplay/game_board.h"
#include "guild/guild_song_start_stage.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/text_format.h"
#include "screenbase/song_pictures.h"
#include "screens/kit/paged_list.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/player_data_updater.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/song_start.h"
#include "screens/kit/top_up_port.h"
#include "screens/top_bar/top_bar.h"
#include "screens/top_bar/top_bar_stage.h"
#include "ui/button.h"
#include "ui/image_ref.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/text_util.h"

namespace {

using ScreenKit::SetShown;

// [SECTION] bindings

const MYUI::ControlBinding<GuildSongStartUI> kBindings[] = {
    LB_BIND_CONTROL(GuildSongStartUI, BtnGuildSongRank),
    LB_BIND_CONTROL(GuildSongStartUI, ListBoxAdv1),
    LB_BIND_CONTROL(GuildSongStartUI, StartSfxLoop),
    LB_BIND_CONTROL(GuildSongStartUI, StartSfx),
    LB_BIND_CONTROL(GuildSongStartUI, ButtonGuildSongStart),
    LB_BIND_CONTROL(GuildSongStartUI, pnlRankRenewTimeTips),
    LB_BIND_CONTROL(GuildSongStartUI, lblRankRenewPrefix),
    LB_BIND_CONTROL(GuildSongStartUI, PicMirror),
    LB_BIND_CONTROL(GuildSongStartUI, PicBlink),
    LB_BIND_CONTROL(GuildSongStartUI, PicEclipseDOWN),
    LB_BIND_CONTROL(GuildSongStartUI, PicEclipseUP),
    LB_BIND_CONTROL(GuildSongStartUI, ConditionTxt),
    LB_BIND_CONTROL(GuildSongStartUI, Label5),
    LB_BIND_CONTROL(GuildSongStartUI, Label10),
    LB_BIND_CONTROL(GuildSongStartUI, Label11),
    LB_BIND_CONTROL(GuildSongStartUI, ArtistName),
    LB_BIND_CONTROL(GuildSongStartUI, SongName),
    LB_BIND_CONTROL(GuildSongStartUI, SongPic),
    LB_BIND_CONTROL(GuildSongStartUI, picBGEffect),
    LB_BIND_CONTROL(GuildSongStartUI, ShowText1),
    LB_BIND_CONTROL(GuildSongStartUI, ShowText2),
    LB_BIND_CONTROL(GuildSongStartUI, ShowText3),
    LB_BIND_CONTROL(GuildSongStartUI, ShowText4),
    LB_BIND_CONTROL(GuildSongStartUI, ShowText5),
};

// Ordered hundreds, tens, units, to match the places array in AddRankEntry.
constexpr const char* const kRankDigits[3] = {"MPRank1", "MPRank2", "MPRank3"};

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

using ScreenKit::SetText;

using ScreenKit::Child;

}  // namespace

// Handed to PulledPastEnd on every scroll, so a pull can be followed across events. Being static,
// it is shared by all instances and survives closing the screen.
int32_t GuildSongStartUIImpl::pullOffset = -1;

void GuildSongStartUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  // Until this has run the layout members are null, which is why it belongs to loading and not to
  // the constructor.
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<GuildSongStartUI>> GuildSongStartUI::Bindings() { return kBindings; }

GuildSongStartUIImpl* GuildSongStartUI::Create() {
  return static_cast<GuildSongStartUIImpl*>(ScreenKit::CreateScreen<GuildSongStartUIImpl>("GuildSongStart"));
}

GuildSongStartUIImpl* GuildSongStartUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new GuildSongStartUIImpl();
}

GuildSongStartUIImpl::GuildSongStartUIImpl() {
  AddSpriteSet("GuildSongStart");
  // The song card, the start button and its effects are the floor start's.
  AddSpriteSet("FloorStart");
}

// [SECTION] opening and closing

void GuildSongStartUIImpl::InitTexts() {
  SetText(BtnGuildSongRank, TextId::kGuildSongRankButton);
  SetShown(pnlRankRenewTimeTips, true);
  SetShown(lblRankRenewPrefix, true);
  SetText(lblRankRenewPrefix, TextId::kGuildSongRenewal);
  SetText(Label5, TextId::kGuildSongTargetCaption);
  MYUI::Label* tips[5] = {ShowText1, ShowText2, ShowText3, ShowText4, ShowText5};
  // Counts up from the first id, so the five tip texts must keep consecutive ids in the same order
  // as the labels.
  for (int i = 0; i < 5; ++i) SetText(tips[i], TextId::kGuildSongTip1 + i);
  for (MYUI::Control* c : {PicBlink, PicEclipseUP, PicMirror, PicEclipseDOWN}) SetShown(c, false);
  // The song rank behind this button is not offered.
  SetShown(BtnGuildSongRank, false);
  // Switched off as well as hidden, so the button takes no press while it is out of sight.
  ScreenKit::SetPressable(BtnGuildSongRank, false);
}

void GuildSongStartUIImpl::Open() {
  // Loaded before the window becomes visible, so its first frame has its sprites.
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
  startTime = 0;
  // The screen is reused, and a confirmation left from the last visit would make the stage's
  // Update start a play as soon as the cover was ready. The unit mark is not reset here, because
  // the stage's Leave settles it.
  startConfirmed = false;
  starting = false;
  ScreenKit::OpenSongStart({StartSfx, StartSfxLoop, picBGEffect}, goldExchange, flight, energyBoard);
}

void GuildSongStartUIImpl::Close() {
  ReleaseSpriteSets();
  if (Visible) SetVisible(false);
  // Takes the same gold exchange and energy board that Open passed to OpenSongStart, so the two
  // calls belong together.
  ScreenKit::CloseSongStart(goldExchange, energyBoard);
}

void GuildSongStartUIImpl::OpenGoldExchange() { GamePlay::TopUp().OpenBuyGold(goldExchange, kGoldExchangeTab); }

// [SECTION] the song

void GuildSongStartUIImpl::ShowSongInfo(int32_t keyMode, int32_t difficulty) {
  // Target text and song are read back from the stage, which must have set both before calling.
  // Without a stage the card gets an empty target and a null song.
  const GamePlay::GuildSongStartStage* stage = GamePlay::GuildSongStartStage::GetInstance();
  ScreenKit::ShowSongCard({ConditionTxt, Label10, Label11, SongName, ArtistName},
                          stage ? stage->GetTargetText() : std::wstring(), stage ? stage->song : nullptr, keyMode,
                          difficulty, true);
}

// Called by the stage when the cover file is found on disk or its download has finished, not
// before.
void GuildSongStartUIImpl::ShowCover() {
  const GamePlay::GuildSongStartStage* stage = GamePlay::GuildSongStartStage::GetInstance();
  const GamePlay::SongRecord* song = stage ? stage->song : nullptr;
  if (song == nullptr) return;
  SongFiles::ShowPicture(SongPic, song->resName, SongFiles::kCover,
                         {.visibility = SongFiles::ShowOptions::kShowWhenShown, .who = "GuildSongStartUIImpl::ShowCover"});
}

// [SECTION] rank rows

void GuildSongStartUIImpl::AddRankEntry(int32_t rank, const std::string& openId, const std::string& name,
                                        int32_t score, int32_t roleId, int32_t roleLevel) {
  MYUI::ListBoxAdvItem* row =
      AddPlayerRankRow(ListBoxAdv1, {openId, name, score, TextId::kGuildSongScore, roleId, roleLevel}, kRowNameWidth);
  // Without a row there is nothing to fill in, and GetEntryCount does not count this player.
  if (row == nullptr) return;
  // Every rank from 4 on shows three places, the hundreds first.
  const bool top = rank >= 1 && rank <= 3;
  auto* medal = Child<MYUI::MultiPicture>(row, "MPTop3");
  SetShown(medal, top);
  // Ranks count from 1 and picture states from 0, so rank 1 shows state 0 and rank 3 state 2.
  if (medal && top) medal->SetState(static_cast<uint32_t>(rank - 1));
  // Rank 7 gives 0, 0, 7 and rank 123 gives 1, 2, 3. Only the last three digits fit, so rank 1234
  // shows as 234.
  const int32_t places[3] = {rank / 100 % 10, rank / 10 % 10, rank % 10};
  for (int i = 0; i < 3; ++i) {
    auto* digit = Child<MYUI::MultiPicture>(row, kRankDigits[i]);
    // Medal and digits exclude each other. They are set on every row, so nothing depends on what
    // the layout shows at first.
    SetShown(digit, !top);
    // The remainder of a negative number is negative in C++ and would become a huge state once
    // cast, so such a place shows 0.
    if (digit && !top) digit->SetState(static_cast<uint32_t>(places[i] < 0 ? 0 : places[i]));
  }
  if (auto* badge = Child<MYUI::MultiPicture>(row, "MultiPicture25")) {
    badge->UserValue = 0;
    badge->SetVisible(false);
  }
}

int32_t GuildSongStartUIImpl::GetEntryCount() const {
  // The stage uses this count both as the offset of the next page and to tell whether all rows are
  // here. The list may therefore hold nothing but rank rows: one extra row would make the next
  // request skip a player.
  return ListBoxAdv1 ? static_cast<int32_t>(ListBoxAdv1->Items.size()) : 0;
}

void GuildSongStartUIImpl::ClearRankList() { ClearRankRows(ListBoxAdv1); }

// [SECTION] frames

void GuildSongStartUIImpl::Tick(int32_t elapsedMs) {
  // The flight is stepped only while it flies and the start is unconfirmed, so its end is taken
  // once. This sets only the flag; the stage's Update begins the play when the cover is ready too.
  if (flight.IsFlying() && !startConfirmed && ScreenKit::StepStartFlight(flight, energyBoard, StartSfx, elapsedMs))
    startConfirmed = true;
  // The touch lock runs on clock time from startTime and not on the flight, so it lifts after
  // kStartingMs even if the flight has not ended.
  if (starting && lb::ElapsedMs(startTime, GetTimeMs()) > kStartingMs) {
    starting = false;
    ScreenKit::SetPressable(StartSfx, false);
    ScreenKit::SetPressable(StartSfxLoop, false);
  }
}

// [SECTION] touches and scrolling

void GuildSongStartUIImpl::OnStart() {
  GamePlay::GuildSongStartStage* stage = GamePlay::GuildSongStartStage::GetInstance();
  // Has to come before SpendStartUnit, since a refusal after that would already have cost energy.
  if (stage == nullptr || !stage->CanStart()) {
    // Nothing could be played: no unit is taken for it.
    LB_LOG("GuildSongStartUIImpl::OnStart...no playable guild song: start refused");
    ShowMessageBox("", Config()->GetTableText(TextId::kSongUnavailable), Config()->GetTableText(TextId::kMessageOk));
    return;
  }
  // The result decides the rest: a free start is confirmed at once with no flight, too little
  // energy changes nothing and lets the player try again, and a flight goes on to the lines below.
  switch (ScreenKit::SpendStartUnit(flight, kStartToX, kStartToY)) {
    case ScreenKit::StartSpend::kFree: startConfirmed = true; return;
    case ScreenKit::StartSpend::kNoEnergy: return;
    case ScreenKit::StartSpend::kFlying: break;
  }
  // Tells the stage's Leave that there is a unit to give back if the play never begins. A free
  // start skips this, so leaving then refunds nothing.
  unitSpent = true;
  starting = true;
  // Must be set along with starting: Tick measures the lock from here, and a startTime still at 0
  // could lift it on the next frame.
  startTime = GetTimeMs();
}

void GuildSongStartUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  // While a start runs, every touch is dropped, so a second tap cannot spend another unit and the
  // rank button cannot leave the screen.
  if (s == nullptr || starting) return;
  if (s == ButtonGuildSongStart) {
    OnStart();
  } else if (s == BtnGuildSongRank) {
    ScreenKit::PlayButtonSound();
    // Leaves through the normal stage change, so the stage's Leave closes this screen and empties
    // its list.
    GamePlay::Game::GetInstance()->ChangeStage(GamePlay::StageId::kGuildSongRank);
  }
}

// One pull past the end asks for one page; back within range, the next
// pull asks again.
void GuildSongStartUIImpl::OnScrollY(MYUI::UIEventArgs* args) {
  // The base class handles the scroll first, so the pull is judged after the list has had its own
  // turn.
  GuildSongStartUI::OnScrollY(args);
  if (!ScreenKit::PulledPastEnd(ListBoxAdv1, args, pullOffset)) return;
  // The stage decides whether rows are left to fetch, so pulling on a complete list sends nothing.
  if (GamePlay::GuildSongStartStage* stage = GamePlay::GuildSongStartStage::GetInstance()) stage->RequestNextPage();
}
