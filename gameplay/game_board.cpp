/*
 * Creates and drives display objects that show either one image or a child clip. Both factories
 * construct the board, load its sprite resource and attach it to the layer manager, whose list
 * Release takes it from. With a clip, position and size go to the clip instead of the board.
 * SetQuad switches the board to a free quad, and Draw then chooses between the picture and a plain
 * coloured shape.
 */
#include "gameplay/game_board.h"

#include <cmath>

#include "engine/flash_display.h"
#include "engine/sprite_animation_obj.h"
#include "engine/sprite_container.h"
#include "engine/sprite_instances.h"
#include "engine/sprite_renderer.h"
#include "engine/sprite_resource_list.h"

namespace GamePlay {

namespace {
constexpr int kUidShift = 11;  // packed sprite id: UID in bits 11-21, image 0
}

GameBoard::GameBoard(int32_t uid) : Flash::StageSprite(0, 0, 0, 0), spriteUid(uid) {}

GameBoard::~GameBoard() = default;

GameBoard* GameBoard::Create(int32_t uid, int image) {
  auto* board = new GameBoard(uid);
  board->drawValue = 0;
  board->LoadImage("", 0);
  FlashLayerManager::GetInstance()->AddLayer(board);
  board->SetFrame(image);
  return board;
}

GameBoard* GameBoard::CreateEx(int32_t uid, int animated, int drawValue, const std::string& textureName,
                               int reload) {
  auto* board = new GameBoard(uid);
  board->drawValue = drawValue;
  // Only the value 1 makes a clip, and that path uses neither the texture name nor the reload
  // flag. The asked image stays -1 on both paths, so HasPicture is false until SetFrame is called.
  if (animated == 1)
    board->CreateAnimation();
  else
    board->LoadImage(textureName, reload);
  FlashLayerManager::GetInstance()->AddLayer(board);
  return board;
}

void GameBoard::Release(GameBoard* board) {
  // The layer manager destroys only what it holds.
  if (board) FlashLayerManager::GetInstance()->RemoveLayer(board);
}

void GameBoard::SetTexture(const std::string& textureName) {
  if (textureName.empty()) return;
  SpriteResourceList::GetInstance()->LoadItem(spriteUid, textureName, 1);
}

void GameBoard::LoadImage(const std::string& textureName, int reload) {
  SpriteResourceList::GetInstance()->LoadItem(spriteUid, textureName, reload);
  // The shift leaves the low 11 bits zero, which selects image 0: UID 32 gives 65536.
  SetSpriteById(spriteUid << kUidShift);
}

void GameBoard::CreateAnimation() {
  SpriteResourceList::GetInstance()->LoadItem(spriteUid, "", 0);
  clip = new Flash::MovieClip(0, 0, 0, 0);
  clip->SetSprite(SpriteResourceList::GetInstance()->FindContainer(spriteUid), Flash::kSpriteAnimationBit);
  AddChild(clip);
}

// The casts drop the fraction towards zero, so 91.9 becomes 91 and -0.5 becomes 0.
void GameBoard::SetPosition(float x, float y) {
  Flash::DisplayObject* target = clip ? static_cast<Flash::DisplayObject*>(clip) : this;
  target->localX = static_cast<int32_t>(x);
  target->localY = static_cast<int32_t>(y);
}

void GameBoard::GetScaledSize(float& w, float& h) {
  Flash::StageSprite* target = clip ? static_cast<Flash::StageSprite*>(clip) : this;
  w = static_cast<float>(target->GetWidth()) * target->scaleX;
  h = static_cast<float>(target->GetHeight()) * target->scaleY;
}

void GameBoard::GetHalfExtentCenter(float& x, float& y) {
  float w = 0, h = 0;
  GetScaledSize(w, h);
  x = static_cast<float>(globalX) + w / 2;
  y = static_cast<float>(globalY) + h / 2;
}

void GameBoard::SetClipScale(float sx, float sy) {
  if (!clip || !clip->player) return;
  clip->scaleX = sx;
  clip->scaleY = sy;
}

void GameBoard::SetClipLoop(int loop) {
  if (clip && clip->player) clip->loop = static_cast<uint8_t>(loop != 0);
}

// Wraps the angle into 0 up to but not including 360: -90 becomes 270, 725 becomes 5.
void GameBoard::SetClipRotation(float degrees) {
  if (!clip || !clip->player) return;
  while (degrees < 0) degrees += 360.0f;
  while (degrees >= 360.0f) degrees -= 360.0f;
  clip->player->angle = degrees;
}

void GameBoard::PlayClip(int frame, int loop, int animation) {
  if (!clip) return;
  // GotoAndPlay takes the animation before the loop flag, the reverse of this method's own order.
  clip->GotoAndPlay(frame, animation, loop);
}

void GameBoard::StopClip() {
  if (clip) clip->GotoAndStop(0, -1, 1);
}

void GameBoard::SetClipVisible(bool visible) {
  if (!clip) return;
  // The clip is stopped even when it is being shown, so PlayClip has to come after this call, not
  // before.
  StopClip();
  clip->SetVisible(visible ? 1 : 0);
}

// Corners go row by row, not round the outline. Mode 1 is what Draw tests for, and no method here
// sets it back.
void GameBoard::SetQuad(float tlx, float tly, float trx, float try_, float blx, float bly, float brx, float bry) {
  const float pts[4][2] = {{tlx, tly}, {trx, try_}, {blx, bly}, {brx, bry}};
  for (int i = 0; i < 4; ++i) {
    corners[i][0] = pts[i][0];
    corners[i][1] = pts[i][1];
    corners[i][2] = 0;
  }
  options.mode = 1;
}

void GameBoard::SetCentredRect(float cx, float cy, float w, float h) {
  // Centre (100, 50) with size 40 by 20 gives left 80, right 120, top 40, bottom 60.
  const float l = cx - w / 2, r = cx + w / 2, t = cy - h / 2, b = cy + h / 2;
  SetQuad(l, t, r, t, l, b, r, b);
}

void GameBoard::SetAlpha(int alpha) { SetAlphaTree(alpha); }

void GameBoard::Update(int elapsedMs) {
  if (clip) {
    clip->Update(elapsedMs);
    clip->updateState = Flash::DisplayObject::kUpdated;
    // A clip that has played out is rewound and hidden; SetClipVisible shows it again.
    if (clip->IsAnimationFinished() == 1) {
      clip->GotoAndStop(0, -1, 1);
      clip->SetVisible(0);
    }
  }
  Flash::StageSprite::Update(elapsedMs);
}

void GameBoard::SetFrame(int index) {
  // Remembers the request itself, since the base class may stay on another image when this one is
  // missing.
  askedImage = index;
  Flash::StageSprite::SetFrame(index);
}

bool GameBoard::HasPicture() const {
  // The asked index is checked first, because the current key frame may belong to a different
  // image.
  if (!container || askedImage < 0 || static_cast<size_t>(askedImage) >= container->KeyFrameCount()) return false;
  const SpriteKFrameIns* k = CurrentKeyFrame();
  return k && !k->moduleRefs.empty();
}

void GameBoard::Draw() {
  if (plainColour == 0 || options.mode != 1 || HasPicture()) {
    Flash::StageSprite::Draw();
    return;
  }
  SpriteRenderer* r = SpriteRenderer::GetInstance();
  if (!r) return;
  const float quad[4][2] = {{corners[0][0], corners[0][1]},
                            {corners[1][0], corners[1][1]},
                            {corners[2][0], corners[2][1]},
                            {corners[3][0], corners[3][1]}};
  // The board's fade applies to the plain shape as to a picture.
  const uint32_t alpha = ((plainColour >> 24) * (tint >> 24)) / 255;
  // Multiplies the two alphas on a 0-255 scale: 128 and 128 give 64, while a tint alpha of 255
  // leaves the plain colour's alpha unchanged.
  const uint32_t colour = (alpha << 24) | (plainColour & 0x00FFFFFFu);
  r->DrawSolidFreeQuad(quad, &colour);
}

}  // namespace GamePlay
