/*
 * Turns a sprite description into a Sheet, and writes a Sheet out as a container with its pages,
 * as plain pictures or as a listing. ParseDescription feeds the text line by line to one
 * LineParser, which draws on the newest page and appends to the flat tables of the container in
 * statement order. Statements refer back by position, so a page comes before its modules, modules
 * before the key frames that place them and key frames before the animations that show them.
 * Finish has to follow the last line, since it closes the open key frame and validates the tables.
 */
#include "tools/spritepack/description.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace spritepack {
namespace {

// The last page, key frame and animation in the Sheet are the ones that take additions, and the
// flags at the end say whether a statement may add to them. An error leaves the Sheet half built,
// so parsing stops at the first one.
class LineParser {
 public:
  // The sheet and the set of drawn pages are kept as pointers and must outlive the parser. With a
  // null set no page is skipped.
  LineParser(Sheet* sheet, const std::string& baseDir, const std::set<std::string>* drawn)
      : s_(sheet), baseDir_(baseDir), drawn_(drawn) {}

  // Splits the line at white space and lets the first word choose the handler. Blank and comment
  // lines succeed without doing anything.
  bool Line(const std::string& raw, std::string* why) {
    std::istringstream in(raw);
    std::vector<std::string> t;
    for (std::string w; in >> w;) {
      // "#102030" has the shape of a colour and stays a word, while "#note" ends the statement
      // together with the rest of the line.
      if (w[0] == '#' && !IsColour(w)) break;
      t.push_back(w);
    }
    if (t.empty()) return true;
    const std::string& op = t[0];
    if (op == "page") return Page(t, why);
    // Pages nobody asked for keep their size but are not drawn.
    if (skipping_ && (op == "fill" || op == "border" || op == "disc" || op == "text" || op == "ctext" ||
                      op == "glow" || op == "round" || op == "rborder" || op == "gradient" || op == "svg"))
      return true;
    if (op == "fill" || op == "border" || op == "disc" || op == "text" || op == "ctext")
      return Draw(t, raw, why);
    if (op == "glow") return DrawGlow(t, why);
    if (op == "round" || op == "rborder" || op == "gradient") return DrawRound(t, why);
    if (op == "svg") return Svg(t, why);
    if (op == "module") return Module(t, why);
    if (op == "keyframe") return KeyFrame(t, why);
    if (op == "place") return Place(t, why);
    if (op == "hit") return Hit(t, why);
    if (op == "anim") return Anim(t, why);
    if (op == "key") return Key(t, why);
    return Err(why, "unknown statement \"" + op + "\"");
  }

  // A key frame gets its refCount and default bounds only when it is closed, and a frame at the
  // end of the text has no later statement to close it.
  bool Finish(std::string* why) {
    CloseFrame();
    return bsprite::Validate(s_->file, why);
  }

 private:
  // Returns false so that a handler can set the reason and fail in one return statement.
  static bool Err(std::string* why, const std::string& text) {
    *why = text;
    return false;
  }
  // Tests only the length and the digits after the first character; both callers check for '#'
  // themselves. The cast is needed because isxdigit is undefined for negative char values.
  static bool IsColour(const std::string& w) {
    if (w.size() != 7 && w.size() != 9) return false;
    return std::all_of(w.begin() + 1, w.end(), [](char c) { return std::isxdigit(uint8_t(c)); });
  }
  static bool Colour(const std::string& w, Rgba* out) {
    if (w.empty() || w[0] != '#' || !IsColour(w)) return false;
    *out = Rgba(std::stoul(w.substr(1), nullptr, 16));
    // Red sits in the top byte and alpha in the lowest. "#102030" is read as 0x102030 and becomes
    // 0x102030FF, fully opaque; nine characters already carry their alpha.
    if (w.size() == 7) *out = (*out << 8) | 0xFF;
    return true;
  }
  // The whole word has to be a decimal number, so "12px" fails at the 'p'. A number too large for
  // long comes back from strtol as its limit and then fails the range test. On failure *out is
  // untouched.
  static bool Int(const std::string& w, long lo, long hi, long* out) {
    char* end = nullptr;
    const long v = std::strtol(w.c_str(), &end, 10);
    if (w.empty() || *end != '\0' || v < lo || v > hi) return false;
    *out = v;
    return true;
  }
  // Reads n words starting at t[from] into *out, all with the same range. Words after them are
  // left to the caller, which is how optional arguments and colours follow the numbers.
  bool Ints(const std::vector<std::string>& t, size_t from, size_t n, long lo, long hi,
            std::vector<long>* out, std::string* why) {
    if (t.size() < from + n) return Err(why, "\"" + t[0] + "\" needs " + std::to_string(n) + " numbers");
    out->clear();
    for (size_t i = from; i < from + n; ++i) {
      long v = 0;
      if (!Int(t[i], lo, hi, &v))
        return Err(why, "\"" + t[i] + "\" is not a number from " + std::to_string(lo) + " to " +
                            std::to_string(hi));
      out->push_back(v);
    }
    return true;
  }
  // Bit 1 stands for h and bit 2 for v, so "hv", "vh" and "3" all give 3.
  static bool Flags(const std::string& w, uint8_t* out) {
    if (w == "h") *out = 1;
    else if (w == "v") *out = 2;
    else if (w == "hv" || w == "vh") *out = 3;
    else if (w.size() == 1 && w[0] >= '0' && w[0] <= '3') *out = uint8_t(w[0] - '0');
    else return false;
    return true;
  }
  // A name wins over an index: a module called "2" is found by its name wherever it stands. With
  // an empty list the highest index allowed is -1, so no number passes either.
  static bool Lookup(const std::vector<std::string>& names, const std::string& w, size_t* out) {
    auto it = std::find(names.begin(), names.end(), w);
    if (it != names.end()) {
      *out = size_t(it - names.begin());
      return true;
    }
    long v = 0;
    if (Int(w, 0, long(names.size()) - 1, &v)) {
      *out = size_t(v);
      return true;
    }
    return false;
  }
  // The position of a name in its list is the index of the entry in the matching container table.
  // Each successful call must therefore be followed by exactly one push to that table, or Lookup
  // returns the wrong entry.
  bool Declare(std::vector<std::string>* names, const std::string& name, std::string* why) {
    if (std::find(names->begin(), names->end(), name) != names->end())
      return Err(why, "\"" + name + "\" is declared twice");
    names->push_back(name);
    return true;
  }

  // Starts a page and makes it the current one. Pages and texture names grow together, so a page's
  // index is also the texture number its modules store.
  bool Page(const std::vector<std::string>& t, std::string* why) {
    if (t.size() < 3) return Err(why, "page needs a name and a size or a file");
    spritepack::Page page;
    page.name = t[1];
    // Stays set until the next page statement, so Line passes over the drawing statements that
    // belong to this page.
    skipping_ = drawn_ != nullptr && drawn_->count(page.name) == 0;
    if (t[2] == "file") {
      if (t.size() != 4) return Err(why, "page file needs one PNG path");
      const std::string path = t[3][0] == '/' ? t[3] : baseDir_ + "/" + t[3];
      if (!skipping_ && !page.image.ReadPng(path, why)) return false;
    } else {
      std::vector<long> v;
      if (!Ints(t, 2, 2, 1, 4096, &v, why)) return false;
      std::vector<std::string> rest(t.begin() + 4, t.end());
      // "jpeg" is taken off the end first, which leaves at most one word, a colour or "elsewhere".
      // The two do not combine: "elsewhere jpeg" reaches the colour test and is refused there.
      if (!rest.empty() && rest.back() == "jpeg") {
        page.jpeg = true;
        rest.pop_back();
      }
      Rgba fill = 0;
      if (rest.size() == 1 && rest[0] == "elsewhere" && !page.jpeg) {
        page.written = false;
      } else {
        if (rest.size() > 1) return Err(why, "page takes a colour and \"jpeg\" after its size");
        if (!rest.empty() && !Colour(rest[0], &fill)) return Err(why, "bad colour \"" + rest[0] + "\"");
      }
      // A page drawn elsewhere still gets a clear image of its size, because Module checks its
      // rectangle against the width and height.
      page.image = PageImage(int(v[0]), int(v[1]), fill);
    }
    // Names must differ because each one is also the file name of the picture; two alike would
    // write to the same file.
    for (const auto& p : s_->pages)
      if (p.name == page.name) return Err(why, "page \"" + page.name + "\" is declared twice");
    s_->pages.push_back(std::move(page));
    // The page has been moved from by now, so the name is taken from the words of the line.
    s_->file.textures.push_back(t[1]);
    return true;
  }

  // Handles the statements whose colour follows directly after their numbers. For text it also
  // records the ink and its background, which Module later hands on to the modules.
  bool Draw(const std::vector<std::string>& t, const std::string& raw, std::string* why) {
    if (s_->pages.empty()) return Err(why, t[0] + " before any page");
    PageImage& img = s_->pages.back().image;
    std::vector<long> v;
    Rgba c = 0;
    // The count also locates the colour: "border 2 2 60 20 1 #ffffff" has n = 5, so the colour is
    // t[6].
    const size_t n = t[0] == "fill" ? 4 : t[0] == "border" ? 5 : 3;
    if (!Ints(t, 1, n, -4096, 4096, &v, why)) return false;
    if (t.size() <= n + 1 || !Colour(t[n + 1], &c)) return Err(why, t[0] + " needs a colour");
    if (t[0] == "fill") img.Fill(int(v[0]), int(v[1]), int(v[2]), int(v[3]), c);
    else if (t[0] == "border") img.Border(int(v[0]), int(v[1]), int(v[2]), int(v[3]), int(v[4]), c);
    else if (t[0] == "disc") img.Disc(int(v[0]), int(v[1]), int(v[2]), c);
    else {
      // The words are the rest of the line after the colour, as written.
      const size_t at = raw.find(t[n + 1]) + t[n + 1].size();
      // The words before the colour hold no '#', so the search finds the colour itself and not a
      // copy of it in the words. Cutting from the raw line keeps double spaces and any '#' in the
      // words, which the split in Line would lose.
      std::string words = raw.substr(at);
      words.erase(0, words.find_first_not_of(" \t"));
      // The '\r' goes too, so a file with CRLF line ends gives the same words.
      words.erase(words.find_last_not_of(" \t\r") + 1);
      if (words.empty()) return Err(why, "text without words");
      InkBox ink;
      // Drawing the letters changes the pixels beneath them, so PlateUnder needs a copy of the
      // page from before.
      const PageImage before = img;
      if (!img.Text(int(v[0]), int(v[1]), int(v[2]), c, words, why, t[0] == "ctext", &ink)) return false;
      // Words that leave no ink have no box to report and are not recorded.
      if (!ink.Empty())
        pageTexts_.push_back({s_->pages.size() - 1, ink, c, PlateUnder(before, ink), words, int(v[2])});
    }
    return true;
  }

  // The colour the words were drawn on: the middle brightness of the page
  // under their ink before they were drawn; 0 where most of it is clear
  // (the words stand on whatever the game draws behind the picture).
  static Rgba PlateUnder(const PageImage& page, const InkBox& ink) {
    std::vector<std::pair<int, Rgba>> opaque;
    size_t all = 0;
    for (int y = ink.top; y < ink.bottom; ++y)
      for (int x = ink.left; x < ink.right; ++x, ++all) {
        const Rgba p = page.At(x, y);
        if ((p & 0xFF) < 128) continue;
        // Red, green and blue weigh 3, 6 and 1. The sum is used only to order the pixels, so it is
        // not divided by 10; white gives 2550.
        const int luma = int((p >> 24) & 0xFF) * 3 + int((p >> 16) & 0xFF) * 6 + int((p >> 8) & 0xFF);
        opaque.push_back({luma, p | 0xFF});
      }
    // Exactly half is enough: 50 opaque pixels out of 100 still give a colour, 49 give 0.
    if (opaque.empty() || opaque.size() * 2 < all) return 0;
    // Only the middle element has to be in its sorted place. Taking the median instead of a mean
    // returns a colour that really occurs there, and a few stray pixels do not shift it.
    std::nth_element(opaque.begin(), opaque.begin() + opaque.size() / 2, opaque.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return opaque[opaque.size() / 2].second;
  }

  // glow cx cy radius centre edge
  bool DrawGlow(const std::vector<std::string>& t, std::string* why) {
    if (s_->pages.empty()) return Err(why, "glow before any page");
    std::vector<long> v;
    Rgba centre = 0, edge = 0;
    if (!Ints(t, 1, 3, -4096, 4096, &v, why)) return false;
    if (t.size() != 6 || !Colour(t[4], &centre) || !Colour(t[5], &edge))
      return Err(why, "glow needs a centre and an edge colour");
    s_->pages.back().image.Glow(int(v[0]), int(v[1]), int(v[2]), centre, edge);
    return true;
  }

  // round x y w h radius colour | rborder x y w h radius thickness colour |
  // gradient x y w h radius top bottom
  bool DrawRound(const std::vector<std::string>& t, std::string* why) {
    if (s_->pages.empty()) return Err(why, t[0] + " before any page");
    PageImage& img = s_->pages.back().image;
    // Only rborder has a sixth number, the thickness, and only gradient has two colours. That
    // makes 7 words for round and 8 for each of the others.
    const size_t n = t[0] == "rborder" ? 6 : 5;
    const size_t colours = t[0] == "gradient" ? 2 : 1;
    std::vector<long> v;
    if (!Ints(t, 1, n, -4096, 4096, &v, why)) return false;
    if (t.size() != n + 1 + colours) return Err(why, t[0] + " needs " + std::to_string(n) + " numbers and " +
                                                      std::to_string(colours) + " colour(s)");
    Rgba c[2] = {0, 0};
    for (size_t k = 0; k < colours; ++k)
      if (!Colour(t[n + 1 + k], &c[k])) return Err(why, "bad colour \"" + t[n + 1 + k] + "\"");
    if (v[4] < 0) return Err(why, "a radius is not negative");
    const int x = int(v[0]), y = int(v[1]), w = int(v[2]), h = int(v[3]), r = int(v[4]);
    if (t[0] == "round") img.RoundRect(x, y, w, h, r, c[0]);
    else if (t[0] == "gradient") img.Gradient(x, y, w, h, r, c[0], c[1]);
    else img.RoundBorder(x, y, w, h, r, int(v[5]), c[0]);
    return true;
  }

  // svg x y file [w h [cover]]: the picture drawn from a vector source, at
  // its own size or at w x h (with "cover" cropped to w x h in its own
  // proportions), blended over the page. A picture that would leave the
  // page stops the build rather than being cut.
  bool Svg(const std::vector<std::string>& t, std::string* why) {
    if (s_->pages.empty()) return Err(why, "svg before any page");
    // Seven words are accepted only when the last is "cover"; any other seventh word falls through
    // to the error below.
    const bool cover = t.size() == 7 && t[6] == "cover";
    if (t.size() != 4 && t.size() != 6 && !cover)
      return Err(why, "svg needs x y, a file and optionally w h (and \"cover\")");
    std::vector<long> at, size;
    if (!Ints(t, 1, 2, -4096, 4096, &at, why)) return false;
    if (t.size() >= 6 && !Ints(t, 4, 2, 1, 4096, &size, why)) return false;
    const std::string path = t[3][0] == '/' ? t[3] : baseDir_ + "/" + t[3];
    PageImage picture;
    // A width and height of 0 ask RenderSvg for the picture's own size.
    if (!picture.RenderSvg(path, size.empty() ? 0 : int(size[0]), size.empty() ? 0 : int(size[1]), why, cover))
      return false;
    PageImage& img = s_->pages.back().image;
    // This has to wait until the picture is rendered, because without w and h its size is not
    // known earlier.
    if (at[0] < 0 || at[1] < 0 || at[0] + picture.width() > img.width() || at[1] + picture.height() > img.height())
      return Err(why, "SVG " + t[3] + " (" + std::to_string(picture.width()) + " x " +
                          std::to_string(picture.height()) + " at " + std::to_string(at[0]) + ", " +
                          std::to_string(at[1]) + ") is larger than its page \"" + s_->pages.back().name + "\"");
    img.Blit(picture, int(at[0]), int(at[1]));
    return true;
  }

  // Cuts a named rectangle out of the current page and collects the texts drawn there so far.
  // Words drawn after the module statement are not listed for it, so drawing has to come first.
  bool Module(const std::vector<std::string>& t, std::string* why) {
    if (s_->pages.empty()) return Err(why, "module before any page");
    std::vector<long> v;
    if (t.size() < 2 || !Ints(t, 2, 4, 0, 0xFFFF, &v, why)) return t.size() < 2 ? Err(why, "module needs a name") : false;
    const PageImage& img = s_->pages.back().image;
    // The sums are made in long, so two values near 0xFFFF cannot wrap round and pass.
    if (v[0] + v[2] > img.width() || v[1] + v[3] > img.height())
      return Err(why, "module \"" + t[1] + "\" leaves its page");
    if (!Declare(&s_->modules, t[1], why)) return false;
    s_->file.modules.push_back({0, uint8_t(s_->pages.size() - 1), uint16_t(v[0]), uint16_t(v[1]),
                                uint16_t(v[2]), uint16_t(v[3])});
    // The texts of this page the module shows: one whose ink lies mostly
    // inside is the module's, cut to it.
    for (const PageText& pt : pageTexts_) {
      // The list holds the texts of earlier pages too, whose coordinates mean nothing on this one.
      if (pt.page != s_->pages.size() - 1) continue;
      const int l = std::max(pt.ink.left, int(v[0])), tp = std::max(pt.ink.top, int(v[1]));
      const int r = std::min(pt.ink.right, int(v[0] + v[2])), b = std::min(pt.ink.bottom, int(v[1] + v[3]));
      if (r <= l || b <= tp) continue;
      const long inside = long(r - l) * (b - tp);
      const long whole = long(pt.ink.right - pt.ink.left) * (pt.ink.bottom - pt.ink.top);
      // Half the ink box is enough. For a module at 10,10 of 100 x 20 and ink from 5,12 to 45,24,
      // the shared part is 35 x 12 = 420 of 480, so the text is taken.
      if (inside * 2 < whole) continue;
      // An anti-aliased pixel past the edge is no loss; a letter's stroke is.
      constexpr int kSpare = 1;
      // In that example 5 columns are lost on the left, more than kSpare, so the text counts as
      // cut. It is stored relative to the module as x 0, y 2, w 35, h 12.
      const bool cut = l - pt.ink.left > kSpare || tp - pt.ink.top > kSpare || pt.ink.right - r > kSpare ||
                       pt.ink.bottom - b > kSpare;
      s_->texts.push_back({s_->file.modules.size() - 1, l - int(v[0]), tp - int(v[1]), r - l, b - tp, pt.colour,
                           pt.plate, pt.words, pt.size, cut});
    }
    return true;
  }

  // Settles the refCount and, unless they were given, the bounds of the last key frame. Calling it
  // with no frame open does nothing, so statements may call it freely.
  void CloseFrame() {
    if (!inFrame_) return;
    bsprite::KeyFrame& k = s_->file.keyFrames.back();
    k.refCount = uint16_t(s_->file.moduleRefs.size() - k.firstRef);
    if (!explicitBounds_) {
      // A frame without modules keeps these zeros as its bounds.
      long l = 0, tp = 0, r = 0, b = 0;
      for (size_t i = k.firstRef; i < s_->file.moduleRefs.size(); ++i) {
        const bsprite::ModuleRef& ref = s_->file.moduleRefs[i];
        const bsprite::Module& m = s_->file.modules[ref.module];
        const long x0 = ref.x, y0 = ref.y, x1 = ref.x + m.w, y1 = ref.y + m.h;
        // The first module replaces the zeros; otherwise the origin would be part of every box.
        // Modules of 16 x 16 at -8,-4 and 10 x 20 at 4,0 give bounds -8 -4 22 24.
        if (i == k.firstRef) l = x0, tp = y0, r = x1, b = y1;
        l = std::min(l, x0), tp = std::min(tp, y0), r = std::max(r, x1), b = std::max(b, y1);
      }
      k.bounds = {int16_t(l), int16_t(tp), uint16_t(r - l), uint16_t(b - tp)};
    }
    inFrame_ = false;
  }

  // Opens a key frame after closing the one before it. It also ends the current animation, so a
  // later key needs a new anim statement.
  bool KeyFrame(const std::vector<std::string>& t, std::string* why) {
    CloseFrame();
    inAnim_ = false;
    if (t.size() != 2 && !(t.size() == 7 && t[2] == "bounds"))
      return Err(why, "keyframe needs a name and optionally bounds x y w h");
    if (!Declare(&s_->keyFrames, t[1], why)) return false;
    bsprite::KeyFrame k;
    // The frame owns the run of moduleRefs from here until CloseFrame counts them. The run has no
    // gaps because Place refuses to add outside an open frame.
    k.firstRef = uint16_t(s_->file.moduleRefs.size());
    explicitBounds_ = t.size() == 7;
    if (explicitBounds_) {
      std::vector<long> v;
      // Position and size are read separately because the position is stored signed and the size
      // unsigned.
      if (!Ints(t, 3, 2, -32768, 32767, &v, why)) return false;
      std::vector<long> size;
      if (!Ints(t, 5, 2, 0, 0xFFFF, &size, why)) return false;
      k.bounds = {int16_t(v[0]), int16_t(v[1]), uint16_t(size[0]), uint16_t(size[1])};
    }
    s_->file.keyFrames.push_back(k);
    inFrame_ = true;
    return true;
  }

  bool Place(const std::vector<std::string>& t, std::string* why) {
    if (!inFrame_) return Err(why, "place outside a keyframe");
    size_t m = 0;
    // Only modules declared on earlier lines are in the list, so the index stored below always
    // points at an existing entry.
    if (t.size() < 4 || !Lookup(s_->modules, t[1], &m))
      return Err(why, "place needs a declared module and x y");
    std::vector<long> v;
    if (!Ints(t, 2, 2, -32768, 32767, &v, why)) return false;
    uint8_t flags = 0;
    if (t.size() > 4 && !Flags(t[4], &flags)) return Err(why, "bad flags \"" + t[4] + "\"");
    s_->file.moduleRefs.push_back({uint16_t(m), int16_t(v[0]), int16_t(v[1]), flags});
    return true;
  }

  bool Hit(const std::vector<std::string>& t, std::string* why) {
    if (!inFrame_) return Err(why, "hit outside a keyframe");
    std::vector<long> v, size;
    if (!Ints(t, 1, 2, -32768, 32767, &v, why) || !Ints(t, 3, 2, 0, 0xFFFF, &size, why))
      return false;
    // Hit rectangles carry no frame number. They are matched to frames by order and hitCount
    // alone, so a rectangle must be added to the newest frame and counted at the same time.
    bsprite::KeyFrame& k = s_->file.keyFrames.back();
    if (k.hitCount == 255) return Err(why, "more than 255 hit rectangles in one key frame");
    ++k.hitCount;
    s_->file.hitRects.push_back({int16_t(v[0]), int16_t(v[1]), uint16_t(size[0]), uint16_t(size[1])});
    return true;
  }

  // Closes the open key frame, so place and hit are refused until the next keyframe statement.
  bool Anim(const std::vector<std::string>& t, std::string* why) {
    CloseFrame();
    if (t.size() != 2) return Err(why, "anim needs a name");
    if (!Declare(&s_->animations, t[1], why)) return false;
    // The new animation has no keys yet. Its run of frameRefs starts at the present end of the
    // table, and Key raises refCount for each one it adds.
    s_->file.animations.push_back({0, uint16_t(s_->file.frameRefs.size())});
    inAnim_ = true;
    return true;
  }

  bool Key(const std::vector<std::string>& t, std::string* why) {
    if (!inAnim_) return Err(why, "key outside an anim");
    size_t k = 0;
    if (t.size() < 3 || !Lookup(s_->keyFrames, t[1], &k))
      return Err(why, "key needs a declared keyframe and a duration");
    // A frame reference stores the key frame in one byte, so index 256 would come out as 0.
    if (k > 255) return Err(why, "animations reach key frames 0 to 255 only");
    std::vector<long> d, v;
    if (!Ints(t, 2, 1, 0, 255, &d, why)) return false;
    // x and y come as a pair, so giving only x is an error. Flags are read only after both.
    if (t.size() > 3 && !Ints(t, 3, 2, -32768, 32767, &v, why)) return false;
    // Still empty when the line gave no offset.
    if (v.empty()) v = {0, 0};
    uint8_t flags = 0;
    if (t.size() > 5 && !Flags(t[5], &flags)) return Err(why, "bad flags \"" + t[5] + "\"");
    s_->file.frameRefs.push_back({uint8_t(k), uint8_t(d[0]), int16_t(v[0]), int16_t(v[1]), flags});
    ++s_->file.animations.back().refCount;
    return true;
  }

  // A text as it was drawn, with its ink in page coordinates. Module turns it into a BakedText in
  // the module's own coordinates, possibly for several modules.
  struct PageText {
    size_t page;
    InkBox ink;
    Rgba colour, plate;
    std::string words;
    int size;
  };
  std::vector<PageText> pageTexts_;
  Sheet* s_;
  std::string baseDir_;
  const std::set<std::string>* drawn_;
  bool skipping_ = false;
  // inFrame_ permits place and hit, inAnim_ permits key. explicitBounds_ belongs to the open frame
  // and stops CloseFrame from computing its bounds.
  bool inFrame_ = false, explicitBounds_ = false, inAnim_ = false;
};

}  // namespace

// Replaces whatever *out held. Errors in a statement get their line number, counted from 1 with
// blank and comment lines included; those from Finish concern the whole file and get none.
bool ParseDescription(const std::string& text, const std::string& baseDir, Sheet* out,
                      std::string* why, const std::set<std::string>* drawnPages) {
  *out = Sheet();
  LineParser parser(out, baseDir, drawnPages);
  std::istringstream in(text);
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    if (!parser.Line(line, why)) {
      *why = "line " + std::to_string(n) + ": " + *why;
      return false;
    }
  }
  return parser.Finish(why);
}

// The JPEG test and the encoding of the container come before the first file is written, so a
// failure in either leaves the output directory as it was.
bool WriteSheet(const Sheet& sheet, const std::string& outDir, const std::string& container,
                std::string* why) {
  std::vector<uint8_t> bytes;
  for (const Page& page : sheet.pages)
    if (page.jpeg) {
      *why = "page \"" + page.name + "\" is a JPEG picture: containers take PNG pages (write pictures with --pictures)";
      return false;
    }
  if (!bsprite::Write(sheet.file, &bytes, why)) return false;
  // A page declared "elsewhere" is named in the container but its picture is not written here.
  for (const Page& page : sheet.pages)
    if (page.written && !page.image.WritePng(outDir + "/" + page.name + ".png", why)) return false;
  const std::string path = outDir + "/" + container + ".bsprite";
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out.good()) {
    *why = "cannot write " + path;
    return false;
  }
  // A container whose texts were all taken out leaves no list behind.
  const std::string textsPath = outDir + "/" + container + ".texts";
  // An old list would otherwise go on describing words the pictures no longer hold.
  if (sheet.texts.empty()) {
    std::remove(textsPath.c_str());
    return true;
  }
  std::ofstream texts(textsPath, std::ios::binary | std::ios::trunc);
  // The words stand last on each line because they may contain spaces; the fields before them do
  // not.
  texts << "# The words drawn into " << container << "'s pictures: module x y w h colour plate size whole|cut words\n";
  for (const BakedText& t : sheet.texts) {
    char colours[32];
    std::snprintf(colours, sizeof colours, "#%08x #%08x", unsigned(t.colour), unsigned(t.plate));
    texts << t.module << " " << t.x << " " << t.y << " " << t.w << " " << t.h << " " << colours << " " << t.size << " "
          << (t.cut ? "cut" : "whole") << " " << t.words << "\n";
  }
  if (!texts.good()) {
    *why = "cannot write " + textsPath;
    return false;
  }
  return true;
}

bool WritePictures(const Sheet& sheet, const std::string& outDir, std::string* why) {
  for (const Page& page : sheet.pages) {
    const std::string path = outDir + "/" + page.name + (page.jpeg ? ".jpg" : ".png");
    if (!(page.jpeg ? page.image.WriteJpeg(path, 90, why) : page.image.WritePng(path, why))) return false;
  }
  return true;
}

// Prints the tables in index order, so the numbers shown are the ones that references use. Fields
// are widened to int where operator<< would print a one-byte value as a character.
std::string Describe(const bsprite::File& f) {
  std::ostringstream o;
  for (size_t i = 0; i < f.textures.size(); ++i) o << "texture " << i << " " << f.textures[i] << "\n";
  for (size_t i = 0; i < f.modules.size(); ++i) {
    const auto& m = f.modules[i];
    o << "module " << i << " texture " << int(m.texture) << " at " << m.x << " " << m.y << " size "
      << m.w << " " << m.h << "\n";
  }
  // Runs on across all key frames and is not reset: if the first frame has 2 rectangles, the
  // second frame's begin at hitRects[2].
  size_t hit = 0;
  for (size_t i = 0; i < f.keyFrames.size(); ++i) {
    const auto& k = f.keyFrames[i];
    o << "keyframe " << i << " bounds " << k.bounds.x << " " << k.bounds.y << " " << k.bounds.w
      << " " << k.bounds.h << "\n";
    for (size_t r = k.firstRef; r < size_t(k.firstRef) + k.refCount; ++r) {
      const auto& ref = f.moduleRefs[r];
      o << "  place " << ref.module << " " << ref.x << " " << ref.y << " " << int(ref.flags) << "\n";
    }
    for (int h = 0; h < k.hitCount; ++h, ++hit) {
      const auto& r = f.hitRects[hit];
      o << "  hit " << r.x << " " << r.y << " " << r.w << " " << r.h << "\n";
    }
  }
  for (size_t i = 0; i < f.animations.size(); ++i) {
    const auto& a = f.animations[i];
    o << "anim " << i << "\n";
    for (size_t r = a.firstRef; r < size_t(a.firstRef) + a.refCount; ++r) {
      const auto& k = f.frameRefs[r];
      o << "  key " << int(k.keyFrame) << " " << int(k.duration) << " " << k.x << " " << k.y << " "
        << int(k.flags) << "\n";
    }
  }
  return o.str();
}

}  // namespace spritepack
