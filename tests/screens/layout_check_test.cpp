// Every layout and template the game ships, read as a player reads a
// screen: each text fits its box (what the layout says the code puts there
// included), nothing shown reaches outside its parent, and no two texts of
// one parent overlap unless one says it is drawn over the other. The
// planted cases show the check sees the faults it is for.
#include <gtest/gtest.h>
#include <tinyxml.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

#include "engine/bsprite_format.h"
#include "engine/sprite_animation.h"
#include "gameplay/game_over_fade.h"
#include "platform/paths.h"
#include "screens/kit/effect_check.h"
#include "screens/kit/layout_check.h"
#include "support/scoped_state.h"
#include "tools/tablepack/table_pack.h"
#include "ui/animation_ref.h"
#include "ui/combo_box.h"
#include "ui/factory.h"
#include "ui/font.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/layout_values.h"
#include "ui/list_box.h"
#include "ui/scroll.h"
#include "ui/ui_manager.h"
#include "ui/window.h"
#include "ui/window_kit.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The shipped text table by the names of data/text_ids.h.
class ShippedTexts {
 public:
  ShippedTexts() {
    const std::string src = LANEBEAT_SOURCE_DIR;
    std::map<int, std::string> byId;
    std::vector<std::vector<std::string>> rows;
    std::string error;
    if (tablepack::ParseCsv(ReadAll(src + "/assets/tables/vireo_txt_client.csv"), rows, error))
      for (const auto& row : rows)
        if (row.size() >= 2 && !row[0].empty() && row[0][0] != '#') byId[std::atoi(row[0].c_str())] = row[1];
    const std::string ids = ReadAll(src + "/data/text_ids.h");
    const std::regex line(R"(constexpr int32_t (k\w+) = (\d+);)");
    for (auto it = std::sregex_iterator(ids.begin(), ids.end(), line); it != std::sregex_iterator(); ++it) {
      auto found = byId.find(std::stoi((*it)[2]));
      if (found != byId.end()) names_[(*it)[1]] = found->second;
    }
  }
  std::vector<std::string> operator()(const std::string& name) const {
    std::vector<std::string> out;
    if (!name.empty() && name.back() == '*') {
      const std::string prefix = name.substr(0, name.size() - 1);
      for (auto it = names_.lower_bound(prefix); it != names_.end() && it->first.rfind(prefix, 0) == 0; ++it)
        out.push_back(it->second);
    } else if (auto it = names_.find(name); it != names_.end()) {
      out.push_back(it->second);
    }
    return out;
  }
  size_t size() const { return names_.size(); }

 private:
  std::map<std::string, std::string> names_;
};

// The shipped effect art, read as the player would place it: animation
// lists from ui/AnimRes and key frame bounds from the window containers in
// data/res/ui, straight from the files, so no manager keeps anything.
class ShippedEffectArt {
 public:
  std::optional<ScreenKit::EffectArea> operator()(const std::string& file, const std::string& name,
                                                  std::string* why) {
    const TiXmlElement* list = List(file);
    if (!list) {
      *why = "no animation list of that name";
      return std::nullopt;
    }
    // The last of one name wins, as in the game's animation lists.
    const TiXmlElement* anim = nullptr;
    for (const TiXmlElement* a = list->FirstChildElement(); a; a = a->NextSiblingElement())
      if (a->Attribute("Name") && name == a->Attribute("Name")) anim = a;
    if (!anim) {
      *why = "its list has no animation of that name";
      return std::nullopt;
    }
    return ScreenKit::AnimationArea(
        anim,
        [this](const std::string& container, int index) -> std::optional<bsprite::Rect> {
          const bsprite::File* f = Container(container);
          if (!f || index < 0 || size_t(index) >= f->keyFrames.size()) return std::nullopt;
          return f->keyFrames[size_t(index)].bounds;
        },
        why);
  }

 private:
  const TiXmlElement* List(const std::string& file) {
    auto [it, fresh] = lists_.try_emplace(file);
    if (fresh) {
      it->second = std::make_unique<TiXmlDocument>();
      const std::string text = ReadAll(std::string(LANEBEAT_BUNDLE_DIR) + "/ui/AnimRes/" + file);
      it->second->Parse(text.c_str());
    }
    const TiXmlElement* root = it->second->RootElement();
    return root && std::string(root->Value()) == "AnimList" ? root : nullptr;
  }
  const bsprite::File* Container(const std::string& name) {
    auto [it, fresh] = containers_.try_emplace(name);
    if (fresh) {
      const std::string bytes = ReadAll(std::string(LANEBEAT_BUNDLE_DIR) + "/data/res/ui/" + name + ".bsprite");
      bsprite::File f;
      if (!bytes.empty() && bsprite::Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &f,
                                           name.c_str()))
        it->second = std::move(f);
    }
    return it->second ? &*it->second : nullptr;
  }

  std::map<std::string, std::unique_ptr<TiXmlDocument>> lists_;
  std::map<std::string, std::optional<bsprite::File>> containers_;
};

class LayoutCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) savedCwd_ = cwd;
    ASSERT_EQ(chdir(LANEBEAT_BUNDLE_DIR), 0);
    savedBundle_ = lb::BundleDir();
    lb::SetBundleDir(LANEBEAT_BUNDLE_DIR);
    mute_ = std::make_unique<lbtest::ScopedLogMute>();
    MYUI::FontImpl::GetInstance()->SetCreator(nullptr);  // the real rasteriser and fonts
    MYUI::Config::GetInstance()->Load(MYUI::kGlobalConfigFile);
    MYUI::RegisterToolkitControlTypes();
    // Geometry only: no art is loaded, so the sprite sets the screen tests
    // after this one load stay as they would be.
    MYUI::SetImageFrameResolver([](const std::string&, uint16_t) -> const SpriteKFrameIns* { return nullptr; });
    // Nor any animation list: the animation manager keeps every list it
    // reads, with its frames looked up in the sprite sets loaded then. One
    // read here, with no sprite root, would leave a screen test after this
    // one an animation without pictures (a revive glow drawn as nothing).
    animRoot_ = std::make_unique<lbtest::ScopedValue<std::string>>(SpriteAnimationMgr::GetInstance()->rootPath,
                                                                    std::string("no-animations-here/"));
    manager_ = MYUI::UIManager::CreateInstance();
  }
  void TearDown() override {
    MYUI::UIManager::DestroyInstance();
    // The list, menu and scroll bar templates read here hold no pictures:
    // the screens after this one read their own.
    MYUI::ClearItemTemplates();
    MYUI::ClearMenuItemTemplates();
    MYUI::ClearScrollBarTemplates();
    MYUI::SetImageFrameResolver(nullptr);
    animRoot_.reset();
    mute_.reset();
    lb::SetBundleDir(savedBundle_);
    if (!savedCwd_.empty()) (void)chdir(savedCwd_.c_str());
  }

  // The layout file's window, loaded and laid out as a screen's is.
  MYUI::Control* LoadLayoutFile(const std::string& file) {
    auto* w = new MYUI::FixedWindow();
    MYUI::LoadLayoutInto(w, file);
    manager_->AddChild(w, 1);
    manager_->Update(0.0f);
    return w;
  }
  // A template's prototype placed alone in a window of its own size.
  MYUI::Control* LoadTemplateInto(MYUI::Control* prototype) {
    auto* w = new MYUI::FixedWindow();
    w->CurrentSize = w->PreferredSize = prototype->CurrentSize;
    w->AddChild(prototype, 1);
    manager_->AddChild(w, 1);
    manager_->Update(0.0f);
    return prototype;
  }

  std::vector<std::string> Check(MYUI::Control* root, const std::string& where,
                                 const ScreenKit::LayoutNotes& notes) {
    return ScreenKit::CheckLayoutTree(root, where, notes, std::cref(texts_));
  }
  static std::vector<std::string> Files(const std::string& folder, const std::string& ext) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(std::string(LANEBEAT_BUNDLE_DIR) + "/ui/" + folder))
      if (e.path().extension() == ext) out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  ShippedTexts texts_;
  MYUI::UIManager* manager_ = nullptr;

 private:
  std::string savedCwd_, savedBundle_;
  std::unique_ptr<lbtest::ScopedLogMute> mute_;
  std::unique_ptr<lbtest::ScopedValue<std::string>> animRoot_;
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

TEST_F(LayoutCheck, EveryShippedLayoutAndTemplateReadsRight) {
  ASSERT_GT(texts_.size(), 500u) << "the text table and its names were read";
  const std::vector<std::string> layouts = Files("Tap", ".uilayout");
  const std::vector<std::string> templates = Files("Template", ".uitmp");
  ASSERT_GT(layouts.size(), 100u);
  ASSERT_GT(templates.size(), 50u);
  const size_t animationLists = SpriteAnimationMgr::GetInstance()->byName.size();
  std::vector<std::string> faults;
  for (const std::string& name : layouts) {
    const std::string file = "Tap/" + name + ".uilayout";
    MYUI::Control* w = LoadLayoutFile(file);
    for (std::string& f : Check(w, name, ScreenKit::ReadLayoutNotes(file))) faults.push_back(std::move(f));
  }
  for (const std::string& name : templates) {
    const ScreenKit::LayoutNotes notes = ScreenKit::ReadLayoutNotes("Template/" + name + ".uitmp");
    for (MYUI::Control* prototype : MYUI::LoadTemplate(name)) {
      MYUI::Control* c = LoadTemplateInto(prototype);
      for (std::string& f : Check(c, name, notes)) faults.push_back(std::move(f));
    }
  }
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << Joined(faults);
  EXPECT_EQ(SpriteAnimationMgr::GetInstance()->byName.size(), animationLists)
      << "the check leaves no animation list behind for the screen tests after it";
}

// The accuracy bar the game-over stages draw on the display list lies on
// its track inside each game-over panel, between the accuracy line and the
// comment, never outside the panel or under a text.
TEST_F(LayoutCheck, TheGameOverBarLiesInsideItsPanelBetweenItsTexts) {
  const MYUI::Rect bar{int32_t(GamePlay::GameOverFade::kBarX), int32_t(GamePlay::GameOverFade::kBarY),
                       int32_t(GamePlay::GameOverFade::kBarX + GamePlay::GameOverFade::kBarScale),
                       int32_t(GamePlay::GameOverFade::kBarY) + 12};
  for (const char* layout : {"GameOver", "FloorGameOver", "PaPaGameOver"}) {
    SCOPED_TRACE(layout);
    MYUI::Control* w = LoadLayoutFile(std::string("Tap/") + layout + ".uilayout");
    auto box = [&](const char* name) {
      MYUI::Control* c = w->FindControlByName(name);
      EXPECT_NE(c, nullptr) << name;
      if (c == nullptr) return MYUI::Rect{};
      const MYUI::Point p = c->GetScreenPosition();
      return MYUI::Rect{p.x, p.y, p.x + c->CurrentSize.width, p.y + c->CurrentSize.height};
    };
    const MYUI::Rect panel = box("Panel1"), accuracy = box("Label4"), comment = box("Label1");
    EXPECT_TRUE(panel.left < bar.left && bar.right < panel.right && panel.top < bar.top && bar.bottom < panel.bottom)
        << "panel " << panel.left << ".." << panel.right;
    EXPECT_LE(accuracy.bottom, bar.top);
    EXPECT_GE(comment.top, bar.bottom);
  }
}

// Every effect that plays at its control is drawn on what the control
// covers: centred on its box, or from a point control at the centre of
// what it decorates.
TEST_F(LayoutCheck, EveryShippedEffectIsDrawnOnWhatItDecorates) {
  ShippedEffectArt art;
  const ScreenKit::AnimationAreaLookup area = std::ref(art);
  std::vector<std::string> faults;
  size_t effects = 0;
  auto check = [&](MYUI::Control* root, const std::string& where, const std::string& file, bool isScreen) {
    std::vector<MYUI::Control*> open{root};
    while (!open.empty()) {
      MYUI::Control* c = open.back();
      open.pop_back();
      if (c->LoopAnim && c->LoopAnim->Modifier == 1) ++effects;
      open.insert(open.end(), c->Children.begin(), c->Children.end());
    }
    const MYUI::Rect screen{0, 0, 960, 640};
    for (std::string& f :
         ScreenKit::CheckEffectPlacement(root, where, area, ScreenKit::ReadLayoutNotes(file), isScreen ? &screen : nullptr))
      faults.push_back(std::move(f));
  };
  for (const std::string& name : Files("Tap", ".uilayout")) {
    const std::string file = "Tap/" + name + ".uilayout";
    MYUI::Control* w = LoadLayoutFile(file);
    // A window smaller than the screen is a popup or a part, placed by
    // its screen: only its own box is known.
    check(w, name, file, w->CurrentSize.width >= 960 && w->CurrentSize.height >= 640);
  }
  for (const std::string& name : Files("Template", ".uitmp"))
    for (MYUI::Control* prototype : MYUI::LoadTemplate(name))
      check(LoadTemplateInto(prototype), name, "Template/" + name + ".uitmp", false);
  EXPECT_GT(effects, 200u) << "the layouts' effects were found";
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << Joined(faults);
}

// Where an animation draws around its origin: each key's frame placed by
// its scale, translation, angle and mirror flags, all keys of all layers.
TEST(EffectArea, IsTheUnionOfTheKeysAsPlaced) {
  const auto bounds = [](const std::string& container, int index) -> std::optional<bsprite::Rect> {
    if (container != "Fx") return std::nullopt;
    if (index == 0) return bsprite::Rect{-50, -50, 100, 100};  // a glow centred on its origin
    if (index == 1) return bsprite::Rect{0, 0, 40, 20};        // art drawn from its origin
    return std::nullopt;
  };
  struct Case {
    const char* keys;
    ScreenKit::EffectArea want;
  } cases[] = {
      {"<Key><SpriteFrame>Fx,glow,0</SpriteFrame></Key>", {-50, -50, 50, 50}},
      {"<Key><SpriteFrame>Fx,glow,0</SpriteFrame><Scale>1.6,1.6</Scale></Key>"
       "<Key><SpriteFrame>Fx,glow,0</SpriteFrame><Scale>2.3,1</Scale></Key>",
       {-115, -80, 115, 80}},
      {"<Key><SpriteFrame>Fx,glow,0</SpriteFrame><Trans>60,22</Trans><Scale>0.5,0.5</Scale></Key>", {35, -3, 85, 47}},
      {"<Key><SpriteFrame>Fx,art,1</SpriteFrame><Scale>2,2</Scale></Key>", {0, 0, 80, 40}},
      {"<Key><SpriteFrame>Fx,art,1</SpriteFrame><Angle>90</Angle></Key>", {-20, 0, 0, 40}},
      {"<Key><SpriteFrame>Fx,art,1</SpriteFrame><Flags>1</Flags></Key>", {-40, 0, 0, 20}},
  };
  for (const Case& c : cases) {
    TiXmlDocument doc;
    doc.Parse((std::string("<Anim Name=\"A\"><LayerList><Layer>") + c.keys + "</Layer></LayerList></Anim>").c_str());
    std::string why;
    const auto area = ScreenKit::AnimationArea(doc.RootElement(), bounds, &why);
    ASSERT_TRUE(area) << c.keys << ": " << why;
    EXPECT_NEAR(area->left, c.want.left, 0.01) << c.keys;
    EXPECT_NEAR(area->top, c.want.top, 0.01) << c.keys;
    EXPECT_NEAR(area->right, c.want.right, 0.01) << c.keys;
    EXPECT_NEAR(area->bottom, c.want.bottom, 0.01) << c.keys;
  }
  for (const char* keys : {"", "<Key><SpriteFrame>Fx,gone,7</SpriteFrame></Key>",
                           "<Key><SpriteFrame>Other,glow,0</SpriteFrame></Key>", "<Key><Scale>2,2</Scale></Key>"}) {
    TiXmlDocument doc;
    doc.Parse((std::string("<Anim Name=\"A\"><LayerList><Layer>") + keys + "</Layer></LayerList></Anim>").c_str());
    std::string why;
    EXPECT_FALSE(ScreenKit::AnimationArea(doc.RootElement(), bounds, &why)) << keys;
    EXPECT_FALSE(why.empty()) << keys;
  }
}

// The planted effects: a centred glow on the 120x44 box of a share button
// lands on the box's corner; the same glow on a point control, or moved by
// its key to the box's centre, sits right; art drawn from its corner that
// scales up grows past its box's centre; a name the lists lack is seen.
TEST_F(LayoutCheck, PlantedEffectFaultsAreSeen) {
  const ScreenKit::AnimationAreaLookup area = [](const std::string& file, const std::string& name,
                                                 std::string* why) -> std::optional<ScreenKit::EffectArea> {
    if (file != "Planted.xml") {
      *why = "no animation list of that name";
      return std::nullopt;
    }
    if (name == "ShareGlow") return ScreenKit::EffectArea{-80, -40, 80, 40};
    if (name == "ShareGlowMoved") return ScreenKit::EffectArea{-20, -18, 140, 62};
    if (name == "CornerGrow") return ScreenKit::EffectArea{0, 0, 240, 88};
    *why = "its list has no animation of that name";
    return std::nullopt;
  };
  auto* w = new MYUI::FixedWindow();
  w->name = "Ranks";
  w->CurrentSize = w->PreferredSize = {960, 640};
  manager_->AddChild(w, 1);
  MYUI::Control* glow = MYUI::CreateControl("Picture");
  glow->name = "PictureShareSfx";
  glow->Position = {700, 18};
  w->AddChild(glow, 1);
  manager_->Update(0.0f);
  ASSERT_NE(glow->LoopAnim, nullptr);
  glow->LoopAnim->animFile = "Planted.xml";
  glow->LoopAnim->Modifier = 1;

  struct Case {
    MYUI::Size size;
    const char* anim;
    const char* fault;  // null: none
  } cases[] = {
      {{120, 44}, "ShareGlow", "PictureShareSfx: Planted.xml/ShareGlow is drawn around 0,0, not the centre of its 120x44 box"},
      {{2, 2}, "ShareGlow", nullptr},
      {{4, 4}, "ShareGlow", nullptr},
      {{120, 44}, "ShareGlowMoved", nullptr},
      {{12, 2}, "ShareGlow", "not the centre of its 12x2 box"},
      {{120, 44}, "CornerGrow", "drawn around 120,44, not the centre of its 120x44 box"},
      {{2, 2}, "Gone", "PictureShareSfx: plays Planted.xml/Gone: its list has no animation of that name"},
  };
  for (const Case& c : cases) {
    glow->CurrentSize = glow->PreferredSize = c.size;
    glow->LoopAnim->animName = c.anim;
    const auto faults = ScreenKit::CheckEffectPlacement(w, "planted", area);
    if (!c.fault) {
      EXPECT_TRUE(faults.empty()) << c.anim << " " << c.size.width << "x" << c.size.height << ":\n" << Joined(faults);
      continue;
    }
    ASSERT_EQ(faults.size(), 1u) << c.anim << ":\n" << Joined(faults);
    EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
  }
  glow->LoopAnim->Modifier = 0;  // drives its control instead of being drawn at it
  glow->CurrentSize = {120, 44};
  glow->LoopAnim->animName = "ShareGlow";
  EXPECT_TRUE(ScreenKit::CheckEffectPlacement(w, "planted", area).empty());
}

// The planted effects over texts: a title's glow on a result screen lies
// over the title and the share button's caption unless the layout says it
// lights them; a hidden glow or a hidden text is the code's to keep apart;
// a glow near the screen's edge reaches off it, which a template's row,
// having no screen of its own, cannot tell.
TEST_F(LayoutCheck, PlantedEffectsOverTextsAndOffTheScreenAreSeen) {
  const ScreenKit::AnimationAreaLookup area = [](const std::string&, const std::string& name,
                                                 std::string*) -> std::optional<ScreenKit::EffectArea> {
    if (name == "Glow") return ScreenKit::EffectArea{-60, -60, 60, 60};
    return ScreenKit::EffectArea{-2, -2, 2, 2};  // "Spark"
  };
  auto* w = new MYUI::FixedWindow();
  w->name = "Result";
  w->CurrentSize = w->PreferredSize = {960, 640};
  manager_->AddChild(w, 1);
  auto* title = static_cast<MYUI::Label*>(MYUI::CreateControl("Label"));
  title->name = "LabelTitle";
  title->Position = {300, 20};
  title->CurrentSize = title->PreferredSize = {360, 40};
  w->AddChild(title, 1);
  auto* share = static_cast<MYUI::Label*>(MYUI::CreateControl("Button"));
  share->name = "BtnShare";
  share->Position = {700, 560};
  share->CurrentSize = share->PreferredSize = {200, 52};
  share->TextKey = "SHARE";
  w->AddChild(share, 1);
  auto* plain = MYUI::CreateControl("Button");  // a picture button: no caption to cover
  plain->name = "BtnBack";
  plain->Position = {20, 20};
  plain->CurrentSize = plain->PreferredSize = {60, 60};
  w->AddChild(plain, 1);
  MYUI::Control* glow = MYUI::CreateControl("Picture");
  glow->name = "PictureLightSfx";
  glow->CurrentSize = glow->PreferredSize = {1, 1};
  w->AddChild(glow, 1);
  manager_->Update(0.0f);
  glow->LoopAnim->animFile = "Planted.xml";
  glow->LoopAnim->Modifier = 1;
  const MYUI::Rect screen{0, 0, 960, 640};
  const ScreenKit::LayoutNotes none;
  ScreenKit::LayoutNotes lightsTitle;
  lightsTitle["Result/PictureLightSfx"].overlays = "LabelTitle";
  ScreenKit::LayoutNotes titleSaysSo;
  titleSaysSo["Result/LabelTitle"].overlays = "PictureLightSfx";

  struct Case {
    const char* what;
    MYUI::Point at;
    const char* anim;
    const ScreenKit::LayoutNotes* notes;
    bool glowShown, titleShown;
    std::vector<std::string> faults;  // each seen in one line, in order
  } cases[] = {
      {"glow on the title", {480, 40}, "Glow", &none, true, true,
       {"PictureLightSfx: Planted.xml/Glow (420,-20 to 540,100) covers the text Result/LabelTitle",
        "reaches off the screen"}},
      {"glow lower, on the title", {480, 70}, "Glow", &none, true, true, {"covers the text Result/LabelTitle (300,20 to 660,60)"}},
      {"noted by the glow", {480, 70}, "Glow", &lightsTitle, true, true, {}},
      {"noted by the title", {480, 70}, "Glow", &titleSaysSo, true, true, {}},
      {"hidden glow", {480, 70}, "Glow", &none, false, true, {}},
      {"hidden title", {480, 70}, "Glow", &none, true, false, {}},
      {"on the share caption", {800, 520}, "Glow", &lightsTitle, true, true, {"covers the text Result/BtnShare"}},
      {"in the open", {480, 300}, "Glow", &none, true, true, {}},
      {"on a picture button", {80, 130}, "Glow", &none, true, true, {}},
      {"past the right edge", {920, 300}, "Glow", &none, true, true, {"(860,240 to 980,360) reaches off the screen"}},
      {"a spark at the edge", {2, 300}, "Spark", &none, true, true, {}},
      {"a spark just past it", {1, 300}, "Spark", &none, true, true, {"reaches off the screen"}},
  };
  for (const Case& c : cases) {
    ScreenKit::SetControlX(glow, c.at.x);
    ScreenKit::SetControlY(glow, c.at.y);
    glow->LoopAnim->animName = c.anim;
    glow->Visible = c.glowShown;
    title->Visible = c.titleShown;
    manager_->Update(0.0f);
    const auto faults = ScreenKit::CheckEffectPlacement(w, "planted", area, *c.notes, &screen);
    ASSERT_EQ(faults.size(), c.faults.size()) << c.what << ":\n" << Joined(faults);
    for (size_t i = 0; i < faults.size(); ++i) EXPECT_NE(faults[i].find(c.faults[i]), std::string::npos) << c.what << ": " << faults[i];
  }
  // A row of a list has no screen: only its texts are kept clear.
  ScreenKit::SetControlX(glow, 920);
  ScreenKit::SetControlY(glow, 300);
  glow->Visible = title->Visible = true;
  manager_->Update(0.0f);
  EXPECT_TRUE(ScreenKit::CheckEffectPlacement(w, "planted", area, none).empty());
}

// The planted faults: a long text in a row's 132-pixel label, a label laid
// over its sibling number, a control past its parent's edge; and the same
// overlap allowed once the layout says the badge is drawn over its tab.
TEST_F(LayoutCheck, PlantedFaultsAreSeen) {
  auto* w = new MYUI::FixedWindow();
  w->name = "Row";
  w->CurrentSize = w->PreferredSize = {208, 34};
  ScreenKit::LayoutNotes notes;
  std::string& textShows = notes["Row/LabelMiss"].shows;
  std::string& numberShows = notes["Row/LabelAddValue"].shows;
  std::string& numberOverlays = notes["Row/LabelAddValue"].overlays;
  manager_->AddChild(w, 1);
  auto label = [&](const char* name, int x, int width) {
    auto* l = static_cast<MYUI::Label*>(MYUI::CreateControl("Label"));
    l->name = name;
    l->Position = {x, 0};
    l->CurrentSize = l->PreferredSize = {width, 34};
    l->TextFont = MYUI::FontDesc(0, 16, 0);
    w->AddChild(l, 1);
    return l;
  };
  label("LabelMiss", 6, 132);
  MYUI::Label* number = label("LabelAddValue", 138, 64);
  numberShows = "#4";
  manager_->Update(0.0f);
  EXPECT_TRUE(Check(w, "planted", notes).empty()) << Joined(Check(w, "planted", notes));

  textShows = "=" + std::string(40, 'x');
  auto faults = Check(w, "planted", notes);
  ASSERT_EQ(faults.size(), 1u) << Joined(faults);
  EXPECT_NE(faults[0].find("LabelMiss: \"xxxx"), std::string::npos) << faults[0];
  EXPECT_NE(faults[0].find("in a 132 px box"), std::string::npos) << faults[0];

  textShows = "=Perfect +3";
  faults = Check(w, "planted", notes);
  EXPECT_TRUE(faults.empty()) << Joined(faults);

  textShows.clear();
  ScreenKit::SetControlX(number, 100);
  manager_->Update(0.0f);
  faults = Check(w, "planted", notes);
  ASSERT_EQ(faults.size(), 1u) << Joined(faults);
  EXPECT_NE(faults[0].find("LabelAddValue: overlaps LabelMiss"), std::string::npos) << faults[0];

  ScreenKit::SetControlX(number, 160);  // past the row's end
  manager_->Update(0.0f);
  faults = Check(w, "planted", notes);
  ASSERT_EQ(faults.size(), 1u) << Joined(faults);
  EXPECT_NE(faults[0].find("LabelAddValue: reaches outside its parent"), std::string::npos) << faults[0];

  ScreenKit::SetControlX(number, 120);
  ScreenKit::SetControlWidth(number, 80);
  numberOverlays = "LabelMiss";
  manager_->Update(0.0f);
  faults = Check(w, "planted", notes);
  EXPECT_TRUE(faults.empty()) << Joined(faults);

  numberShows = "kNoSuchText";
  faults = Check(w, "planted", notes);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("Shows names no text: kNoSuchText"), std::string::npos) << faults[0];
}

// A caption laid over its button in a box wider than the button: its box
// holds the words, but they spill off the button into the next one.
TEST_F(LayoutCheck, PlantedCaptionSpillingOffItsButtonIsSeen) {
  auto* w = new MYUI::FixedWindow();
  w->name = "Pause";
  w->CurrentSize = w->PreferredSize = {400, 60};
  manager_->AddChild(w, 1);
  auto add = [&](const char* kind, const char* name, int x, int width) {
    MYUI::Control* c = MYUI::CreateControl(kind);
    c->name = name;
    c->Position = {x, 0};
    c->CurrentSize = c->PreferredSize = {width, 52};
    w->AddChild(c, 1);  // front to back, as a layout lists them
    return c;
  };
  auto* caption = static_cast<MYUI::Label*>(add("Label", "LabelBack", 0, 280));
  caption->TextFont = MYUI::FontDesc(0, 20, 0);
  caption->TextAlign = 4;
  add("Button", "BtnBack", 80, 120);
  add("Button", "BtnAgain", 206, 120);
  manager_->Update(0.0f);
  ScreenKit::LayoutNotes notes;
  notes["Pause/LabelBack"].shows = "=Back";
  EXPECT_TRUE(Check(w, "planted", notes).empty()) << Joined(Check(w, "planted", notes));
  notes["Pause/LabelBack"].shows = "=Back to the song list";
  const auto faults = Check(w, "planted", notes);
  ASSERT_EQ(faults.size(), 1u) << Joined(faults);
  EXPECT_NE(faults[0].find("LabelBack: \"Back to the song list\" spills off the button BtnBack it captions"),
            std::string::npos)
      << faults[0];
}

TEST(ShowsValue, ExpandsNamesDigitsAndLiterals) {
  auto lookup = [](const std::string& name) -> std::vector<std::string> {
    if (name == "kCloses") return {"Closes in %d days"};
    if (name == "kPair*") return {"A %s", "B"};
    return {};
  };
  std::vector<std::string> unknown;
  const auto texts = ScreenKit::ExpandShows("kCloses; kCloses(12); #3; =+#; kPair*(Jo); kGone", lookup, &unknown);
  const std::wstring d(1, wchar_t(0xE000));
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_EQ(texts[0], L"Closes in " + d + d + d + d + L" days");
  EXPECT_EQ(texts[1], L"Closes in 12 days");
  EXPECT_EQ(texts[2], d + d + d);
  EXPECT_EQ(texts[3], L"+" + d);
  EXPECT_EQ(texts[4], L"A Jo");
  EXPECT_EQ(texts[5], L"B");
  EXPECT_EQ(unknown, std::vector<std::string>{"kGone"});
}

}  // namespace
