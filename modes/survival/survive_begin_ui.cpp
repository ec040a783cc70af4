// [SECTION] index: bindings | showing and hiding | the ranking | heads |
// marquee and flight | touches and pulls
#include "modes/survival/survive_begin_ui.h"


#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/login_platform.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "engine/flash_display.h"
#include "gameplay/game_board.h"
#include "modes/survival/survive_begin_stage.h"
#include "net/message_manager.h"
#include "net/protocol/subs_451_487.h"
#include "net/request_fields.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "platform/util.h"
#include "screens/floor_detail/floor_detail.h"
#include "screens/kit/energy_flight.h"
#include "screens/kit/energy_port.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/player_data_updater.h"
#include "screens/kit/role_port.h"
#include "screens/kit/screen_kit.h"
#include "screens/top_bar/top_bar.h"
#include "screens/top_bar/top_bar_stage.h"
#include "ui/button.h"
#include "ui/list_box.h"
#include "ui/text_util.h"

namespace {

using MYUI::Bind;
using ScreenKit::SetShown;

// [SECTION] bindings

const MYUI::ControlBinding<SurviveBegin> kBindings[] = {
    LB_BIND_CONTROL(SurviveBegin, StartSfx),        LB_BIND_CONTROL(SurviveBegin, ShowText),
    LB_BIND_CONTROL(SurviveBegin, pnlRank),         LB_BIND_CONTROL(SurviveBegin, BtnRankTab),
    LB_BIND_CONTROL(SurviveBegin, ListTotalRank),   LB_BIND_CONTROL(SurviveBegin, LabelNoRankTips),
    LB_BIND_CONTROL(SurviveBegin, lblNoFriendTips), LB_BIND_CONTROL(SurviveBegin, btnHelp),
    LB_BIND_CONTROL(SurviveBegin, BtnStart),        LB_BIND_CONTROL(SurviveBegin, Picture5),
    LB_BIND_CONTROL(SurviveBegin, SelfRecord),      LB_BIND_CONTROL(SurviveBegin, Label5),
    LB_BIND_CONTROL(SurviveBegin, Label4),          LB_BIND_CONTROL(SurviveBegin, Label3),
    LB_BIND_CONTROL(SurviveBegin, Label2),          LB_BIND_CONTROL(SurviveBegin, ActiveTime),
    LB_BIND_CONTROL(SurviveBegin, picEffBarLight),  LB_BIND_CONTROL(SurviveBegin, Picture6),
};

// Runs the survival start screen. Show resets it for a visit, SetRankPage turns each answer into
// rows, and OnScrollY asks the stage for the next page when the list is pulled past its end.
// OnStart checks with the stage, spends a unit and sets a flight going; Update moves that flight
// and the marquee until startDone is set, which the stage polls. The head marks run parallel to
// the list's rows, so rows and marks must be added and cleared together.
constexpr int kSoundLanded = 5;
constexpr int kSoundStart = 8;
constexpr int32_t kNameWidth = 130;
constexpr float kMarqueeFrom = 900.0f;
constexpr float kMarqueeSpan = -1800.0f;

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

// Gives null for a null row, a missing name or a control of another type, so callers test one
// pointer for all three.
template <class T = MYUI::Control>
T* Child(MYUI::Control* row, const char* name) {
  return row ? dynamic_cast<T*>(row->FindControlByName(name)) : nullptr;
}

void ShowIn(MYUI::Control* row, const char* name, bool shown) { SetShown(Child(row, name), shown); }

void SetStateIn(MYUI::Control* row, const char* name, int32_t state) {
  if (auto* p = Child<MYUI::MultiPicture>(row, name)) p->SetState(static_cast<uint32_t>(state));
}

void SetText(MYUI::Label* label, const std::wstring& text) {
  if (label) label->SetText(text);
}

bool IsGuest() { return GamePlay::GetLoginPlatform() == GamePlay::kPlatformGuest; }

using GamePlay::FieldText;

}  // namespace

void SurviveBegin::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<SurviveBegin>> SurviveBegin::Bindings() { return kBindings; }

MYUI::Window* SurviveBegin::Create() { return ScreenKit::CreateScreen<SurviveBeginUIImpl>("SurviveBegin"); }

SurviveBeginUIImpl* SurviveBeginUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new SurviveBeginUIImpl();
}

SurviveBeginUIImpl::SurviveBeginUIImpl() { AddSpriteSet("SurviveBegin"); }

int32_t& SurviveBeginUIImpl::PullOffset() {
  static int32_t offset = -1;
  return offset;
}

// [SECTION] showing and hiding

void SurviveBeginUIImpl::Init() {
  // Captions that stay the same for the window's whole life; the texts that depend on the visit
  // are set in Show.
  SetText(Label2, Config()->GetTableTextW(TextId::kSurviveOwnRank));
  SetText(Label3, Config()->GetTableTextW(TextId::kSurviveOwnRecord));
  SetText(BtnRankTab, Config()->GetTableTextW(TextId::kSurviveRankTab));
  SetText(lblNoFriendTips, Config()->GetTableTextW(TextId::kSurviveNoFriends));
}

void SurviveBeginUIImpl::Show() {
  LoadSpriteSets();
  ResetHeadMarks();
  // The stage's Update reads startDone, so one left from an earlier visit would start a game
  // without a press.
  startDone = false;
  flight = ScreenKit::EnergyFlight{};
  animationKind = 0;
  startPressed = false;
  pressTime = 0;
  marqueeTimer = 0;
  // Holds the marquee still until SetRankPage has brought a page in this visit.
  rankDataPresent = false;
  if (StartSfx) {
    StartSfx->SetVisible(false);
    StartSfx->SetCanPress(false);
  }
  SetText(ShowText, Config()->GetTableTextW(TextId::kSurviveMarquee));
  // Hide drops the board, so each visit after it makes a new one. It stays invisible until a
  // flight needs it.
  if (energyBoard == nullptr) energyBoard = ScreenKit::RemakeEnergyBoard(nullptr);
  energyBoard->scaleX = energyBoard->scaleY = 1.0f;
  energyBoard->SetVisible(0);
  SetShown(lblNoFriendTips, false);
  const int32_t activity = GamePlay::MessageManager::GetInstance()->GetSurvivalEntry().value;
  // The activity's id is the key of its table row; without a row the label is hidden rather than
  // left with an old text.
  const GamePlay::SurviveActRow* row = GamePlay::TableReader::GetInstance()->Find<GamePlay::SurviveActRow>(activity);
  SetShown(ActiveTime, row != nullptr);
  if (row) SetText(ActiveTime, Utf8ToWString(row->t7.view()));
  if (Picture6) GamePlay::Roles().ShowCurrentRolePicture(Picture6, nullptr);
  // Rows of the last visit go before the first page of this one arrives.
  ClearRankList();
  if (ListTotalRank) ListTotalRank->SetScrollY(0);
  const bool guest = IsGuest();
  // Guests get the tip in place of their own record; Enter sends no ranking request for them
  // either.
  SetShown(LabelNoRankTips, guest);
  if (guest) SetText(LabelNoRankTips, Config()->GetTableTextW(TextId::kGuestCannotRank));
  SetShown(SelfRecord, !guest);
  for (MYUI::Control* c : {static_cast<MYUI::Control*>(Label2), static_cast<MYUI::Control*>(Label3),
                           static_cast<MYUI::Control*>(Label4), static_cast<MYUI::Control*>(Label5)})
    SetShown(c, !guest);
  // Blank until SetRankPage fills them, so the last visit's numbers do not show meanwhile.
  SetText(Label4, L"");
  SetText(Label5, L"");
  SetVisible(true);
}

void SurviveBeginUIImpl::Hide() {
  SetVisible(false);
  if (helpPopup) helpPopup->Close();
  if (energyBoard) {
    energyBoard->SetVisible(0);
    FlashLayerManager::GetInstance()->RemoveLayer(energyBoard);
    // Must be null after the layer is removed: Show makes a new board only when it finds none.
    energyBoard = nullptr;
  }
  ReleaseSpriteSets();
}

// Only the screen's side of a start is undone here; giving back the energy is up to the caller.
void SurviveBeginUIImpl::CancelStart() {
  flight = ScreenKit::EnergyFlight{};
  animationKind = 0;
  // The flight may already be over while the cover is still downloading, so the finished flag has
  // to go as well, not just the flight.
  startDone = false;
  startPressed = false;
  SetShown(StartSfx, false);
  if (energyBoard) energyBoard->SetVisible(0);
}

// [SECTION] the ranking

void SurviveBeginUIImpl::SetRankPage(const SurviveBeginResponse& page) {
  SetText(Label4, lb::FormatTextW("%d%s", {static_cast<int32_t>(page.value3),
                                          Config()->GetTableText(TextId::kSecondsSuffix)}));
  SetText(Label5, lb::FormatTextW("%d", {static_cast<int32_t>(page.value2)}));
  rankDataPresent = true;
  // A page from row 0 replaces the list; later pages are added below the rows already there.
  if (page.first == 0) ClearRankList();
  // The count the server claims is capped by the array's size, so a wrong count cannot read past
  // the entries.
  const size_t count = std::min<size_t>(page.entryCount, page.entries.size());
  for (size_t i = 0; i < count; ++i) {
    const RankPlayerInfo& e = page.entries[i];
    // Ranks count from 1 and rows from 0: the first entry of a page with first 25 gets rank 26.
    AddRankRow(page.first + static_cast<int32_t>(i) + 1, FieldText(e.openId), FieldText(e.nickName),
               static_cast<int32_t>(e.score));
  }
  // A page that claims to reach past the total ends the paging too: no
  // further page could come from it.
  if (static_cast<int32_t>(page.first) + static_cast<int32_t>(count) >= static_cast<int32_t>(page.total))
    listComplete = true;
  SetShown(lblNoFriendTips, page.total == 0);
  GamePlay::PlayerDataHelper::GetInstance()->RequestPendingHeads();
}

void SurviveBeginUIImpl::AddRankRow(int32_t rank, const std::string& openId, const std::string& nickname,
                                    int32_t score) {
  if (ListTotalRank == nullptr) return;
  // Rank 0 would pass for a badge below and give state -1, which SetStateIn's cast to unsigned
  // turns into a huge number.
  if (rank < 1) {
    LB_LOG("SurviveBeginUIImpl::AddRankRow...rank %d is no rank: row left out", rank);
    return;
  }
  MYUI::ListBoxAdvItem* row = ListTotalRank->AddItem();
  if (row == nullptr) return;
  // Kept on the row because LoadVisibleHeads needs the id when it asks for the head later.
  row->UserString = openId;
  const bool own = IsOwnOpenId(openId);
  ShowIn(row, "picSelfBG", own);
  ShowIn(row, "picBG", !own);
  if (auto* name = Child<MYUI::Label>(row, "userName")) {
    TextUtil::GetInstance()->FitWText(name, Utf8ToWString(nickname), kNameWidth);
    // The whole nickname, not the text fitted to the label's width, is what the marquee reads
    // back.
    name->UserString = nickname;
  }
  if (MYUI::Control* head = Child(row, "picPlayerProfile"))
    GamePlay::PlayerDataHelper::GetInstance()->SetHeadPicture(openId, head, 0);
  if (auto* label = Child<MYUI::Label>(row, "lblScore")) {
    label->SetText(lb::FormatTextW("%d", {score}));
    // The score as a number, for PickMarqueeRow, which would otherwise have to parse the label.
    label->UserValue = score;
  }
  if (auto* caption = Child<MYUI::Label>(row, "lblScoreTxt"))
    caption->SetText(Config()->GetTableTextW(TextId::kSurviveRowCaption));
  if (auto* unit = Child<MYUI::Label>(row, "lblSecondTxt")) unit->SetText(Config()->GetTableTextW(TextId::kSecondsSuffix));
  // The first three ranks show a badge, the others three digit pictures.
  const bool badge = rank <= 3;
  for (const char* digit : {"MPRank1", "MPRank2", "MPRank3"}) ShowIn(row, digit, !badge);
  ShowIn(row, "MPTop3", badge);
  if (badge) {
    // Badge states count from 0, so rank 2 shows state 1.
    SetStateIn(row, "MPTop3", rank - 1);
  } else {
    // Rank 47 gives the digits 0, 4 and 7. Only the last three digits have a place, so rank 1005
    // reads 005.
    SetStateIn(row, "MPRank1", (rank / 100) % 10);
    SetStateIn(row, "MPRank2", (rank / 10) % 10);
    SetStateIn(row, "MPRank3", rank % 10);
  }
  SetStateIn(row, "MPicPlayerProfileBG", 0);
  ShowIn(row, "MultiPictureNoble", false);
  // True because the head was already asked for above. The early returns add neither row nor mark,
  // which keeps the two in step.
  headMarks.push_back(true);
}

void SurviveBeginUIImpl::ClearRankList() {
  if (ListTotalRank == nullptr) return;
  // Done while the rows still exist, before the controls the heads are meant for are removed.
  GamePlay::PlayerDataHelper::GetInstance()->CancelPicture(ListTotalRank, 1);
  // Walks a copy of the list, since RemoveChild changes Items during the loop.
  for (MYUI::Control* row : std::vector<MYUI::Control*>(ListTotalRank->Items)) ListTotalRank->RemoveChild(row, 1);
  ListTotalRank->InvalidateLayout();
  ListTotalRank->SetScrollY(0);
  headMarks.clear();
  // An empty list can be paged again, so the mark set by the last page of the old one is taken
  // back.
  listComplete = false;
}

// [SECTION] heads

void SurviveBeginUIImpl::ResetHeadMarks() {
  if (ListTotalRank == nullptr) return;
  // Forgets which heads were asked for, one mark to each present row, so that the visible ones are
  // asked for again.
  headMarks.assign(ListTotalRank->Items.size(), false);
  LoadVisibleHeads();
}

void SurviveBeginUIImpl::LoadVisibleHeads() {
  if (ListTotalRank == nullptr || !ListTotalRank->Visible) return;
  int32_t first = -1, last = -1;
  ListTotalRank->GetVisibleRange(first, last);
  // No row in view, as with an empty list, leaves nothing to load.
  if (first < 0 || last < first) return;
  // The range's last row is in view too: its head is asked for with the
  // others.
  for (int32_t i = first; i <= last && i < static_cast<int32_t>(headMarks.size()); ++i) {
    if (headMarks[static_cast<size_t>(i)]) continue;
    // Marked before the id is looked at, so a row without one is passed over once and not tried
    // again at each scroll.
    headMarks[static_cast<size_t>(i)] = true;
    MYUI::Control* row = ListTotalRank->Items[static_cast<size_t>(i)];
    if (row->UserString.empty()) continue;
    if (MYUI::Control* head = Child(row, "picPlayerProfile"))
      GamePlay::PlayerDataHelper::GetInstance()->SetHeadPicture(row->UserString, head, 0);
  }
}

// [SECTION] marquee and flight

void SurviveBeginUIImpl::Update(int32_t elapsedMs) {
  UpdateMarquee(elapsedMs);
  UpdateFlight(elapsedMs);
  // Measured by the clock from the press, not added up from elapsedMs.
  if (startPressed && lb::ElapsedMs(pressTime, GetTimeMs()) >= kPressLockMs) {
    startPressed = false;
    if (StartSfx) StartSfx->SetCanPress(false);
  }
}

void SurviveBeginUIImpl::PickMarqueeRow() {
  if (ListTotalRank == nullptr || ListTotalRank->Items.empty()) return;
  const int32_t count = static_cast<int32_t>(ListTotalRank->Items.size());
  const int32_t index = RandomRange(0, count);
  // Keeps the index inside the list whatever the random helper does at its upper bound.
  if (index < 0 || index >= count) return;
  MYUI::Control* row = ListTotalRank->Items[static_cast<size_t>(index)];
  auto* name = Child<MYUI::Label>(row, "userName");
  auto* score = Child<MYUI::Label>(row, "lblScore");
  // A row without a positive score is not announced: the text shown before stays for another
  // crossing.
  if (name == nullptr || score == nullptr || score->UserValue <= 0) return;
  // The text comes from a downloaded table and the name from the server:
  // filled as a name and a number, never run as a format.
  SetText(ShowText, Utf8ToWString(lb::FormatTextIfKinds(Config()->GetTableText(TextId::kSurviveMarqueePick), "sd",
                                                        {name->UserString, score->UserValue})));
}

void SurviveBeginUIImpl::UpdateMarquee(int32_t elapsedMs) {
  if (!rankDataPresent || ShowText == nullptr) return;
  // Timer 0 marks the start of a crossing, so the text changes only while it is at the right end,
  // not in mid-screen.
  if (marqueeTimer == 0) PickMarqueeRow();
  marqueeTimer += elapsedMs;
  if (marqueeTimer >= kMarqueeMs) {
    // Back to 0, so the next call picks a row and starts again from the right.
    marqueeTimer = 0;
    return;
  }
  // Linear in time: at 10000 ms the offset is -600 and x is 300, at 15000 ms x is 0.
  const int32_t x =
      static_cast<int32_t>(static_cast<float>(marqueeTimer) * kMarqueeSpan / static_cast<float>(kMarqueeMs) + kMarqueeFrom);
  // The text moves 60 pixels a second, so on short frames x may not change and the move notice is
  // spared.
  if (ShowText->Position.x != x) {
    ShowText->Position.x = x;
    MYUI::UIEventArgs moved;
    moved.Sender = ShowText;
    ShowText->NotifyMoved(&moved);
  }
}

void SurviveBeginUIImpl::UpdateFlight(int32_t elapsedMs) {
  // Once done, the sequence stays done until Show or CancelStart clears it.
  if (startDone || !flight.IsFlying()) return;
  const ScreenKit::EnergyFlightStep step = ScreenKit::AdvanceEnergyFlight(flight, elapsedMs);
  if (!step.moved) return;
  if (step.firstFrame) ScreenKit::PlayEnergyTakeOff(kSoundStart);
  ScreenKit::PlaceEnergyBoard(energyBoard, step);
  // The kind is 1 only after OnStart set a flight going; CancelStart puts it back to 0, so a
  // stopped start plays no landing.
  if (step.landed && animationKind == 1) {
    ScreenKit::PlayStartLanding(StartSfx, kSoundLanded);
    ShowLoading(false);
  }
  if (step.done) {
    // From here the stage takes over. The indicator covers the time it may still wait for the
    // cover, and the stage hides it.
    startDone = true;
    ShowLoading(false);
  }
}

// [SECTION] touches and pulls

void SurviveBeginUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  SurviveBegin::OnTouchUp(args);
  MYUI::Control* s = args ? args->Sender : nullptr;
  // While an accepted start holds the lock, both the start and the help button are ignored, so a
  // second press cannot spend another unit.
  if (s == nullptr || startPressed) return;
  // A touch may land on a control inside the button, so a sender whose parent is the button counts
  // too.
  if (BtnStart && (s == BtnStart || s->Parent == BtnStart)) OnStart();
  else if (btnHelp && s == btnHelp) OnHelp();
}

void SurviveBeginUIImpl::OnStart() {
  GamePlay::SurviveBeginStage* stage = GamePlay::SurviveBeginStage::Current();
  // Without its song, a safe resource name or a cover that came, a start
  // would spend an energy and wait for ever: it is refused before anything
  // is spent.
  if (stage == nullptr || !stage->CanStart()) {
    LB_LOG("SurviveBeginUIImpl::OnTouchUp...the activity's song or its cover is missing: no start");
    HideLoading();
    ShowMessageBox(Config()->GetTableText(TextId::kDownloadFailed), Config()->GetTableText(TextId::kPicturesNotDownloaded),
                   Config()->GetTableText(TextId::kMessageOk));
    return;
  }
  // Spends the unit and, when one is to be flown, prepares the flight towards the given point.
  // Each result decides whether there is a sequence to wait for.
  switch (ScreenKit::SpendStartUnit(flight, kFlightEndX, kFlightEndY)) {
    case ScreenKit::StartSpend::kFree:
      // Nothing to fly: the sequence counts as over at once, and the stage goes on at its next
      // Update if the cover is ready.
      startDone = true;
      SoundManager::GetInstance()->PlaySound(kSoundStart);
      return;
    case ScreenKit::StartSpend::kNoEnergy: return;
    case ScreenKit::StartSpend::kFlying: break;
  }
  // Reached only with a flight under way; lets UpdateFlight play the landing on the start button.
  animationKind = 1;
  startPressed = true;
  pressTime = GetTimeMs();
  SoundManager::GetInstance()->PlaySound(kSoundStart);
}

void SurviveBeginUIImpl::OnHelp() {
  ScreenKit::PlayButtonSound();
  // Made at the first press and kept for later ones; Hide only closes it.
  if (helpPopup == nullptr) helpPopup = static_cast<FloorDetailUIImpl*>(FloorDetail::Create());
  if (helpPopup) helpPopup->Show(FloorDetailUIImpl::kSurvival);
}

void SurviveBeginUIImpl::OnScrollY(MYUI::UIEventArgs* args) {
  SurviveBegin::OnScrollY(args);
  // Runs for every scroll, before the paging tests below can return, so rows coming into view get
  // their heads even when the list is complete.
  LoadVisibleHeads();
  if (args == nullptr || args->Value < 1 || args->Sender == nullptr || args->Sender != ListTotalRank || listComplete)
    return;
  int32_t& pull = PullOffset();
  // Back within the list's range the stored pull is dropped, so the next pull past the end asks
  // again.
  if (ListTotalRank->ScrollY <= ListTotalRank->MaxScrollY) {
    pull = -1;
    return;
  }
  // With a MaxScrollY of 400, a first scroll to 430 stores 430 and asks for a page; going on to
  // 450 stops here.
  if (pull != -1 && ListTotalRank->ScrollY >= pull) return;
  pull = ListTotalRank->ScrollY;
  if (IsGuest()) return;
  if (GamePlay::SurviveBeginStage* stage = GamePlay::SurviveBeginStage::Current())
    stage->RequestRankPage(static_cast<int32_t>(ListTotalRank->Items.size()));
  // Stays up until the stage's HanderMessage gets the answer.
  ShowLoading(false);
}
