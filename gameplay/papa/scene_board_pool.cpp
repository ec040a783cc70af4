/*
 * Makes and releases the boards that last a whole play and lends out marker pairs by index. pairs
 * and usedBits run in parallel: one index names the same pair in both, so they must grow and be
 * cleared together. Init begins with Reset, so it can run again for the next play. The background
 * exists only when its picture file does, so users of it must allow for null.
 */
#include "gameplay/papa/scene_board_pool.h"

#include "data/download_file.h"
#include "data/table_records.h"
#include "engine/sprite_resource_list.h"
#include "gameplay/game_board.h"
#include "gameplay/papa/papa_art.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_start.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace GamePlay::PaPaGaming {

namespace {

// The marker brightens what lies beneath it rather than covering it. The
// draw-flags word's blend kind 1 (additive) fades with the marker's alpha;
// kind 2 (destination colour) would darken it as it fades and leave holes
// in the frame's alpha where the picture is clear.
constexpr uint8_t kMarkerBlend = 1;

SceneBoardPool* gCurrentPool = nullptr;
// Raised before it is used, so the first epoch handed out is 1.
uint64_t gLastEpoch = 0;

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

SceneBoardPool::SceneBoardPool() : epoch(++gLastEpoch) { gCurrentPool = this; }

SceneBoardPool::~SceneBoardPool() {
  Reset();
  // If a newer pool has taken over, it stays current.
  if (gCurrentPool == this) gCurrentPool = nullptr;
}

SceneBoardPool* SceneBoardPool::Current() { return gCurrentPool; }

std::string SceneBoardPool::BackgroundPath() {
  const PapaSongRow* row = StartedPaPaSongRow();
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
    // Reset needs this path to release the texture, so it is kept as long as the board is.
    backgroundTexture = path;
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
    // The pair comes as its last borrower left it; only a newly made one is sure to be hidden.
    usedBits[i] = true;
    return static_cast<int>(i);
  }
  // The vector may move its elements when it grows, but each pair is held by pointer, so pairs
  // already fetched with GetPair stay valid.
  pairs.push_back(std::make_unique<MarkerPair>());
  usedBits.push_back(true);
  return static_cast<int>(pairs.size()) - 1;
}

void SceneBoardPool::ReleasePair(int index) {
  // Only the flag changes. The boards keep their position and visibility, so the borrower has to
  // hide them.
  if (index >= 0 && index < PairCount()) usedBits[static_cast<size_t>(index)] = false;
}

MarkerPair* SceneBoardPool::GetPair(int index) const {
  return index >= 0 && index < PairCount() ? pairs[static_cast<size_t>(index)].get() : nullptr;
}

bool SceneBoardPool::IsPairUsed(int index) const {
  return index >= 0 && index < PairCount() && usedBits[static_cast<size_t>(index)];
}

void SceneBoardPool::Reset() {
  // The picture is a texture of its own, as large as the song's cover.
  if (!backgroundTexture.empty())
    SpriteResourceList::GetInstance()->ReleaseItemTexture(PaPaArt::kBackgroundUid, backgroundTexture.c_str());
  backgroundTexture.clear();
  GameBoard::Release(background);
  GameBoard::Release(overlay);
  // Reset runs again from Init and from the destructor; clearing the pointers keeps it from
  // releasing the same boards twice.
  background = overlay = nullptr;
  // Destroys the pairs and releases their boards, used or not, so pointers from GetPair must not
  // be kept past this.
  pairs.clear();
  usedBits.clear();
  epoch = ++gLastEpoch;
}

}  // namespace GamePlay::PaPaGaming
