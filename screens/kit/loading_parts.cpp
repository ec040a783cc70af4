/*
 * Works on controls and a board pointer that the calling screen holds, and keeps no state of its
 * own. ShowLoadingCover creates a board and puts it on the display list, ShowCoverWait follows
 * from whether that gave one, and DropLoadingCover undoes it.
 */
#include "screens/kit/loading_parts.h"

#include "data/game_config.h"
#include "data/text_ids.h"
#include "engine/flash_display.h"
#include "engine/image_loader.h"
#include "gameplay/game_board.h"
#include "net/request_sources.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/utf8.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/label.h"

namespace ScreenKit {

bool InMatchRoom() {
  const LongId room = GamePlay::GetRequestSources().MatchRoomId();
  // One zero word is enough to count as no room.
  return room.word1 != 0 && room.word2 != 0;
}

void ShowLoadingProgress(MYUI::Label* progress, MYUI::Label* backCaption, const std::string& utf8) {
  if (progress) progress->SetText(Utf8ToWString(utf8));
  if (backCaption) backCaption->SetText(GamePlay::GameConfig::GetInstance()->GetTableTextW(TextId::kBack));
}

void PrepareLoadingBack(MYUI::Control* button, MYUI::Control* caption, MYUI::Picture* spinner) {
  // Read once, so the button and its caption are shown or hidden together.
  const bool canLeave = !InMatchRoom();
  SetShown(button, canLeave);
  SetShown(caption, canLeave);
  if (spinner) {
    spinner->SetCanPress(false);
    spinner->SetLoopAnimPlaying(true);
    spinner->SetLoopAnimOption(1);
  }
}

void SetLoadingBackPressable(MYUI::Control* button, MYUI::Control* caption, bool pressable) {
  for (MYUI::Control* c : {button, caption})
    if (c) c->SetCanPress(pressable);
}

GamePlay::GameBoard* ShowLoadingCover(const std::string& path, const char* who) {
  if (!lb::IsRegularFile(path)) return nullptr;
  // The file holds the server's JPEG bytes; one that does not decode (cut,
  // not a picture) makes no board.
  ZRGL::PixelBuffer* pixels = ZRGL::ImageLoader::GetInstance()->Load(path);
  if (pixels == nullptr) {
    LB_LOG("%s...%s is not a picture; no cover", who, path.c_str());
    return nullptr;
  }
  // The decode was only a test; the board loads the file again by its path, so these pixels are
  // released at once.
  ZRGL::Release(pixels);
  auto* board = new GamePlay::GameBoard(kLoadingCoverSprite);
  board->LoadImage(path, 1);
  board->SetFrame(kLoadingCoverFrame);
  board->scaleX = kLoadingCoverScale;
  board->scaleY = kLoadingCoverScale;
  FlashLayerManager::GetInstance()->AddLayer(board);
  return board;
}

void ShowCoverWait(MYUI::Control* wait, const GamePlay::GameBoard* cover) {
  if (wait) wait->SetVisible(cover == nullptr);
}

void DropLoadingCover(GamePlay::GameBoard*& board, const std::string& texture) {
  if (board == nullptr) return;
  board->SetTexture(texture);
  FlashLayerManager::GetInstance()->RemoveLayer(board);
  // The pointer is not used after RemoveLayer, and clearing the caller's copy makes a second call
  // return at once.
  board = nullptr;
}

}  // namespace ScreenKit
