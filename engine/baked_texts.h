// Words drawn into sprite pictures, and where the last frame's display list
// drew them.
//
// spritepack writes beside a container the texts its modules carry
// ("<container>.texts": "<module> <x> <y> <w> <h> <#ink> <#plate> <size>
// <whole|cut> <words>", the inked box in the module's own pixels, colours as
// #rrggbbaa, the type size, and whether the module's edge cuts the words'
// ink). A loaded container hands each
// module its texts, and while the layer manager draws the display list the
// sprite renderer notes where each of them lands on the screen: a score
// board's digits, a judgement word, a banner. The drawn-text check reads
// them as it reads a label, so a window laid over a stage's figures, or a
// figure drawn over an alert, is seen.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class SpriteModuleIns;
class SpriteContainer;

namespace lb {

struct BakedText {
  int16_t x = 0, y = 0, w = 0, h = 0;  // in the module's pixels
  uint32_t colour = 0;                 // 0xRRGGBBAA as drawn into the page
  uint32_t plate = 0;                  // what it was drawn on; 0: mostly clear
  std::string words;
  int16_t size = 0;  // the type size it was set in; 0: not known
  bool cut = false;  // the module shows only part of the words' ink
};

// The texts of each of `moduleCount` modules from the list at `path`; an
// absent list is no texts. A line that does not read (a module past the
// count, a box outside 0..4096, a colour that is not #rrggbbaa, a size
// outside 1..512, neither "whole" nor "cut", no words, over 200 bytes of
// words) is
// skipped with a log line naming the file and the line; a list over 256 KB
// is not read.
std::vector<std::vector<BakedText>> ReadBakedTexts(const std::string& path, size_t moduleCount);

// The texts a loaded container's modules carry, kept beside the container
// (most modules carry none): set when it loads, forgotten when it goes.
void KeepBakedTexts(const SpriteModuleIns* module, std::vector<BakedText> texts);
void ForgetBakedTextsOf(const SpriteContainer* container);
// Null when the module carries no text.
const std::vector<BakedText>* BakedTextsOf(const SpriteModuleIns* module);

// A baked text as the last frame drew it: its box on the screen (design
// pixels), its colour with the drawing's tint, and the pass of the display
// list it was drawn in (0 under the windows, 1 the layer over the screen).
// What a window's animation drew (its owner set, no pass) is noted whole:
// its words and, with no words, each picture it laid down.
struct DrawnBakedText {
  std::string words;  // empty: a picture of an animation
  bool cut = false;   // its module's edge cuts the words
  float left = 0, top = 0, right = 0, bottom = 0;
  uint32_t colour = 0;  // 0xRRGGBBAA
  int pass = 0;
  const void* owner = nullptr;  // the control whose animation drew it
};

// The layer manager opens the log for each pass of the display list (the
// first pass of a frame empties it) and closes it after; only draws made
// while it is open, and not recorded into a control's cache, are noted.
void BeginBakedTextPass(int pass);
void EndBakedTextPass();
bool BakedTextPassOpen();
// A control draws its animations between these: what they draw is noted
// under `owner` (the windows' own pictures are recorded once into their
// caches and weighed from the controls).
void BeginAnimationNotes(const void* owner);
void EndAnimationNotes();
bool AnimationNotesOpen();
// Notes a picture an animation drew in the free quad of four corners, or
// one the display list's layer over the screen drew (pass 1: a flying
// energy unit passing over the windows); the first pass lies under the
// windows and is not noted.
void NoteAnimationPicture(const float corners[4][2], uint32_t tint);

// Notes `text` drawn into the free quad of its module's four corners (top
// left, top right, bottom left, bottom right, design pixels) of a module of
// `moduleWidth` x `moduleHeight`, tinted by `tint` (0xAARRGGBB).
void NoteBakedText(const BakedText& text, const float corners[4][2], int moduleWidth, int moduleHeight,
                   uint32_t tint);
std::span<const DrawnBakedText> LastDrawnBakedTexts();
// The windows' drawing asks whether the display list was drawn first in
// this frame (the answer is taken: the next frame asks anew); when it was
// not, what the log holds is from an older frame and is forgotten.
bool TakeBakedTextsFresh();
void ForgetBakedTexts();

}  // namespace lb
