// What a laid-out page is made of, in page pixels (the top left of the page
// is 0,0): the paint list the host draws in order, the boxes a tap can hit
// (links and form fields), and the pictures the page still waits for.
//
// A layout is made once on the page worker and never changed afterwards;
// the window and the drawing host share it read-only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace lb::page {

struct Box {
  int x = 0, y = 0, width = 0, height = 0;
  int Right() const { return x + width; }
  int Bottom() const { return y + height; }
  bool Contains(int px, int py) const { return px >= x && py >= y && px < Right() && py < Bottom(); }
  bool Meets(int top, int bottom) const { return Bottom() > top && y < bottom; }
  bool operator==(const Box&) const = default;
};

struct PaintItem {
  // kClip narrows drawing to `box` until the matching kUnclip.
  enum Kind : uint8_t { kFill, kText, kPicture, kClip, kUnclip };
  Kind kind = kFill;
  Box box;
  uint32_t argb = 0;
  // kText: the UTF-8 text; kPicture: the picture's address.
  std::string text;
  int fontSize = 16;
  bool bold = false;
  bool underline = false;
  bool italic = false;
  bool strike = false;  // a line through the text's middle
};

// A link's box; an inline link that wraps has one box per piece.
struct PageLink {
  Box box;
  std::string href;  // as written in the page (resolved by the window)
  int number = 0;    // the address's place among the page's distinct ones, from 1
};

struct PageField {
  enum Kind : uint8_t { kText, kPassword, kSubmit, kHidden };
  Kind kind = kText;
  Box box;
  std::string name;
  std::string value;  // the page's own value (the window keeps what is typed)
  int form = -1;      // index into PageLayout::forms; -1 outside a form
};

struct PageForm {
  std::string action;  // as written; empty: the page's own address
  bool post = false;
};

struct PageLayout {
  int width = 0, height = 0;
  std::string title;
  std::vector<PaintItem> items;
  std::vector<PageLink> links;
  std::vector<PageField> fields;
  std::vector<PageForm> forms;
  // Addresses (resolved) of pictures the page shows whose size was not
  // known when it was laid out.
  std::vector<std::string> missingPictures;
  // Addresses (resolved) of style sheets the page links or imports that
  // the input did not hold.
  std::vector<std::string> missingStyleSheets;
  // Whether the page had to be cut (too deep, too long or too large) to be
  // shown.
  bool trimmed = false;
  // Whether it asked for font sizes past kMaxFontSize (drawn at it).
  bool sizesHeld = false;
};

// A picture the window has fetched: its size and the file the host draws.
struct PagePicture {
  int width = 0, height = 0;
  std::string path;  // empty: it did not decode (nothing is drawn)
};
using PictureBook = std::map<std::string, PagePicture>;

}  // namespace lb::page
