/*
 * Connects the guild list screen and the create popup with the server's answers. HanderMessage
 * takes the answers, reports refusals of the list's requests and passes guild data to a visible
 * screen. The constructor subscribes to messages and events, so they can arrive while another
 * stage is current; active_, set by Enter and cleared by Leave, tells the two cases apart. An
 * application accepted during a visit starts a countdown in Update, and news of the player's own
 * guild replaces the waiting box with a move to the guild's screen.
 */
#include "guild/guild_list_stage.h"

#include "app/game.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "guild/guild_creat_ui.h"
#include "guild/guild_data_manager.h"
#include "guild/guild_list_ui.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/subs_488_525.h"
#include "net/protocol/subs_526_562.h"
#include "platform/log.h"
#include "screens/kit/account_request.h"
#include "screens/kit/server_error.h"

namespace GamePlay {

namespace {

const GameConfig* Config() { return GameConfig::GetInstance(); }

// Every answer of the list carries its result first; a refusal is told
// as the server's error text and changes nothing.
template <class Body>
const Body* Accepted(const MessageRecord* record) {
  // The loading indicator goes down before anything is checked, so a refusal or an answer without
  // a readable body can't leave it standing.
  HideLoading();
  const Body* body = record->Body<Body>();
  if (body == nullptr) return nullptr;
  if (body->result != 0) {
    ScreenKit::ShowServerError(body->result);
    return nullptr;
  }
  return body;
}

}  // namespace

GuildListStage::GuildListStage(Game* game) : IStage(game) {
  ListenToEvents();
  WantMessage(static_cast<int>(kSubMessageId));
}

// Both registrations are undone, or the dispatcher and the event manager would go on calling a
// destroyed stage.
GuildListStage::~GuildListStage() {
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  EventManager::GetInstance()->RemoveHandler(this);
}

void GuildListStage::Enter() {
  // The screen is made once and kept for later visits. If making it fails, active_ stays unset and
  // the next entry tries again.
  if (screen_ == nullptr) {
    screen_ = GuildListUI::Create();
    if (screen_ == nullptr) return;
    screen_->Init();
  }
  window = screen_;
  screen_->Show();
  active_ = true;
  applied_ = joined_ = false;
  appliedBoxInMs_ = -1;
}

// A waiting application box or move is dropped here, so neither catches up with the player on
// another stage. Answers still arrive afterwards and are handled with active_ false.
void GuildListStage::Leave() {
  active_ = false;
  applied_ = joined_ = false;
  appliedBoxInMs_ = -1;
  if (screen_) screen_->Hide();
  if (createPopup_) createPopup_->Hide();
}

void GuildListStage::Update(int elapsedMs) {
  // The move was put off by HanderMessage. The flag is cleared before the stage change, so the
  // move is made once.
  if (joined_) {
    joined_ = false;
    if (active_) Game::GetInstance()->ChangeStage(StageId::kMyGuild);
    return;
  }
  if (appliedBoxInMs_ < 0) return;
  // The box shows on the update that takes the count below zero. From 400 with updates of 16 ms,
  // the 25th reaches 0 and still waits; the 26th gives -16 and shows it. Any negative count then
  // reads as nothing waiting, so the box isn't repeated.
  appliedBoxInMs_ -= elapsedMs;
  if (appliedBoxInMs_ >= 0) return;
  ShowMessageBox("", Config()->GetTableText(TextId::kGuildApplied), Config()->GetTableText(TextId::kMessageOk));
}

bool GuildListStage::ScreenShown() const { return screen_ != nullptr && screen_->Visible; }

void GuildListStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != kSubMessageId) return;
  MessageManager* server = MessageManager::GetInstance();
  switch (record->subId) {
    case SubId::kCreateGuildResponse:
      if (Accepted<CreateGuildResponse>(record)) {
        if (createPopup_ && createPopup_->Visible) createPopup_->Hide();
        // The player's guild is asked for before the alert is shown, so the store may already know
        // it when the alert is confirmed. OnAlertConfirmed recognises the alert by this id.
        server->SendFetchMyGuildInfo();
        ShowAlertWithId(GuildDataManager::kHasGuildAlert, "", Config()->GetTableText(TextId::kGuildCreated),
                        Config()->GetTableText(TextId::kMessageOk));
      }
      break;
    case SubId::kGuildApplyResponse:
    case SubId::kGuildApplyCancelResponse: {
      const bool apply = record->subId == SubId::kGuildApplyResponse;
      // The two answers have different body types, so the matching one is chosen by the sub id.
      // Accepted runs once per answer, and a refusal is therefore reported once.
      const bool accepted = apply ? Accepted<GuildApplyResponse>(record) != nullptr
                                  : Accepted<GuildApplyCancelResponse>(record) != nullptr;
      // Told either way (the button's word or the box): it takes a press again.
      if (ScreenShown()) ScreenKit::ReleaseAccountButtons(screen_, "ButtonApply");
      if (!accepted) break;
      // The store has taken the same answer already: the button follows it.
      if (ScreenShown()) screen_->RefreshSelectedGuild();
      // An accepted application on the current stage waits for the countdown. A withdrawal, or an
      // application answered while another stage is current, gets its box at once.
      if (apply && active_) {
        applied_ = true;
        appliedBoxInMs_ = kAppliedBoxDelayMs;
        break;
      }
      ShowMessageBox("", Config()->GetTableText(apply ? TextId::kGuildApplied : TextId::kGuildApplicationWithdrawn),
                     Config()->GetTableText(TextId::kMessageOk));
      break;
    }
    case SubId::kFetchMyGuildInfoResponse: {
      const auto* a = record->Body<FetchMyGuildInfoResponse>();
      // The body is read without Accepted, so this answer touches neither the loading indicator
      // nor the error box. It moves the player only if an application was accepted during this
      // visit; any other news of the guild is left to its other readers.
      if (!active_ || !applied_ || a == nullptr || a->result != 0) break;
      // Let in: the guild data manager keeps the guild; its screen shows it.
      LB_LOG("GuildListStage: taken into guild %u:%u, on to its screen", a->guildId.word1, a->guildId.word2);
      // The move waits for the next update, so every reader of this answer
      // (the guild data manager among them) has it before the screen opens.
      applied_ = false;
      appliedBoxInMs_ = -1;
      joined_ = true;
      break;
    }
    case SubId::kFetchGuildListResponse:
      // Accepted comes first in the condition, so the indicator is hidden and a refusal is shown
      // even when the screen isn't visible and the guilds go unused.
      if (const auto* a = Accepted<FetchGuildListResponse>(record); a && ScreenShown())
        screen_->SetGuildList(a->guilds);
      break;
    case SubId::kFindGuildResponse:
      if (const auto* a = Accepted<FindGuildResponse>(record); a && ScreenShown()) screen_->SetFoundGuild(a->guild);
      break;
    default:
      break;
  }
}

void GuildListStage::OnEvent(int eventId) {
  // Events also reach this stage while another one is current; acting on them then would open the
  // popup or change the stage from behind.
  if (!active_) return;
  if (eventId == GameEvent::kGuildListButton) {
    OpenCreatePopup();
  } else if (eventId == GameEvent::kAlertConfirmed) {
    OnAlertConfirmed();
  }
}

void GuildListStage::OpenCreatePopup() {
  // The popup is made and set up on first use, then shown again on later ones. After a failed
  // creation the next press tries again.
  if (createPopup_ == nullptr) {
    createPopup_ = GuildCreatUI::Create();
    if (createPopup_ == nullptr) return;
    createPopup_->Init();
  }
  createPopup_->Show();
}

// Each alert claims that the player has a guild, or has none, and the store is asked whether it
// agrees. If so, the player goes to the matching stage. If not, for instance after kHasGuildAlert
// while the store still has no guild, the guild is fetched again and the stage stays. The id is
// cleared in both cases, so a later confirmation isn't taken for this one.
void GuildListStage::OnAlertConfirmed() {
  Game* g = Game::GetInstance();
  const bool hasGuild = GuildDataManager::GetInstance()->HasGuild();
  if (g->currentAlertId == GuildDataManager::kHasGuildAlert) {
    g->currentAlertId = 0;
    if (hasGuild) {
      g->ChangeStage(StageId::kMyGuild);
    } else {
      MessageManager::GetInstance()->SendFetchMyGuildInfo();
    }
  } else if (g->currentAlertId == GuildDataManager::kNoGuildAlert) {
    g->currentAlertId = 0;
    if (!hasGuild) {
      g->ChangeStage(StageId::kGuildList);
    } else {
      MessageManager::GetInstance()->SendFetchMyGuildInfo();
    }
  }
}

}  // namespace GamePlay
