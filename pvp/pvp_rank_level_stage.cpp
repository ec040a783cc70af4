/*
 * Creates the ladder window on the first entry and keeps it, then on each entry hands it the level
 * and points before showing it; leaving only hides it.
 */
#include "pvp/pvp_rank_level_stage.h"

#include "net/message_manager.h"
#include "pvp/pvp_rank_level_ui.h"

namespace GamePlay {

PvpRankLevelStage::PvpRankLevelStage(Game* game) : IStage(game) {}

// The unchecked cast holds because Enter fills window from PvpRankLevelUI::Create, which builds a
// PvpRankLevelUIImpl.
PvpRankLevelUIImpl* PvpRankLevelStage::Screen() const { return static_cast<PvpRankLevelUIImpl*>(window); }

void PvpRankLevelStage::Enter() {
  if (window == nullptr) {
    window = PvpRankLevelUI::Create();
    if (PvpRankLevelUIImpl* screen = Screen()) screen->Init();
  }
  PvpRankLevelUIImpl* screen = Screen();
  if (screen == nullptr) return;
  // Read on every entry: a level that changed while the ladder was closed
  // shows now.
  const MessageManager* messages = MessageManager::GetInstance();
  screen->SetRankLevel(messages->PvpRankLevel(), messages->PvpRankProgress());
  screen->Show();
}

void PvpRankLevelStage::Leave() {
  if (PvpRankLevelUIImpl* screen = Screen()) screen->Hide();
}

void PvpRankLevelStage::Update(int elapsedMs) {
  if (PvpRankLevelUIImpl* screen = Screen()) screen->Update(elapsedMs);
}

}  // namespace GamePlay
