#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/sprite_container.h"
#include "engine/sprite_container_mgr.h"
#include "engine/sprite_resource_list.h"
#include "support/scoped_state.h"
#include "tools/spritepack/description.h"

namespace {

const std::string kBundle = std::string(LANEBEAT_BUNDLE_DIR) + "/";

TEST(BundleArt, DefaultGroupAndCommonWindowArtLoad) {
  SpriteContainerMgr* mgr = SpriteContainerMgr::GetInstance();
  mgr->Clear();
  SpriteResourceList* list = SpriteResourceList::GetInstance();
  list->items.clear();
  list->rootFolder = kBundle + "data/res/";
  ASSERT_EQ(list->Load(kBundle + "data/config/SpriteConfig.xml"), 1);
  list->LoadGroup(kBundle, "Default");
  int defaults = 0;
  for (const auto& [name, item] : list->items) {
    if (item.group != "Default") continue;
    ++defaults;
    ASSERT_NE(item.container, nullptr) << name;
    EXPECT_TRUE(item.container->IsLoaded()) << name;
    EXPECT_GT(item.container->KeyFrameCount(), 0u) << name;
  }
  EXPECT_GT(defaults, 0);
  // The list keeps one item a file name: a second UID naming a file already
  // listed finds nothing, and what it was to draw stays empty (the floor's
  // accuracy bar once did).
  {
    std::ifstream config(kBundle + "data/config/SpriteConfig.xml");
    std::stringstream text;
    text << config.rdbuf();
    const std::string xml = text.str();
    static const std::regex uid(R"re(<SpriteItem UID="(\d+)")re");
    int uids = 0;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), uid); it != std::sregex_iterator(); ++it, ++uids)
      EXPECT_NE(list->FindItem(std::stoi((*it)[1].str())), nullptr) << "UID " << (*it)[1].str() << " finds no item";
    EXPECT_GT(uids, 20);
  }

  lbtest::ScopedValue<std::string> root(mgr->rootPath, kBundle + "data/res/ui/");
  const struct {
    const char* name;
    size_t keyFrames, animations;
  } common[] = {{"NewCommon_1", 10, 1}, {"NewCommon_2", 9, 1}, {"NewCommon_3", 15, 0}, {"NewCommon_4", 27, 1}};
  for (const auto& c : common) {
    SpriteContainer* container = mgr->GetContainer(c.name, 1, "", "", 0);
    ASSERT_NE(container, nullptr) << c.name;
    EXPECT_TRUE(container->IsLoaded()) << c.name;
    EXPECT_EQ(container->KeyFrameCount(), c.keyFrames) << c.name;
    EXPECT_EQ(container->AnimationCount(), c.animations) << c.name;
    EXPECT_EQ(container->textureNames, (std::vector<std::string>{mgr->rootPath + c.name + ".png"}));
  }
  list->RemoveGroup("Default");
  mgr->Clear();
}

// A description without its drawing statements: the pages, modules, key
// frames and animations as declared, on blank pages. (The build draws the
// shapes; drawing them here again was most of the check's time.)
std::string LayoutOf(std::istream& in) {
  static const std::set<std::string> kDrawing = {"fill",  "border",  "disc",     "glow", "round",
                                                 "rborder", "gradient", "text", "ctext", "svg"};
  std::string layout;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string op;
    words >> op;
    if (!kDrawing.count(op)) layout += line + "\n";
  }
  return layout;
}

// A shape drawn for one module lands inside any other module that shares
// its pixels: a badge's disc once showed as a stray corner on a nine-part
// well. Every module of a page keeps its own rectangle.
TEST(BundleArt, ModulesOfAPageNeverShareAPixel) {
  namespace fs = std::filesystem;
  int sheets = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(std::string(LANEBEAT_SOURCE_DIR) + "/assets")) {
    if (e.path().extension() != ".sprite") continue;
    std::ifstream in(e.path());
    spritepack::Sheet sheet;
    std::string why;
    ASSERT_TRUE(spritepack::ParseDescription(LayoutOf(in), e.path().parent_path().string(), &sheet, &why))
        << e.path() << ": " << why;
    ++sheets;
    const std::vector<bsprite::Module>& m = sheet.file.modules;
    for (size_t i = 0; i < m.size(); ++i) {
      for (size_t j = i + 1; j < m.size(); ++j) {
        const bool apart = m[i].texture != m[j].texture || m[i].x + m[i].w <= m[j].x || m[j].x + m[j].w <= m[i].x ||
                           m[i].y + m[i].h <= m[j].y || m[j].y + m[j].h <= m[i].y;
        EXPECT_TRUE(apart) << e.path().filename() << ": " << sheet.modules[i] << " and " << sheet.modules[j];
      }
    }
  }
  EXPECT_GT(sheets, 50);
}

// Colours that make up at least 2 % of a picture's opaque pixels, each
// channel cut to 3 bits: a flat fill has one, a letter on a plain disc two
// or three (its anti-aliased edge spreads thinly), a drawn picture with its
// light, outline and pictogram more.
int MainColours(const spritepack::PageImage& img, int left = 0, int top = 0, int width = -1, int height = -1) {
  if (width < 0) width = img.width();
  if (height < 0) height = img.height();
  std::map<uint32_t, int> bins;
  int opaque = 0;
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) {
      const uint32_t c = img.At(x, y);
      if ((c & 0xFF) < 128) continue;
      ++opaque;
      ++bins[((c >> 29) << 6) | (((c >> 21) & 7) << 3) | ((c >> 13) & 7)];
    }
  int main = 0;
  for (const auto& [bin, n] : bins)
    if (n * 50 >= opaque && opaque > 0) ++main;
  return main;
}

// Every vector source under assets/art renders, every picture description
// builds, and every icon and role picture the game is served is a drawn
// picture: not one flat colour, not a letter on a plain disc.
TEST(BundleArt, VectorSourcesRenderAndServedIconsArePictures) {
  namespace fs = std::filesystem;
  int sources = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(std::string(LANEBEAT_SOURCE_DIR) + "/assets/art")) {
    if (e.path().extension() != ".svg") continue;
    spritepack::PageImage img;
    std::string why;
    EXPECT_TRUE(img.RenderSvg(e.path().string(), 0, 0, &why)) << why;
    EXPECT_GT(img.width() * img.height(), 0) << e.path();
    ++sources;
  }
  EXPECT_GT(sources, 60);
  int descriptions = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(std::string(LANEBEAT_SOURCE_DIR) + "/assets/sprites")) {
    if (e.path().extension() != ".pictures") continue;
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    spritepack::Sheet sheet;
    std::string why;
    EXPECT_TRUE(spritepack::ParseDescription(text.str(), e.path().parent_path().string(), &sheet, &why))
        << e.path() << ": " << why;
    ++descriptions;
  }
  EXPECT_GT(descriptions, 5);
  int icons = 0;
  for (const char* dir : {"/server/http/res/icon/item", "/server/http/res/icon/luckyturn", "/server/http/res/icon/ranking",
                          "/server/http/res/icon/role", "/server/http/icon/item", "/server/http/res/icon/honor",
                          "/server/http/res/icon/stardaily"}) {
    const std::string path = std::string(LANEBEAT_BINARY_DIR) + dir;
    if (!fs::is_directory(path)) continue;
    for (const fs::directory_entry& e : fs::directory_iterator(path)) {
      if (e.path().extension() != ".png") continue;
      spritepack::PageImage img;
      std::string why;
      ASSERT_TRUE(img.ReadPng(e.path().string(), &why)) << why;
      EXPECT_GE(MainColours(img), 5) << e.path() << " is a flat colour or a mark on a plain disc";
      ++icons;
    }
  }
  EXPECT_GT(icons, 75);
}

// The pictures of the bundle's window sets drawn from vector sources (the
// rank badges, the reward rays, the stars, the reward chests, the
// currencies, prizes and ranking marks once drawn as letters, the close
// mark, the results' ways of play) are drawn pictures in the built pages
// too: each module's rectangle of its set's page holds a picture's variety
// of colours, never a plain disc with a digit or a flat box. Rays are rays
// and the effects' sparkles are glints, not discs.
TEST(BundleArt, WindowIconsRaysChestsAndRankBadgesArePictures) {
  const struct {
    const char* set;
    std::vector<std::string> modules;
  } sets[] = {
      {"PvpLevelChange", {"badge_1", "badge_2", "badge_3", "badge_4", "badge_5", "badge_6", "badge_7", "ray_1", "ray_2"}},
      {"PvpRankLevel", {"badge_1", "badge_4", "badge_7"}},
      {"PvpState", {"rank_1", "rank_7"}},
      {"PvpList", {"rank_1", "rank_7"}},
      {"Star", {"star", "box", "box_open", "box_taken"}},
      {"FloorStart", {"chest", "box", "ticket", "no_ticket"}},
      {"NewCommon_2", {"gold", "energy", "heart", "key"}},
      {"FloorRewardBox", {"gold", "energy", "exp", "score", "item", "diamond", "chest", "chest_open", "rays", "sparkle"}},
      {"NewMessageBox", {"prize_0", "prize_5", "prize_7", "prize_9", "prize_1", "prize_2"}},
      {"quest", {"mark_exp", "mark_item", "done"}},
      {"Summarize", {"rank_world", "rank_friend", "mode_solo", "mode_versus", "star_on"}},
      {"NewCommon_1", {"close"}},
      {"MessageBox", {"icon_info", "icon_warning", "icon_question"}},
      {"PvpCompare", {"icon_perfect", "icon_great", "icon_amazing"}},
      {"GameOver", {"broken_heart"}},
      {"Gaming_2", {"sparkle"}},
      {"LevelUp", {"sparkle"}},
      {"PaPaGaming_1", {"sparkle"}},
      {"FloorSum", {"rank_floor", "rank_friends"}},
      {"MessageBox", {"icon_gold", "icon_energy"}},
      {"PvpScoreBuy", {"score"}},
      {"ShareCommon", {"floor_mark", "song_mark"}},
  };
  // A page decodes once, however many modules of it are checked.
  std::map<std::string, spritepack::PageImage> pages;
  for (const auto& set : sets) {
    const std::string source =
        std::string(LANEBEAT_SOURCE_DIR) + "/assets/sprites/bundle/data/res/ui/" + set.set + ".sprite";
    std::ifstream in(source);
    std::stringstream text;
    text << in.rdbuf();
    spritepack::Sheet sheet;
    std::string why;
    ASSERT_TRUE(spritepack::ParseDescription(text.str(), std::filesystem::path(source).parent_path().string(), &sheet, &why))
        << set.set << ": " << why;
    for (const std::string& name : set.modules) {
      const auto at = std::find(sheet.modules.begin(), sheet.modules.end(), name);
      ASSERT_NE(at, sheet.modules.end()) << set.set << " has no module " << name;
      const bsprite::Module& m = sheet.file.modules[static_cast<size_t>(at - sheet.modules.begin())];
      // The page as built into the bundle.
      ASSERT_LT(static_cast<size_t>(m.texture), sheet.pages.size()) << set.set << " " << name;
      const std::string png = kBundle + "data/res/ui/" + sheet.pages[static_cast<size_t>(m.texture)].name + ".png";
      auto read = pages.find(png);
      if (read == pages.end()) {
        spritepack::PageImage decoded;
        ASSERT_TRUE(decoded.ReadPng(png, &why)) << why;
        read = pages.emplace(png, std::move(decoded)).first;
      }
      const spritepack::PageImage& page = read->second;
      if (name.rfind("ray", 0) == 0) {
        // A light of rays, not a glowing disc: round a circle about its
        // centre the light comes and goes once a ray.
        int changes = 0;
        bool lit = false;
        for (int step = 0; step <= 360; ++step) {
          const double a = step * 3.14159265358979 / 180;
          const int x = m.x + m.w / 2 + static_cast<int>(m.w * 0.3 * std::cos(a));
          const int y = m.y + m.h / 2 + static_cast<int>(m.h * 0.3 * std::sin(a));
          const bool now = (page.At(x, y) & 0xFF) >= 96;
          if (step > 0 && now != lit) ++changes;
          lit = now;
        }
        EXPECT_GE(changes, 16) << set.set << " " << name << " shows fewer than 8 rays";
        continue;
      }
      if (name.find("spark") != std::string::npos) {
        // A glint, not a disc: round its centre, close in, the white of its
        // points comes and goes at least four times; between them its glow
        // is seen, neither clear nor solid.
        int changes = 0, glow = 0;
        bool lit = false;
        for (int step = 0; step <= 360; ++step) {
          const double a = step * 3.14159265358979 / 180;
          const uint32_t c = page.At(m.x + m.w / 2 + static_cast<int>(std::lround(m.w * 0.2 * std::cos(a))),
                                     m.y + m.h / 2 + static_cast<int>(std::lround(m.h * 0.2 * std::sin(a))));
          const bool now = (c & 0xFF) >= 200 && (c >> 24) >= 230 && ((c >> 16) & 0xFF) >= 230 && ((c >> 8) & 0xFF) >= 230;
          if (!now && (c & 0xFF) > 16 && (c & 0xFF) < 200) ++glow;
          if (step > 0 && now != lit) ++changes;
          lit = now;
        }
        EXPECT_GE(changes, 8) << set.set << " " << name << " is not a star-shaped glint";
        EXPECT_GT(glow, 90) << set.set << " " << name << " has no soft glow between its points";
        continue;
      }
      EXPECT_GE(MainColours(page, m.x, m.y, m.w, m.h), 5) << set.set << " " << name << " is a flat shape";
    }
  }
}

// Each role is its own character: any two roles' large pictures differ in
// more than 30 % of their pixels (a channel apart by more than 24).
TEST(BundleArt, RolePortraitsDifferPairwise) {
  std::vector<std::pair<int, spritepack::PageImage>> roles;
  for (int id = 1; id <= 7; ++id) {
    spritepack::PageImage img;
    std::string why;
    ASSERT_TRUE(img.ReadPng(std::string(LANEBEAT_BINARY_DIR) + "/server/http/res/icon/role/" + std::to_string(id) + "_hd.png", &why))
        << why;
    roles.emplace_back(id, std::move(img));
  }
  for (size_t a = 0; a < roles.size(); ++a)
    for (size_t b = a + 1; b < roles.size(); ++b) {
      const spritepack::PageImage &p = roles[a].second, &q = roles[b].second;
      ASSERT_EQ(p.width(), q.width());
      ASSERT_EQ(p.height(), q.height());
      int differ = 0;
      for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
          const uint32_t c = p.At(x, y), d = q.At(x, y);
          for (int shift : {24, 16, 8, 0})
            if (std::abs(int((c >> shift) & 0xFF) - int((d >> shift) & 0xFF)) > 24) {
              ++differ;
              break;
            }
        }
      EXPECT_GT(differ * 10, p.width() * p.height() * 3) << "roles " << roles[a].first << " and " << roles[b].first;
    }
}

// Texts the game's own sets (windows, the play's boards) may set in
// letters: words and numbers the player reads. Anything else set as text
// stands for a mark (an arrow, a star, a heart, a letter for a thing) and
// is drawn instead.
struct Words {
  const char* pattern;  // the whole text of a statement
  const char* why;
};
const Words kWords[] = {
    {R"(\d{1,2}|-1|[-+:/])", "numerals: the digit frames numbers are set from, ranks, counts and costs"},
    {"SSS|SS|S|A|B|C|D", "grades: a grade is its letter"},
    {"PERFECT|AMAZING|GREAT|GOOD|MISS|COMBO|BEST|FULL COMBO|ALL PERFECT", "judgements and the results' captions"},
    {"READY|BONUS", "the play's calls: the count-in and the PaPa bonus"},
    {R"((Lv ?|LEVEL |Rank )\d{1,2}|LV)", "levels and rank names by their number"},
    {"x[1-4]", "note speeds"},
    {"NEW|HOT|PICK|MEMBER|NOBLE|REWARD|LIMITED|FREE|SECRET|EVENT|PACK|SALE", "tags on list rows"},
    {"GAME OVER|FLOOR FAILED|FLOOR RESULT|FLOOR RANK UP|RANK UP|FIRST PLACE|LEVEL UP!|WINNER!?|SURVIVAL|REWARDS|"
     "NEW BEST|NEW RECORD|NEW SONG|I PASSED A FRIEND!|Wheel of Fortune|You won!|SAVED|FAILED|PASSED|WIN|LOSE|"
     "DRAW|1st|EXP|pts",
     "titles, outcomes and units"},
    {"START|SPIN|Buy keys|Join|Speed|All ranks|All players|Add to list|Take off list|Play as guest|ON|OFF|Events|"
     "MORE SOON",
     "captions of buttons and tabs"},
    {"Classic|Bright|Soft|Neon|Off|Short|Long|Normal|Mirror|Fade in|Fade out|Blink", "names of play options"},
    {"KEYS|PaPa|SHORT|FLOOR", "names of modes"},
    {"Noble|Gold noble", "names of memberships"},
    {"lanebeat|tap · hold · slide|play along with me|Lumo|Natter",
     "the game's name and line, the platforms' names on their buttons"},
};

// A symbol a font draws as a picture: arrows, stars, checks, hearts, notes,
// bolts (general punctuation to the supplemental arrows, and the emoji
// planes). The middle dot and ordinary punctuation are words' own.
bool IsSymbol(char32_t ch) { return (ch >= 0x2010 && ch <= 0x2BFF) || (ch >= 0x1F000 && ch <= 0x1FAFF); }

std::u32string Decode(const std::string& utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t ch = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < utf8.size(); ++k) ch = (ch << 6) | (utf8[i + k] & 0x3F);
    out.push_back(ch);
    i += size_t(extra) + 1;
  }
  return out;
}

// Whether a text set into a picture is words a player reads: some letter or
// digit, and no symbol standing in among them.
bool ReadsAsWords(const std::string& text) {
  bool letter = false;
  for (char32_t ch : Decode(text)) {
    if (IsSymbol(ch)) return false;
    letter = letter || (ch < 0x80 ? std::isalnum(int(ch)) != 0 : ch >= 0xC0);
  }
  return letter;
}

// How a description's texts are held: the game's own sets to the word list
// above; pictures (tutorial pages, banners, covers of packs) may set
// sentences, but never a symbol for a mark.
enum class TextRule { kWordList, kWords };

// The text statements of a description that stand for a mark, as
// "line N: text".
std::vector<std::string> MarksSetAsText(std::istream& description, TextRule rule = TextRule::kWordList) {
  static const std::vector<std::regex> words = [] {
    std::vector<std::regex> out;
    for (const Words& w : kWords) out.emplace_back(w.pattern);
    return out;
  }();
  std::vector<std::string> out;
  int n = 0;
  for (std::string line; std::getline(description, line);) {
    ++n;
    std::istringstream in(line);
    std::string op, x, y, size, colour;
    in >> op;
    if (op != "text" && op != "ctext") continue;
    in >> x >> y >> size >> colour;
    std::string text;
    std::getline(in, text);
    text.erase(0, text.find_first_not_of(" \t"));
    text.erase(text.find_last_not_of(" \t\r") + 1);
    const bool listed = std::any_of(words.begin(), words.end(), [&](const std::regex& w) { return std::regex_match(text, w); });
    const bool fine = rule == TextRule::kWordList ? listed : ReadsAsWords(text);
    if (!fine) out.push_back("line " + std::to_string(n) + ": \"" + text + "\"");
  }
  return out;
}

// Every sprite set a layout, template or animation names ("Set,frame,index").
std::set<std::string> SetsTheLayoutsUse() {
  namespace fs = std::filesystem;
  static const std::regex frame(R"(>([A-Za-z][A-Za-z0-9_]*),[A-Za-z0-9_]+,\d+)");
  std::set<std::string> sets;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(std::string(LANEBEAT_SOURCE_DIR) + "/assets/bundle/ui")) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    for (auto it = std::sregex_iterator(s.begin(), s.end(), frame); it != std::sregex_iterator(); ++it)
      sets.insert((*it)[1].str());
  }
  return sets;
}

// No letter or glyph stands for a mark in any sprite or picture source: the
// game's sets (data/res: windows, the play's boards, the loading) set only
// words and numbers from the list above; every other picture sets words
// with no symbol among them. Planted glyphs, a lone check or a letter for
// a thing are caught.
TEST(BundleArt, NoGlyphOrLetterStandsForAMark) {
  namespace fs = std::filesystem;
  const std::string sprites = std::string(LANEBEAT_SOURCE_DIR) + "/assets/sprites/";
  const std::string ui = sprites + "bundle/data/res/ui/";
  // Every set the layouts name is described: as its own file, or as a page
  // another description draws.
  std::set<std::string> pages;
  for (const fs::directory_entry& e : fs::directory_iterator(ui)) {
    std::ifstream in(e.path());
    for (std::string line; std::getline(in, line);)
      if (line.rfind("page ", 0) == 0) pages.insert(line.substr(5, line.find(' ', 5) - 5));
  }
  const std::set<std::string> sets = SetsTheLayoutsUse();
  EXPECT_GT(sets.size(), 80u);
  for (const std::string& set : sets)
    EXPECT_TRUE(fs::exists(ui + set + ".sprite") || pages.count(set)) << set << " is used by a layout but has no description";

  size_t read = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(sprites)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".sprite" && ext != ".pictures")) continue;
    const std::string path = e.path().string();
    const TextRule rule = path.find("/bundle/data/res/") != std::string::npos ? TextRule::kWordList : TextRule::kWords;
    std::ifstream in(path);
    ++read;
    for (const std::string& mark : MarksSetAsText(in, rule))
      ADD_FAILURE() << path.substr(sprites.size()) << " " << mark << " stands for a mark";
  }
  EXPECT_GT(read, 120u) << "every sprite and picture source is read";

  std::istringstream planted(
      "page P 64 64\n"
      "text 4 20 20 #ffffffff PERFECT\n"
      "ctext 32 40 18 #ffffffff 10\n"
      "text 4 60 26 #ffffffff \xE2\x97\x80\n"  // a back arrow
      "text 4 60 20 #ffffffff X\n"
      "text 4 60 18 #ffffffff \xE2\x98\x85 3\n"  // a star before a level
      "text 4 60 18 #ffffffff 1P\n");
  EXPECT_EQ(MarksSetAsText(planted),
            (std::vector<std::string>{"line 4: \"\xE2\x97\x80\"", "line 5: \"X\"", "line 6: \"\xE2\x98\x85 3\"",
                                      "line 7: \"1P\""}));
  std::istringstream picture(
      "page P 64 64\n"
      "text 4 20 20 #ffffffff Welcome to the game\n"
      "ctext 32 40 18 #ffffffff 1 / 5\n"
      "text 12 35 28 #ffffff \xE2\x9C\x93\n"  // a lone check
      "text 4 60 20 #ffffffff \xE2\x9A\xA1 Energy\n"  // a bolt among words
      "text 4 60 20 #ffffffff +\n");
  EXPECT_EQ(MarksSetAsText(picture, TextRule::kWords),
            (std::vector<std::string>{"line 4: \"\xE2\x9C\x93\"", "line 5: \"\xE2\x9A\xA1 Energy\"",
                                      "line 6: \"+\""}));
}

// The tutorial play's hand touches the lane's point on the judging line
// with its fingertip, the picture's top middle; the lane's key label stands
// 36 to 72 px below that point, so the hand leans away and leaves the
// label's letter in sight (the column under the fingertip clear), and its
// tip is at the top middle.
TEST(BundleArt, TheTutorialHandLeavesTheKeyLabelInSight) {
  spritepack::PageImage hand;
  std::string why;
  ASSERT_TRUE(hand.RenderSvg(std::string(LANEBEAT_SOURCE_DIR) + "/assets/art/play/hand.svg", 0, 0, &why)) << why;
  const int middle = hand.width() / 2;
  int tip = 0, underTip = 0;
  for (int y = 0; y < hand.height(); ++y)
    for (int x = middle - 12; x <= middle + 12; ++x) {
      const bool inked = (hand.At(x, y) & 0xFF) > 64;
      if (y < 12) tip += inked;
      if (y >= 30) underTip += inked;
    }
  EXPECT_GT(tip, 40) << "the fingertip at the top middle";
  EXPECT_EQ(underTip, 0) << "the column under the fingertip, where the key label stands, is clear";
}

// The contact sheet's look at the characters and the marks: every role in
// every state the screens use (build/screens/art_roles.png) and every
// drawn mark, hit flash and tutorial picture (art_marks.png), each a
// picture and not a flat shape.
TEST(BundleArt, TheRolesAndMarksSheets) {
  namespace fs = std::filesystem;
  auto sheet = [](const std::string& name, const std::vector<spritepack::PageImage>& pictures, int columns, int cell) {
    const int gap = 8, rows = (int(pictures.size()) + columns - 1) / columns;
    spritepack::PageImage page(columns * (cell + gap) + gap, rows * (cell + gap) + gap, 0x303030ff);
    for (size_t k = 0; k < pictures.size(); ++k) {
      const spritepack::PageImage& p = pictures[k];
      const int x = gap + int(k % size_t(columns)) * (cell + gap) + (cell - p.width()) / 2;
      const int y = gap + int(k / size_t(columns)) * (cell + gap) + (cell - p.height()) / 2;
      page.Blit(p, x, y);
    }
    std::string why;
    fs::create_directories(std::string(LANEBEAT_BINARY_DIR) + "/screens");
    EXPECT_TRUE(page.WritePng(std::string(LANEBEAT_BINARY_DIR) + "/screens/" + name + ".png", &why)) << why;
  };
  std::vector<spritepack::PageImage> roles;
  for (const char* state : {"_hd", "_head", "_cry", "_score", "_hd_unopen"})
    for (int id = 1; id <= 7; ++id) {
      spritepack::PageImage img;
      std::string why;
      const std::string path =
          std::string(LANEBEAT_SOURCE_DIR) + "/assets/art/roles/role_" + std::to_string(id) + state + ".svg";
      ASSERT_TRUE(img.RenderSvg(path, 0, 0, &why)) << why;
      if (img.width() > 200) {
        ASSERT_TRUE(img.RenderSvg(path, 180, 240, &why)) << why;
      }
      EXPECT_GE(MainColours(img), 5) << path;
      roles.push_back(std::move(img));
    }
  sheet("art_roles", roles, 7, 240);
  std::vector<spritepack::PageImage> marks;
  std::vector<std::string> files;
  for (const char* dir : {"marks", "tutorial", "play"})
    for (const fs::directory_entry& e : fs::directory_iterator(std::string(LANEBEAT_SOURCE_DIR) + "/assets/art/" + dir))
      if (e.path().extension() == ".svg" && (std::string(dir) != "play" || e.path().filename().string().rfind("hit_", 0) == 0))
        files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  for (const std::string& path : files) {
    spritepack::PageImage img;
    std::string why;
    ASSERT_TRUE(img.RenderSvg(path, 0, 0, &why)) << why;
    if (img.width() > 120 || img.height() > 120) {
      const double s = 120.0 / std::max(img.width(), img.height());
      ASSERT_TRUE(img.RenderSvg(path, int(img.width() * s), int(img.height() * s), &why)) << why;
    }
    // The flashes fade out by design; the marks and pages are solid.
    if (path.find("/play/") == std::string::npos) {
      EXPECT_GE(MainColours(img), 2) << path << " is one flat shape";
    }
    marks.push_back(std::move(img));
  }
  EXPECT_GT(marks.size(), 50u);
  sheet("art_marks", marks, 10, 120);
}

}  // namespace
