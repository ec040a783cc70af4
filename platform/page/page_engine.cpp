#include "platform/page/page_engine.h"

#include <litehtml.h>
#include <litehtml/el_anchor.h>
#include <litehtml/el_base.h>
#include <litehtml/el_body.h>
#include <litehtml/el_break.h>
#include <litehtml/el_comment.h>
#include <litehtml/el_div.h>
#include <litehtml/el_font.h>
#include <litehtml/el_image.h>
#include <litehtml/el_link.h>
#include <litehtml/el_para.h>
#include <litehtml/el_table.h>
#include <litehtml/el_td.h>
#include <litehtml/el_title.h>
#include <litehtml/el_tr.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <set>
#include <string_view>

#include "platform/log.h"
#include "platform/page/page_document.h"
#include "platform/utf8.h"
#include "platform/web_view.h"

namespace lb::page {

namespace {

// The browser defaults the pages rely on, and the form controls drawn as
// plain boxes (their texts are the window's to draw).
constexpr const char* kMasterCss = R"CSS(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4, h5, h6,
noframes, ol, p, ul, center, dir, hr, menu, pre, header, footer, section, article, nav, aside, main, figure,
figcaption, details, summary { display: block; }
li { display: list-item; }
head, script, style, title, meta, link, base, template, noscript { display: none; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
tr { display: table-row; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
col { display: table-column; }
colgroup { display: table-column-group; }
td, th { display: table-cell; padding: 1px; vertical-align: inherit; }
caption { display: table-caption; text-align: center; }
th { font-weight: bold; text-align: center; }
body { margin: 8px; color: #000000; line-height: normal; }
h1 { font-size: 2em; margin: .67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: .75em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: .83em 0; font-weight: bold; }
h4, p, blockquote, ul, fieldset, form, ol, dl, dir, menu { margin: 1em 0; }
h4 { font-weight: bold; }
h5 { font-size: .83em; margin: 1.5em 0; font-weight: bold; }
h6 { font-size: .75em; margin: 1.67em 0; font-weight: bold; }
b, strong { font-weight: bold; }
i, cite, em, var, address { font-style: italic; }
pre, tt, code, kbd, samp { font-family: monospace; }
pre { white-space: pre; }
big { font-size: 1.17em; }
small, sub, sup { font-size: .83em; }
sub { vertical-align: sub; }
sup { vertical-align: super; }
s, strike, del { text-decoration: line-through; }
u, ins { text-decoration: underline; }
hr { border: 1px inset; margin: .5em auto; height: 0; }
ol, ul, dir, menu, dd { margin-left: 0; padding-left: 40px; }
ol { list-style-type: decimal; }
ul { list-style-type: disc; }
ol ul, ul ol, ul ul, ol ol { margin-top: 0; margin-bottom: 0; }
center { text-align: center; }
a { color: #0000ee; text-decoration: underline; }
img { display: inline-block; }
input, button, select, textarea { display: inline-block; font-size: 16px; }
input { width: 240px; height: 28px; border: 1px solid #767676; background-color: #ffffff; }
input[type="hidden"] { display: none; }
input[type="submit"], input[type="button"] { width: 120px; height: 32px; background-color: #e9e9ed; }
button { padding: 4px 12px; border: 1px solid #767676; background-color: #e9e9ed; color: #000000; }
)CSS";

// Elements without content or end tag.
bool IsVoid(std::string_view tag) {
  static const std::set<std::string_view> kVoid = {"area", "base", "br", "col", "embed", "hr", "img", "input",
                                                   "link", "meta", "param", "source", "track", "wbr", "keygen"};
  return kVoid.count(tag) != 0;
}

// Elements a sibling closes by itself: they do not deepen the nesting.
bool ClosesBySibling(std::string_view tag) {
  static const std::set<std::string_view> kOpen = {"p", "li", "dt", "dd", "option", "tr", "td", "th"};
  return kOpen.count(tag) != 0;
}

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The '>' of a tag starting at `at` ('<'), as the page's parser finds it;
// npos if it never closes.
size_t TagEnd(const std::string& s, size_t at) { return HtmlTagEnd(s, at); }

size_t FindNoCase(const std::string& s, std::string_view needle, size_t from) {
  auto it = std::search(s.begin() + static_cast<std::ptrdiff_t>(std::min(from, s.size())), s.end(), needle.begin(),
                        needle.end(), [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                        });
  return it == s.end() ? std::string::npos : static_cast<size_t>(it - s.begin());
}

uint32_t Argb(const litehtml::web_color& c) {
  return uint32_t(c.alpha) << 24 | uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | uint32_t(c.blue);
}

Box BoxOf(const litehtml::position& p) { return {p.x, p.y, p.width, p.height}; }

std::atomic<bool> gAbandoned{false};

// A layout no longer wanted: thrown from the container's callbacks and
// caught in LayOut, never further. The layout engine's passes (styling
// every element, measuring, drawing) have no way out but back through
// their own frames, which let go of what they made on the way.
struct Abandoned {};

class Container final : public litehtml::document_container {
 public:
  Container(const LayoutInput& in, PageFonts& fonts, PageLayout& out) : in_(in), fonts_(fonts), out_(out) {}

  // Every callback of a pass over the elements starts here.
  void Check() const {
    if (Stopped()) throw Abandoned{};
  }

  std::vector<std::string> missing;
  std::vector<std::string> missingSheets;

  litehtml::uint_ptr create_font(const litehtml::tchar_t*, int size, int weight, litehtml::font_style style,
                                 unsigned int decoration, litehtml::font_metrics* fm) override {
    Check();
    auto f = std::make_unique<Font>();
    if (size > kMaxFontSize) out_.sizesHeld = true;
    f->size = std::clamp(size, 1, kMaxFontSize);
    f->bold = weight >= 600;
    f->underline = (decoration & litehtml::font_decoration_underline) != 0;
    f->strike = (decoration & litehtml::font_decoration_linethrough) != 0;
    f->italic = style == litehtml::fontStyleItalic;
    f->height = std::max(1, fonts_.LineHeight(f->size));
    if (fm != nullptr) {
      fm->height = f->height;
      fm->ascent = f->height * 4 / 5;
      fm->descent = f->height - fm->ascent;
      fm->x_height = std::max(1, f->size / 2);
      fm->draw_spaces = f->underline || f->strike;
    }
    Font* raw = f.get();
    made_.push_back(std::move(f));
    return reinterpret_cast<litehtml::uint_ptr>(raw);
  }
  void delete_font(litehtml::uint_ptr) override {}  // kept until the layout ends

  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override {
    const Font* f = reinterpret_cast<const Font*>(hFont);
    if (f == nullptr || text == nullptr) return 0;
    Check();
    return fonts_.TextWidth(text, f->size, f->bold);
  }

  bool Stopped() const { return gAbandoned.load(std::memory_order_relaxed) || in_.cancelled->load(std::memory_order_relaxed); }

  void draw_text(litehtml::uint_ptr, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                 litehtml::web_color color, const litehtml::position& pos) override {
    Check();
    const Font* f = reinterpret_cast<const Font*>(hFont);
    if (f == nullptr || text == nullptr || color.alpha == 0) return;
    std::string_view t(text);
    if (t.find_first_not_of(" \t\r\n") == std::string_view::npos && !f->underline && !f->strike) return;
    PaintItem item;
    item.kind = PaintItem::kText;
    item.box = {pos.x, pos.y, text_width(text, hFont), f->height};
    item.argb = Argb(color);
    if (item.box.x < 0 || item.box.Right() > in_.width) {
      if (!CutToArea(t, *f, &item)) return;
    } else {
      item.text = text;
    }
    item.fontSize = f->size;
    item.bold = f->bold;
    item.underline = f->underline;
    item.italic = f->italic;
    item.strike = f->strike;
    out_.items.push_back(std::move(item));
  }

  int pt_to_px(int pt) const override { return pt * 96 / 72; }
  int get_default_font_size() const override { return 16; }
  const litehtml::tchar_t* get_default_font_name() const override { return "sans-serif"; }

  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override {
    Check();
    if (marker.marker_type == litehtml::list_style_type_decimal && marker.font != 0) {
      const std::string n = std::to_string(marker.index) + ".";
      litehtml::position pos = marker.pos;
      pos.x -= text_width(n.c_str(), marker.font);
      draw_text(hdc, n.c_str(), marker.font, marker.color, pos);
      return;
    }
    if (marker.marker_type == litehtml::list_style_type_none) return;
    Fill(BoxOf(marker.pos), Argb(marker.color));
  }

  void load_image(const litehtml::tchar_t*, const litehtml::tchar_t*, bool) override {}

  void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override {
    Check();
    sz.width = sz.height = 0;
    const PagePicture* p = Picture(src, baseurl);
    if (p != nullptr) {
      sz.width = p->width;
      sz.height = p->height;
    }
  }

  void draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg) override {
    Check();
    if (bg.color.alpha != 0) Fill(BoxOf(bg.clip_box), Argb(bg.color));
    if (bg.image.empty()) return;
    const PagePicture* p = Picture(bg.image.c_str(), bg.baseurl.c_str());
    if (p == nullptr || p->path.empty() || bg.image_size.width <= 0 || bg.image_size.height <= 0) return;
    const int w = bg.image_size.width, h = bg.image_size.height;
    // The layout gives the picture's place on the page, not an offset
    // into its origin box (an <img> comes here too, placed the same way).
    const int x0 = bg.position_x, y0 = bg.position_y;
    const bool repeatX = bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_x;
    const bool repeatY = bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_y;
    const Box clip = BoxOf(bg.clip_box);
    Clip(clip);
    // Tiles over the clip box, a bounded number of them.
    int startX = x0, startY = y0;
    if (repeatX) while (startX > clip.x) startX -= w;
    if (repeatY) while (startY > clip.y) startY -= h;
    int tiles = 0;
    for (int y = startY; y < clip.Bottom() && tiles < 400; y += h) {
      for (int x = startX; x < clip.Right() && tiles < 400; x += w) {
        PaintItem item;
        item.kind = PaintItem::kPicture;
        item.box = {x, y, w, h};
        item.argb = 0xFFFFFFFF;
        item.text = p->path;
        out_.items.push_back(std::move(item));
        ++tiles;
        if (!repeatX) break;
      }
      if (!repeatY) break;
    }
    Unclip();
  }

  void draw_borders(litehtml::uint_ptr, const litehtml::borders& b, const litehtml::position& pos, bool) override {
    Check();
    auto shown = [](const litehtml::border& side) {
      return side.width > 0 && side.style != litehtml::border_style_none && side.style != litehtml::border_style_hidden &&
             side.color.alpha != 0;
    };
    if (shown(b.top)) Fill({pos.x, pos.y, pos.width, b.top.width}, Argb(b.top.color));
    if (shown(b.bottom)) Fill({pos.x, pos.bottom() - b.bottom.width, pos.width, b.bottom.width}, Argb(b.bottom.color));
    if (shown(b.left)) Fill({pos.x, pos.y, b.left.width, pos.height}, Argb(b.left.color));
    if (shown(b.right)) Fill({pos.right() - b.right.width, pos.y, b.right.width, pos.height}, Argb(b.right.color));
  }

  void set_caption(const litehtml::tchar_t* caption) override {
    if (caption != nullptr) out_.title = caption;
  }
  void set_base_url(const litehtml::tchar_t* base) override {
    if (base != nullptr && *base != 0) base_ = ResolveUrl(in_.baseUrl, base);
  }
  // Style sheets of other addresses are not fetched: a page brings its own.
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
  void set_cursor(const litehtml::tchar_t*) override {}
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
    if (tt == litehtml::text_transform_uppercase)
      for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (tt == litehtml::text_transform_lowercase)
      for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override {
    text.clear();
    // Every sheet is parsed as it is taken in, and its own imports with
    // it: the count bounds that recursion.
    if (url.empty() || ++sheetsTaken_ > kMaxStyleSheets) return;
    // `@import "x.css"` reaches here with its quotes.
    std::string href = url;
    if (href.size() >= 2 && (href.front() == '"' || href.front() == '\'') && href.back() == href.front())
      href = href.substr(1, href.size() - 2);
    if (href.empty()) return;
    const std::string resolved = Resolve(href.c_str(), baseurl.c_str());
    auto it = in_.styleSheets.find(resolved);
    if (it != in_.styleSheets.end()) {
      text = TameCss(it->second);
      // The sheet's own addresses (its imports and pictures) resolve
      // against the sheet.
      baseurl = resolved;
      return;
    }
    if (std::find(missingSheets.begin(), missingSheets.end(), resolved) == missingSheets.end())
      missingSheets.push_back(resolved);
  }
  void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) override { Clip(BoxOf(pos)); }
  void del_clip() override { Unclip(); }
  void get_client_rect(litehtml::position& client) const override {
    client = litehtml::position(0, 0, in_.width, std::max(1, in_.height));
  }
  // Every element is the layout's own kind, watched (below). The parser's
  // tree is still held while elements are made (no way out there but to
  // the end): once stopped, each element left is an empty one that keeps
  // no children, and each text makes none.
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tag, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>& doc) override;
  // Called once the elements are made and the parser's tree is gone, as
  // the styling begins.
  void get_media_features(litehtml::media_features& media) const override {
    Check();
    media.type = litehtml::media_type_screen;
    media.width = in_.width;
    media.height = std::max(1, in_.height);
    media.device_width = 960;
    media.device_height = 640;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = 96;
  }
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
    language = "zh";
    culture.clear();
  }

  // Words part at blanks, and scripts without blanks (CJK) part between
  // any two characters, so their lines wrap at the page's width.
  void split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& on_word,
                  const std::function<void(const litehtml::tchar_t*)>& on_space) override {
    if (Stopped()) return;
    std::string word;
    const std::wstring wide = Utf8ToWString(text);
    for (wchar_t wc : wide) {
      const uint32_t c = static_cast<uint32_t>(wc);
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
        if (!word.empty()) on_word(word.c_str());
        word.clear();
        const char space[2] = {static_cast<char>(c), 0};
        on_space(space);
      } else if (IsWide(c)) {
        if (!word.empty()) on_word(word.c_str());
        word.clear();
        std::string one;
        AppendUtf8(one, c);
        on_word(one.c_str());
      } else {
        AppendUtf8(word, c);
      }
    }
    if (!word.empty()) on_word(word.c_str());
  }

  std::string Resolve(const char* src, const char* baseurl) const {
    const std::string base = baseurl != nullptr && *baseurl != 0 ? ResolveUrl(base_, baseurl) : base_;
    return ResolveUrl(base, src == nullptr ? "" : src);
  }

  void ResetBase() { base_ = in_.baseUrl; }

 private:
  struct Font {
    int size = 16;
    bool bold = false, underline = false, italic = false, strike = false;
    int height = 19;
  };

  // The part of a text the page area shows (it never scrolls sideways):
  // the characters wholly left of it and those right of it are left out,
  // the box moved and narrowed to match. False when none is shown.
  bool CutToArea(std::string_view text, const Font& f, PaintItem* item) {
    int x = item->box.x, start = -1, end = -1;
    int shownX = x;
    size_t at = 0;
    std::string one;
    // Character by character as the game's reader takes them (the text
    // ends at its 0, so a sequence cut short stops there too).
    while (at < text.size() && x < in_.width) {
      const size_t from = at;
      uint16_t unused = 0;
      at += static_cast<size_t>(std::max(1, Utf8CharToUcs2(&unused, text.data() + at)));
      at = std::min(at, text.size());
      one.assign(text.substr(from, at - from));
      const int w = fonts_.TextWidth(one, f.size, f.bold);
      if (x + w > 0 && start < 0) {
        start = static_cast<int>(from);
        shownX = x;
      }
      x += w;
      end = static_cast<int>(at);
      Check();
    }
    if (start < 0 || end <= start) return false;
    item->text.assign(text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
    item->box.x = shownX;
    item->box.width = x - shownX;
    return true;
  }

  const PagePicture* Picture(const char* src, const char* baseurl) {
    if (src == nullptr || *src == 0) return nullptr;
    const std::string url = Resolve(src, baseurl);
    auto it = in_.pictures.find(url);
    if (it != in_.pictures.end()) return &it->second;
    if (std::find(missing.begin(), missing.end(), url) == missing.end() && missing.size() < 64) missing.push_back(url);
    return nullptr;
  }

  void Fill(const Box& box, uint32_t argb) {
    if (box.width <= 0 || box.height <= 0 || (argb >> 24) == 0) return;
    PaintItem item;
    item.kind = PaintItem::kFill;
    item.box = box;
    item.argb = argb;
    out_.items.push_back(std::move(item));
  }
  void Clip(const Box& box) {
    PaintItem item;
    item.kind = PaintItem::kClip;
    item.box = box;
    out_.items.push_back(std::move(item));
  }
  void Unclip() {
    PaintItem item;
    item.kind = PaintItem::kUnclip;
    out_.items.push_back(std::move(item));
  }

  const LayoutInput& in_;
  PageFonts& fonts_;
  PageLayout& out_;
  std::string base_ = in_.baseUrl;
  std::vector<std::unique_ptr<Font>> made_;
  int sheetsTaken_ = 0;
};

// An element of the layout's own kind that looks in before each of its
// passes (styling, reading its attributes and styles, placing, drawing):
// a layout no longer wanted ends at its next element, whichever pass it is
// in. The passes without a callback of the container's are most of a
// large page's layout.
template <class Base>
class Watched final : public Base {
 public:
  Watched(const std::shared_ptr<litehtml::document>& doc, const Container& container)
      : Base(doc), container_(container) {}
  void apply_stylesheet(const litehtml::css& stylesheet) override {
    container_.Check();
    Base::apply_stylesheet(stylesheet);
  }
  void parse_attributes() override {
    container_.Check();
    Base::parse_attributes();
  }
  void parse_styles(bool is_reparse) override {
    container_.Check();
    Base::parse_styles(is_reparse);
  }
  void init() override {
    container_.Check();
    Base::init();
  }
  int render(int x, int y, int max_width, bool second_pass) override {
    container_.Check();
    return Base::render(x, y, max_width, second_pass);
  }
  void draw(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip) override {
    container_.Check();
    Base::draw(hdc, x, y, clip);
  }

 private:
  const Container& container_;
};

template <class Kind>
std::shared_ptr<litehtml::element> MakeWatched(const std::shared_ptr<litehtml::document>& doc, const Container& c) {
  return std::make_shared<Watched<Kind>>(doc, c);
}

// The kinds the layout gives these tags itself; the rest are plain tags.
std::shared_ptr<litehtml::element> Container::create_element(const litehtml::tchar_t* tag, const litehtml::string_map&,
                                                             const std::shared_ptr<litehtml::document>& doc) {
  if (Stopped()) return std::make_shared<litehtml::el_comment>(doc);
  using Make = std::shared_ptr<litehtml::element> (*)(const std::shared_ptr<litehtml::document>&, const Container&);
  static const std::map<std::string_view, Make> kKinds = {
      {"a", &MakeWatched<litehtml::el_anchor>},  {"base", &MakeWatched<litehtml::el_base>},
      {"body", &MakeWatched<litehtml::el_body>}, {"br", &MakeWatched<litehtml::el_break>},
      {"div", &MakeWatched<litehtml::el_div>},   {"font", &MakeWatched<litehtml::el_font>},
      {"img", &MakeWatched<litehtml::el_image>}, {"link", &MakeWatched<litehtml::el_link>},
      {"p", &MakeWatched<litehtml::el_para>},    {"table", &MakeWatched<litehtml::el_table>},
      {"td", &MakeWatched<litehtml::el_td>},     {"th", &MakeWatched<litehtml::el_td>},
      {"title", &MakeWatched<litehtml::el_title>}, {"tr", &MakeWatched<litehtml::el_tr>},
  };
  const std::string_view name = tag == nullptr ? std::string_view() : std::string_view(tag);
  // <style> and <script> keep the layout's own kinds: they hold no
  // elements and take no passes to speak of.
  if (name == "style" || name == "script") return nullptr;
  auto kind = kKinds.find(name);
  return kind != kKinds.end() ? kind->second(doc, *this) : MakeWatched<litehtml::html_tag>(doc, *this);
}

// Links, fields and forms, found by walking the laid-out tree.
class Collector {
 public:
  Collector(PageLayout& out, PageFonts& fonts, const Container& container)
      : out_(out), fonts_(fonts), container_(container) {}

  void Walk(const litehtml::element::ptr& el, int form, int depth) {
    if (!el || depth > kMaxDepth + 16) return;
    container_.Check();
    const char* tagName = el->get_tagName();
    const std::string tag = LowerAscii(tagName == nullptr ? "" : tagName);
    if (el->get_display() == litehtml::display_none) return;
    if (tag == "form") {
      PageForm f;
      f.action = Attr(el, "action");
      f.post = LowerAscii(Attr(el, "method")) == "post";
      out_.forms.push_back(f);
      form = static_cast<int>(out_.forms.size()) - 1;
    } else if (tag == "a") {
      const std::string href = Attr(el, "href");
      if (!href.empty()) {
        std::vector<Box> boxes;
        Leaves(el, &boxes, depth);
        if (boxes.empty()) boxes.push_back(BoxOf(el->get_placement()));
        for (const Box& b : boxes)
          if (b.width > 0 && b.height > 0) out_.links.push_back({b, href});
      }
    } else if (tag == "input") {
      const std::string type = LowerAscii(Attr(el, "type"));
      PageField field;
      if (type.empty() || type == "text" || type == "email" || type == "search" || type == "tel" || type == "number") {
        field.kind = PageField::kText;
      } else if (type == "password") {
        field.kind = PageField::kPassword;
      } else if (type == "submit" || type == "button") {
        field.kind = PageField::kSubmit;
      } else {
        return;
      }
      Add(el, field, form, Attr(el, "value"));
      // An input button has no text of its own in the layout: its value
      // (or a submit button's usual word) is its caption.
      if (field.kind == PageField::kSubmit) {
        std::string caption = out_.fields.back().value;
        if (caption.empty() && type == "submit") caption = "Submit";
        Caption(out_.fields.back().box, caption, el);
      }
      return;
    } else if (tag == "button") {
      PageField field;
      field.kind = PageField::kSubmit;
      std::string text;
      el->get_text(text);
      Add(el, field, form, Attr(el, "value"));
      if (out_.fields.back().value.empty()) out_.fields.back().value = text;
    }
    for (size_t i = 0; i < el->get_children_count(); ++i) Walk(el->get_child(static_cast<int>(i)), form, depth + 1);
  }

  // Hidden inputs still travel with their form.
  void WalkHidden(const litehtml::element::ptr& el, int& form, int depth) {
    if (!el || depth > kMaxDepth + 16) return;
    container_.Check();
    const char* tagName = el->get_tagName();
    const std::string tag = LowerAscii(tagName == nullptr ? "" : tagName);
    if (tag == "form") ++form;
    if (tag == "input" && LowerAscii(Attr(el, "type")) == "hidden") {
      PageField field;
      field.kind = PageField::kHidden;
      field.name = Attr(el, "name");
      field.value = Attr(el, "value");
      field.form = form;
      out_.fields.push_back(field);
    }
    for (size_t i = 0; i < el->get_children_count(); ++i) WalkHidden(el->get_child(static_cast<int>(i)), form, depth + 1);
  }

 private:
  static std::string Attr(const litehtml::element::ptr& el, const char* name) {
    const char* v = el->get_attr(name);
    return v == nullptr ? std::string() : std::string(v);
  }

  void Caption(const Box& box, const std::string& text, const litehtml::element::ptr& el) {
    if (text.empty() || box.width <= 0 || box.height <= 0) return;
    const int size = std::clamp(box.height - 14, 10, 16);
    PaintItem item;
    item.kind = PaintItem::kText;
    const int w = std::min(box.width - 4, fonts_.TextWidth(text, size, false));
    const int h = fonts_.LineHeight(size);
    item.box = {box.x + (box.width - w) / 2, box.y + (box.height - h) / 2, w, h};
    const litehtml::web_color c = el->get_color("color", true, litehtml::web_color(0, 0, 0));
    item.argb = Argb(c) | 0xFF000000u;
    item.text = text;
    item.fontSize = size;
    out_.items.push_back(std::move(item));
  }

  void Add(const litehtml::element::ptr& el, PageField field, int form, const std::string& value) {
    // The border box: a tap on the padding is a tap on the field.
    const litehtml::position p = el->get_placement();
    const int left = el->padding_left() + el->border_left(), top = el->padding_top() + el->border_top();
    field.box = {p.x - left, p.y - top, p.width + left + el->padding_right() + el->border_right(),
                 p.height + top + el->padding_bottom() + el->border_bottom()};
    field.name = Attr(el, "name");
    field.value = value;
    field.form = form;
    out_.fields.push_back(field);
  }

  void Leaves(const litehtml::element::ptr& el, std::vector<Box>* boxes, int depth) {
    if (depth > kMaxDepth + 16 || boxes->size() > 256) return;
    if (el->get_children_count() == 0) {
      const Box b = BoxOf(el->get_placement());
      if (b.width > 0 && b.height > 0) boxes->push_back(b);
      return;
    }
    for (size_t i = 0; i < el->get_children_count(); ++i) Leaves(el->get_child(static_cast<int>(i)), boxes, depth + 1);
  }

  PageLayout& out_;
  PageFonts& fonts_;
  const Container& container_;
};

}  // namespace

// A table cell's span is held to what a page could want: the layout keeps
// a grid cell for every row and column a span covers, so colspan=999999
// alone would cost hundreds of megabytes.
static bool ClampSpans(std::string& tag) {
  bool clamped = false;
  const std::string lower = LowerAscii(tag);
  for (const char* attr : {"colspan", "rowspan", "span"}) {
    const size_t len = std::strlen(attr);
    for (size_t at = lower.find(attr); at != std::string::npos; at = lower.find(attr, at + len)) {
      // A whole attribute name only ("span" inside "colspan" is not one).
      // An attribute starts after a blank or a '/' ("<td/colspan=9>").
      if (at == 0 || (!std::isspace(static_cast<unsigned char>(lower[at - 1])) && lower[at - 1] != '/')) continue;
      size_t v = at + len;
      while (v < lower.size() && std::isspace(static_cast<unsigned char>(lower[v]))) ++v;
      if (v >= lower.size() || lower[v] != '=') continue;
      ++v;
      while (v < lower.size() && (std::isspace(static_cast<unsigned char>(lower[v])) || lower[v] == '"' || lower[v] == '\'')) ++v;
      // A sign is part of the number: a negative span is read as a huge
      // one, so it becomes 1.
      const bool negative = v < lower.size() && lower[v] == '-';
      size_t digitsStart = v + ((negative || (v < lower.size() && lower[v] == '+')) ? 1 : 0);
      size_t digitsEnd = digitsStart;
      while (digitsEnd < lower.size() && std::isdigit(static_cast<unsigned char>(lower[digitsEnd]))) ++digitsEnd;
      if (digitsEnd == digitsStart) continue;
      const std::string_view digits(lower.data() + digitsStart, digitsEnd - digitsStart);
      if (!negative && digitsStart == v && digits.size() <= 2 && std::stol(std::string(digits)) <= kMaxSpan) continue;
      const std::string bound = negative ? std::string("1") : std::to_string(kMaxSpan);
      const std::string kept = !negative && digits.size() <= 2 && std::stol(std::string(digits)) <= kMaxSpan
                                   ? std::string(digits)
                                   : bound;
      tag.replace(v, digitsEnd - v, kept);
      clamped = true;
      return ClampSpans(tag) || clamped;  // offsets moved: look again
    }
  }
  return clamped;
}

// A cell's span as the layout reads it (1 when it gives none or a bad one).
static long SpanValue(std::string_view tag, const char* attr) {
  const std::string lower = LowerAscii(tag);
  const size_t len = std::strlen(attr);
  for (size_t at = lower.find(attr); at != std::string::npos; at = lower.find(attr, at + len)) {
    if (at == 0 || (!std::isspace(static_cast<unsigned char>(lower[at - 1])) && lower[at - 1] != '/')) continue;
    size_t v = at + len;
    while (v < lower.size() && std::isspace(static_cast<unsigned char>(lower[v]))) ++v;
    if (v >= lower.size() || lower[v] != '=') continue;
    ++v;
    while (v < lower.size() && (std::isspace(static_cast<unsigned char>(lower[v])) || lower[v] == '"' || lower[v] == '\'')) ++v;
    long n = 0;
    while (v < lower.size() && std::isdigit(static_cast<unsigned char>(lower[v])) && n <= kMaxSpan) n = n * 10 + (lower[v++] - '0');
    return std::clamp(n, 1L, kMaxSpan);
  }
  return 1;
}

namespace {

// How much of a text the layout's node budget takes: the layout makes an
// object of every word, every blank and every wide character (split_text),
// so a text of `room` nodes at most ends where the next would pass it. The
// bytes kept; `*taken` grows by their nodes.
size_t TextWithin(std::string_view text, size_t room, size_t* taken) {
  bool inWord = false;
  size_t nodes = 0;
  for (size_t at = 0; at < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    len = std::min(len, text.size() - at);
    bool node = false;
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
      node = true;
      inWord = false;
    } else if (len == 3 && IsWide(((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[at + 1]) & 0x3Fu) << 6) |
                                  (static_cast<unsigned char>(text[at + 2]) & 0x3Fu))) {
      node = true;
      inWord = false;
    } else if (!inWord) {
      node = true;
      inWord = true;
    }
    if (node && nodes + 1 > room) {
      *taken += nodes;
      return at;
    }
    nodes += node ? 1 : 0;
    at += len;
  }
  *taken += nodes;
  return text.size();
}

// What an element costs the layout, in words: its styles are most of it,
// the form controls' (borders, backgrounds) more, and a style of its own
// (each declaration of it several properties) a word for every few bytes.
size_t TagWeight(std::string_view tag, const std::string& name) {
  const bool control = name == "input" || name == "button" || name == "select" || name == "textarea";
  const std::string lower = LowerAscii(tag);
  const size_t style = lower.find("style");
  return (control ? 10 : 3) + (style == std::string::npos ? 0 : (tag.size() - style) / 4);
}

void WithoutNul(std::string& text) {
  if (text.find('\0') == std::string::npos) return;
  std::string out;
  out.reserve(text.size() + 16);
  for (char c : text) {
    if (c == '\0') AppendUtf8(out, 0xFFFD);  // the replacement character, as a browser reads it
    else out += c;
  }
  text = std::move(out);
}
}  // namespace

std::string TameCss(const std::string& given) {
  // A selector longer than this is no page's: the layout's selector
  // parser copies what remains at each combinator, so a long chain costs
  // it the square of its length.
  constexpr size_t kMaxSelectorBytes = 1024;
  // Copied only to be changed: most sheets hold no NUL, and this runs for
  // every sheet at every layout.
  std::string withoutNul;
  const bool hasNul = given.find('\0') != std::string::npos;
  if (hasNul) {
    withoutNul = given;
    WithoutNul(withoutNul);
  }
  const std::string& css = hasNul ? withoutNul : given;
  std::string out;
  out.reserve(css.size());
  size_t start = 0;
  while (start < css.size()) {
    const size_t open = css.find('{', start);
    const size_t selectorEnd = open == std::string::npos ? css.size() : open;
    if (selectorEnd - start > kMaxSelectorBytes) out += "x-cut ";
    else out.append(css, start, selectorEnd - start);
    if (open == std::string::npos) break;
    const size_t close = css.find('}', open);
    const size_t blockEnd = close == std::string::npos ? css.size() : close + 1;
    out.append(css, open, blockEnd - open);
    start = blockEnd;
  }
  return out;
}

std::string Tame(const std::string& html, bool* trimmed) {
  bool cut = false;
  // The grid each open table will need (rows by the widest row): the
  // layout keeps a cell for every place of it, so rows and cells past
  // kMaxGridCells are left out (their words join the cell before).
  struct Grid {
    long row = 0, rows = 0, width = 0, widest = 0;
  };
  std::vector<Grid> grids;
  bool gridLogged = false;
  std::string in = html;
  if (in.size() > kMaxBytes) {
    in.resize(kMaxBytes);
    CutUtf8(in, kMaxBytes);
    cut = true;
  }
  // The layout reads the text as a C string: a NUL would end the page.
  WithoutNul(in);
  std::string out;
  out.reserve(in.size() + 64);
  int depth = 0, dropped = 0;
  // The layout's objects so far (elements, words, blanks): past kMaxNodes
  // the rest of the page is left out, its open elements closed by the
  // parser as at the end of any page.
  size_t nodes = 0;
  const auto keepText = [&](std::string_view text) {
    const size_t kept = TextWithin(text, kMaxNodes - std::min(nodes, kMaxNodes), &nodes);
    out.append(text.substr(0, kept));
    if (kept == text.size()) return true;
    cut = true;
    return false;
  };
  const auto keepTag = [&](std::string_view tag, const std::string& name) {
    const size_t weight = TagWeight(tag, name);
    if (nodes + weight > kMaxNodes) {
      cut = true;
      return false;
    }
    nodes += weight;
    out += tag;
    return true;
  };
  size_t i = 0;
  while (i < in.size()) {
    const size_t lt = in.find('<', i);
    if (lt == std::string::npos) {
      keepText(std::string_view(in).substr(i));
      break;
    }
    if (!keepText(std::string_view(in).substr(i, lt - i))) break;
    i = lt;
    if (in.compare(i, 4, "<!--") == 0) {
      const size_t end = in.find("-->", i + 4);
      i = end == std::string::npos ? in.size() : end + 3;  // comments are dropped
      continue;
    }
    // Read as the page's parser reads it: "<" that starts no tag is text,
    // and "<!" or "<?" ends at the first ">" whatever quotes it holds; so
    // every tag the layout sees passes through here.
    const unsigned char after = i + 1 < in.size() ? static_cast<unsigned char>(in[i + 1]) : 0;
    const unsigned char afterSlash = i + 2 < in.size() ? static_cast<unsigned char>(in[i + 2]) : 0;
    if (!std::isalpha(after) && after != '!' && after != '?' && !(after == '/' && std::isalpha(afterSlash))) {
      out += "&lt;";
      ++i;
      continue;
    }
    if (after == '!' || after == '?') {
      const size_t close = in.find('>', i);
      const size_t stop = close == std::string::npos ? in.size() : close + 1;
      out.append(in, i, stop - i);
      i = stop;
      continue;
    }
    const size_t end = TagEnd(in, i);
    if (end == std::string::npos) {
      out += "&lt;";
      ++i;
      continue;
    }
    const bool closing = i + 1 < in.size() && in[i + 1] == '/';
    size_t nameAt = i + (closing ? 2 : 1);
    size_t nameEnd = nameAt;
    // The name runs to a blank, '/' or '>' (as the parser reads it: "title=x"
    // is a tag of that name, no title).
    while (nameEnd < end && !std::isspace(static_cast<unsigned char>(in[nameEnd])) && in[nameEnd] != '/') ++nameEnd;
    const std::string name = LowerAscii(std::string_view(in).substr(nameAt, nameEnd - nameAt));
    if (name.empty()) {  // <!DOCTYPE>, <?xml ?> and stray brackets pass as they are
      out.append(in, i, end + 1 - i);
      i = end + 1;
      continue;
    }
    if (!closing && name == "script") {
      // Scripts run in their own context, not in the layout.
      const size_t close = FindNoCase(in, "</script", end + 1);
      const size_t closeEnd = close == std::string::npos ? std::string::npos : in.find('>', close);
      i = closeEnd == std::string::npos ? in.size() : closeEnd + 1;
      continue;
    }
    if (!closing && (name == "style" || name == "textarea" || name == "title")) {
      // Raw text up to its end tag, whatever it holds.
      const size_t close = FindNoCase(in, "</" + name, end + 1);
      size_t stop = close == std::string::npos ? in.size() : close;
      // A title is a line: what goes past kMaxTitleBytes is no title (the
      // layout would make an element of every word of it).
      if (name == "title" && stop - (end + 1) > kMaxTitleBytes) {
        stop = end + 1 + kMaxTitleBytes;
        while (stop > end + 1 && (static_cast<unsigned char>(in[stop]) & 0xC0) == 0x80) --stop;
        cut = true;
      }
      if (depth < kMaxDepth) {
        // The element and, but for a sheet, the words it holds.
        size_t raw = nodes + TagWeight(std::string_view(in).substr(i, end + 1 - i), name);
        if (name != "style") TextWithin(std::string_view(in).substr(end + 1, stop - end - 1), SIZE_MAX, &raw);
        if (raw > kMaxNodes) {
          cut = true;
          break;
        }
        nodes = raw;
      }
      if (depth < kMaxDepth && name == "style") {
        out.append(in, i, end + 1 - i);
        out += TameCss(in.substr(end + 1, stop - end - 1));
      } else if (depth < kMaxDepth) {
        out.append(in, i, stop - i);
      } else if (name == "textarea") {
        // Too deep for its tag: its words stay, as words (never as tags).
        if (!keepText(EscapeHtml(in.substr(end + 1, stop - end - 1)))) break;
      }
      if (name == "title" && stop != (close == std::string::npos ? in.size() : close) && depth < kMaxDepth)
        out += "</title>";
      const size_t closeEnd = close == std::string::npos ? std::string::npos : in.find('>', close);
      if (close != std::string::npos && depth < kMaxDepth) out.append(in, close, (closeEnd == std::string::npos ? in.size() : closeEnd + 1) - close);
      i = closeEnd == std::string::npos ? in.size() : closeEnd + 1;
      continue;
    }
    // The tag as written, unless a span in it had to be held.
    std::string_view tag(in.data() + i, end + 1 - i);
    std::string held;
    if (!closing && (name == "td" || name == "th" || name == "col" || name == "colgroup")) {
      held.assign(tag);
      if (ClampSpans(held)) {
        Log("page: a table %s's span was held to %ld", name.c_str(), kMaxSpan);
        tag = held;
      }
    }
    const bool selfClosing = !closing && end > i && in[end - 1] == '/';
    i = end + 1;
    if (depth < kMaxDepth && name == "table") {
      if (!closing) grids.emplace_back();
      else if (!grids.empty()) grids.pop_back();
    }
    if (!closing && !grids.empty() && depth < kMaxDepth && (name == "tr" || name == "td" || name == "th")) {
      Grid& g = grids.back();
      Grid next = g;
      if (name == "tr") {
        next.row += 1;
        next.width = 0;
      } else {
        next.row = std::max(next.row, 1L);
        next.width += SpanValue(tag, "colspan");
        next.widest = std::max(next.widest, next.width);
        next.rows = std::max(next.rows, next.row + SpanValue(tag, "rowspan") - 1);
      }
      next.rows = std::max(next.rows, next.row);
      if (next.rows * std::max(next.widest, 1L) > kMaxGridCells) {
        if (!gridLogged) Log("page: a table's grid went past %ld cells; what follows joins the cells before", kMaxGridCells);
        gridLogged = true;
        cut = true;
        continue;
      }
      g = next;
    }
    if (IsVoid(name) || selfClosing || ClosesBySibling(name)) {
      if (depth < kMaxDepth && !keepTag(tag, name)) break;
      continue;
    }
    if (closing) {
      if (dropped > 0) {
        --dropped;
        cut = true;
      } else {
        depth = std::max(0, depth - 1);
        out += tag;
      }
      continue;
    }
    if (depth >= kMaxDepth) {
      ++dropped;
      cut = true;
      continue;
    }
    if (!keepTag(tag, name)) break;
    ++depth;
  }
  if (trimmed != nullptr) *trimmed = cut;
  return out;
}

void AbandonLayouts() { gAbandoned = true; }
bool LayoutsAbandoned() { return gAbandoned.load(std::memory_order_relaxed); }
void ResumeLayoutsForTesting() { gAbandoned = false; }

namespace {

// Each distinct address a number from 1, in page order.
void NumberLinks(PageLayout& layout) {
  std::map<std::string_view, int> numbers;
  for (PageLink& link : layout.links) link.number = numbers.emplace(link.href, static_cast<int>(numbers.size()) + 1).first->second;
}

}  // namespace

std::shared_ptr<const PageLayout> LayOut(const LayoutInput& input, PageFonts& fonts) {
  auto out = std::make_shared<PageLayout>();
  out->width = std::max(1, input.width);
  if (input.html.empty() || input.width <= 0) return out;
  bool trimmed = false;
  const std::string html = Tame(input.html, &trimmed);
  out->trimmed = trimmed;

  // The master sheet is parsed once for each thread that lays out pages.
  static thread_local std::unique_ptr<litehtml::context> context;
  if (!context) {
    context = std::make_unique<litehtml::context>();
    context->load_master_stylesheet(kMasterCss);
  }
  Container container(input, fonts, *out);
  try {
    litehtml::document::ptr doc = litehtml::document::createFromUTF8(html.c_str(), &container, context.get());
    if (!doc) return out;
    doc->render(out->width);
    container.Check();
    out->height = std::clamp(doc->height(), 0, kMaxHeight);
    container.ResetBase();
    litehtml::position clip(0, 0, std::max(out->width, doc->width()), out->height);
    doc->draw(0, 0, 0, &clip);
    Collector collect(*out, fonts, container);
    collect.Walk(doc->root(), -1, 0);
    int form = -1;
    collect.WalkHidden(doc->root(), form, 0);
  } catch (const Abandoned&) {
    // Nothing of it is drawn: its paint list goes with it.
    auto empty = std::make_shared<PageLayout>();
    empty->width = out->width;
    return empty;
  }
  out->missingPictures = container.missing;
  out->missingStyleSheets = container.missingSheets;
  NumberLinks(*out);
  return out;
}

}  // namespace lb::page
