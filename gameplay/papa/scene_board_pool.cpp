#include "gameplay/papa/scene_board_pool.h"

#include "data/download_file.h"
#include "data/table_records.h"
#include "gameplay/game_board.h"
#include "gameplay/papa/papa_art.h"
#include "gameplay/play/play_context.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace GamePlay::PaPaGaming {

namespace {

// Blend kind 2 of the draw-flags word: the marker brightens what lies
// beneath it rather than covering it.
constexpr uint8_t kMarkerBlend = 2;

SceneBoardPool* gCurrentPool = nullptr;

}  // namespace

MarkerPair::MarkerPair() {
  for (GameBoard*& board : boards) {
    board = GameBoard::Create(PaPaArt::kFieldUid, PaPaArt::kMarker);
    board->drawFlags2 = kMarkerBlend;
    board->SetVisible(0);
  }
}

MarkerPair::~MarkerPair() {
  for (GameBoard*& board : boards) {
    GameBoard::Release(board);
    board = nullptr;
  }
}

SceneBoardPool::SceneBoardPool() { gCurrentPool = this; }

SceneBoardPool::~SceneBoardPool() {
  Reset();
  if (gCurrentPool == this) gCurrentPool = nullptr;
}

SceneBoardPool* SceneBoardPool::Current() { return gCurrentPool; }

std::string SceneBoardPool::BackgroundPath() {
  const PapaSongRow* row = SelectedPaPaSongRow();
  if (!row) return {};
  const std::string name = row->resName.str();
  if (!lb::IsSafeComponent(name)) {
    LB_LOG("SceneBoardPool::Init...the resource name of PaPa song %d is not one path component; no background",
           row->id);
    return {};
  }
  return DownloadFile::CachesResRoot() + "/song/" + name + "/" + name + "_ipad.png";
}

void SceneBoardPool::Init() {
  Reset();
  const std::string path = BackgroundPath();
  if (!path.empty() && lb::IsRegularFile(path)) {
    background = GameBoard::CreateEx(PaPaArt::kBackgroundUid, 0, 0, path, 1);
    background->SetFrame(0);
    background->SetPosition(0, 0);
    background->scaleX = background->scaleY = 1.0f;
  }
  overlay = GameBoard::CreateEx(PaPaArt::kFieldUid, 0, 0, "", 0);
  overlay->SetFrame(PaPaArt::kOverlay);
  overlay->scaleX = overlay->scaleY = kOverlayScale;
  overlay->SetPosition(0, 0);
  for (int i = 0; i < kInitialPairs; ++i) {
    pairs.push_back(std::make_unique<MarkerPair>());
    usedBits.push_back(false);
  }
}

int SceneBoardPool::AcquirePair() {
  for (size_t i = 0; i < usedBits.size(); ++i) {
    if (usedBits[i]) continue;
    usedBits[i] = true;
    return static_cast<int>(i);
  }
  pairs.push_back(std::make_unique<MarkerPair>());
  usedBits.push_back(true);
  return static_cast<int>(pairs.size()) - 1;
}

void SceneBoardPool::ReleasePair(int index) {
  if (index >= 0 && index < PairCount()) usedBits[static_cast<size_t>(index)] = false;
}

MarkerPair* SceneBoardPool::GetPair(int index) const {
  return index >= 0 && index < PairCount() ? pairs[static_cast<size_t>(index)].get() : nullptr;
}

bool SceneBoardPool::IsPairUsed(int index) const {
  return index >= 0 && index < PairCount() && usedBits[static_cast<size_t>(index)];
}

void SceneBoardPool::Reset() {
  GameBoard::Release(background);
  GameBoard::Release(overlay);
  background = overlay = nullptr;
  pairs.clear();
  usedBits.clear();
}

}  // namespace GamePlay::PaPaGaming
