// [SECTION] index: the panel | the manager
#include "guild/my_guild_detail.h"

#include <algorithm>
#include <string>

#include "app/game.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "core/stage.h"
#include "data/error_ids.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "guild/guild_data_manager.h"
#include "guild/guild_task_msg.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_488_525.h"
#include "net/protocol/subs_526_562.h"
#include "platform/log.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "screens/floor_detail/floor_detail.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/progress_bar.h"
#include "ui/text_util.h"

namespace StageId = GamePlay::StageId;

namespace {

// Longest text a label takes from a table format.
constexpr size_t kFormattedBytes = 511;

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }
GamePlay::GuildDetailInfo& Details() { return GamePlay::GuildDataManager::GetInstance()->details; }

// A null host gives null instead of a crash, so the lookups in Init need no check of their own.
template <class T>
T* Find(MYUI::Control* host, const char* name) {
  return host ? MYUI::ControlAs<T>(host->FindControlByName(name)) : nullptr;
}

// A downloaded table text filled with the one integer it is meant to take;
// a text with other placeholders shows as written.
std::wstring TableNumberText(int32_t textId, int32_t value) {
  std::string text = lb::FormatTextIfKinds(Config()->GetTableText(textId), "d", {value});
  // The limit counts UTF-8 bytes and is applied after the number is filled in, before widening; a
  // text of three-byte characters keeps at most 170 of them.
  lb::CutUtf8(text, kFormattedBytes);
  return Utf8ToWString(text);
}

bool OnMyGuildStage() { return gGame && gGame->GetCurrentStageId() == StageId::kMyGuild; }

}  // namespace

// [SECTION] the panel

MyGuildDetailUIImpl::~MyGuildDetailUIImpl() {
  // rules_ came from FloorDetail::Create, so FloorDetail also destroys it; it is null when the
  // rules were not opened.
  if (rules_) FloorDetail::Destroy(rules_);
}

void MyGuildDetailUIImpl::Init(MYUI::Control* host) {
  LabelName = Find<MYUI::Label>(host, "LabelName");
  LabelLevel = Find<MYUI::Label>(host, "LabelLevel");
  ProgressBarLevel = Find<MYUI::ProgressBar>(host, "ProgressBarLevel");
  Label1 = Find<MYUI::Label>(host, "Label1");
  ButtonAsk = Find<MYUI::Button>(host, "ButtonAsk");
  LabelLeader = Find<MYUI::Label>(host, "LabelLeader");
  lblLeader1 = Find<MYUI::Label>(host, "lblLeader1");
  LabelNum = Find<MYUI::Label>(host, "LabelNum");
  lblNum1 = Find<MYUI::Label>(host, "lblNum1");
  LabelRank = Find<MYUI::Label>(host, "LabelRank");
  lblRank1 = Find<MYUI::Label>(host, "lblRank1");
}

bool MyGuildDetailUIImpl::HasAllControls() const {
  return LabelName && LabelLevel && ProgressBarLevel && Label1 && ButtonAsk && LabelLeader && lblLeader1 && LabelNum &&
         lblNum1 && LabelRank && lblRank1;
}

// Worked values: 150 of 600 gives 0.25, 700 of 600 is held at 1, and a negative activity is held
// at 0. The test for activityNext comes first so that nothing is divided by zero.
float MyGuildDetailUIImpl::LevelProgress(int32_t activity, int32_t activityNext) {
  if (activityNext <= 0) return 0.0f;
  return std::clamp(static_cast<float>(activity) / static_cast<float>(activityNext), 0.0f, 1.0f);
}

// Paints all the labels from the record it is given and keeps no copy. It runs twice for one
// visit's data: once when the guild's answer comes, and again when the rank follows in its own
// answer.
void MyGuildDetailUIImpl::SetDetails(const GamePlay::GuildDetailInfo& d) {
  if (!HasAllControls()) return;
  LabelName->SetText(Utf8ToWString(d.name));
  LabelLevel->SetText(TableNumberText(TextId::kGuildLevel, d.level));
  LabelLeader->SetText(Config()->GetTableTextW(TextId::kGuildLeaderCaption));
  TextUtil::GetInstance()->FitText(lblLeader1, d.leaderName.c_str(), kLeaderNameWidth);
  LabelNum->SetText(Config()->GetTableTextW(TextId::kGuildMemberCountCaption));
  lblNum1->SetTextA(lb::FormatText("%d / %d", {d.memberCount, d.memberMax}));
  LabelRank->SetText(Config()->GetTableTextW(TextId::kGuildAreaRankCaption));
  // Rank 0 stands for a guild without a rank and gets its own text instead of a number.
  lblRank1->SetText(d.areaRank == 0 ? Config()->GetTableTextW(TextId::kGuildNotRanked)
                                    : TableNumberText(TextId::kGuildAreaRank, d.areaRank));
  const float progress = LevelProgress(d.activity, d.activityNext);
  // The bar is written only on a change. Comparing floats exactly works here, because the same two
  // integers give the same quotient.
  if (ProgressBarLevel->Progress != progress) ProgressBarLevel->Progress = progress;
  Label1->SetTextA(lb::FormatText("%d / %d", {d.activity, d.activityNext}));
}

// The rules popup is made at the first press and kept in rules_ for later ones. If it could not be
// made, the pointer stays null and the next press tries again.
void MyGuildDetailUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  if (args == nullptr || ButtonAsk == nullptr || args->Sender != ButtonAsk) return;
  if (rules_ == nullptr) rules_ = FloorDetail::Create();
  if (auto* popup = dynamic_cast<FloorDetailUIImpl*>(rules_)) popup->Show(FloorDetailUIImpl::kGuild);
}

// [SECTION] the manager

namespace GamePlay {

MyGuildDetailManager::MyGuildDetailManager() { m_msgIds.push_back(static_cast<int32_t>(kSubMessageId)); }

MyGuildDetailManager::~MyGuildDetailManager() {
  // The panel is owned here. The dispatcher and the task manager hold this object's address, so
  // both must forget it before its memory goes.
  delete panel_;
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  TaskMsgManager::GetInstance()->UnregisterAll(this);
}

void MyGuildDetailManager::Init(MYUI::Control* host) {
  // The panel is made and bound to its host once; a later Init keeps the controls found the first
  // time.
  if (panel_ == nullptr) {
    panel_ = new MyGuildDetailUIImpl();
    panel_->Init(host);
  }
  if (!registered_) {
    MessageDispatcher::GetInstance()->RegisterHandler(this);
    registered_ = true;
  }
  TaskMsgManager* tasks = TaskMsgManager::GetInstance();
  tasks->Register(TaskMsgGuildBasicInfoChanged::kType, this);
  tasks->Register(TaskMsgGuildUpdateBasicInfoFrmSvr::kType, this);
  tasks->Register(TaskMsgGuildApplyProc::kType, this);
}

void MyGuildDetailManager::Show() { MessageManager::GetInstance()->SendFetchMyGuildInfo(); }

void MyGuildDetailManager::OnTouchUp(MYUI::UIEventArgs* args) {
  if (panel_) panel_->OnTouchUp(args);
}

void MyGuildDetailManager::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != kSubMessageId) return;
  // The store has taken the same answer already: the details are current.
  GuildDetailInfo& details = Details();
  switch (record->subId) {
    case SubId::kFetchMyGuildRankResponse: {
      const auto* answer = record->Body<FetchMyGuildRankResponse>();
      if (answer == nullptr || answer->result != 0) return;
      // The rank is stored on any stage, but painted only while the my-guild stage is current. A
      // failed answer returned above and leaves the earlier rank in place.
      details.areaRank = static_cast<int32_t>(answer->rank);
      if (OnMyGuildStage() && panel_) panel_->SetDetails(details);
      return;
    }
    case SubId::kFetchMyGuildInfoResponse: {
      const auto* answer = record->Body<FetchMyGuildInfoResponse>();
      if (answer == nullptr) return;
      if (answer->result == ErrorId::kGuildGone) {
        if (OnMyGuildStage())
          ShowAlertWithId(kGuildGoneAlertId, "", Config()->GetErrorText(ErrorId::kGuildGone),
                          Config()->GetTableText(TextId::kMessageOk));
        return;
      }
      if (answer->result != 0) return;
      if (OnMyGuildStage()) {
        if (panel_) panel_->SetDetails(details);
        // Sent after the repaint and only for a successful answer, so whoever listens can read the
        // new details from the store.
        TaskMsgGetGuildBasicInfo fresh;
        TaskMsgManager::GetInstance()->Send(&fresh);
      }
      // The rank request needs the guild id and area, which the store has from this answer; that
      // is why it follows here and not in Show.
      RequestAreaRank();
      return;
    }
    default:
      return;
  }
}

// Two kinds of news: when the store was already changed locally, a repaint is enough; the other
// two types mean that the server knows more than the store, so the guild is fetched again and the
// repaint comes with the answer.
void MyGuildDetailManager::OnTaskMsg(TaskMsg* msg) {
  if (msg == nullptr) return;
  const std::string& type = msg->GetType();
  if (type == TaskMsgGuildBasicInfoChanged::kType) {
    if (panel_) panel_->SetDetails(Details());
  } else if (type == TaskMsgGuildUpdateBasicInfoFrmSvr::kType || type == TaskMsgGuildApplyProc::kType) {
    MessageManager::GetInstance()->SendFetchMyGuildInfo();
  }
}

void MyGuildDetailManager::RequestAreaRank() {
  MessageManager* net = MessageManager::GetInstance();
  // A request queued while the line is down would go out on a later
  // connection, after a new login, for a guild that may have changed.
  if (!net->m_bConnected) return;
  // Id and area are read from the store at the moment of sending, not kept from an earlier answer.
  const GuildDetailInfo& details = Details();
  MessageRecord& r = net->PrepareRequest();
  FetchMyGuildRankRequest& body = proto::PrepareBody<FetchMyGuildRankRequest>(r);
  body.guildId.word1 = details.guildId.words[0];
  body.guildId.word2 = details.guildId.words[1];
  body.area = static_cast<uint8_t>(details.area);
  net->SendMsg(r);
}

}  // namespace GamePlay
