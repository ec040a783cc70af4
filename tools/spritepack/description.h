// The readable sprite description that spritepack turns into a container.
//
// One statement per line; '#' starts a comment unless it begins a colour.
// Names are declared before use and may also be given as their index.
//
//   page <name> <width> <height> [<colour>] [jpeg]
//                                             start a drawn texture page;
//                                             "jpeg" makes it a JPEG picture
//                                             (only with WritePictures)
//   page <name> file <png>                    a given PNG (path relative to
//                                             the description)
//   page <name> <width> <height> elsewhere    a page another description
//                                             draws and writes; shared by
//                                             both containers, not written
//   fill <x> <y> <w> <h> <colour>             shapes on the current page
//   border <x> <y> <w> <h> <thickness> <colour>
//   disc <cx> <cy> <radius> <colour>
//   glow <cx> <cy> <radius> <centre> <edge>   a soft light fading out to
//                                             the radius
//   round <x> <y> <w> <h> <radius> <colour>   rounded corners; these three
//                                             blend over the page
//   rborder <x> <y> <w> <h> <radius> <thickness> <colour>
//   gradient <x> <y> <w> <h> <radius> <top> <bottom>   vertical, radius 0:
//                                             square corners
//   text <x> <baseline> <size> <colour> <words...>
//   ctext <cx> <baseline> <size> <colour> <words...>   the letters centred
//                                             on cx
//   svg <x> <y> <file.svg> [<w> <h> [cover]]  a vector picture rendered by
//                                             rsvg-convert (path relative to
//                                             the description), blended;
//                                             "cover" crops it to w x h in
//                                             its own proportions
//   module <name> <x> <y> <w> <h>             a piece of the current page
//   keyframe <name> [bounds <x> <y> <w> <h>]  start a key frame; bounds
//                                             default to the placed modules
//   place <module> <x> <y> [<flags>]          flags: 0-3, h, v or hv
//   hit <x> <y> <w> <h>
//   anim <name>                               start an animation
//   key <keyframe> <duration> [<x> <y> [<flags>]]
//
// Colours are #rrggbb or #rrggbbaa. Modules, key frames and animations get
// their indices in the order they are declared.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/bsprite_format.h"
#include "tools/spritepack/page_image.h"

namespace spritepack {

struct Page {
  std::string name;  // the texture name in the container, without ".png"
  PageImage image;
  bool jpeg = false;  // written as <name>.jpg by WritePictures
  bool written = true;  // false: another description writes it
};

// A text drawn into a page, as the modules carry it: its inked box in the
// module's own pixels (cut to the module), its colour, the colour of the
// plate it was drawn on (0: mostly clear), its words, the type size it was
// set in and whether the module's edge cuts its ink (the player reads
// part of the words).
struct BakedText {
  size_t module = 0;
  int x = 0, y = 0, w = 0, h = 0;
  Rgba colour = 0, plate = 0;
  std::string words;
  int size = 0;
  bool cut = false;
};

struct Sheet {
  bsprite::File file;
  std::vector<Page> pages;
  std::vector<std::string> modules, keyFrames, animations;
  std::vector<BakedText> texts;  // by module, in the order they were declared
};

// False with `why` ("line N: ...") on the first error. With `drawnPages`
// only the pages named there are drawn; the others keep their size and
// stay empty (a tool that writes one picture of a long description need
// not render the rest).
bool ParseDescription(const std::string& text, const std::string& baseDir, Sheet* out,
                      std::string* why, const std::set<std::string>* drawnPages = nullptr);

// Writes <outDir>/<container>.bsprite and one <outDir>/<page>.png per page,
// and, when a module carries text, <outDir>/<container>.texts: a line per
// text, "<module> <x> <y> <w> <h> <#ink> <#plate> <size> <whole|cut> <words>"
// (engine/baked_texts.h reads it), so a check of the drawn screen reads the
// words in a picture.
bool WriteSheet(const Sheet& sheet, const std::string& outDir, const std::string& container,
                std::string* why);

// Writes each page as a picture of its own, <outDir>/<page>.png or, for a
// "jpeg" page, <outDir>/<page>.jpg; no container. Pictures the game shows
// whole (tutorial pages, covers) are made this way.
bool WritePictures(const Sheet& sheet, const std::string& outDir, std::string* why);

// A listing of a container's tables, for people reading a packed file.
std::string Describe(const bsprite::File& file);

}  // namespace spritepack
