// [SECTION] index: bindings | records | showing | filling | touches
#include "pvp/pvp_compare_ui.h"

#include <algorithm>
#include <cstring>

#include "app/game.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/table_helper.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "gameplay/play/play_context.h"
#include "net/message_manager.h"
#include "net/protocol/subs_418_450.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "pvp/pvp_kit.h"
#include "pvp/pvp_state_stage.h"
#include "screenbase/pic_download.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/privilege_port.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/share_port.h"
#include "ui/button.h"
#include "ui/text_util.h"

using GamePlay::RoomRow;

namespace {

// [SECTION] bindings

const MYUI::ControlBinding<PvpCompareUI> kBindings[] = {
    LB_BIND_CONTROL(PvpCompareUI, Panel1),
    LB_BIND_CONTROL(PvpCompareUI, Button4),
    LB_BIND_CONTROL(PvpCompareUI, Button6),
    LB_BIND_CONTROL(PvpCompareUI, MultiPictureNoble),
    LB_BIND_CONTROL(PvpCompareUI, MultiPictureNoble2),
    LB_BIND_CONTROL(PvpCompareUI, MultiPicture1),
    LB_BIND_CONTROL(PvpCompareUI, MultiPicture2),
    LB_BIND_CONTROL(PvpCompareUI, mpicLevel),
    LB_BIND_CONTROL(PvpCompareUI, mpicDifficultyBG),
    LB_BIND_CONTROL(PvpCompareUI, LabelNameSelf),
    LB_BIND_CONTROL(PvpCompareUI, LabelNameEnemy),
    LB_BIND_CONTROL(PvpCompareUI, Label14),
    LB_BIND_CONTROL(PvpCompareUI, Label22),
    LB_BIND_CONTROL(PvpCompareUI, Label16),
    LB_BIND_CONTROL(PvpCompareUI, Label17),
    LB_BIND_CONTROL(PvpCompareUI, Label18),
    LB_BIND_CONTROL(PvpCompareUI, Label30),
    LB_BIND_CONTROL(PvpCompareUI, Label24),
    LB_BIND_CONTROL(PvpCompareUI, Label25),
    LB_BIND_CONTROL(PvpCompareUI, Label26),
    LB_BIND_CONTROL(PvpCompareUI, Label31),
    LB_BIND_CONTROL(PvpCompareUI, Label1),
    LB_BIND_CONTROL(PvpCompareUI, Label2),
    LB_BIND_CONTROL(PvpCompareUI, Label6),
    LB_BIND_CONTROL(PvpCompareUI, Label10),
    LB_BIND_CONTROL(PvpCompareUI, Labe211),
    LB_BIND_CONTROL(PvpCompareUI, LabelNobleTips1),
    LB_BIND_CONTROL(PvpCompareUI, LabelNobleTip1Num),
    LB_BIND_CONTROL(PvpCompareUI, LableNobleTips2),
    LB_BIND_CONTROL(PvpCompareUI, LabelNobleTips2Num),
    LB_BIND_CONTROL(PvpCompareUI, Label4),
    LB_BIND_CONTROL(PvpCompareUI, Label7),
    LB_BIND_CONTROL(PvpCompareUI, Label5),
    LB_BIND_CONTROL(PvpCompareUI, Label9),
    LB_BIND_CONTROL(PvpCompareUI, lblDifficulty),
    LB_BIND_CONTROL(PvpCompareUI, Label3),
    LB_BIND_CONTROL(PvpCompareUI, LabelTip),
    LB_BIND_CONTROL(PvpCompareUI, Label8),
    LB_BIND_CONTROL(PvpCompareUI, Label29),
    LB_BIND_CONTROL(PvpCompareUI, Picture12),
    LB_BIND_CONTROL(PvpCompareUI, Picture13),
    LB_BIND_CONTROL(PvpCompareUI, Picture10),
    LB_BIND_CONTROL(PvpCompareUI, Picture11),
    LB_BIND_CONTROL(PvpCompareUI, Picture17),
    LB_BIND_CONTROL(PvpCompareUI, Picture4),
    LB_BIND_CONTROL(PvpCompareUI, Picture14),
    LB_BIND_CONTROL(PvpCompareUI, Picture15),
    LB_BIND_CONTROL(PvpCompareUI, Picture16),
    LB_BIND_CONTROL(PvpCompareUI, Picture9),
    LB_BIND_CONTROL(PvpCompareUI, PicPapaAmazing1),
    LB_BIND_CONTROL(PvpCompareUI, PicPapaPerfect1),
    LB_BIND_CONTROL(PvpCompareUI, PicPapaGreat1),
    LB_BIND_CONTROL(PvpCompareUI, PicPapaMiss1),
    LB_BIND_CONTROL(PvpCompareUI, PicPapaAmazing2),
    LB_BIND_CONTROL(PvpCompareUI, PicPapaPerfect2),
    LB_BIND_CONTROL(PvpCompareUI, PicPapaGreat2),
    LB_BIND_CONTROL(PvpCompareUI, PicPapaMiss2),
    LB_BIND_CONTROL(PvpCompareUI, Picture251),
    LB_BIND_CONTROL(PvpCompareUI, Picture252),
    LB_BIND_CONTROL(PvpCompareUI, Picture253),
    LB_BIND_CONTROL(PvpCompareUI, Picture254),
    LB_BIND_CONTROL(PvpCompareUI, Picture255),
    LB_BIND_CONTROL(PvpCompareUI, Picture256),
    LB_BIND_CONTROL(PvpCompareUI, Picture257),
    LB_BIND_CONTROL(PvpCompareUI, Picture261),
    LB_BIND_CONTROL(PvpCompareUI, Picture262),
    LB_BIND_CONTROL(PvpCompareUI, Picture263),
    LB_BIND_CONTROL(PvpCompareUI, Picture264),
    LB_BIND_CONTROL(PvpCompareUI, Picture265),
    LB_BIND_CONTROL(PvpCompareUI, Picture266),
    LB_BIND_CONTROL(PvpCompareUI, Picture267),
    LB_BIND_CONTROL(PvpCompareUI, PicPapaStar1),
    LB_BIND_CONTROL(PvpCompareUI, PicPapaStar2),
    LB_BIND_CONTROL(PvpCompareUI, PicPapaStar3),
    LB_BIND_CONTROL(PvpCompareUI, PicPapaStar4),
    LB_BIND_CONTROL(PvpCompareUI, PicPapaStar5),
    LB_BIND_CONTROL(PvpCompareUI, PicPapaStarBlack2),
    LB_BIND_CONTROL(PvpCompareUI, PicPapaStarBlack3),
    LB_BIND_CONTROL(PvpCompareUI, PicPapaStarBlack4),
    LB_BIND_CONTROL(PvpCompareUI, PicPapaStarBlack5),
    LB_BIND_CONTROL(PvpCompareUI, PicPapaStar12),
    LB_BIND_CONTROL(PvpCompareUI, PicPapaStar22),
    LB_BIND_CONTROL(PvpCompareUI, PicPapaStar32),
    LB_BIND_CONTROL(PvpCompareUI, PicPapaStar42),
    LB_BIND_CONTROL(PvpCompareUI, PicPapaStar52),
    LB_BIND_CONTROL(PvpCompareUI, PicPapaStarBlack22),
    LB_BIND_CONTROL(PvpCompareUI, PicPapaStarBlack32),
    LB_BIND_CONTROL(PvpCompareUI, PicPapaStarBlack42),
    LB_BIND_CONTROL(PvpCompareUI, PicPapaStarBlack52),
    LB_BIND_CONTROL(PvpCompareUI, Picture6),
    LB_BIND_CONTROL(PvpCompareUI, Picture7),
    LB_BIND_CONTROL(PvpCompareUI, Picture8),
    LB_BIND_CONTROL(PvpCompareUI, Picture19),
    LB_BIND_CONTROL(PvpCompareUI, Picture1),
    LB_BIND_CONTROL(PvpCompareUI, Picture2),
    LB_BIND_CONTROL(PvpCompareUI, Picture3),
    LB_BIND_CONTROL(PvpCompareUI, Picture5),
    LB_BIND_CONTROL(PvpCompareUI, Picture18),
    LB_BIND_CONTROL(PvpCompareUI, picLevelBG),
    LB_BIND_CONTROL(PvpCompareUI, Picture30),
    LB_BIND_CONTROL(PvpCompareUI, Picture31),
    LB_BIND_CONTROL(PvpCompareUI, Picture32),
    LB_BIND_CONTROL(PvpCompareUI, Picture33),
    LB_BIND_CONTROL(PvpCompareUI, Picture34),
    LB_BIND_CONTROL(PvpCompareUI, Picture35),
    LB_BIND_CONTROL(PvpCompareUI, Picture36),
    LB_BIND_CONTROL(PvpCompareUI, Picture211),
    LB_BIND_CONTROL(PvpCompareUI, Picture21),
    LB_BIND_CONTROL(PvpCompareUI, Picture22),
    LB_BIND_CONTROL(PvpCompareUI, Picture24),
    LB_BIND_CONTROL(PvpCompareUI, Picture25),
    LB_BIND_CONTROL(PvpCompareUI, Picture41),
    LB_BIND_CONTROL(PvpCompareUI, Picture42),
    LB_BIND_CONTROL(PvpCompareUI, Picture43),
    LB_BIND_CONTROL(PvpCompareUI, Picture44),
    LB_BIND_CONTROL(PvpCompareUI, UpBgNormal),
};

// Parameter ids of the guild amounts; ShowOutcome needs all three before it shows a guild outcome.
constexpr int32_t kParamGuildWin = 170, kParamGuildLoss = 172, kParamGuildDraw = 174;
constexpr int32_t kOwnNoblePrivilege = 1;
// Sizes of the picture arrays in ShowCounts: seven grade pictures for key mode, five stars for
// PaPa.
constexpr int32_t kGrades = 7, kStars = 5;
constexpr int32_t kSongNameWidth = 170;
// The two places Picture6 and Picture7 trade in ShowOutcome: Picture6 stands on the side with the
// higher score, Picture7 on the other.
constexpr int32_t kMarkLeftX = 222, kMarkRightX = 652, kMarkY = 36;
// States of the stake pictures MultiPicture1 and MultiPicture2. They are not the PvpKit stake
// kinds; ShowOutcome translates one into the other.
constexpr int32_t kGuildStakeState = 2, kGoldStakeState = 1, kDiamondStakeState = 0;
// The guild picture has other proportions than gold and diamonds, so each change of state comes
// with a resize; otherwise the size of the last match's stake would stay.
constexpr int32_t kGuildStakeW = 46, kGuildStakeH = 24, kStakeW = 40, kStakeH = 36;

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

// This and the helpers below it accept a null control, so a control that was not bound costs the
// screen that one detail and the rest of the fill still runs.
void Vis(MYUI::Control* c, bool shown) {
  if (c) c->SetVisible(shown);
}
void SetText(MYUI::Label* label, const std::wstring& text) {
  if (label) label->SetText(text);
}
void SetNumber(MYUI::Label* label, int32_t n) {
  if (label) TextUtil::GetInstance()->SetLabelNumber(label, n);
}
void SetState(MYUI::MultiPicture* p, uint32_t state) {
  if (p) p->SetState(state);
}
// The null check covers both calls: neither coordinate is set unless there is a control to move.
void MoveTo(MYUI::Control* c, int32_t x, int32_t y) {
  if (c == nullptr) return;
  ScreenKit::SetControlX(c, x);
  ScreenKit::SetControlY(c, y);
}
void Resize(MYUI::Control* c, int32_t w, int32_t h) {
  if (c == nullptr) return;
  ScreenKit::SetControlWidth(c, w);
  ScreenKit::SetControlHeight(c, h);
}
// Text in a fixed array may fill it with no closing zero, so the length is capped by the array:
// eight characters in an eight-byte field give all eight, while a zero after the third gives
// three.
std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

}  // namespace

// [SECTION] records

PvpCompareRecord PvpCompareRecord::FromCompareAnswer(const FetchPvpResultResponse& a) {
  // Brings the answer into the one shape Fill understands, with playResult1 as the player's own
  // side and playResult2 as the opponent's.
  PvpCompareRecord r;
  r.roomType = static_cast<int32_t>(a.roomType);
  r.songId = a.room.songId;
  r.difficulty = a.room.levelKey;
  r.value = static_cast<int32_t>(a.value2);
  r.own = a.playResult1;
  r.opponent = a.playResult2;
  // Copied into strings, so the record does not depend on the message body staying alive.
  r.opponentOpenId = Field(a.openId, sizeof a.openId);
  r.opponentNickname = Field(a.nickName, sizeof a.nickName);
  r.opponentNoble = a.value3;
  return r;
}

PvpCompareRecord PvpCompareRecord::FromMatchResult(const PvpMatchResultNotify& m) {
  // Same shape as FromCompareAnswer, from a match notification. Entry 0 is read as the player and
  // entry 1 as the opponent without comparing ids, so the notification has to be handed over in
  // that order.
  PvpCompareRecord r;
  r.roomType = static_cast<int32_t>(m.roomType);
  r.songId = m.room.songId;
  r.difficulty = m.room.levelKey;
  r.value = static_cast<int32_t>(m.players[0].value2);
  r.own = m.players[0].playResult;
  r.opponent = m.players[1].playResult;
  r.opponentOpenId = Field(m.players[1].openId, sizeof m.players[1].openId);
  r.opponentNickname = Field(m.players[1].nickName, sizeof m.players[1].nickName);
  // The opponent's noble level is in value4 here, but in value3 of a comparison answer.
  r.opponentNoble = m.players[1].value4;
  return r;
}

void PvpCompareUI::OnLoaded() {
  // The base class loads first; BindControls then sets the control members that the rest of this
  // class draws through.
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

// The table is private to this source file and has static lifetime, so the span handed out stays
// valid.
std::span<const MYUI::ControlBinding<PvpCompareUI>> PvpCompareUI::Bindings() { return kBindings; }

// The stage passes this to EnterScreen as its factory. PvpCompareStage::Screen casts the window
// without a check, which holds because the type built here is PvpCompareUIImpl.
MYUI::Window* PvpCompareUI::Create() { return ScreenKit::CreateScreen<PvpCompareUIImpl>("PvpCompare"); }

PvpCompareUIImpl* PvpCompareUIImpl::Create() {
  // The sprite roots are set before the constructor runs, since the constructor already adds a
  // sprite set.
  ScreenKit::SetUiSpriteRoots();
  return new PvpCompareUIImpl();
}

// The set is registered once here; Show loads it and Hide releases it, so a screen the stage keeps
// while hidden does not hold on to its sprites.
PvpCompareUIImpl::PvpCompareUIImpl() { AddSpriteSet("PvpCompare"); }

// [SECTION] showing

void PvpCompareUIImpl::Init() {
  // Only what is the same for every match belongs here, because the stage calls Init once per
  // created screen. Anything that depends on a match is set by Fill.
  SetText(Label3, Config()->GetTableTextW(TextId::kVersusCompareBack));
  SetText(LabelTip, Config()->GetTableTextW(TextId::kVersusCompareShareTip));
  // The bonus labels stay hidden until ShowNobleTips has a bonus to put in them.
  for (MYUI::Control* c : {static_cast<MYUI::Control*>(LabelNobleTips1), static_cast<MYUI::Control*>(LabelNobleTip1Num),
                           static_cast<MYUI::Control*>(LableNobleTips2), static_cast<MYUI::Control*>(LabelNobleTips2Num)})
    Vis(c, false);
}

void PvpCompareUIImpl::Show() {
  // Undoes the release in Hide, and comes before the window turns visible so that it has its
  // sprites when first drawn.
  LoadSpriteSets();
  SetVisible(true);
  // Reset on each showing and before CanShare is asked, so the answer belongs to this visit and
  // not to an earlier one.
  GamePlay::Shares().ResetShareState(kShareId);
  ShowShareControls(GamePlay::Shares().CanShare(kShareId));
  ScreenKit::PlayLoopAnimation(Picture32);
  ScreenKit::PlayLoopAnimation(Picture31);
  Vis(Picture30, true);
  ScreenKit::PlayLoopAnimation(Picture30);
}

void PvpCompareUIImpl::Hide() {
  // The check guards only the visibility change; the sprite sets are released even if the window
  // was already hidden.
  if (Visible) SetVisible(false);
  ReleaseSpriteSets();
}

// [SECTION] filling

void PvpCompareUIImpl::FillFromCompareAnswer(const FetchPvpResultResponse& answer) {
  Fill(PvpCompareRecord::FromCompareAnswer(answer));
}

void PvpCompareUIImpl::FillFromMatchResult(const PvpMatchResultNotify& result) {
  Fill(PvpCompareRecord::FromMatchResult(result));
}

// Draws one match, whichever message it came from. The room row found by room type steers the
// rest: its song kind picks the icons, the meaning of the counts and the song table, and its stake
// fields feed the outcome. The screen outlives a match, so the steps below hide controls as
// deliberately as they show them.
void PvpCompareUIImpl::Fill(const PvpCompareRecord& r) {
  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  // A missing table reader and an unknown room type end alike: a log line and a return before any
  // control is touched.
  const RoomRow* room = tables ? tables->Find<RoomRow>(r.roomType) : nullptr;
  if (room == nullptr) {
    LB_LOG("PvpCompareUIImpl::Fill...room type %d has no room row: nothing shown", r.roomType);
    return;
  }
  // Guild rooms take their amounts from parameters instead of the room row and show no noble
  // bonus.
  const bool guild = r.roomType == PvpKit::kGuildRoom;
  ShowCountIcons(room->songKind);
  // value2 is the score: ShowOutcome compares these same two numbers to tell who won.
  SetNumber(Label14, static_cast<int32_t>(r.own.value2));
  SetNumber(Label22, static_cast<int32_t>(r.opponent.value2));
  SetNumber(Labe211, r.value);
  ShowNames(r);
  ShowNobleTips(r, guild);
  ShowCounts(room->songKind, r);
  ScreenKit::PlayLoopAnimation(Picture33);
  ScreenKit::PlayLoopAnimation(Picture34);
  ScreenKit::PlayLoopAnimation(Picture35);
  Vis(Picture36, false);
  ShowOutcome(r, room->stakeKind, room->stake, room->cost, guild);
  ShowSong(room->songKind, r);
}

void PvpCompareUIImpl::ShowCountIcons(int32_t songKind) {
  // At most one icon set shows. A song kind that is neither of the two hides both.
  const bool papa = songKind == GamePlay::kGamePaPa, keys = songKind == GamePlay::kGameKeyMode;
  for (MYUI::Picture* p : {PicPapaAmazing1, PicPapaPerfect1, PicPapaGreat1, PicPapaMiss1, PicPapaAmazing2,
                           PicPapaPerfect2, PicPapaGreat2, PicPapaMiss2})
    Vis(p, papa);
  for (MYUI::Picture* p : {Picture10, Picture11, Picture17, Picture4, Picture14, Picture15, Picture16, Picture9})
    Vis(p, keys);
}

void PvpCompareUIImpl::ShowNames(const PvpCompareRecord& r) {
  TextUtil* text = TextUtil::GetInstance();
  // The record carries only the opponent's nickname; the player's own comes from the message
  // manager.
  const std::string own = GamePlay::MessageManager::GetInstance()->GetNickname();
  // A badge sits right after its name, never further than the name's cut.
  auto badgeAfter = [text](MYUI::Label* label, MYUI::Control* badge, const std::string& name) {
    if (label == nullptr) return;
    text->FitName(label, name.c_str(), kNameWidth);
    // The full name is measured, not the fitted one, hence the cap. With a cut of 120 and a label
    // at x 100, a name 80 wide puts the badge at 180, and one 200 wide puts it at 220 and not 300.
    if (badge)
      ScreenKit::SetControlX(badge, label->Position.x + std::min(text->MeasureText(label, name.c_str()), kNameWidth));
  };
  badgeAfter(LabelNameSelf, MultiPictureNoble, own);
  badgeAfter(LabelNameEnemy, MultiPictureNoble2, r.opponentNickname);
  // Only the player's own badge gets its state here. The opponent's is merely positioned above;
  // ShowNobleTips sets its level and visibility.
  const int32_t ownNoble = GamePlay::Privileges().GetBestPrivilegeNobleLevel(kOwnNoblePrivilege);
  // Below level 1 there is no badge. Testing first also keeps a negative level out of the unsigned
  // cast.
  if (ownNoble >= 1) SetState(MultiPictureNoble, static_cast<uint32_t>(ownNoble));
  Vis(MultiPictureNoble, ownNoble >= 1);
  GamePlay::PlayerDataHelper* heads = GamePlay::PlayerDataHelper::GetInstance();
  // The player's own head needs no id, while the opponent's is asked for by the open id in the
  // record.
  heads->SetSelfHead(Picture12);
  heads->SetHeadPicture(r.opponentOpenId, Picture13, 1);
}

void PvpCompareUIImpl::ShowNobleTips(const PvpCompareRecord& r, bool guild) {
  // Sets the opponent's badge first, then a bonus caption and percentage for each side. The badge
  // follows the level alone, so it stays even where the bonus texts are hidden at the end.
  const int32_t n = r.opponentNoble;
  if (n >= 1) SetState(MultiPictureNoble2, static_cast<uint32_t>(n));
  Vis(MultiPictureNoble2, n >= 1);
  const std::wstring caption = Config()->GetTableTextW(TextId::kVersusNobleBonus);
  auto tip = [&caption](MYUI::Label* label, MYUI::Label* number, int32_t bonus) {
    // Caption and number appear or vanish together. With a bonus under 1 the old text is left in
    // place, which does no harm as both labels are hidden.
    Vis(label, bonus >= 1);
    Vis(number, bonus >= 1);
    if (bonus < 1) return;
    SetText(label, caption);
    // The doubled percent sign prints one: a bonus of 15 reads +15%.
    SetText(number, Utf8ToWString(lb::FormatText("+%d%%", {bonus})));
  };
  tip(LabelNobleTips1, LabelNobleTip1Num,
      GamePlay::CurrentShopView().GetMaxPrivilegeValue(PvpKit::kNobleScorePrivilege));
  // The player's own bonus comes from the shop view, but for the opponent only the noble level is
  // known, so it is looked up by that level. Without a level the lookup is skipped and the 0 hides
  // the tip.
  const int32_t oppBonus = n >= 1 ? GamePlay::TableHelper::GetInstance()->GetNobleValue(n, PvpKit::kNobleScorePrivilege) : 0;
  tip(LableNobleTips2, LabelNobleTips2Num, oppBonus);
  // Has to come after both tip calls, because they may just have shown these labels.
  if (guild || PvpKit::NobleFeatureOff()) {
    for (MYUI::Label* l : {LabelNobleTips1, LabelNobleTip1Num, LableNobleTips2, LabelNobleTips2Num}) Vis(l, false);
  }
}

// Fills four count labels per side and the grade. The song kind decides which record fields the
// labels take and whether the grade appears as stars or as a single picture.
void PvpCompareUIImpl::ShowCounts(int32_t songKind, const PvpCompareRecord& r) {
  // The first index is the side, 0 for the player and 1 for the opponent, matching the order of
  // labels and records below; the second is the grade less one.
  MYUI::Picture* grades[2][kGrades] = {{Picture251, Picture252, Picture253, Picture254, Picture255, Picture256, Picture257},
                                       {Picture261, Picture262, Picture263, Picture264, Picture265, Picture266, Picture267}};
  MYUI::Picture* stars[2][kStars] = {{PicPapaStar1, PicPapaStar2, PicPapaStar3, PicPapaStar4, PicPapaStar5},
                                     {PicPapaStar12, PicPapaStar22, PicPapaStar32, PicPapaStar42, PicPapaStar52}};
  MYUI::Picture* starBacks[] = {PicPapaStarBlack2,  PicPapaStarBlack3,  PicPapaStarBlack4,  PicPapaStarBlack5,
                                PicPapaStarBlack22, PicPapaStarBlack32, PicPapaStarBlack42, PicPapaStarBlack52};
  // All marks go off before any is set: a lower grade or another song kind would otherwise leave
  // the last match's pictures standing.
  for (auto& side : grades)
    for (MYUI::Picture* p : side) Vis(p, false);
  for (auto& side : stars)
    for (MYUI::Picture* p : side) Vis(p, false);
  for (MYUI::Picture* p : starBacks) Vis(p, false);
  MYUI::Label* labels[2][4] = {{Label16, Label17, Label18, Label30}, {Label24, Label25, Label26, Label31}};
  const PvpPlayResultInfo* records[2] = {&r.own, &r.opponent};
  for (int side = 0; side < 2; ++side) {
    const PvpPlayResultInfo& p = *records[side];
    // The same field serves both kinds: a number of stars for PaPa, one of seven pictures for key
    // mode.
    const int32_t grade = p.flag8;
    if (songKind == GamePlay::kGamePaPa) {
      // The order is that of the label slots, so it must not be changed on its own. PaPa starts
      // with count7, while key mode starts with count4 and ends with count3.
      const uint16_t counts[4] = {p.count7, p.count4, p.count5, p.count6};
      for (int i = 0; i < 4; ++i) SetNumber(labels[side][i], counts[i]);
      // Stars add up: grade 3 lights the first three, grade 0 none, and anything from 5 upwards
      // all five.
      for (int32_t s = 0; s < kStars; ++s) Vis(stars[side][s], grade >= s + 1);
    } else if (songKind == GamePlay::kGameKeyMode) {
      // In slot order these are perfect, great, miss and good, as the log line below names them.
      const uint16_t counts[4] = {p.count4, p.count5, p.count6, p.count3};
      for (int i = 0; i < 4; ++i) SetNumber(labels[side][i], counts[i]);
      // A single picture, not a row: grade 1 shows the first of the side and grade 7 the last. The
      // range check keeps other values from indexing outside the array.
      if (grade >= 1 && grade <= kGrades) Vis(grades[side][grade - 1], true);
      LB_LOG("PvpCompareUIImpl: %s shows %u points, perfect %d great %d miss %d good %d, grade %d",
             side == 0 ? "own" : "opponent", p.value2, counts[0], counts[1], counts[2], counts[3], grade);
    }
  }
  // The backgrounds show on both sides whatever the grade, so a player with two stars still sees
  // the places of the others.
  if (songKind == GamePlay::kGamePaPa)
    for (MYUI::Picture* p : starBacks) Vis(p, true);
}

// First sets the stakes and clears the old marks, then compares the scores. In an ordinary room
// only the winner's side keeps its stake, and a draw shows the cost on both sides. A guild room
// shows an amount on both sides in all three cases.
void PvpCompareUIImpl::ShowOutcome(const PvpCompareRecord& r, int32_t stakeKind, int32_t stake, int32_t cost,
                                   bool guild) {
  if (guild) {
    for (MYUI::MultiPicture* p : {MultiPicture1, MultiPicture2}) {
      SetState(p, kGuildStakeState);
      Resize(p, kGuildStakeW, kGuildStakeH);
    }
  } else if (stakeKind == PvpKit::kGold || stakeKind == PvpKit::kDiamonds) {
    // Both sides carry the same kind of stake. A kind that is neither gold nor diamonds leaves
    // picture and size as they were.
    for (MYUI::MultiPicture* p : {MultiPicture1, MultiPicture2}) {
      SetState(p, stakeKind == PvpKit::kGold ? kGoldStakeState : kDiamondStakeState);
      Resize(p, kStakeW, kStakeH);
    }
  }
  // The plain stake goes in first; guild amounts and a draw overwrite it further down.
  SetNumber(Label1, stake);
  SetNumber(Label2, stake);
  SetNumber(Label6, static_cast<int32_t>(r.own.value10));
  SetNumber(Label10, static_cast<int32_t>(r.opponent.value10));
  // The marks are cleared before the guild parameters are looked up, so the early return below
  // cannot leave an old outcome on the screen.
  for (MYUI::Picture* p : {Picture6, Picture7, Picture8, Picture19}) Vis(p, false);
  // A draw hides these four at the end of this method, so they are turned on again for the next
  // match. The casts give the list one element type, since it mixes pictures and labels.
  for (MYUI::Control* c : {static_cast<MYUI::Control*>(Picture2), static_cast<MYUI::Control*>(Picture1),
                           static_cast<MYUI::Control*>(Label6), static_cast<MYUI::Control*>(Label10)})
    Vis(c, true);
  // Rooms outside a guild never look the parameters up; the three stay 0 and are not used. For a
  // guild one missing parameter is enough to stop, as the outcome would otherwise show a 0 as its
  // amount.
  int32_t win = 0, loss = 0, draw = 0;
  if (guild && !(PvpKit::FindParam(kParamGuildLoss, loss) && PvpKit::FindParam(kParamGuildWin, win) &&
                 PvpKit::FindParam(kParamGuildDraw, draw))) {
    LB_LOG("PvpCompareUIImpl::Fill...a guild parameter is missing: no outcome shown");
    return;
  }
  // The winner is worked out here from the two scores, not read from a field of the record.
  const int32_t s = static_cast<int32_t>(r.own.value2), t = static_cast<int32_t>(r.opponent.value2);
  // Switches the stake picture and amount of both sides together.
  auto all = [this](bool shown) {
    for (MYUI::Control* c : {static_cast<MYUI::Control*>(MultiPicture1), static_cast<MYUI::Control*>(Label1),
                             static_cast<MYUI::Control*>(MultiPicture2), static_cast<MYUI::Control*>(Label2)})
      Vis(c, shown);
  };
  // The opponent has more points. With 800 against 950 Picture6 goes to the right at 652, Picture7
  // to the left at 222, and only the right-hand stake stays visible.
  if (s < t) {
    Vis(Picture6, true);
    MoveTo(Picture6, kMarkRightX, kMarkY);
    Vis(Picture7, true);
    MoveTo(Picture7, kMarkLeftX, kMarkY);
    Vis(MultiPicture1, false);
    Vis(Label1, false);
    Vis(MultiPicture2, true);
    Vis(Label2, true);
    // In a guild the losing side has an amount of its own, so the left pair hidden just above is
    // shown again with the loss in it.
    if (guild) {
      SetNumber(Label1, loss);
      SetNumber(Label2, win);
      all(true);
    }
  } else if (s > t) {
    // The mirror image of the branch above: the player's side on the left gets Picture6 and keeps
    // its stake.
    Vis(Picture6, true);
    MoveTo(Picture6, kMarkLeftX, kMarkY);
    Vis(Picture7, true);
    MoveTo(Picture7, kMarkRightX, kMarkY);
    Vis(MultiPicture1, true);
    Vis(Label1, true);
    Vis(MultiPicture2, false);
    Vis(Label2, false);
    // The amounts swap sides with the outcome: the win now goes to Label1 and the loss to Label2.
    if (guild) {
      SetNumber(Label1, win);
      SetNumber(Label2, loss);
      all(true);
    }
  } else {
    // Equal scores, which includes 0 against 0. The two draw marks are not moved in code, so they
    // stand where the layout puts them.
    Vis(Picture8, true);
    Vis(Picture19, true);
    all(true);
    // Nobody takes the stake in a draw, so both sides show the room's cost, or the draw parameter
    // in a guild.
    SetNumber(Label1, guild ? draw : cost);
    SetNumber(Label2, guild ? draw : cost);
    // Hidden for a draw only; the next call to this method shows them again near its top.
    for (MYUI::Control* c : {static_cast<MYUI::Control*>(Picture2), static_cast<MYUI::Control*>(Picture1),
                             static_cast<MYUI::Control*>(Label6), static_cast<MYUI::Control*>(Label10)})
      Vis(c, false);
  }
}

// PaPa songs are found by id and difficulty together, the others by id alone. Each branch shows
// its own difficulty controls and hides those of the other kind, then both meet to set name,
// artist and title picture. A song that is not found returns before that shared part.
void PvpCompareUIImpl::ShowSong(int32_t songKind, const PvpCompareRecord& r) {
  std::wstring name, artist;
  std::string resName;
  if (songKind == GamePlay::kGamePaPa) {
    const GamePlay::SongSelectionView* selection = GamePlay::CurrentSelectionView();
    // Having no selection view counts as having no row, so both end in the same log line.
    const GamePlay::PapaSongRow* row = selection ? selection->FindPaPaRow(r.songId, r.difficulty) : nullptr;
    if (row == nullptr) {
      LB_LOG("PvpCompareUIImpl::Fill...PaPa song %d difficulty %d has no row: the song is not shown", r.songId,
             r.difficulty);
      return;
    }
    name = Utf8ToWString(row->name.str());
    artist = Utf8ToWString(row->singer.str());
    resName = row->resName.str();
    for (MYUI::Control* c : {static_cast<MYUI::Control*>(Picture5), static_cast<MYUI::Control*>(Picture18),
                             static_cast<MYUI::Control*>(Label9), static_cast<MYUI::Control*>(Label5)})
      Vis(c, false);
    Vis(mpicDifficultyBG, true);
    // Looked up by difficulty less one: 1 reads easy, 2 normal and 3 hard. Any other value gives
    // an empty text and does not touch the array.
    const int32_t difficultyText[] = {TextId::kSongDifficultyEasy, TextId::kSongDifficultyNormal,
                                      TextId::kSongDifficultyHard};
    Vis(lblDifficulty, true);
    SetText(lblDifficulty,
            r.difficulty >= 1 && r.difficulty <= 3 ? Config()->GetTableTextW(difficultyText[r.difficulty - 1]) : L"");
    Vis(mpicLevel, true);
    // Levels count from 1 and picture states from 0, so level 5 takes state 4. Level 0 also takes
    // state 0; subtracting from it would wrap to a huge unsigned state.
    SetState(mpicLevel, row->level >= 1 ? row->level - 1u : 0u);
    Vis(picLevelBG, true);
  } else {
    for (MYUI::Control* c : {static_cast<MYUI::Control*>(mpicDifficultyBG), static_cast<MYUI::Control*>(lblDifficulty),
                             static_cast<MYUI::Control*>(picLevelBG), static_cast<MYUI::Control*>(mpicLevel)})
      Vis(c, false);
    const GamePlay::SongRecord* song = GamePlay::SongCatalog::GetInstance()->FindSong(r.songId);
    if (song == nullptr) {
      LB_LOG("PvpCompareUIImpl::Fill...song %d is not in the catalogue: the song is not shown", r.songId);
      return;
    }
    name = Utf8ToWString(song->name);
    // The catalogue keeps the artist as wide text already, so only the name needs converting from
    // UTF-8.
    artist = song->artist;
    resName = song->resName;
    for (MYUI::Control* c : {static_cast<MYUI::Control*>(Picture5), static_cast<MYUI::Control*>(Picture18),
                             static_cast<MYUI::Control*>(Label9), static_cast<MYUI::Control*>(Label5)})
      Vis(c, true);
  }
  TextUtil* text = TextUtil::GetInstance();
  // The name is fitted to a fixed width of 170, the artist to the box of its own label.
  if (Label4) text->FitWText(Label4, name, kSongNameWidth);
  if (Label7) text->FitWTextToBox(Label7, artist);
  // A key-mode difficulty holds two values in groups of five. Difficulty 1 gives 0 and 0, 4Key
  // easy; 8 gives 7 / 5 = 1 and 7 % 5 = 2, 5Key hard; 11 gives 2 and 0, 6Key easy. PaPa songs pass
  // through here too, but their branch has hidden both labels.
  const int32_t keyMode = (r.difficulty - 1) / 5, level = (r.difficulty - 1) % 5;
  static const wchar_t* kKeys[] = {L"4Key", L"5Key", L"6Key"};
  const int32_t levelText[] = {TextId::kEasyTab, TextId::kNormalTab, TextId::kHardTab};
  // The lower bound matters because C++ division rounds towards zero: difficulty 0 would give
  // level -1, which passes the upper check and would index before the array. The last two levels
  // of each group have no text, so difficulty 4 leaves Label9 as it was.
  if (r.difficulty >= 1 && keyMode <= 2) SetText(Label5, kKeys[keyMode]);
  if (r.difficulty >= 1 && level <= 2) SetText(Label9, Config()->GetTableTextW(levelText[level]));
  // The title picture is the last step, so without its control there is nothing left to do.
  if (Picture3 == nullptr) return;
  // The resource name becomes part of a picture request, so one that is more than a single path
  // component is refused. Name and artist are already set by then and stay.
  if (!lb::IsSafeComponent(resName)) {
    LB_LOG("PvpCompareUIImpl::Fill...\"%s\" is not one path component: no title picture", resName.c_str());
    return;
  }
  GamePlay::PlayerDataHelper::GetInstance()->QueuePicture(
      GamePlay::PicDownload(GamePlay::PicDownload::kSongTitle, resName, Picture3), 1);
}

// [SECTION] touches

void PvpCompareUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  // Two buttons are handled: Button4 goes back and Button6 opens the share board. A touch from any
  // other control does nothing.
  if (args == nullptr || args->Sender == nullptr) return;
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  if (args->Sender == Button4 && Button4 != nullptr) {
    GamePlay::MessageManager::GetInstance()->SendFetchPvpInfo(0);
    // Opened straight after the login stage there is nothing to go back
    // to but the main page. Opened from a match's result, going back to
    // that result would only lead here again: the match is over, so Back
    // leaves for the versus home the result's Home leads to.
    const int previous = game ? game->GetPreviousStageId() : 0;
    // A stage that is missing or of another type yields null here, and Back then takes the
    // ordinary route below.
    auto* state = game ? dynamic_cast<GamePlay::PvpStateStage*>(game->FindStage(GamePlay::StageId::kPvpState)) : nullptr;
    if (previous == GamePlay::StageId::kPvpState && state != nullptr) {
      // The finished match is cleared out of the state stage before leaving; otherwise its room id
      // words and match state would still be there on the next visit.
      state->ClearRoomIdWords();
      state->MatchState = GamePlay::PvpStateStage::kIdle;
      game->ChangeStage(state->HomeStage());
    } else if (game) {
      // A previous id of 0 means there was none. That and the login stage lead to the main page;
      // any other stage is simply returned to.
      game->ChangeStage(previous != 0 && previous != GamePlay::StageId::kLogin ? previous
                                                                              : GamePlay::StageId::kMainPage);
    }
    ScreenKit::PlayBackSound();
  } else if (args->Sender == Button6 && Button6 != nullptr) {
    ScreenKit::PlayButtonSound();
    // Opens the board under the same share id that Show resets and asks CanShare about.
    GamePlay::Shares().OpenShareBoard(kShareId, this, -1);
  }
}

PvpCompareUIImpl::ShareParts PvpCompareUIImpl::PartsOfShare() { return {{}, kShareId}; }

void PvpCompareUIImpl::ShowShareControls(bool shown) {
  // The button and its tip go together, so the tip never invites a share while the button is
  // hidden.
  Vis(Button6, shown);
  Vis(LabelTip, shown);
}
