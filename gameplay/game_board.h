// The display object the play field draws with: one image of a container of
// the sprite resource list, or an animated clip of one, attached to the
// display list's stage root through the layer manager. Boards are drawn in
// the order they were attached: a board made later lies above the ones made
// before it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/stage_sprite.h"

namespace GamePlay {

class GameBoard : public Flash::StageSprite {
 public:
  explicit GameBoard(int32_t spriteUid);
  ~GameBoard() override;

  // A board of image `image` (kept at image 0 when the container has no
  // such image), attached.
  static GameBoard* Create(int32_t spriteUid, int image);
  // A board with a clip (`animated` 1) or one image loaded with the
  // texture name and reload flag; attached, no image selected.
  static GameBoard* CreateEx(int32_t spriteUid, int animated, int drawValue, const std::string& textureName,
                             int reload);
  // Detaches and destroys a board the layer list holds; others are left.
  static void Release(GameBoard* board);

  void SetTexture(const std::string& textureName);
  void LoadImage(const std::string& textureName, int reload);
  void CreateAnimation();

  // Whole pixels; the clip's position when there is one.
  void SetPosition(float x, float y);
  void GetScaledSize(float& width, float& height);
  void GetHalfExtentCenter(float& x, float& y);

  // Clip operations; nothing without a clip.
  void SetClipScale(float sx, float sy);
  void SetClipLoop(int loop);
  void SetClipRotation(float degrees);
  // Plays the clip's animation `animation` from `frame`.
  void PlayClip(int frame, int loop, int animation = 0);
  void StopClip();
  void SetClipVisible(bool visible);

  // Draws the image as the free quad of the four corners (top left, top
  // right, bottom left, bottom right), in design pixels.
  void SetQuad(float tlx, float tly, float trx, float try_, float blx, float bly, float brx, float bry);
  // The free quad of an upright rectangle centred on (cx, cy).
  void SetCentredRect(float cx, float cy, float width, float height);
  // Alpha 0-255 of the board (and its clip).
  void SetAlpha(int alpha);

  void Update(int elapsedMs) override;
  void SetFrame(int index) override;
  // Draws the picture, or, when the board has a free quad and its container
  // lacks the picture asked for, the quad in `plainColour` (if not 0).
  void Draw() override;
  // Whether the last image asked for is in the container and has something
  // to draw.
  bool HasPicture() const;

  int32_t spriteUid;
  // ARGB of the plain shape drawn in place of a missing picture; 0: none.
  uint32_t plainColour = 0;
  int32_t askedImage = -1;
  int32_t drawValue = 0;
  Flash::MovieClip* clip = nullptr;  // a child: destroyed with the board
};

// Shows or hides a board that may not exist.
inline void SetBoardShown(GameBoard* board, bool shown) {
  if (board) board->SetVisible(shown ? 1 : 0);
}

}  // namespace GamePlay
