/*
 * Fills a card about a rank change and shows it under the share board. A Set...Data call comes
 * first: it records the kind, chooses the visible header parts and writes both scores, both ranks
 * and the rival's details. Show then raises the window, adds the player and the song, and opens
 * the board, whose close leads to Hide. The song is looked up when the card is shown and is not
 * taken from the record; kind_ is what links the two steps.
 */
#include "social/rank_change_share_ui.h"

#include <algorithm>

#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/skill_effect_state.h"
#include "net/message_manager.h"
#include "net/request_fields.h"
#include "platform/log.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/rank_change_facts.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/song_selection_port.h"
#include "social/role_data_manager.h"
#include "social/role_picture_loader.h"
#include "social/share_log.h"
#include "ui/label.h"
#include "ui/text_util.h"

namespace {

using R = RankChangeShareUI;

// A member without an entry here is not bound on load and stays null, so a new control needs its
// entry as well as its declaration.
const MYUI::ControlBinding<R> kBindings[] = {
    LB_BIND_CONTROL(R, PanelTop),        LB_BIND_CONTROL(R, PanelSurvive),   LB_BIND_CONTROL(R, PictureModeFree),
    LB_BIND_CONTROL(R, PictureModePapa), LB_BIND_CONTROL(R, LabelDiff),      LB_BIND_CONTROL(R, LabelKey),
    LB_BIND_CONTROL(R, PictureDiff),     LB_BIND_CONTROL(R, PictureKey),     LB_BIND_CONTROL(R, PictureCover),
    LB_BIND_CONTROL(R, LabelSongName),   LB_BIND_CONTROL(R, LabelSingerName), LB_BIND_CONTROL(R, MultiPictureLevel),
    LB_BIND_CONTROL(R, PictureRoleDown), LB_BIND_CONTROL(R, PanelDown),      LB_BIND_CONTROL(R, ScoreTxt2),
    LB_BIND_CONTROL(R, Label1),          LB_BIND_CONTROL(R, Picture57),      LB_BIND_CONTROL(R, Label18),
    LB_BIND_CONTROL(R, Label20),         LB_BIND_CONTROL(R, PanelUp),        LB_BIND_CONTROL(R, ScoreTxt1),
    LB_BIND_CONTROL(R, Label2),          LB_BIND_CONTROL(R, titlePic),       LB_BIND_CONTROL(R, userName),
    LB_BIND_CONTROL(R, userScore),       LB_BIND_CONTROL(R, PanelBanner),    LB_BIND_CONTROL(R, PictureTxt),
    LB_BIND_CONTROL(R, PictureWinner),   LB_BIND_CONTROL(R, PictureRoleUp),  LB_BIND_CONTROL(R, PictureRect),
};

void Vis(MYUI::Control* c, bool shown) { ScreenKit::SetShown(c, shown); }

// A label missing from the layout is skipped, as its pointer is null.
void SetNumber(MYUI::Label* label, int32_t value) {
  if (label) label->SetText(lb::FormatTextW("%d", {value}));
}

using ScreenKit::SetText;

bool SkillMode() { return GamePlay::SkillEffectState::GetInstance()->IsSkillMode(); }

}  // namespace

void RankChangeShareUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
  // A missing control is logged and loading goes on with its member null, which is why the fills
  // below test the pointers they use directly.
  for (const std::string& name : MYUI::UnboundNames(*this, Bindings()))
    LB_LOG("RankChangeShareUI::OnLoaded...control \"%s\" is missing or of another class", name.c_str());
}

std::span<const MYUI::ControlBinding<RankChangeShareUI>> RankChangeShareUI::Bindings() { return kBindings; }

MYUI::Window* RankChangeShareUI::Create() {
  return ScreenKit::CreateScreen<RankChangeShareUIImpl>("RankChangeShare");
}

RankChangeShareUIImpl* RankChangeShareUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new RankChangeShareUIImpl();
}

// IShareHandler is the first base, so the window part need not start at the object's own address;
// dynamic_cast makes that adjustment, which a reinterpreting cast would not.
RankChangeShareUIImpl* RankChangeShareUIImpl::Of(MYUI::Window* window) {
  return dynamic_cast<RankChangeShareUIImpl*>(window);
}

RankChangeShareUIImpl::RankChangeShareUIImpl() {
  AddSpriteSet("Login_2");
  AddSpriteSet("ShareCommon");
}

// Either loader may still be null here, the rival's when no record was filled in skill mode;
// deleting null does nothing.
RankChangeShareUIImpl::~RankChangeShareUIImpl() {
  delete roleLoader_;
  delete rivalRoleLoader_;
}

// [SECTION] Filling by kind

void RankChangeShareUIImpl::SetKind(int32_t kind, bool winner) {
  // FillSong reads this later to choose where the song comes from.
  kind_ = kind;
  const bool survive = kind == kKindSurvive, papa = kind == kKindPaPa;
  Vis(PanelTop, !survive);
  Vis(PanelSurvive, survive);
  // Exactly one of these two pictures is meant to show, so they are switched as a pair here and in
  // SetPaPaFlaggedData.
  Vis(PictureWinner, winner);
  Vis(PictureTxt, !winner);
  Vis(PictureModeFree, !survive && !papa);
  Vis(PictureModePapa, papa);
  // Survival hides PanelTop, so these are left alone for it. The other kinds set each one again
  // because the same card is reused: a PaPa record hides the key picture and label, and a song
  // record after it has to bring them back.
  if (!survive) {
    Vis(PictureDiff, true);
    Vis(PictureKey, !papa);
    Vis(LabelDiff, true);
    Vis(LabelKey, !papa);
    Vis(MultiPictureLevel, true);
  }
  const int32_t caption = survive ? TextId::kShareCardSurvive : TextId::kShareCardScore;
  SetText(ScoreTxt1, caption);
  SetText(ScoreTxt2, caption);
  Vis(PanelUp, true);
  Vis(PanelDown, true);
}

// The control names do not tell the rows apart: userScore and Label2 are the player's score and
// rank, while Label18, Picture57, Label20 and Label1 are the rival's name, head, score and rank.
void RankChangeShareUIImpl::FillRows(const ScreenKit::RankChangeFacts& rows) {
  SetNumber(userScore, static_cast<int32_t>(rows.ownScore));
  SetNumber(Label2, static_cast<int32_t>(rows.ownRank));
  if (Label18) TextUtil::GetInstance()->FitText(Label18, rows.rivalName.c_str(), kRivalNameWidth);
  GamePlay::PlayerDataHelper::GetInstance()->SetHeadPicture(rows.rivalId, Picture57, 0);
  if (SkillMode()) {
    // Made at the first record that needs it and kept for later ones; the destructor deletes it.
    if (rivalRoleLoader_ == nullptr) rivalRoleLoader_ = RolePictureLoader::Construct();
    Vis(PictureRoleDown, true);
    if (PictureRoleDown)
      rivalRoleLoader_->SetPictureById(
          PictureRoleDown, GamePlay::RoleDataManager::GetInstance()->GetRolePictureId(rows.rivalRole), "hd", "RoleHD");
  } else {
    // The card is reused, so a role picture from an earlier record has to be hidden when skill
    // mode is off.
    Vis(PictureRoleDown, false);
  }
  SetNumber(Label20, static_cast<int32_t>(rows.rivalScore));
  SetNumber(Label1, static_cast<int32_t>(rows.rivalRank));
}

// FactsOf turns each record type into the same RankChangeFacts, so the four fills differ in their
// kind alone.
void RankChangeShareUIImpl::SetSongData(GamePlay::SongRankChangeRecord record) {
  SetKind(kKindSong, false);
  FillRows(ScreenKit::FactsOf(record));
}

void RankChangeShareUIImpl::SetFloorData(GamePlay::FloorRankChangeRecord record) {
  SetKind(kKindFloor, false);
  FillRows(ScreenKit::FactsOf(record));
}

void RankChangeShareUIImpl::SetSurviveData(GamePlay::SurviveRankChangeRecord record) {
  SetKind(kKindSurvive, false);
  FillRows(ScreenKit::FactsOf(record));
}

void RankChangeShareUIImpl::SetPaPaData(GamePlay::PaPaRankChangeRecord record) {
  SetKind(kKindPaPa, false);
  FillRows(ScreenKit::FactsOf(record));
}

void RankChangeShareUIImpl::SetPaPaFlaggedData(GamePlay::PaPaRankChangeRecord record) {
  // This has to come first: SetKind hides the winner picture and shows the other one, and would
  // undo the two lines below.
  SetPaPaData(record);
  Vis(PictureWinner, true);
  Vis(PictureTxt, false);
}

// [SECTION] Showing

void RankChangeShareUIImpl::Show() {
  Rise();
  // The card is what is shared: it stands over the rank change popup it
  // was opened from (the board comes over it next).
  BringToFront();
  // Hide releases the sprite sets, so every showing has to load them again.
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
  // The record fills write neither the player's name nor the song, so both are filled at each
  // showing.
  FillPlayer();
  FillSong();
  // A refused board calls nothing back: the card goes as the board's close
  // would take it.
  if (!ShareLog::GetInstance()->OpenShareBoard(kShareId, this, ShareLog::kTargetNone)) Hide();
}

// Runs when the share board closes and when it refused to open. The sprite sets are released even
// if the window is already hidden.
void RankChangeShareUIImpl::Hide() {
  ReleaseSpriteSets();
  if (Visible) SetVisible(false);
}

void RankChangeShareUIImpl::FillPlayer() {
  if (SkillMode()) Vis(PictureRoleUp, true);
  ShareCard::ShowPlayer({userName, titlePic, PictureRoleUp, kOwnNameWidth}, roleLoader_);
}

void RankChangeShareUIImpl::FillSong() {
  TextUtil* fit = TextUtil::GetInstance();
  std::string coverName;
  if (kind_ == kKindPaPa) {
    const GamePlay::PapaSongRow* row = GamePlay::SelectedPaPaSongRow();
    // Without a selected row the song texts and the cover keep what they held before.
    if (row == nullptr) return;
    if (LabelDiff) LabelDiff->SetText(ShareCard::PaPaDifficultyText(row->difficulty));
    // Levels count from 1 and picture states from 0: level 5 shows state 4. A level of 0 or less
    // shows state 0, since subtracting from it would wrap round as an unsigned number.
    if (MultiPictureLevel) MultiPictureLevel->SetState(row->level > 0 ? row->level - 1u : 0u);
    if (LabelSongName) fit->FitWText(LabelSongName, GamePlay::SongSelection().GetSelectedSongNameW(), kSongTextWidth);
    if (LabelSingerName) fit->FitWTextToBox(LabelSingerName, GamePlay::SongSelection().GetSelectedSingerNameW());
    coverName = row->resName.str();
  } else {
    // Song, floor and survival cards all take this branch; for survival the panel that PanelTop
    // stands for is hidden by SetKind.
    ShareCard::SongFields fields{LabelSongName, LabelSingerName, MultiPictureLevel, LabelKey, LabelDiff};
    fields.nameWidth = kSongTextWidth;
    const GamePlay::SongRecord* song = ShareCard::FillSongFields(fields);
    if (song == nullptr) return;
    coverName = song->resName;
  }
  // Both branches meet here with the cover's name; their early returns skip it, so the earlier
  // cover stays.
  cover_.Load(PictureCover, coverName, true);
}
