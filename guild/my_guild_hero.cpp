// [SECTION] index: the panel | the manager
#include "guild/my_guild_hero.h"

#include <algorithm>

#include "app/game.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "core/stage.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "guild/guild_data_manager.h"
#include "guild/guild_praise_ui.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_526_562.h"
#include "platform/log.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/server_error.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"

using GamePlay::GuildMemberInfo;

namespace {

// Fills the heroes list from the guild store and turns a press on a heart into the praise popup.
// Showing the panel requests the heroes; the answer makes the panel rebuild its rows from the
// store. A press climbs from the heart to its row, takes the row's index into heroIds_, looks that
// id up in the store and goes through the listener to the manager, which owns the popup pointer. A
// praise answer first corrects the hearts in place and then fetches heroes and guild again. Init
// must come before Show, which does nothing without a panel.
constexpr uint32_t kHeartOpen = 0, kHeartUsed = 1;

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }
GamePlay::GuildDetailInfo& Details() { return GamePlay::GuildDataManager::GetInstance()->details; }

template <class T>
T* Find(MYUI::Control* host, const char* name) {
  return host ? MYUI::ControlAs<T>(host->FindControlByName(name)) : nullptr;
}

// A control that is no label is passed over, so a row lacking one text still shows the others.
void SetText(MYUI::Control* c, const std::wstring& text) {
  if (auto* label = MYUI::ControlAs<MYUI::Label>(c)) label->SetText(text);
}

// The pointer leads into the store's vector and holds only until that vector changes; use it at
// once and keep the open id instead.
const GuildMemberInfo* FindHero(const std::string& openId) {
  for (const GuildMemberInfo& h : Details().heroes)
    if (h.openId == openId) return &h;
  return nullptr;
}

// The number belongs to the hero, but the heart's state comes from the praises the player has
// left, so all rows change state together: with 1 left they are open, with 0 they are all used.
void ShowHearts(MYUI::Control* row, const GuildMemberInfo& hero) {
  if (auto* count = Find<MYUI::Label>(row, "LabelHeart")) {
    count->SetVisible(true);
    count->SetText(Utf8ToWString(lb::FormatText("%d", {hero.praiseCount})));
  }
  if (auto* heart = Find<MYUI::MultiPicture>(row, "MultiPictureHeart")) {
    heart->SetVisible(true);
    heart->SetState(Details().praiseLeft < 1 ? kHeartUsed : kHeartOpen);
  }
}

void ShowBox(const std::string& message) {
  ShowMessageBox("", message, Config()->GetTableText(TextId::kMessageOk));
}

bool OnMyGuildStage() { return gGame && gGame->GetCurrentStageId() == GamePlay::StageId::kMyGuild; }

}  // namespace

// [SECTION] the panel

void MyGuildHeroUIImpl::Init(MYUI::Control* window) {
  if (window == nullptr) return;
  ButtonHero = Find<MYUI::Button>(window, "ButtonHero");
  // The order of the lookups matters: without the tab button or the tip, Init stops before the
  // list and the panel are found, and SetHeroes then builds no rows.
  if (ButtonHero == nullptr) return;
  SetText(ButtonHero, Config()->GetTableTextW(TextId::kGuildHeroesTab));
  auto* tip = Find<MYUI::Label>(window, "LabelHeroTip");
  if (tip == nullptr) return;
  tip->SetText(Config()->GetTableTextW(TextId::kGuildHeroTip));
  ListBoxAdvHero = Find<MYUI::ListBoxAdv>(window, "ListBoxAdvHero");
  PanelHero = Find<MYUI::Panel>(window, "PanelHero");
}

void MyGuildHeroUIImpl::Show() {
  if (ButtonHero == nullptr) return;
  // The tab of the open panel is disabled, so it cannot be pressed again until Hide enables it.
  ButtonHero->SetEnabled(false);
  ScreenKit::SetShown(PanelHero, true);
}

void MyGuildHeroUIImpl::Hide() {
  if (ButtonHero == nullptr) return;
  ButtonHero->SetEnabled(true);
  ScreenKit::SetShown(PanelHero, false);
}

void MyGuildHeroUIImpl::SetHeroes(const std::vector<GuildMemberInfo>& heroes) {
  // The ids are replaced together with the rows and in the same order, because a press turns a
  // row's position into an id.
  heroIds_.clear();
  for (const GuildMemberInfo& h : heroes) heroIds_.push_back(h.openId);
  if (ListBoxAdvHero == nullptr) return;
  GamePlay::PlayerDataHelper* heads = GamePlay::PlayerDataHelper::GetInstance();
  // Head pictures are set into controls of the old rows, so they are cancelled before those
  // controls are removed.
  heads->CancelPicture(ListBoxAdvHero, 1);
  ListBoxAdvHero->RemoveAllChildren(1);
  ListBoxAdvHero->Invalidate();
  for (const GuildMemberInfo& h : heroes) AddHeroRow(h);
  // Requested once after the last row, not row by row.
  heads->RequestPendingHeads();
}

void MyGuildHeroUIImpl::AddHeroRow(const GuildMemberInfo& hero) {
  if (ListBoxAdvHero == nullptr) return;
  MYUI::Control* row = ListBoxAdvHero->AddItem();
  if (row == nullptr) return;
  if (MYUI::Control* head = row->FindControlByName("PictureHead"))
    GamePlay::PlayerDataHelper::GetInstance()->SetHeadPicture(hero.openId, head, 0);
  // The member's own words: shown as they came, never a format.
  SetText(row->FindControlByName("LabelName"), Utf8ToWString(hero.nickname));
  SetText(row->FindControlByName("LabelLevel"), Utf8ToWString(lb::FormatText("LV%d", {hero.level})));
  SetText(row->FindControlByName("LabelTodayVitalityText"), Config()->GetTableTextW(TextId::kGuildHeroToday));
  SetText(row->FindControlByName("LabelTodayVitality"), Utf8ToWString(lb::FormatText("%d", {hero.todayVitality})));
  SetText(row->FindControlByName("LabelAllVitalityText"), Config()->GetTableTextW(TextId::kGuildTotalVitality));
  SetText(row->FindControlByName("LabelAllVitality"), Utf8ToWString(lb::FormatText("%d", {hero.totalVitality})));
  ShowHearts(row, hero);
  // The operation strip and the role badge serve the member list, which uses the same control
  // names; a hero row shows neither.
  ScreenKit::SetShown(row->FindControlByName("PanelOperate"), false);
  ScreenKit::SetShown(row->FindControlByName("MultiPictureLevel"), false);
  row->UserString = hero.openId;
}

// Updates the hearts without rebuilding the list, so the rows and their pictures stay. The shorter
// of the two lengths bounds the loop, and a hero no longer in the store keeps the old figures.
void MyGuildHeroUIImpl::RefreshHearts() {
  if (ListBoxAdvHero == nullptr) return;
  const size_t n = std::min(ListBoxAdvHero->Items.size(), heroIds_.size());
  for (size_t i = 0; i < n; ++i)
    if (const GuildMemberInfo* hero = FindHero(heroIds_[i])) ShowHearts(ListBoxAdvHero->Items[i], *hero);
}

void MyGuildHeroUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  if (listener_ == nullptr || args == nullptr || args->Sender == nullptr) return;
  MYUI::Control* s = args->Sender;
  if (s == ButtonHero) {
    listener_->OnTabClicked();
    return;
  }
  // Every row's heart has the same name, so the name alone does not tell the row; the second test
  // also rejects a control of that name outside the list.
  if (s->name != "MultiPictureHeart" || ListBoxAdvHero == nullptr || !ListBoxAdvHero->ContainsDescendant(s)) return;
  // Climbs to the direct child of the list, which is the row itself.
  MYUI::Control* row = s;
  while (row != nullptr && row->Parent != ListBoxAdvHero) row = row->Parent;
  const auto& items = ListBoxAdvHero->Items;
  const auto at = std::find(items.begin(), items.end(), row);
  if (at == items.end()) return;
  const size_t index = static_cast<size_t>(at - items.begin());
  if (index >= heroIds_.size()) return;
  const GuildMemberInfo* hero = FindHero(heroIds_[index]);
  if (hero == nullptr) return;
  // Checked at the press, so a player with no praises left gets a message and the popup does not
  // open.
  if (Details().praiseLeft < 1) {
    ShowBox(Config()->GetTableText(TextId::kGuildNoPraiseLeft));
    return;
  }
  // A copy, because hero points into the store, which may change while the popup opens.
  const std::string openId = hero->openId;
  listener_->ShowPraise(openId);
}

// [SECTION] the manager

namespace GamePlay {

// Registration happens here and not in Init, so an answer can arrive before there is a panel; the
// handler tests panel_ for that reason.
MyGuildHeroManager::MyGuildHeroManager() {
  m_msgIds.push_back(static_cast<int32_t>(kSubMessageId));
  MessageDispatcher::GetInstance()->RegisterHandler(this);
}

MyGuildHeroManager::~MyGuildHeroManager() {
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  delete panel_;
  // The popup is this visit's: the next visit's manager makes its own.
  if (praise_ && praise_->Parent) praise_->Parent->RemoveChild(praise_, 1);
}

// Repeated calls keep the panel but look its controls up again in the given window.
void MyGuildHeroManager::Init(MYUI::Control* window) {
  if (panel_ == nullptr) panel_ = new MyGuildHeroUIImpl();
  panel_->Init(window);
  panel_->SetListener(this);
}

void MyGuildHeroManager::Show() {
  if (panel_ == nullptr) return;
  panel_->Show();
  // The indicator waits for an answer, so it only shows for a request
  // that went out.
  if (MessageManager::GetInstance()->SendFetchGuildHeroes()) ShowLoading(false);
}

void MyGuildHeroManager::Hide() {
  if (panel_) panel_->Hide();
  // The popup hangs on the UI root and not in the panel, so hiding the panel would leave it on the
  // screen.
  if (praise_) praise_->Hide();
}

void MyGuildHeroManager::OnTouchUp(MYUI::UIEventArgs* args) {
  if (panel_) panel_->OnTouchUp(args);
}

// Nothing is shown from here: the press only names this panel's kind, and the owner decides on the
// switch.
void MyGuildHeroManager::OnTabClicked() {
  if (listener_) listener_->SwitchTo(MyGuildPanelKind::kHeroes);
}

// The popup is made at the first praise and reused after it. A failed creation leaves praise_
// null, so the next press tries again.
void MyGuildHeroManager::ShowPraise(const std::string& openId) {
  if (praise_ == nullptr) {
    praise_ = GuildPraiseUI::Create();
    if (praise_ == nullptr) {
      LB_LOG("MyGuildHeroManager::ShowPraise...the popup could not be made\n");
      return;
    }
    praise_->Init();
  }
  praise_->Show(openId);
}

void MyGuildHeroManager::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != kSubMessageId || !OnMyGuildStage()) return;
  GameConfig* config = GameConfig::GetInstance();
  if (record->subId == SubId::kFetchGuildHeroesResponse) {
    // Hidden before the body is read, so that an unreadable or failed answer does not leave the
    // indicator standing.
    HideLoading();
    const auto* answer = record->Body<FetchGuildHeroesResponse>();
    if (answer == nullptr) return;
    if (answer->result != 0) {
      ScreenKit::ShowServerError(answer->result);
      return;
    }
    // The store already holds this answer's heroes.
    if (panel_) panel_->SetHeroes(Details().heroes);
    return;
  }
  if (record->subId != SubId::kGuildPraiseResponse) return;
  HideLoading();
  const auto* answer = record->Body<GuildPraiseResponse>();
  if (answer == nullptr) return;
  if (answer->result == 0) {
    // The store already counted the praise and took the praises left.
    if (panel_) panel_->RefreshHearts();
    // Each of the two kinds of praise has its own text; another value shows no box, but the
    // fetches below still go out.
    if (answer->value1 == GuildPraiseUIImpl::kGiftPraise) {
      ShowBox(config->GetTableText(TextId::kGuildPraisedGift));
    } else if (answer->value1 == GuildPraiseUIImpl::kPlainPraise) {
      ShowBox(config->GetTableText(TextId::kGuildPraisedPlain));
    }
    MessageManager* net = MessageManager::GetInstance();
    // The hearts are already right; these two fetches bring the server's order of heroes and its
    // guild figures.
    net->SendFetchGuildHeroes();
    net->SendFetchMyGuildInfo();
  } else {
    ScreenKit::ShowServerError(answer->result);
  }
  // Closed after success and failure alike; praise_ is null if no popup was made in this visit.
  if (praise_ && praise_->Visible) praise_->Hide();
}

}  // namespace GamePlay
