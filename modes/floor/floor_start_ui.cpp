// [SECTION] index: bindings | entry | node and floor | energy flight |
// touches | leaving
#include "modes/floor/floor_start_ui.h"

#include "screens/kit/energy_flight.h"
#include "screens/kit/energy_port.h"

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/song_files.h"
#include "data/table_reader.h"
#include "data/text_ids.h"
#include "engine/flash_display.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/game_board.h"
#include "modes/floor/floor_start.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_codec.h"
#include "net/protocol/subs_349_390.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "screenbase/song_pictures.h"
#include "screens/floor_detail/floor_detail.h"
#include "screens/kit/item_port.h"
#include "screens/kit/player_data_updater.h"
#include "screens/kit/privilege_port.h"
#include "screens/kit/top_up_port.h"
#include "screens/top_bar/top_bar.h"
#include "screens/top_bar/top_bar_stage.h"
#include "ui/button.h"
#include "ui/image_ref.h"
#include "ui/text_util.h"
#include "ui/window_kit.h"

namespace {

using MYUI::Bind;

// [SECTION] bindings

const MYUI::ControlBinding<FloorStartUI> kBindings[] = {
    LB_BIND_CONTROL(FloorStartUI, SongName),       LB_BIND_CONTROL(FloorStartUI, ArtistName),
    LB_BIND_CONTROL(FloorStartUI, SongPic),        LB_BIND_CONTROL(FloorStartUI, Label10),
    LB_BIND_CONTROL(FloorStartUI, Label11),        LB_BIND_CONTROL(FloorStartUI, ConditionTxt),
    LB_BIND_CONTROL(FloorStartUI, MissionName),    LB_BIND_CONTROL(FloorStartUI, picFloorBlue),
    LB_BIND_CONTROL(FloorStartUI, PicEclipseUp),   LB_BIND_CONTROL(FloorStartUI, PicEclipseDown),
    LB_BIND_CONTROL(FloorStartUI, PicBlink),       LB_BIND_CONTROL(FloorStartUI, PicMirror),
    LB_BIND_CONTROL(FloorStartUI, Label5),         LB_BIND_CONTROL(FloorStartUI, btnGotoChestOpen),
    LB_BIND_CONTROL(FloorStartUI, ChestSfx),       LB_BIND_CONTROL(FloorStartUI, BaoXiangTxt),
    LB_BIND_CONTROL(FloorStartUI, Label6),         LB_BIND_CONTROL(FloorStartUI, Label7),
    LB_BIND_CONTROL(FloorStartUI, Label8),         LB_BIND_CONTROL(FloorStartUI, Label9),
    LB_BIND_CONTROL(FloorStartUI, Picture13),      LB_BIND_CONTROL(FloorStartUI, StartBtn),
    LB_BIND_CONTROL(FloorStartUI, StartSfx),       LB_BIND_CONTROL(FloorStartUI, StartSfxLoop),
    LB_BIND_CONTROL(FloorStartUI, PassLevelBtn),   LB_BIND_CONTROL(FloorStartUI, btnPasstNum),
    LB_BIND_CONTROL(FloorStartUI, Picture1),       LB_BIND_CONTROL(FloorStartUI, Picture30),
    LB_BIND_CONTROL(FloorStartUI, PassLevelSfx),   LB_BIND_CONTROL(FloorStartUI, SpeedBtn),
    LB_BIND_CONTROL(FloorStartUI, Speed1),         LB_BIND_CONTROL(FloorStartUI, Speed2),
    LB_BIND_CONTROL(FloorStartUI, Speed3),         LB_BIND_CONTROL(FloorStartUI, Speed4),
    LB_BIND_CONTROL(FloorStartUI, Button2),        LB_BIND_CONTROL(FloorStartUI, PictureSfxHide),
    LB_BIND_CONTROL(FloorStartUI, PictureSfxShow), LB_BIND_CONTROL(FloorStartUI, btnLumoVip),
    LB_BIND_CONTROL(FloorStartUI, mpicLumoVip),    LB_BIND_CONTROL(FloorStartUI, Label1),
    LB_BIND_CONTROL(FloorStartUI, Label3),         LB_BIND_CONTROL(FloorStartUI, picBGEffect),
};

constexpr int32_t kTextDifficulty[3] = {TextId::kEasy, TextId::kNormal, TextId::kHard};
constexpr int32_t kBoxFirstAlert = 3;
constexpr int32_t kEnergyAlert = 8;
constexpr int32_t kNameWidth = 170;
constexpr int32_t kGoldExchangeTab = 2;
constexpr int kSoundStart = 8;
constexpr int kSoundArrived = 5;
constexpr int kSoundPass = 19;
// ShowFloorProgress takes the multiples of 5 as box floors and counts down to the next one on the
// floors between.
constexpr int32_t kBoxEvery = 5;
// Half the energy picture: the board is drawn from its corner.
constexpr float kHalfWidth = 14.0f, kHalfHeight = 17.0f;

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }
GamePlay::FloorStart* Stage() { return GamePlay::FloorStart::Current(); }

// Accepts null because the layout members start as null and stay so when nothing is bound to them,
// which lets the callers skip the check.
void SetShown(MYUI::Control* c, bool shown) {
  if (c) c->SetVisible(shown);
}
void SetText(MYUI::Label* label, const std::wstring& text) {
  if (label) label->SetText(text);
}
void StartLoop(MYUI::Control* c) {
  if (c == nullptr) return;
  c->SetLoopAnimOption(1);
  c->SetLoopAnimPlaying(true);
  c->SetCanPress(false);
}

}  // namespace

void FloorStartUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<FloorStartUI>> FloorStartUI::Bindings() { return kBindings; }

MYUI::Window* FloorStartUI::Create() { return ScreenKit::CreateScreen<GamePlay::FloorStartImpl>("FloorStart"); }

namespace GamePlay {

FloorStartImpl* FloorStartImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new FloorStartImpl();
}

FloorStartImpl::FloorStartImpl() { AddSpriteSet("FloorStart"); }

// [SECTION] entry

void FloorStartImpl::Init() {
  // The window is made once and kept: Close hides it without dropping the pointer, so a later Init
  // finds it here and just refreshes it.
  if (buyGold == nullptr) buyGold = GamePlay::TopUp().CreateBuyGold();
  if (buyGold) GamePlay::TopUp().RefreshBuyGold(buyGold);
  StartLoop(StartSfxLoop);
  blinkTime = kBlinkMs;
  startLocked = false;
  for (MYUI::Control* c : {static_cast<MYUI::Control*>(StartSfx), static_cast<MYUI::Control*>(ChestSfx),
                           static_cast<MYUI::Control*>(PassLevelSfx), static_cast<MYUI::Control*>(BaoXiangTxt),
                           static_cast<MYUI::Control*>(Label6)})
    SetShown(c, false);
  for (MYUI::Control* c : {Picture30, Picture1, StartSfx, StartSfxLoop}) ScreenKit::SetPressable(c, false);
  SetText(Label1, Config()->GetTableTextW(TextId::kFloorCaption));
  SetText(Label3, Config()->GetTableTextW(TextId::kFloorGoalCaption));
  startReady = false;
  passLocked = false;
  // A time of 0 or below means no flight, since Update steps a flight while flightTime is above 0;
  // -500 therefore leaves the board at rest.
  flightTime = kIdleFlight;
  flightMode = kFlightIdle;
  SetShown(SongPic, false);
  SetShown(btnGotoChestOpen, false);
  if (energyBoard == nullptr) energyBoard = ScreenKit::RemakeEnergyBoard(nullptr);
  energyBoard->scaleX = energyBoard->scaleY = 1.0f;
  energyBoard->SetVisible(0);
  StartLoop(picBGEffect);
  GamePlay::Items().ClearLifeRecoverType();
  SetShown(PictureSfxHide, Config()->FloorHelpPending);
  SetShown(PictureSfxShow, false);
  ScreenKit::SetPressable(PictureSfxHide, false);
  const FloorStart* stage = Stage();
  const int32_t shortFloor = stage ? stage->shortFloorId : 0;
  if (shortFloor == 0) {
    SetText(MissionName, L"");
  } else if (const MissionRow* row = TableReader::GetInstance()->Find<MissionRow>(shortFloor)) {
    SetText(MissionName, Utf8ToWString(row->name.view()));
  }
  SetShown(picFloorBlue, shortFloor != 0);
  RefreshPassItems();
  if (btnLumoVip) ShowVipMark(GamePlay::Privileges().GetOwnVipKind());
}

// Changes the pictures and the speed field, not the game's own play speed, which OnTouchUp sets
// after calling this. Values outside 1 to 4 are stored too but show none of the four pictures.
void FloorStartImpl::SetSpeed(int32_t value) {
  speed = value;
  MYUI::Picture* pictures[4] = {Speed1, Speed2, Speed3, Speed4};
  for (MYUI::Picture* p : pictures) {
    SetShown(p, false);
    ScreenKit::SetPressable(p, false);
  }
  SetShown(SpeedBtn, false);
  if (value >= 1 && value <= 4) SetShown(pictures[value - 1], true);
  SetShown(SpeedBtn, true);
}

void FloorStartImpl::InitBoxTexts() {
  SetText(btnGotoChestOpen, Config()->GetTableTextW(TextId::kFloorOpenBox));
  SetText(BaoXiangTxt, Config()->GetTableTextW(TextId::kFloorBoxWaits));
}

// [SECTION] node and floor

void FloorStartImpl::ShowNodeInfo() {
  const FloorStart* stage = Stage();
  SetText(ConditionTxt, stage ? stage->GetNodeGoalText() : std::wstring());
  const SongChart* chart = SongChart::GetInstance();
  static const wchar_t* const kKeys[3] = {L"4KEY", L"5KEY", L"6KEY"};
  // Key mode 1 gives 5KEY; a value outside 0 to 2 gives an empty text instead of reading past the
  // array.
  const std::wstring keys = chart->keyMode >= 0 && chart->keyMode <= 2 ? kKeys[chart->keyMode] : L"";
  if (Label10) {
    Label10->SetText(keys);
    Label10->SetVisible(true);
  }
  if (Label11) {
    const int32_t d = chart->difficulty;
    // A difficulty outside 0 to 2 falls back to the key text, so kTextDifficulty is not read out
    // of range.
    Label11->SetText(d >= 0 && d <= 2 ? Config()->GetTableTextW(kTextDifficulty[d]) : keys);
    Label11->SetVisible(true);
  }
  const SongRecord* song = stage ? stage->GetSongRecord() : nullptr;
  TextUtil* util = TextUtil::GetInstance();
  if (SongName) util->FitWText(SongName, song ? song->wideName : std::wstring(), kNameWidth);
  if (ArtistName) util->FitWTextToBox(ArtistName, song ? song->artist : std::wstring());
}

// Shows one of three states: a box is waiting (pending), this floor is a box floor, or some floors
// are left to the next one. Pending wins over the other two. The visibility of the whole group is
// set in each state, so nothing is left over from the previous call.
void FloorStartImpl::ShowFloorProgress(int32_t floor, bool pending) {
  SetText(Label5, TextUtil::IntToWString(floor));
  // The added 5 and the second modulo keep the remainder within 0 to 4 even for a negative floor:
  // 13 gives 3, and -3 gives -3 + 5 = 2.
  const int32_t left = ((floor % kBoxEvery) + kBoxEvery) % kBoxEvery;
  const bool boxFloor = !pending && left == 0;
  const bool counting = !pending && left != 0;
  SetShown(btnGotoChestOpen, pending);
  if (ChestSfx) {
    ChestSfx->SetVisible(pending);
    ChestSfx->SetCanPress(false);
    if (pending) {
      ChestSfx->SetLoopAnimOption(1);
      ChestSfx->RestartLoopAnim();
    }
  }
  SetShown(Label6, !pending);
  if (!pending) SetText(Label6, Config()->GetTableTextW(boxFloor ? TextId::kFloorIsBoxFloor : TextId::kFloorsLeftBefore));
  SetShown(Label7, counting);
  SetShown(Label8, counting);
  SetShown(Label9, counting);
  if (counting) {
    SetText(Label7, Config()->GetTableTextW(TextId::kFloorsLeftMiddle));
    // Floor 13 has left = 3, so 2 floors remain; floor 14 has left = 4, so 1 remains and
    // kFloorLeftAfter is chosen. As left is 1 to 4 here, the count is 1 to 4 as well.
    const int32_t toBox = kBoxEvery - left;
    const int32_t after = toBox == 1 ? TextId::kFloorLeftAfter : TextId::kFloorsLeftAfter;
    SetText(Label8, Config()->GetTableTextW(after));
    SetText(Label9, TextUtil::IntToWString(toBox));
  }
  SetShown(Picture13, !pending);
  SetShown(BaoXiangTxt, boxFloor);
}

// Style 0 hides all four pictures and 1 to 4 show one of them: 3 shows PicBlink. Any other value
// returns before a picture is touched, so the earlier style stays on screen.
void FloorStartImpl::ShowStyle(int32_t style) {
  MYUI::Picture* pictures[4] = {PicEclipseUp, PicEclipseDown, PicBlink, PicMirror};
  if (style < 0 || style > 4) return;
  for (int i = 0; i < 4; ++i) SetShown(pictures[i], style == i + 1);
}

bool FloorStartImpl::ShowCover() {
  const FloorStart* stage = Stage();
  const SongRecord* song = stage ? stage->GetSongRecord() : nullptr;
  if (song == nullptr) return false;
  // Without the control, whether the cover is stored.
  if (SongPic == nullptr)
    return SongFiles::IsSafeName(song->resName) && lb::IsRegularFile(SongFiles::LocalPath(song->resName, ".png"));
  return SongFiles::ShowPicture(SongPic, song->resName, SongFiles::kCover,
                                {.visibility = SongFiles::ShowOptions::kShowWhenShown,
                                 .who = "FloorStartImpl::ShowCover"}) == SongFiles::Shown::kShown;
}

void FloorStartImpl::HideCover() { SetShown(SongPic, false); }

void FloorStartImpl::ShowNodeMissing(int32_t nodeId) {
  std::string text = lb::FormatText("can find node id %d in floornode table", {nodeId});
  lb::CutUtf8(text, 127);
  SetText(ConditionTxt, Utf8ToWString(text));
}

// Picture1 and Picture30 take turns: the first goes with the count badge while pass items are
// owned, the second replaces both when there are none.
void FloorStartImpl::RefreshPassItems() {
  const int32_t count = Items().GetOwnedItemCount(kPassItem);
  if (count > 0) {
    SetCountBadge(btnPasstNum, count, 0, -20);
    SetShown(btnPasstNum, true);
    SetShown(Picture1, true);
    SetShown(Picture30, false);
  } else {
    SetShown(btnPasstNum, false);
    SetShown(Picture1, false);
    SetShown(Picture30, true);
  }
}

// Visibility follows the privilege switch; the level picks the state of the mark and does not hide
// it. Both controls have to exist, or neither is changed.
void FloorStartImpl::ShowVipMark(int32_t level) {
  if (btnLumoVip == nullptr || mpicLumoVip == nullptr) return;
  btnLumoVip->SetVisible(Privileges().VipSignsOn());
  mpicLumoVip->SetState(static_cast<uint32_t>(level));
}

void FloorStartImpl::OpenGoldExchange() { TopUp().OpenBuyGold(buyGold, kGoldExchangeTab); }

// [SECTION] energy flight

void FloorStartImpl::SetFlightFrom(int32_t energy) {
  // Units stand 21 apart: 3 units give 428 + 63 = 491 and 5 give 533. From 6 units up the start
  // point stays at 575.
  flightFromX = energy < 6 ? 428 + 21 * energy : 575;
  flightFromY = 52;
}

// Sets up the flight; Update does the moving. It takes no energy, unlike OnStart. flightTime has
// to begin at exactly kFlightMs, because StepFlight recognises the first frame by that value.
void FloorStartImpl::PlayPassEffect() {
  if (PassLevelSfx) {
    PassLevelSfx->SetVisible(true);
    PassLevelSfx->RestartLoopAnim();
  }
  SetFlightFrom(Energy().GetEnergyCount());
  flightTime = kFlightMs;
  flightMode = kFlightPass;
}

void FloorStartImpl::Update(int32_t elapsedMs) {
  if (PassLevelSfx && PassLevelSfx->Visible && !PassLevelSfx->IsLoopAnimPlaying()) PassLevelSfx->SetVisible(false);
  if (Config()->FloorHelpPending) {
    // The mark flips once blinkTime has fallen below 0. With updates of 100 ms it goes 350, 250,
    // 150, 50, -50, and the fifth update flips the mark and refills the time.
    if (blinkTime < 0) {
      SetShown(PictureSfxHide, blinkOn);
      blinkTime = kBlinkMs;
      blinkOn = !blinkOn;
    } else {
      blinkTime -= elapsedMs;
    }
  }
  // Once startReady is set no flight is stepped any more, a pass flight included.
  if (flightTime > 0 && !startReady) StepFlight(elapsedMs);
  const uint32_t now = GetTimeMs();
  // The lock is measured on the clock, not in flight time. Its 3000 ms are longer than the 1000 ms
  // given to a flight, so touches stay ignored for a while after the landing.
  if (startLocked && lb::ElapsedMs(startLockTime, now) > kStartLockMs) {
    startLocked = false;
    ScreenKit::SetPressable(StartSfx, false);
    ScreenKit::SetPressable(StartSfxLoop, false);
  }
  if (passLocked && lb::ElapsedMs(passLockTime, now) > kPassLockMs) passLocked = false;
}

void FloorStartImpl::StepFlight(int32_t elapsedMs) {
  if (flightMode == kFlightStart) {
    StepStartFlight(elapsedMs);
    return;
  }
  // The pass flight: the unit grows where it left the bar, then drifts
  // right while it shrinks away.
  const int32_t before = flightTime;
  // The time counts down from 1000, so a larger t is an earlier moment of the flight.
  const int32_t t = before - elapsedMs;
  const int32_t h = 700 - t;
  int32_t x = flightFromX;
  const int32_t y = flightFromY;
  float s = 0.0f;
  if (t > 900) {
    // Grows from 1 to 2 over the first 100 ms: t = 950 gives 50 / 100 + 1 = 1.5. The next branch
    // holds it at 2 until t = 700.
    s = static_cast<float>(1000 - t) / 100.0f + 1.0f;
  } else if (t > 700) {
    s = 2.0f;
  } else if (t > 300) {
    // Moves 100 to the right over 400 ms: at t = 500, h is 200 and x gains 200 * 100 / 400 = 50.
    x = flightFromX + h * 100 / 400;
    s = static_cast<float>(2 - h * 2 / 400);
  } else {
    // The last 300 ms keep x at its end point and the scale at 0, so the board has no size while
    // the time runs out.
    x = flightFromX + 100;
  }
  if (before == kFlightMs && energyBoard) {
    energyBoard->SetPosition(static_cast<float>(flightFromX), static_cast<float>(flightFromY));
    energyBoard->SetVisible(1);
    energyBoard->scaleX = energyBoard->scaleY = 1.0f;
    ScreenKit::PlayEnergyTakeOff(kSoundPass);
  }
  if (energyBoard) {
    energyBoard->scaleX = energyBoard->scaleY = s;
    // The corner is moved back by half the scaled size, which keeps the unit centred on its path:
    // at scale 2 it lies 28 left of the point and 34 above it.
    energyBoard->SetPosition(static_cast<float>(x) - kHalfWidth * s, static_cast<float>(y) - kHalfHeight * s);
  }
  if (t < 1) {
    SetBoardShown(energyBoard, false);
    flightMode = kFlightIdle;
  }
  flightTime = t;
}

// The start's flight is the one every start screen flies.
void FloorStartImpl::StepStartFlight(int32_t elapsedMs) {
  // The shared helper works on a copy. The fields go in here and the advanced time is read back at
  // the end; without that the flight would stay on its first frame.
  ScreenKit::EnergyFlight flight;
  flight.time = flightTime;
  flight.fromX = flightFromX;
  flight.fromY = flightFromY;
  flight.toX = flightToX;
  flight.toY = flightToY;
  const ScreenKit::EnergyFlightStep step = ScreenKit::AdvanceEnergyFlight(flight, elapsedMs);
  if (step.firstFrame) ScreenKit::PlayEnergyTakeOff(kSoundStart);
  ScreenKit::PlaceEnergyBoard(energyBoard, step);
  if (step.landed) {
    ScreenKit::PlayStartLanding(StartSfx, kSoundArrived);
    ShowLoading(false);
  }
  if (step.done) {
    startReady = true;
    flightMode = kFlightIdle;
  }
  flightTime = flight.time;
}

// [SECTION] touches

void FloorStartImpl::OnStart() {
  // The checks run from waiting box to playable node to energy, and nothing is spent or locked
  // before they have passed. With startReady set a tap returns before the energy is touched.
  FloorStart* stage = Stage();
  if (stage == nullptr) return;
  if (stage->boxPending) {
    ShowAlertWithId(kBoxFirstAlert, "", Config()->GetTableText(TextId::kFloorOpenBoxFirst), Config()->GetTableText(TextId::kClose));
    return;
  }
  if (startReady) {
    // A start waits for its cover (a download failed): ask again, spend
    // nothing twice.
    if (!stage->coverReady) stage->CheckSongCover();
    return;
  }
  if (!stage->IsNodePlayable()) {
    LB_LOG("FloorStartImpl::OnTouchUp...the floor has no node to play: no start");
    return;
  }
  // A start from this screen is a fresh play; FloorSum sets this flag to true when it replays the
  // floor.
  stage->replay = false;
  // When no energy is charged there is nothing to fly, so the start counts as ready at once and
  // just the cover may still be asked for.
  if (!Energy().IsEnergyCharged()) {
    startReady = true;
    if (!stage->coverReady) stage->CheckSongCover();
    return;
  }
  const int32_t energy = Energy().GetEnergyCount();
  if (energy < 1) {
    ShowConfirmAlert(kEnergyAlert, "", Config()->GetTableText(TextId::kNoEnergy), Config()->GetTableText(TextId::kConfirmOk),
                     Config()->GetTableText(TextId::kConfirmCancel));
    return;
  }
  // Uses the count before it is lowered, so the flight leaves from the unit being spent: with 3
  // units from x = 491, not 470.
  SetFlightFrom(energy);
  flightToX = kStartToX;
  flightToY = kStartToY;
  Energy().SetEnergyCount(energy - 1);
  Energy().SetEnergySpent(true);
  PlayerDataUpdater::GetInstance()->RefreshLabels(PlayerDataUpdater::kExtraEnergy);
  // Time and mode together arm the flight: Update tests the time, and StepFlight picks the path by
  // the mode.
  flightTime = kFlightMs;
  flightMode = kFlightStart;
  startLocked = true;
  startLockTime = GetTimeMs();
  if (!stage->coverReady) stage->CheckSongCover();
}

void FloorStartImpl::OnPass() {
  if (passLocked) return;
  ScreenKit::PlayButtonSound();
  FloorStart* stage = Stage();
  if (stage == nullptr) return;
  if (stage->boxPending) {
    ShowAlertWithId(kBoxFirstAlert, "", Config()->GetTableText(TextId::kFloorOpenBoxFirst), Config()->GetTableText(TextId::kClose));
    return;
  }
  // Locked after the box check, so a tap that just brings up the alert does not hold back the next
  // one.
  passLocked = true;
  passLockTime = GetTimeMs();
  MessageManager* connection = MessageManager::GetInstance();
  if (connection->m_bConnected) {
    MessageRecord& request = connection->PrepareRequest();
    auto* body = &proto::PrepareBody<FloorStartRequest>(request);
    body->floorToken = static_cast<uint32_t>(stage->floorNumber);
    connection->SendMsg(request);
  }
  ShowLoading(false);
}

void FloorStartImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  // While a start is locked every touch is dropped, speed and rules included, so the player cannot
  // change anything here during the flight.
  if (s == nullptr || startLocked) return;
  if (s == SpeedBtn || s == Speed1 || s == Speed2 || s == Speed3 || s == Speed4) {
    ScreenKit::PlayButtonSound();
    // Steps 1, 2, 3, 4 and back to 1; a speed outside that range stays as it is.
    const int32_t next = speed >= 1 && speed <= 3 ? speed + 1 : speed == 4 ? 1 : speed;
    SetSpeed(next);
    Game::GetInstance()->SetPlaySpeed(next);
  } else if (s == StartBtn) {
    OnStart();
  } else if (s == PassLevelBtn) {
    OnPass();
  } else if (s == btnGotoChestOpen) {
    if (FloorStart* stage = Stage()) stage->OpenRewardBox();
  } else if (s == Button2) {
    ScreenKit::PlayButtonSound();
    // Made at the first touch and kept for later ones; Close closes the popup but leaves the
    // pointer.
    if (rulesPopup == nullptr) rulesPopup = static_cast<FloorDetailUIImpl*>(FloorDetail::Create());
    if (rulesPopup) rulesPopup->Show(FloorDetailUIImpl::kFloors);
    SetShown(PictureSfxHide, false);
  } else if (s == btnLumoVip || s == mpicLumoVip) {
    Privileges().ShowVipUI();
  }
}

// [SECTION] leaving

void FloorStartImpl::Close() {
  if (rulesPopup) rulesPopup->Close();
  PlayerDataUpdater::GetInstance()->ClearPendingAmount();
  if (buyGold && buyGold->Visible) buyGold->SetVisible(false);
  if (energyBoard) {
    energyBoard->SetVisible(0);
    // The layer is removed by this pointer, so the removal has to come before the pointer is
    // cleared. A null pointer then makes the next Init create a new board.
    FlashLayerManager::GetInstance()->RemoveLayer(energyBoard);
    energyBoard = nullptr;
  }
  passLocked = false;
}

}  // namespace GamePlay
