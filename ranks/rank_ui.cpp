// [SECTION] index: bindings | entering | own rank and tabs | rows |
// detail views | touches | the challenge | sharing
#include "ranks/rank_ui.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <string>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/table_helper.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/rank_open_context.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/bodies_116_160.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_391_417.h"
#include "net/request_fields.h"
#include "platform/log.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "ranks/rank_stage.h"
#include "screenbase/pic_download.h"
#include "screens/dialog/dialog.h"
#include "screens/dialog/dialog_stage.h"
#include "screens/kit/energy_port.h"
#include "screens/kit/paged_list.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/player_data_updater.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/share_port.h"
#include "screens/kit/song_selection_port.h"
#include "ui/button.h"
#include "ui/list_box.h"
#include "ui/text_util.h"
#include "ui/window_kit.h"

using GamePlay::RankStage;

namespace {

// [SECTION] bindings

const MYUI::ControlBinding<RankUI> kBindings[] = {
    LB_BIND_CONTROL(RankUI, Button5),
    LB_BIND_CONTROL(RankUI, Picture1),
    LB_BIND_CONTROL(RankUI, MultiPicture4),
    LB_BIND_CONTROL(RankUI, MultiPicture3),
    LB_BIND_CONTROL(RankUI, MultiPicture2),
    LB_BIND_CONTROL(RankUI, MultiPicture1),
    LB_BIND_CONTROL(RankUI, Panel1),
    LB_BIND_CONTROL(RankUI, btnOnceMore),
    LB_BIND_CONTROL(RankUI, picEnergyIcon),
    LB_BIND_CONTROL(RankUI, Picture33),
    LB_BIND_CONTROL(RankUI, Picture34),
    LB_BIND_CONTROL(RankUI, Label31),
    LB_BIND_CONTROL(RankUI, Label30),
    LB_BIND_CONTROL(RankUI, Picture25),
    LB_BIND_CONTROL(RankUI, Picture24),
    LB_BIND_CONTROL(RankUI, Picture12),
    LB_BIND_CONTROL(RankUI, Picture13),
    LB_BIND_CONTROL(RankUI, Label13),
    LB_BIND_CONTROL(RankUI, Label14),
    LB_BIND_CONTROL(RankUI, Label16),
    LB_BIND_CONTROL(RankUI, Label17),
    LB_BIND_CONTROL(RankUI, Label18),
    LB_BIND_CONTROL(RankUI, Label21),
    LB_BIND_CONTROL(RankUI, Label22),
    LB_BIND_CONTROL(RankUI, Label24),
    LB_BIND_CONTROL(RankUI, Label25),
    LB_BIND_CONTROL(RankUI, Label26),
    LB_BIND_CONTROL(RankUI, Label8),
    LB_BIND_CONTROL(RankUI, Picture14),
    LB_BIND_CONTROL(RankUI, PicPapaAmazing2),
    LB_BIND_CONTROL(RankUI, Picture15),
    LB_BIND_CONTROL(RankUI, PicPapaPerfect2),
    LB_BIND_CONTROL(RankUI, Picture16),
    LB_BIND_CONTROL(RankUI, PicPapaGreat2),
    LB_BIND_CONTROL(RankUI, Label29),
    LB_BIND_CONTROL(RankUI, Button6),
    LB_BIND_CONTROL(RankUI, Picture10),
    LB_BIND_CONTROL(RankUI, Picture11),
    LB_BIND_CONTROL(RankUI, Picture17),
    LB_BIND_CONTROL(RankUI, PicPapaAmazing1),
    LB_BIND_CONTROL(RankUI, PicPapaPerfect1),
    LB_BIND_CONTROL(RankUI, PicPapaGreat1),
    LB_BIND_CONTROL(RankUI, Picture9),
    LB_BIND_CONTROL(RankUI, PicPapaMiss2),
    LB_BIND_CONTROL(RankUI, Picture4),
    LB_BIND_CONTROL(RankUI, PicPapaMiss1),
    LB_BIND_CONTROL(RankUI, PicPapaStar1),
    LB_BIND_CONTROL(RankUI, PicPapaStar2),
    LB_BIND_CONTROL(RankUI, PicPapaStar3),
    LB_BIND_CONTROL(RankUI, PicPapaStarBlack2),
    LB_BIND_CONTROL(RankUI, PicPapaStarBlack3),
    LB_BIND_CONTROL(RankUI, PicPapaStar4),
    LB_BIND_CONTROL(RankUI, PicPapaStar5),
    LB_BIND_CONTROL(RankUI, PicPapaStarBlack4),
    LB_BIND_CONTROL(RankUI, PicPapaStarBlack5),
    LB_BIND_CONTROL(RankUI, PicPapaStar12),
    LB_BIND_CONTROL(RankUI, PicPapaStar22),
    LB_BIND_CONTROL(RankUI, PicPapaStar32),
    LB_BIND_CONTROL(RankUI, PicPapaStarBlack22),
    LB_BIND_CONTROL(RankUI, PicPapaStarBlack32),
    LB_BIND_CONTROL(RankUI, PicPapaStar42),
    LB_BIND_CONTROL(RankUI, PicPapaStar52),
    LB_BIND_CONTROL(RankUI, PicPapaStarBlack42),
    LB_BIND_CONTROL(RankUI, PicPapaStarBlack52),
    LB_BIND_CONTROL(RankUI, Picture254),
    LB_BIND_CONTROL(RankUI, Picture253),
    LB_BIND_CONTROL(RankUI, Picture252),
    LB_BIND_CONTROL(RankUI, Picture251),
    LB_BIND_CONTROL(RankUI, Picture255),
    LB_BIND_CONTROL(RankUI, Picture256),
    LB_BIND_CONTROL(RankUI, Picture257),
    LB_BIND_CONTROL(RankUI, Picture21),
    LB_BIND_CONTROL(RankUI, Picture264),
    LB_BIND_CONTROL(RankUI, Picture263),
    LB_BIND_CONTROL(RankUI, Picture262),
    LB_BIND_CONTROL(RankUI, Picture261),
    LB_BIND_CONTROL(RankUI, Picture265),
    LB_BIND_CONTROL(RankUI, Picture266),
    LB_BIND_CONTROL(RankUI, Picture267),
    LB_BIND_CONTROL(RankUI, Picture22),
    LB_BIND_CONTROL(RankUI, Picture7),
    LB_BIND_CONTROL(RankUI, Picture36),
    LB_BIND_CONTROL(RankUI, Picture35),
    LB_BIND_CONTROL(RankUI, Picture41),
    LB_BIND_CONTROL(RankUI, Picture42),
    LB_BIND_CONTROL(RankUI, Picture43),
    LB_BIND_CONTROL(RankUI, Picture44),
    LB_BIND_CONTROL(RankUI, Label15),
    LB_BIND_CONTROL(RankUI, Label10),
    LB_BIND_CONTROL(RankUI, Label9),
    LB_BIND_CONTROL(RankUI, Label5),
    LB_BIND_CONTROL(RankUI, picLevelBG),
    LB_BIND_CONTROL(RankUI, mpicLevel),
    LB_BIND_CONTROL(RankUI, mpicDifficultyBG),
    LB_BIND_CONTROL(RankUI, lblDifficulty),
    LB_BIND_CONTROL(RankUI, Button4),
    LB_BIND_CONTROL(RankUI, Label3),
    LB_BIND_CONTROL(RankUI, Label4),
    LB_BIND_CONTROL(RankUI, Label7),
    LB_BIND_CONTROL(RankUI, Label2),
    LB_BIND_CONTROL(RankUI, ModeLogo),
    LB_BIND_CONTROL(RankUI, Picture19),
    LB_BIND_CONTROL(RankUI, UpBgNormal),
    LB_BIND_CONTROL(RankUI, Picture18),
    LB_BIND_CONTROL(RankUI, Picture5),
    LB_BIND_CONTROL(RankUI, Label12),
    LB_BIND_CONTROL(RankUI, Picture2),
    LB_BIND_CONTROL(RankUI, btnShareKarvaneBrume),
    LB_BIND_CONTROL(RankUI, Picture3),
    LB_BIND_CONTROL(RankUI, ListBoxAdv1),
    LB_BIND_CONTROL(RankUI, Picture30),
    LB_BIND_CONTROL(RankUI, Picture6),
    LB_BIND_CONTROL(RankUI, Button7),
    LB_BIND_CONTROL(RankUI, ButtonGlobalRank),
    LB_BIND_CONTROL(RankUI, LabelGiftTip),
    LB_BIND_CONTROL(RankUI, Picture8),
    LB_BIND_CONTROL(RankUI, Picture32),
    LB_BIND_CONTROL(RankUI, Picture31),

};

// Effect number for the two tab buttons alone; the other buttons of this screen go through
// ScreenKit::PlayButtonSound.
constexpr int kTabSound = 7;
// The own name in the list view gets 115; the rows and both names of the detail view use
// kNameWidth instead.
constexpr int32_t kSelfNameWidth = 115;
constexpr int32_t kNameWidth = 200;
constexpr int32_t kSongNameWidth = 170;
constexpr int32_t kRowsInView = 5;
constexpr float kListInertia = 3.0f;
// The own rank above which the global tabs show "not ranked": four
// digit pictures cannot show it.
constexpr int32_t kGlobalRankLimit = 10000;
// Number of grade pictures on each side of the detail view: Picture251 to Picture257 and
// Picture261 to Picture267. A grade is also the last digit of its picture's name, so this limit
// and the layout must agree.
constexpr int32_t kGrades = 7;
// Size of the two star arrays in ShowPlayerInfo and the upper bound of the star counts that index
// them.
constexpr int32_t kStars = 5;
// 417's one value when a replay starts from a PaPa message's challenge.
constexpr uint16_t kReplayFromMessage = 0;

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }
GamePlay::PlayerDataHelper* Heads() { return GamePlay::PlayerDataHelper::GetInstance(); }

using ScreenKit::SetText;

// Null entries are skipped, so the result of a Child lookup can be passed in without a test.
void ShowAll(std::initializer_list<MYUI::Control*> controls, bool show) {
  for (MYUI::Control* c : controls)
    if (c) c->SetVisible(show);
}


// Looks a control up by its layout name and casts it to the class asked for. A null parent gives
// null, so callers must be ready for a null result.
template <class T = MYUI::Control>
T* Child(MYUI::Control* parent, const std::string& name) {
  return parent ? MYUI::ControlAs<T>(parent->FindControlByName(name)) : nullptr;
}

using GamePlay::FieldText;

// Takes long long so that the differing field widths of scores and counts all pass through one
// conversion.
void SetNumber(MYUI::Label* label, long long value) {
  if (label) label->SetText(lb::FormatTextW("%d", {value}));
}

// "Played on" and the local date of `seconds`; the label keeps what it
// shows when the time does not convert.
void ShowPlayDate(MYUI::Label* label, uint32_t seconds) {
  if (label == nullptr) return;
  // A record never played has no time: no date, rather than 1970's.
  if (seconds == 0) {
    label->SetText(L"");
    return;
  }
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return;
  // tm_year counts from 1900 and tm_mon from 0, hence the two additions: 124, 0 and 5 print as
  // 2024-1-5, without leading zeros.
  label->SetText(Config()->GetTableTextW(TextId::kSongRankPlayedOn) +
                 lb::FormatTextW("%d-%d-%d", {static_cast<long long>(local.tm_year) + 1900,
                                              static_cast<long long>(local.tm_mon) + 1,
                                              static_cast<long long>(local.tm_mday)}));
}

bool Connected() { return GamePlay::MessageManager::GetInstance()->m_bConnected; }

}  // namespace

// Binds the members by name, then asks which names stayed unbound. Each one is logged but just the
// first is kept, and the field is cleared beforehand so that an earlier load leaves nothing
// behind.
void RankUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
  missingControl_.clear();
  for (const std::string& name : MYUI::UnboundNames(*this, Bindings())) {
    LB_LOG("RankUI::OnLoaded...control \"%s\" is missing or of another class", name.c_str());
    if (missingControl_.empty()) missingControl_ = name;
  }
}

std::span<const MYUI::ControlBinding<RankUI>> RankUI::Bindings() { return kBindings; }

// Declared on the layout class, yet the window it makes is a RankUIImpl, so callers get the
// behaviour along with the layout.
MYUI::Window* RankUI::Create() { return ScreenKit::CreateScreen<RankUIImpl>("Rank"); }

// The sprite roots are set before the object is made because the constructor already adds a sprite
// set.
RankUIImpl* RankUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new RankUIImpl();
}

RankUIImpl::RankUIImpl() { AddSpriteSet("Rank_1"); }

// [SECTION] entering

// Every control driven below is bound: the stage refuses a window that
// lacks one.
void RankUIImpl::Setup() {
  // Setup puts the screen back to an empty list view before it reads any song data, so a return
  // further down still leaves no rows or selection of an earlier song.
  detailShown_ = false;
  selectedIndex = 0;
  ShowListPanel(true);
  UpBgNormal->SetCanPress(false);
  Picture30->SetVisible(true);
  ScreenKit::PlayLoopAnimation(Picture30);
  ClearRankList();

  TextUtil* text = TextUtil::GetInstance();
  std::wstring songName, artist;
  std::string cover;
  if (RankStage::IsPaPaSong()) {
    SetText(Button7, TextId::kPaPaSongRankFirstTab);
    SetText(ButtonGlobalRank, TextId::kPaPaSongRankGlobalTab);
    const GamePlay::PapaSongRow* row = GamePlay::SelectedPaPaSongRow();
    // With no selected row Setup ends here: the list is already empty, while the song labels, the
    // own head and the share state below are not touched.
    if (row == nullptr) return;
    songName = Utf8ToWString(row->name.view());
    artist = Utf8ToWString(row->singer.view());
    cover = row->resName.str();
    // Both branches set the visibility of the PaPa group and of the key-mode group, so the result
    // does not depend on which kind of song the window showed before.
    ShowAll({Picture5, Picture18, Label9, Label5, ModeLogo}, false);
    ShowAll({Picture19, mpicDifficultyBG, lblDifficulty, picLevelBG, mpicLevel}, true);
    lblDifficulty->SetText(Utf8ToWString(GamePlay::SongSelection().GetSelectedDifficultyText()));
    // Picture states count from 0 while levels count from 1: level 1 gives state 0 and level 7
    // gives state 6. A level of 0 or less is held at state 0 rather than wrapping round in the
    // unsigned cast.
    mpicLevel->SetState(static_cast<uint32_t>(std::max(row->level - 1, 0)));
  } else {
    ShowAll({mpicDifficultyBG, lblDifficulty, picLevelBG, mpicLevel}, false);
    // A key-mode song is found by the id in the rank-open context, unlike a PaPa song, which comes
    // from the current selection.
    const GamePlay::SongRecord* song = GamePlay::SongCatalog::GetInstance()->FindSong(GamePlay::CurrentRankOpen().songId);
    if (song == nullptr) return;
    songName = song->wideName;
    artist = song->artist;
    cover = song->resName;
    SetText(Button7, TextId::kSongRankFirstTab);
    SetText(ButtonGlobalRank, TextId::kSongRankGlobalTab);
    ShowAll({Picture5, Picture18, Label9, Label5, ModeLogo}, true);
    Picture19->SetVisible(false);
  }
  SetText(Label12, TextId::kNotRanked);
  SetText(Label10, TextId::kOwnRankBefore);
  SetText(Label15, TextId::kOwnRankAfter);
  SetText(btnOnceMore, TextId::kSongRankReplay);
  SetText(LabelGiftTip, TextId::kSongRankGiftTip);
  // ShowListPanel(true) above may have shown an own rank already. It is hidden again here and
  // stays so until ShowOwnRank or ShowListPanel is called again.
  ShowAll({Label12, Label10, Label15, MultiPicture1, MultiPicture2, MultiPicture3, MultiPicture4}, false);
  SetText(Label3, TextId::kBack);
  ListBoxAdv1->SetDragScrollY(true);
  ListBoxAdv1->SetInertiaY(kListInertia);
  text->FitWText(Label4, songName, kSongNameWidth);
  // The artist comes with the song table the server updates: a long one
  // ends in an ellipsis beside the chart's marks.
  if (Label7) text->FitName(Label7, WStringToUtf8(artist).c_str(), Label7->CurrentSize.width);
  const GamePlay::SongChart* chart = GamePlay::SongChart::GetInstance();
  // This also runs for a PaPa song, where it does no harm to the view: Label5 and Label9 were
  // hidden in the branch above.
  ShowKeyModeAndLevel(chart->keyMode, chart->difficulty);
  Heads()->QueuePicture(GamePlay::PicDownload(GamePlay::PicDownload::kSongTitle, cover, Picture3), 0);
  Heads()->SetSelfName(Label2, kSelfNameWidth);
  Heads()->SetSelfHead(Picture1);
  UpdateTabButtons();
  ScreenKit::PlayLoopAnimation(Picture32);
  ScreenKit::PlayLoopAnimation(Picture31);
  Panel1->SetVisible(false);
  // Button6 asks for a challenge. It follows the same configuration switch here and in
  // ShowDetailPlayers, which sets it again after SendChallenge has hidden it.
  Button6->SetVisible(Config()->IsRankShareOff());
  // The state of share 108 is reset before the share controls are decided on, so the decision is
  // made for this opening of the screen.
  GamePlay::Shares().ResetShareState(kShareId);
  ShowShareControlsIfAllowed();
}

// Both values index a table of three: keyMode 1 gives "5Key" and level 2 gives the hard text. A
// value outside 0 to 2 leaves its label as it was, and the two are checked apart, so one bad value
// does not hold back the other.
void RankUIImpl::ShowKeyModeAndLevel(int32_t keyMode, int32_t level) {
  static const wchar_t* const kModes[] = {L"4Key", L"5Key", L"6Key"};
  static const int32_t kLevels[] = {TextId::kEasyTab, TextId::kNormalTab, TextId::kHardTab};
  if (keyMode >= 0 && keyMode <= 2) Label5->SetText(kModes[keyMode]);
  if (level >= 0 && level <= 2) SetText(Label9, kLevels[level]);
}

// Clears the list view away before the detail data is there. OpenDetail later makes the filled
// panel visible.
void RankUIImpl::PrepareDetailView() {
  ShowListPanel(false);
  // ShowListPanel(false) has just made Panel1 visible, so it must be hidden after that call, or
  // the panel would show before it is filled.
  Panel1->SetVisible(false);
  const bool papa = RankStage::IsPaPaSong();
  // ShowListPanel(false) hides both logos; the one that fits the song is brought back here for the
  // time until the detail opens.
  ModeLogo->SetVisible(!papa);
  Picture19->SetVisible(papa);
  // From here on the back button returns to the list instead of leaving the stage, unless the
  // screen was opened from a message box.
  detailShown_ = true;
}

// Switches between the two views: Panel1 always gets the opposite of the list controls. Showing
// the list also works out the own rank again, because the detail view hides its captions.
void RankUIImpl::ShowListPanel(bool show) {
  ShowAll({ListBoxAdv1, Label2, Picture30, Picture1, MultiPicture1, MultiPicture2, MultiPicture3, MultiPicture4}, show);
  if (show) {
    // Without a stage the first tab of a key-mode song is assumed. The same fallback stands in
    // each method here that needs the kind.
    const int32_t kind = stage ? stage->CurrentKind() : RankStage::kFirstKind;
    GamePlay::MessageManager* manager = GamePlay::MessageManager::GetInstance();
    if (kind == RankStage::kGlobalKind) {
      ShowOwnRank(static_cast<int32_t>(manager->GetLastResult().rankValue));
    } else if (kind == RankStage::kFirstKind) {
      // A position of 1 or more from SongRankPosition goes before the rank that came with the
      // first tab. With 0 there, and 12 from FirstTabOwnRank, 12 is shown.
      const int32_t played = manager->SongRankPosition();
      ShowOwnRank(played >= 1 ? played : manager->FirstTabOwnRank());
    }
    ShowShareControlsIfAllowed();
  } else {
    // These four are only hidden in this call. Whether they come back depends on the rank and on
    // the share state, which ShowOwnRank and ShowShareControlsIfAllowed decide.
    ShowAll({Label12, Label10, Label15, btnShareKarvaneBrume}, false);
  }
  ShowAll({Picture2, ButtonGlobalRank, Button7, Picture6, Button5, Picture8}, show);
  Panel1->SetVisible(!show);
  // The two logos exclude each other: Picture19 belongs to PaPa songs and ModeLogo to the others,
  // and neither stays on when the list goes.
  if (RankStage::IsPaPaSong()) {
    ModeLogo->SetVisible(false);
    Picture19->SetVisible(show);
  } else {
    ModeLogo->SetVisible(show);
    Picture19->SetVisible(false);
  }
}

// [SECTION] own rank and tabs

void RankUIImpl::ShowOwnRank(int32_t rank) {
  // Everything that can state the own rank is hidden first, so that afterwards either the "not
  // ranked" label or the digits with their two captions show, never a mix of an old and a new
  // state.
  ShowAll({Label10, Label15, Label12, MultiPicture1, MultiPicture2, MultiPicture3, MultiPicture4}, false);
  ShowAll({Picture2, ButtonGlobalRank, Button7, Picture6, Button5}, true);
  ShowShareControlsIfAllowed();
  ShowAll({Picture8, Picture32, Label2, Picture1}, true);
  const int32_t kind = stage ? stage->CurrentKind() : RankStage::kFirstKind;
  const bool global = kind == RankStage::kGlobalKind || kind == RankStage::kPaPaGlobalKind;
  // On a global tab 9999 still goes to the digits and 10000 counts as not ranked. On a first tab
  // there is no upper limit; there only a rank of 0 or less means not ranked.
  if (rank <= 0 || (global && rank >= kGlobalRankLimit)) {
    SetText(Label12, TextId::kNotRanked);
    Label12->SetVisible(true);
  } else {
    MYUI::MultiPicture* digits[4] = {MultiPicture1, MultiPicture2, MultiPicture3, MultiPicture4};
    // The digit pictures were hidden above and no line here shows them again, so their visibility
    // as well as their state is left to SetRankDigits.
    SetRankDigits(digits, rank);
    ShowAll({Label10, Label15}, true);
  }
  UpdateTabButtons();
}

void RankUIImpl::UpdateTabButtons() {
  // The button of the open tab is disabled so that it cannot be chosen twice, and the other one is
  // enabled. A kind that belongs to neither tab leaves both buttons as they are.
  const int32_t kind = stage ? stage->CurrentKind() : RankStage::kFirstKind;
  if (RankStage::IsFirstTabKind(kind)) {
    Button7->SetEnabled(false);
    ButtonGlobalRank->SetEnabled(true);
  } else if (kind == RankStage::kGlobalKind || kind == RankStage::kPaPaGlobalKind) {
    Button7->SetEnabled(true);
    ButtonGlobalRank->SetEnabled(false);
  }
}

// [SECTION] rows

void RankUIImpl::ClearRankList() {
  // Pending picture work for the list is cancelled while the rows still exist, because its targets
  // are controls inside those rows.
  Heads()->CancelPicture(ListBoxAdv1, 1);
  // The loop runs over a copy of Items, since RemoveChild changes the list's own vector and would
  // invalidate the iteration.
  for (MYUI::Control* row : std::vector<MYUI::Control*>(ListBoxAdv1->Items)) ListBoxAdv1->RemoveChild(row, 1);
  ListBoxAdv1->InvalidateLayout();
  ListBoxAdv1->SetScrollY(0);
  // The keys are pointers into the removed rows. Left in place, a new row that got the same
  // address could be taken for an old entry.
  rowIndex.clear();
}

// Appends one page of rows; `first` is the place of the page's first entry in the whole list,
// counted from 0. A page of 20 with first 20 gets the indices 20 to 39 and shows the ranks 21 to
// 40. Rows of earlier pages stay, so a new list needs ClearRankList before it.
void RankUIImpl::AddRankRows(std::span<const RankPlayerInfo> entries, int32_t first) {
  ListBoxAdv1->SetVisible(true);
  HideLoading();
  const int32_t kind = stage ? stage->CurrentKind() : RankStage::kFirstKind;
  // The same test guards OnClick, so a row that cannot be pressed would not open a detail either.
  const bool pressable = RankStage::RowsOpenDetail(kind);
  for (size_t i = 0; i < entries.size(); ++i) {
    const RankPlayerInfo& e = entries[i];
    const int32_t index = first + static_cast<int32_t>(i);
    MYUI::ListBoxAdvItem* row = ListBoxAdv1->AddItem();
    // If the list gives no further row the rest of the page is dropped, but the layout update and
    // the head request after the loop still run for the rows that were added.
    if (row == nullptr) break;
    MYUI::Control* back = Child(row, "bgImg4");
    if (back) {
      // The background stays hidden until the row is filled and is shown as its last step.
      back->SetVisible(false);
      // bgImg4 is the control that reports the click, so it is the key by which OnClick finds the
      // entry again.
      rowIndex[back] = index;
      back->SetCanPress(pressable);
    }
    const std::string openId = FieldText(e.openId);
    int32_t nameWidth = 0;
    auto* name = Child<MYUI::Label>(row, "userName");
    if (name) {
      const std::string nickname = FieldText(e.nickName);
      Heads()->SetName(name, nickname.c_str(), kNameWidth);
      // The width of the text, not of the label, is kept to place MultiPictureNoble right behind
      // the name: a label at x 100 with a text 80 wide puts it at 180.
      nameWidth = TextUtil::GetInstance()->MeasureText(name, nickname.c_str());
      // The name, the score and the digits give up presses so that a touch on them is left to the
      // row's background, the only control that rowIndex knows.
      name->SetCanPress(false);
    }
    Heads()->SetHeadPicture(openId, Child(row, "titlePic"), 0);
    if (auto* score = Child<MYUI::Label>(row, "userScore")) {
      SetNumber(score, e.score);
      score->SetCanPress(false);
    }
    SetText(Child<MYUI::Label>(row, "userScoreTxt"), TextId::kSongRankScore);
    SetText(Child<MYUI::Label>(row, "userRankTxt"), TextId::kRankCaption);
    MYUI::MultiPicture* digits[4] = {Child<MYUI::MultiPicture>(row, "MultiPicture1"),
                                     Child<MYUI::MultiPicture>(row, "MultiPicture2"),
                                     Child<MYUI::MultiPicture>(row, "MultiPicture3"),
                                     Child<MYUI::MultiPicture>(row, "MultiPicture4")};
    // Indices count from 0 and ranks from 1: the entry at index 0 shows rank 1.
    SetRankDigits(digits, index + 1);
    for (MYUI::MultiPicture* d : digits)
      if (d) d->SetCanPress(false);
    if (auto* profile = Child<MYUI::MultiPicture>(row, "MPicPlayerProfileBG")) profile->SetState(0);
    if (MYUI::Control* noble = Child(row, "MultiPictureNoble")) {
      if (name) ScreenKit::SetControlX(noble, name->Position.x + nameWidth);
      noble->SetVisible(false);
    }
    if (back) back->SetVisible(true);
  }
  ListBoxAdv1->InvalidateLayout();
  // The loop only names the heads it needs; what is still pending is asked for in one call once
  // the page is complete.
  Heads()->RequestPendingHeads();
}

// [SECTION] detail views

std::string RankUIImpl::OtherPlayerId() const {
  // The choice rests on whether the stage has an entry at selectedIndex, not on whether a row was
  // clicked. Setup resets the index to 0, so a stage that holds entries answers with its first one
  // until another is selected.
  if (const GamePlay::RankEntry* e = stage ? stage->GetRankEntry(selectedIndex) : nullptr) return FieldText(e->openId);
  return FieldText(GamePlay::CurrentRankOpen().playerKey);
}

std::string RankUIImpl::OtherNickname() const {
  // Uses the same test as OtherPlayerId, and the two must stay alike: otherwise the name shown and
  // the id that a challenge goes to could belong to different players.
  if (const GamePlay::RankEntry* e = stage ? stage->GetRankEntry(selectedIndex) : nullptr)
    return FieldText(e->nickName);
  const GamePlay::RankOpenContext& context = GamePlay::CurrentRankOpen();
  // The opening context keeps the two kinds of message apart, so the name is read from papaEntry
  // or from entry according to the song.
  return RankStage::IsPaPaSong() ? FieldText(context.papaEntry.nickName) : FieldText(context.entry.senderName);
}

// The part that both detail views share: the player's own name and head go to Label13 and
// Picture12, the other player's to Label21 and Picture13.
void RankUIImpl::ShowDetailPlayers() {
  Button6->SetVisible(Config()->IsRankShareOff());
  Picture7->SetVisible(false);
  Heads()->SetSelfName(Label13, kNameWidth);
  Heads()->SetSelfHead(Picture12);
  const std::string nickname = OtherNickname();
  Heads()->SetName(Label21, nickname.c_str(), kNameWidth);
  Heads()->SetHeadPicture(OtherPlayerId(), Picture13, 0);
  Picture13->SetVisible(true);
}

// Last step of both detail views. The labels are filled before it, because ShowListPanel(false) is
// what makes Panel1 visible.
void RankUIImpl::OpenDetail() {
  for (MYUI::Control* c : {Picture33, Picture34, Picture35}) {
    c->SetVisible(true);
    ScreenKit::PlayLoopAnimation(c);
  }
  Picture36->SetVisible(false);
  ShowListPanel(false);
  detailShown_ = true;
}

bool RankUIImpl::ShowSongRankDetail(const FetchSongRankDetailResponse& answer) {
  // Tested before anything is touched, so a refused answer changes no control.
  if (answer.value1 != 0) return false;
  // Key-mode and PaPa details share one panel. This view shows the plain captions and hides the
  // PaPa captions and stars; ShowPlayerInfo does the reverse. A control added to one of them has
  // to be switched in both.
  ShowAll({Picture10, Picture14, Picture11, Picture15, Picture17, Picture16, Picture4, Picture9}, true);
  ShowAll({PicPapaAmazing1, PicPapaAmazing2, PicPapaPerfect1, PicPapaPerfect2, PicPapaGreat1, PicPapaGreat2, PicPapaMiss1,
        PicPapaMiss2},
       false);
  ShowAll({PicPapaStar1, PicPapaStar2, PicPapaStar3, PicPapaStar4, PicPapaStar5, PicPapaStar12, PicPapaStar22,
        PicPapaStar32, PicPapaStar42, PicPapaStar52},
       false);
  ShowAll({PicPapaStarBlack2, PicPapaStarBlack3, PicPapaStarBlack4, PicPapaStarBlack5, PicPapaStarBlack22,
        PicPapaStarBlack32, PicPapaStarBlack42, PicPapaStarBlack52},
       false);
  ShowDetailPlayers();
  // record1 fills the player's own column and record2 the other player's, here and for the grades
  // and numbers below.
  ShowPlayDate(Label8, answer.record1.recordTime);
  ShowPlayDate(Label29, answer.record2.recordTime);
  // The names are built from side and grade: side 5 with grade 3 is Picture253. All fourteen are
  // hidden first, since the panel may still show the grades of an earlier detail.
  for (int32_t side : {5, 6})
    for (int32_t g = 1; g <= kGrades; ++g)
      ShowAll({Child(Panel1, lb::FormatText("Picture2%d%d", {side, g}))}, false);
  // A grade outside 1 to 7 has no picture: none shows.
  if (answer.record1.grade >= 1 && answer.record1.grade <= kGrades)
    ShowAll({Child(Panel1, lb::FormatText("Picture25%d", {answer.record1.grade}))}, true);
  // Grade 3 shows Picture263. Each side is checked by itself, so an invalid grade on one side does
  // not hide the other's.
  if (answer.record2.grade >= 1 && answer.record2.grade <= kGrades)
    ShowAll({Child(Panel1, lb::FormatText("Picture26%d", {answer.record2.grade}))}, true);
  SetNumber(Label14, answer.record1.score);
  SetNumber(Label16, answer.record1.count1);
  SetNumber(Label17, answer.record1.count2);
  SetNumber(Label18, answer.record1.count3);
  SetNumber(Label30, answer.record1.count4);
  SetNumber(Label22, answer.record2.score);
  SetNumber(Label24, answer.record2.count1);
  SetNumber(Label25, answer.record2.count2);
  SetNumber(Label26, answer.record2.count3);
  SetNumber(Label31, answer.record2.count4);
  OpenDetail();
  return true;
}

// The PaPa counterpart of ShowSongRankDetail. It takes no result code, so the caller has to pass
// only an answer that is fit to be shown.
void RankUIImpl::ShowPlayerInfo(const FetchRankDetailResponse& answer) {
  ShowAll({Picture251, Picture252, Picture253, Picture254, Picture255, Picture256, Picture257, Picture261, Picture262,
        Picture263, Picture264, Picture265, Picture266, Picture267},
       false);
  ShowAll({Picture10, Picture14, Picture11, Picture15, Picture17, Picture16, Picture4, Picture9}, false);
  ShowAll({PicPapaAmazing1, PicPapaAmazing2, PicPapaPerfect1, PicPapaPerfect2, PicPapaGreat1, PicPapaGreat2, PicPapaMiss1,
        PicPapaMiss2},
       true);
  // The order of the arrays is the order in which the stars fill up, so the loops below can show
  // the first n of them.
  MYUI::Picture* ownStars[kStars] = {PicPapaStar1, PicPapaStar2, PicPapaStar3, PicPapaStar4, PicPapaStar5};
  MYUI::Picture* otherStars[kStars] = {PicPapaStar12, PicPapaStar22, PicPapaStar32, PicPapaStar42, PicPapaStar52};
  for (MYUI::Picture* p : ownStars) p->SetVisible(false);
  for (MYUI::Picture* p : otherStars) p->SetVisible(false);
  ShowAll({PicPapaStarBlack2, PicPapaStarBlack3, PicPapaStarBlack4, PicPapaStarBlack5, PicPapaStarBlack22,
        PicPapaStarBlack32, PicPapaStarBlack42, PicPapaStarBlack52},
       true);
  // Each player's record holds two sets of results, and flag2 picks one for both players at once:
  // with 1 it is flag12, value13 and count15 to count18, otherwise flag3, value4 and count6 to
  // count9. Captions, stars and numbers must all follow this one choice.
  const bool second = answer.flag2 == 1;
  const PlayerRankDetailInfo& own = answer.detail1;
  const PlayerRankDetailInfo& other = answer.detail2;
  ShowDetailPlayers();
  SetText(Label8, second ? TextId::kSongRankSecondSet : TextId::kSongRankFirstSet);
  SetText(Label29, second ? TextId::kSongRankSecondSet : TextId::kSongRankFirstSet);
  // More stars than places show every place.
  const int32_t ownCount = std::min<int32_t>(second ? own.flag12 : own.flag3, kStars);
  const int32_t otherCount = std::min<int32_t>(second ? other.flag12 : other.flag3, kStars);
  for (int32_t i = 0; i < ownCount; ++i) ownStars[i]->SetVisible(true);
  for (int32_t i = 0; i < otherCount; ++i) otherStars[i]->SetVisible(true);
  SetNumber(Label14, second ? own.value13 : own.value4);
  SetNumber(Label16, second ? own.count15 : own.count6);
  SetNumber(Label17, second ? own.count16 : own.count7);
  SetNumber(Label18, second ? own.count17 : own.count8);
  SetNumber(Label30, second ? own.count18 : own.count9);
  SetNumber(Label22, second ? other.value13 : other.value4);
  SetNumber(Label24, second ? other.count15 : other.count6);
  SetNumber(Label25, second ? other.count16 : other.count7);
  SetNumber(Label26, second ? other.count17 : other.count8);
  SetNumber(Label31, second ? other.count18 : other.count9);
  OpenDetail();
}

// [SECTION] touches

void RankUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  RankUI::OnTouchUp(args);
  MYUI::Control* s = args ? args->Sender : nullptr;
  // Branches below use the stage unchecked, so without one the touch ends here after the base
  // class has handled it.
  if (s == nullptr || stage == nullptr) return;
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  const bool papa = RankStage::IsPaPaSong();
  if (s == Button4 || s == Label3) {
    ScreenKit::PlayButtonSound();
    const int32_t previous = game->GetPreviousStageId();
    // A screen opened from one of the message boxes leads to a single detail, so going back leads
    // out to the messages and not to the list.
    const bool fromMessages = previous == GamePlay::StageId::kMsgBox || previous == GamePlay::StageId::kPaPaMsgBox;
    if (!detailShown_ || fromMessages) {
      // The change is made only for a previous stage that the game can still find; otherwise the
      // player stays on this screen.
      if (previous >= 0 && game->FindStage(previous)) game->ChangeStage(previous);
      return;
    }
    ShowListPanel(true);
    ListBoxAdv1->ShowVisibleItems(kRowHeight, kRowsInView, 0);
    detailShown_ = false;
  } else if (s == ButtonGlobalRank) {
    SoundManager::GetInstance()->PlaySound(kTabSound);
    // PaPa songs have rank kinds of their own for both tabs, so the kind depends on the song as
    // well as on the button.
    stage->SelectTab(papa ? RankStage::kPaPaGlobalKind : RankStage::kGlobalKind);
  } else if (s == Button7) {
    SoundManager::GetInstance()->PlaySound(kTabSound);
    stage->SelectTab(papa ? RankStage::kPaPaFirstKind : RankStage::kFirstKind);
  } else if (s == Button5) {
    ScreenKit::PlayButtonSound();
    const int32_t own = stage->FindOwnEntry();
    // An own entry of 12 scrolls to 105 * 12 = 1260. For a result of 0 or less the list stays
    // where it is.
    if (own >= 1) ListBoxAdv1->ScrollToY(kRowHeight * own);
  } else if (s == btnShareKarvaneBrume) {
    ScreenKit::PlayButtonSound();
    GamePlay::Shares().OpenShareBoard(kShareId, this, -1);
  } else if (s == Button6) {
    ScreenKit::PlayButtonSound();
    AskChallenge();
  }
}

void RankUIImpl::OnClick(MYUI::UIEventArgs* args) {
  RankUI::OnClick(args);
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr || stage == nullptr) return;
  // btnOnceMore is not a key of rowIndex, so after PlayAgain the lookup below finds nothing and no
  // detail opens.
  if (s == btnOnceMore) PlayAgain();
  if (!RankStage::RowsOpenDetail(stage->CurrentKind())) return;
  const auto it = rowIndex.find(s);
  if (it == rowIndex.end()) return;
  ScreenKit::PlayButtonSound();
  // The index is stored before the stage is told, because the name, the head and the challenge of
  // the detail view are all looked up through it.
  selectedIndex = static_cast<uint32_t>(it->second);
  stage->OnEntryClicked(selectedIndex);
}

// A play that costs energy needs a unit: without one the player is offered
// the energy purchase, and the play is marked paid only once a unit went.
void RankUIImpl::PlayAgain() {
  GamePlay::EnergyPort& port = GamePlay::Energy();
  if (port.IsEnergyCharged()) {
    const int32_t energy = port.GetEnergyCount();
    if (energy < 1) {
      port.ShowBuyEnergy();
      return;
    }
    port.SetEnergyCount(energy - 1);
    // The count is read back to see whether the unit really went: starting from 5, only a count of
    // 4 marks the play as paid.
    if (port.GetEnergyCount() == energy - 1) port.SetEnergySpent(true);
  }
  GamePlay::PlayerDataUpdater::GetInstance()->RefreshLabels(1);
  // Reached by a free play and by one that costs energy alike. The message below is an extra for
  // replays from a PaPa message, and being offline skips only that message, not the replay.
  stage->RequestReplay();
  if (stage->IsFromPaPaMessage() && Connected()) {
    GamePlay::MessageManager* manager = GamePlay::MessageManager::GetInstance();
    MessageRecord& r = manager->PrepareRequest();
    proto::PrepareBody<RankFlagRequest>(r).value = kReplayFromMessage;
    manager->SendMsg(r);
  }
}

void RankUIImpl::OnScrollY(MYUI::UIEventArgs* args) {
  RankUI::OnScrollY(args);
  // Scroll events of other controls are ignored.
  if (args == nullptr || args->Sender != ListBoxAdv1 || stage == nullptr) return;
  const int32_t y = ListBoxAdv1->ScrollY;
  // On a list shorter than the margin the second test already holds at 0, so y >= 1 waits until
  // the player has really scrolled. Further scrolling near the end calls RequestNextPage again
  // each time.
  if (y >= 1 && y >= ListBoxAdv1->MaxScrollY - ScreenKit::kNextPageMargin) stage->RequestNextPage();
}

// [SECTION] the challenge

void RankUIImpl::AskChallenge() {
  const bool papa = RankStage::IsPaPaSong();
  const GamePlay::ShareRow* row =
      GamePlay::TableHelper::GetInstance()->FindShare(papa ? kChallengeSharePaPa : kChallengeShareKeyMode);
  // Without a text row there is nothing to ask, so no box opens.
  if (row == nullptr) return;
  // The row comes from a downloadable table: filled, never a format.
  std::string text =
      lb::FormatText(row->t8.view(), {GamePlay::SongSelection().GetSelectedDifficultyText(), GamePlay::SongSelection().GetSelectedShortSongName()});
  // This limit applies to the text in the box; SendChallenge cuts once more to the size of the
  // message field.
  lb::CutUtf8(text, kChallengeTextBytes);
  MessageBoxParams params;
  // The handler is static, so the box carries what it needs: the window as owner and the other
  // player's id as userString. The challenge thus goes to the player who was shown when the
  // question opened, even if the selection changes meanwhile.
  params.owner = this;
  params.title = Config()->GetTableTextW(TextId::kChallengeTitle) + Utf8ToWString(OtherNickname());
  params.iconId = papa ? 1 : 0;
  params.content = text;
  params.okText = Config()->GetTableTextW(TextId::kChallengeSend);
  params.handler = &RankUIImpl::OnChallengeConfirmed;
  params.userString = OtherPlayerId();
  GamePlay::MessageBoxStage* boxes = GamePlay::MessageBoxStage::GetInstance();
  // The content is set before Show, so the box appears with this question already in it.
  if (MessageBoxUIImpl* box = boxes->GetWindow()) box->SetContent(params);
  boxes->Show();
}

void RankUIImpl::OnChallengeConfirmed(MessageBoxParams params, int32_t button) {
  if (button != kMessageBoxOk || params.owner == nullptr) return;
  // The cast holds because AskChallenge, which sets this handler, stores a RankUIImpl as the
  // owner. Any other use of the handler must do the same.
  static_cast<RankUIImpl*>(params.owner)->SendChallenge(params.userString, params.content);
}

void RankUIImpl::SendChallenge(const std::string& playerId, const std::string& text) {
  // Offline nothing changes and the button stays, so the player can try again later.
  if (!Connected()) return;
  // Hidden before sending so that the same view does not send a second challenge. Setup and
  // ShowDetailPlayers decide on the button anew.
  Button6->SetVisible(false);
  btnShareKarvaneBrume->SetVisible(false);
  GamePlay::MessageManager* manager = GamePlay::MessageManager::GetInstance();
  MessageRecord& r = manager->PrepareRequest();
  FriendNoticeRequest& body = proto::PrepareBody<FriendNoticeRequest>(r);
  // At most one byte less than the field is copied, which keeps the last byte out of the copy for
  // the terminator.
  std::memcpy(body.friendOpenId, playerId.data(), std::min(playerId.size(), sizeof body.friendOpenId - 1));
  // The field keeps whole characters and its terminator.
  std::string cut = text;
  lb::CutUtf8(cut, sizeof body.text - 1);
  std::memcpy(body.text, cut.data(), cut.size());
  // The receiver tells the two kinds of song apart by this value: 5 for a PaPa song and 3 for a
  // key-mode song.
  body.kind = RankStage::IsPaPaSong() ? kChallengePaPa : kChallengeKeyMode;
  body.songId = static_cast<uint16_t>(GamePlay::SongSelection().GetSelectedSongId());
  body.difficulty = static_cast<uint8_t>(GamePlay::SongSelection().GetSelectedDifficulty());
  manager->SendMsg(r);
  ShowLoading();
}

// [SECTION] sharing

RankUIImpl::ShareParts RankUIImpl::PartsOfShare() { return {{Button5}, kShareId}; }

// The base decides whether sharing is on; this override only carries the decision over to the
// share button.
void RankUIImpl::ShowShareControls(bool shown) { ScreenKit::SetShown(btnShareKarvaneBrume, shown); }
