#include "social/rank_change_share_ui.h"

#include "platform/log.h"
#include "social/share_log.h"
#include "ui/ui_manager.h"

MYUI::Window* RankChangeShareUI::Create() {
  RankChangeShareUIImpl* screen = RankChangeShareUIImpl::Create();
  return static_cast<RankChangeShareUI*>(screen);
}

RankChangeShareUIImpl* RankChangeShareUIImpl::Create() {
  auto* screen = new RankChangeShareUIImpl();
  screen->name = "RankChangeShare";
  if (MYUI::UIManager* root = MYUI::UIManager::GetInstance()) root->AddChild(screen, 1);
  screen->SetVisible(false);
  return screen;
}

RankChangeShareUIImpl* RankChangeShareUIImpl::Of(MYUI::Window* window) {
  return dynamic_cast<RankChangeShareUIImpl*>(window);
}

void RankChangeShareUIImpl::Show() {
  if (!Visible) SetVisible(true);
  if (!ShareLog::GetInstance()->OpenShareBoard(kShareId, this, ShareLog::kTargetNone)) {
    // A refused board calls back nothing: nothing would hide the screen.
    LB_LOG("RankChangeShareUIImpl::Show...the share board did not open");
    Hide();
  }
}

void RankChangeShareUIImpl::Hide() {
  if (Visible) SetVisible(false);
}

void RankChangeShareUIImpl::SetSongData(GamePlay::SongRankChangeRecord record) {
  song_ = record;
  kind_ = Kind::kSong;
}

void RankChangeShareUIImpl::SetFloorData(GamePlay::FloorRankChangeRecord record) {
  floor_ = record;
  kind_ = Kind::kFloor;
}

void RankChangeShareUIImpl::SetSurviveData(GamePlay::SurviveRankChangeRecord record) {
  survive_ = record;
  kind_ = Kind::kSurvive;
}

void RankChangeShareUIImpl::SetPaPaData(GamePlay::PaPaRankChangeRecord record) {
  papa_ = record;
  kind_ = Kind::kPaPa;
}

void RankChangeShareUIImpl::SetPaPaFlaggedData(GamePlay::PaPaRankChangeRecord record) {
  papa_ = record;
  kind_ = Kind::kPaPaFlagged;
}
