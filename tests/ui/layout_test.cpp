// Layout files: the value kinds, the first-occurrence rule, the UI folder
// prefix and the Upgrade-first rule, templates, animation properties, and
// windows binding their controls by name.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <functional>
#include <map>

#include "engine/sprite_animation.h"
#include "engine/sprite_animation_obj.h"
#include "engine/sprite_instances.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"
#include "ui/animation_ref.h"
#include "ui/button.h"
#include "ui/window.h"
#include "ui/layout.h"
#include "ui/layout_values.h"
#include "ui_fixture.h"

namespace {

using namespace MYUI;

// Two fake containers with four key frames each.
SpriteKFrameIns gFrames[2][4] = {{SpriteKFrameIns(nullptr), SpriteKFrameIns(nullptr), SpriteKFrameIns(nullptr),
                                  SpriteKFrameIns(nullptr)},
                                 {SpriteKFrameIns(nullptr), SpriteKFrameIns(nullptr), SpriteKFrameIns(nullptr),
                                  SpriteKFrameIns(nullptr)}};
// Stands in for the real sprite lookup. Containers "A" and "B" give rows 0 and 1 of gFrames, and
// another container or an index of 4 or more gives null, which the "Missing,x,0" case reads back
// as an empty image.
const SpriteKFrameIns* FakeFrames(const std::string& container, uint16_t index) {
  int c = container == "A" ? 0 : container == "B" ? 1 : -1;
  return c >= 0 && index < 4 ? &gFrames[c][index] : nullptr;
}

// Names a frame by comparing its address with the table, so the expected strings below can be
// plain text: frame 1 of B with borders of 4 gives "B1/4,4,4,4". A frame from elsewhere gives "?",
// distinct from "empty" for no frame at all.
std::string Describe(const ImageRef& i) {
  if (!i.frame) return "empty";
  for (int c = 0; c < 2; ++c)
    for (int k = 0; k < 4; ++k)
      if (i.frame == &gFrames[c][k])
        return std::string(c ? "B" : "A") + std::to_string(k) + "/" + std::to_string(i.border[0]) + "," +
               std::to_string(i.border[1]) + "," + std::to_string(i.border[2]) + "," + std::to_string(i.border[3]);
  return "?";
}

TEST(LayoutValues, EveryKindReadsItsSyntaxAndKeepsTheFieldOtherwise) {
  // ReadImage reaches the frames through this global resolver. The last line of the test sets it
  // back to null so that nothing later resolves into gFrames.
  SetImageFrameResolver(&FakeFrames);
  using Read = std::function<std::string(const TiXmlElement*)>;
  // Each reader below starts its field at a marker value, so a field that was kept can be told
  // from one that was read. A bool has no spare value, hence two readers: from false shows that a
  // word means true, from true shows that a word means false or is ignored.
  const Read boolFromFalse = [](const TiXmlElement* e) {
    bool b = false;
    ReadBool(e, "V", b);
    return std::string(b ? "1" : "0");
  };
  const Read boolFromTrue = [](const TiXmlElement* e) {
    bool b = true;
    ReadBool(e, "V", b);
    return std::string(b ? "1" : "0");
  };
  // Colours are written as signed decimals and printed here as their 32-bit pattern: -1 is
  // FFFFFFFF and -16777216 is FF000000. An empty element leaves 12345678.
  const Read colour = [](const TiXmlElement* e) {
    uint32_t c = 0x12345678;
    ReadColor(e, "V", c);
    char buf[16];
    snprintf(buf, sizeof buf, "%08X", c);
    return std::string(buf);
  };
  // A point needs two numbers, so "10" keeps -9,-9, while further numbers are dropped. Blanks
  // before a number and letters after it do no harm: " 7, -3px" reads as 7,-3.
  const Read point = [](const TiXmlElement* e) {
    Point p{-9, -9};
    ReadPoint(e, "V", p);
    return std::to_string(p.x) + "," + std::to_string(p.y);
  };
  // Four numbers are the minimum here: "1,2,3" leaves all four sides at -9 instead of filling
  // three of them, and a fifth number is ignored.
  const Read rect = [](const TiXmlElement* e) {
    Rect r{-9, -9, -9, -9};
    ReadRect(e, "V", r);
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
  };
  // The third part is a true/false word, and unlike a plain bool it does not keep the old value
  // for an unknown word: "yes" gives 0, not the 9 it started with. With only two parts the whole
  // field is kept.
  const Read font = [](const TiXmlElement* e) {
    FontDesc f(9, 9, 9);
    ReadFontDesc(e, "V", f);
    return std::to_string(f.font) + "," + std::to_string(f.size) + "," + std::to_string(f.style);
  };
  // All five numbers must be there. With four, even the ones that could be read are not stored, so
  // the result is 9 throughout, the colours printed as 00000009.
  const Read detail = [](const TiXmlElement* e) {
    FontStyle s(9, 9, 9, 9, 9);
    ReadFontStyle(e, "V", s);
    char buf[64];
    snprintf(buf, sizeof buf, "%d,%d,%08X,%08X,%08X", s.effect, s.spacing, s.textColor, s.shadowColor,
             s.outlineColor);
    return std::string(buf);
  };
  // Starting from B3 separates two outcomes: "B3/0,0,0,0" means the text was malformed and the
  // field was kept, "empty" means the text was well formed but the resolver had no such frame.
  // Borders come as a full set of four or not at all, so two of them make the text malformed.
  const Read image = [](const TiXmlElement* e) {
    ImageRef i = ImageRef::ImageRefFromFrame(&gFrames[1][3]);
    ReadImage(e, "V", i);
    return Describe(i);
  };
  // Reading stops at the first character that does not belong to a whole number, so "12abc" gives
  // 12 and "0.5" gives 0.
  const Read shortInt = [](const TiXmlElement* e) {
    int16_t s = 7;
    ReadShort(e, "V", s);
    return std::to_string(s);
  };
  // Each row pairs a snippet with the reader for its kind. The pointers refer to the local lambdas
  // above, so the table must not outlive them.
  struct Case {
    const char* xml;
    const Read* read;
    const char* expected;
  } cases[] = {
      {"<V>True</V>", &boolFromFalse, "1"},
      {"<V>true</V>", &boolFromFalse, "1"},
      {"<V>TRUE</V>", &boolFromFalse, "1"},
      {"<V>tRUE</V>", &boolFromFalse, "0"},
      {"<V>False</V>", &boolFromTrue, "0"},
      {"<V>false</V>", &boolFromTrue, "0"},
      {"<V>FALSE</V>", &boolFromTrue, "0"},
      {"<V>yes</V>", &boolFromTrue, "1"},
      {"<V>0</V>", &boolFromTrue, "1"},
      {"<V/>", &boolFromTrue, "1"},
      {"", &boolFromTrue, "1"},
      {"<V>-1</V>", &colour, "FFFFFFFF"},
      {"<V>-16777216</V>", &colour, "FF000000"},
      {"<V>16777215</V>", &colour, "00FFFFFF"},
      {"<V/>", &colour, "12345678"},
      {"<V>10</V>", &point, "-9,-9"},
      {"<V>10,20</V>", &point, "10,20"},
      {"<V>10,20,30</V>", &point, "10,20"},
      {"<V> 7, -3px</V>", &point, "7,-3"},
      {"<V>1,2,3</V>", &rect, "-9,-9,-9,-9"},
      {"<V>1,2,3,4,5</V>", &rect, "1,2,3,4"},
      {"<V>2,24,true</V>", &font, "2,24,1"},
      {"<V>2,24,yes</V>", &font, "2,24,0"},
      {"<V>2,24</V>", &font, "9,9,9"},
      {"<V>1,2,-1,-16777216,255</V>", &detail, "1,2,FFFFFFFF,FF000000,000000FF"},
      {"<V>1,2,-1,-16777216</V>", &detail, "9,9,00000009,00000009,00000009"},
      {"<V>A,label,3</V>", &image, "A3/0,0,0,0"},
      {"<V>B,label,1,4,4,4,4</V>", &image, "B1/4,4,4,4"},
      {"<V>A,label</V>", &image, "B3/0,0,0,0"},
      {"<V>A,label,1,4,4</V>", &image, "B3/0,0,0,0"},
      {"<V>Missing,x,0</V>", &image, "empty"},
      {"<V>-2</V>", &shortInt, "-2"},
      {"<V>12abc</V>", &shortInt, "12"},
      {"<V>0.5</V><V>0.25</V>", &shortInt, "0"},  // the first occurrence counts
      {"<V>3</V><V>4</V>", &point, "-9,-9"},
      {"<V>3,4</V><V>5,6</V>", &point, "3,4"},
  };
  for (const auto& c : cases) {
    // The snippet is wrapped in a parent element because the readers look for a child named V.
    // That also lets the empty snippet parse and lets two V elements stand side by side for the
    // first-occurrence rows.
    TiXmlDocument doc;
    doc.Parse((std::string("<C>") + c.xml + "</C>").c_str());
    ASSERT_FALSE(doc.Error()) << c.xml;
    EXPECT_EQ((*c.read)(doc.RootElement()), c.expected) << c.xml;
  }
  // A text-detail or image entry may be the list's child element itself.
  TiXmlDocument doc;
  // Here the root is itself the TextDetail element and has no child of that name, so the spacing
  // of 3 can only come from the element passed in.
  doc.Parse("<TextDetail>0,3,-1,-1,-1</TextDetail>");
  FontStyle s;
  ReadFontStyle(doc.RootElement(), "TextDetail", s);
  EXPECT_EQ(s.spacing, 3);
  SetImageFrameResolver(nullptr);
}

// A bundle and a data folder of our own for the file rules.
class LayoutFiles : public lbtest::UiFixture {
 protected:
  // The old directories and folder prefix are saved before they are overwritten; saving them later
  // would make TearDown restore the test's own paths.
  void SetUp() override {
    lbtest::UiFixture::SetUp();
    savedBundle = lb::BundleDir();
    savedData = lb::DataDir();
    savedSln = Config::GetInstance()->SLNRelativePath;
    lb::SetBundleDir(bundle.path());
    lb::SetDataDir(data.path());
  }
  // Undoes SetUp in reverse: the process-wide paths go back first, then the base fixture is taken
  // down.
  void TearDown() override {
    lb::SetBundleDir(savedBundle);
    lb::SetDataDir(savedData);
    Config::GetInstance()->SLNRelativePath = savedSln;
    lbtest::UiFixture::TearDown();
  }
  static std::string Layout(const char* windowXml) {
    return std::string("<?xml version='1.0'?><Layout>") + windowXml + "</Layout>";
  }

  // googletest builds a new fixture object for each test, so files written by one test are not
  // seen by the next.
  lbtest::TempDir bundle, data;
  std::string savedBundle, savedData, savedSln;
};

// The folder is put in front of the layout name as plain text: "ui" and "Tap/B.uilayout" give
// "uiTap/B.uilayout", which is why that file is written into a folder of that odd name.
TEST_F(LayoutFiles, UiFolderIsAPrefixAndUpgradedCopiesWin) {
  bundle.Write("ui/Tap/A.uilayout", Layout("<FixedWindow Name='shipped'/>"));
  bundle.Write("uiTap/B.uilayout", Layout("<FixedWindow Name='glued'/>"));
  // The same relative path exists in the bundle too, with another window name, so the loaded name
  // tells which of the two copies was read.
  data.Write("Documents/Upgrade/ui/Tap/C.uilayout", Layout("<FixedWindow Name='updated'/>"));
  bundle.Write("ui/Tap/C.uilayout", Layout("<FixedWindow Name='old'/>"));
  struct Case {
    const char* folder;
    const char* name;
    const char* expected;
  } cases[] = {
      {"ui/", "Tap/A.uilayout", "shipped"},
      {"ui", "Tap/B.uilayout", "glued"},  // no separator is added
      {"ui/", "Tap/C.uilayout", "updated"},
  };
  for (const auto& c : cases) {
    Config::GetInstance()->SLNRelativePath = c.folder;
    // A new window for each row, so a name left from the row before cannot make a failed load look
    // right.
    FixedWindow w;
    w.LoadLayout(c.name, 0);
    EXPECT_EQ(w.name, c.expected) << c.name;
  }

  Config::GetInstance()->SLNRelativePath = "ui/";
  lbtest::ScopedLogMute mute;
  // Muted lines are still counted, which the comparison after the loop relies on.
  unsigned before = lb::LogLineCount();
  // Neither element is closed, so the file is found but does not parse. The other bad name has no
  // file at all.
  bundle.Write("ui/Tap/Broken.uilayout", "<Layout><FixedWindow Name='x'>");
  for (const char* bad : {"Tap/Missing.uilayout", "Tap/Broken.uilayout"}) {
    FixedWindow w;
    w.LoadLayout(bad, 0);
    EXPECT_TRUE(w.Children.empty()) << bad;
    EXPECT_EQ(w.name, "") << bad;
  }
  // At least one line for each of the two files.
  EXPECT_GE(lb::LogLineCount(), before + 2);
}

// Three elements go in and two prototypes come out: a type that is not known is skipped without
// failing the rest. The order of the file is kept, so index 0 is the Label and index 1 the Button.
TEST_F(LayoutFiles, TemplatesGiveLoadedPrototypes) {
  Config::GetInstance()->SLNRelativePath = "ui/";
  bundle.Write("ui/Template/Row.uitmp",
               "<Template><Label Name='a'><TextKey>first</TextKey></Label><Unknown Name='u'/>"
               "<Button Name='b'><Size>30,20</Size></Button></Template>");
  std::vector<Control*> protos = LoadTemplate("Row");
  ASSERT_EQ(protos.size(), 2u);
  // The label already shows its key text although the test never calls OnLoaded, so the prototypes
  // come back fully loaded.
  EXPECT_EQ(static_cast<Label*>(protos[0])->Text, L"first");
  EXPECT_EQ(protos[1]->CurrentSize, (Size{30, 20}));
  // The clone is released on its own, apart from the prototypes, each of which the caller of
  // LoadTemplate releases as well.
  Control* copy = protos[1]->Clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy->GetClassInfo()->name, "Button");
  copy->Release();
  for (Control* c : protos) c->Release();
}

// A popup's Close, Caption and Content hold names of its controls. Binding needs both the name and
// a fitting class; a control of a derived class fits, so the button named Body can serve as the
// content label.
TEST_F(LayoutFiles, PopupBindsItsControlsByNameOnlyWhenTheyAreOfTheirClass) {
  Config::GetInstance()->SLNRelativePath = "ui/";
  bundle.Write("ui/Tap/Ask.uilayout",
               Layout("<PopupWindow Name='Ask'><Close>Shut</Close><Caption>Head</Caption><Content>Body</Content>"
                      "<Size>400,300</Size><Children>"
                      "<Button Name='Shut'><Position>350,0</Position><Size>50,50</Size></Button>"
                      "<Label Name='Head'/><Button Name='Body'/></Children></PopupWindow>"));
  // Names and classes are crossed on purpose: Close names a label, Caption names a picture, and
  // Content names a control that does not exist. Each must leave a null pointer, not one cast to
  // the wrong class.
  bundle.Write("ui/Tap/Odd.uilayout",
               Layout("<PopupWindow Name='Odd'><Close>Head</Close><Caption>Shut</Caption><Content>Nobody</Content>"
                      "<Children><Picture Name='Shut'/><Label Name='Head'/></Children></PopupWindow>"));
  // Allocated because it is added to the manager further down; the other popup is never added and
  // can live on the stack.
  auto* ask = new PopupWindow();
  ask->LoadLayout("Tap/Ask.uilayout", 0);
  EXPECT_EQ(ask->closeButton, ask->FindControlByName("Shut"));
  EXPECT_EQ(ask->captionLabel, ask->FindControlByName("Head"));
  EXPECT_EQ(ask->contentLabel, ask->FindControlByName("Body")) << "a button is a label";
  PopupWindow odd;
  odd.LoadLayout("Tap/Odd.uilayout", 0);
  EXPECT_EQ(odd.closeButton, nullptr) << "a label is not a button";
  EXPECT_EQ(odd.captionLabel, nullptr) << "a picture is not a label";
  EXPECT_EQ(odd.contentLabel, nullptr);

  // The bound close button closes the popup: hidden at the update after
  // the click (no close animation).
  manager->AddChild(ask, 1);
  ask->SetVisible(false);
  ask->SetVisible(true);
  Frame();
  // The button covers x 350 to 400 and y 0 to 50 within the popup, so 370,20 is inside it when the
  // popup sits at the origin. Press and release are at the same point to make a click.
  Down(370, 20);
  Up(370, 20);
  EXPECT_FALSE(ask->Visible);
  EXPECT_EQ(ask->closeState, 0);
}

// The first two popups keep the default limit group and the last one gets group 3. Showing the
// second hides the first, while the third stays open although it was shown in between.
TEST_F(LayoutFiles, PopupsOfOneLimitGroupExcludeEachOther) {
  PopupWindow* p[3];
  for (int i = 0; i < 3; ++i) {
    p[i] = new PopupWindow();
    // The field is set directly so that the popups start hidden without going through SetVisible,
    // whose group rule is what the test is about.
    p[i]->Visible = false;
    manager->AddChild(p[i], 1);
  }
  p[2]->LimitGroup = 3;
  p[0]->SetVisible(true);
  p[2]->SetVisible(true);
  p[1]->SetVisible(true);
  EXPECT_FALSE(p[0]->Visible);
  EXPECT_TRUE(p[1]->Visible);
  EXPECT_TRUE(p[2]->Visible);
}

// Follows an animation from the layout into its control: the alpha runs from 1 to 0.25 and, as
// Loop is false, stays at the value of the last key once that is passed.
TEST_F(LayoutFiles, AnimationPropertyDrivesItsControl) {
  bundle.Write("anim/Fx.xml",
               "<AnimList><Anim Name='fade'><Loop>false</Loop><LayerList><Layer>"
               "<Key><Time>0</Time><Alpha>1</Alpha></Key><Key><Time>10</Time><Alpha>0.25</Alpha></Key>"
               "</Layer></LayerList></Anim></AnimList>");
  SpriteAnimationMgr* anims = SpriteAnimationMgr::GetInstance();
  // The animation manager is a singleton, so its root path must be put back when the test ends;
  // the scoped value does that even if an assertion leaves early.
  lbtest::ScopedValue<std::string> root(anims->rootPath, bundle.path() + "/anim/");
  TiXmlDocument doc;
  // AlphaUse has a word that counts as true and TransUse has "yes", which does not, so the flags
  // checked below are 1 and 0.
  doc.Parse(
      "<Picture><LoopAnim><AnimFile>Fx.xml</AnimFile><AnimName>fade</AnimName><Modifier>0</Modifier>"
      "<AlphaUse>true</AlphaUse><TransUse>yes</TransUse></LoopAnim></Picture>");
  Picture pic;
  pic.Load(doc.RootElement());
  ASSERT_TRUE(pic.LoopAnim->HasPlayer());
  EXPECT_EQ(pic.LoopAnim->Modifier, 0u);
  EXPECT_EQ(pic.LoopAnim->AlphaUse, 1);
  EXPECT_EQ(pic.LoopAnim->TransUse, 0);
  pic.RestartLoopAnim();
  pic.Update(0.35f);  // past the last key
  EXPECT_FLOAT_EQ(pic.Alpha, 0.25f);
  // One factor is written to every component of the player's local scale.
  pic.SetLoopAnimScale(2.0f);
  for (float s : pic.LoopAnim->player->local.scale) EXPECT_FLOAT_EQ(s, 2.0f);

  // An unknown animation name or file leaves no player, even where one
  // was loaded before, and copying a reference without one changes nothing.
  lbtest::ScopedLogMute mute;
  TiXmlDocument refs;
  // A has a good file but an unknown animation name, B has an unknown file, and C is valid.
  refs.Parse("<P><A><AnimFile>Fx.xml</AnimFile><AnimName>none</AnimName><Modifier>1</Modifier></A>"
            "<B><AnimFile>Nowhere.xml</AnimFile><AnimName>fade</AnimName></B>"
            "<C><AnimFile>Fx.xml</AnimFile><AnimName>fade</AnimName></C></P>");
  AnimationRef a, b;
  // Both references first get a working player from C. Only then can the failed reads show that
  // they remove an old player, not merely that they add none.
  ReadAnimation(refs.RootElement(), "C", a);
  ReadAnimation(refs.RootElement(), "C", b);
  ASSERT_TRUE(a.HasPlayer() && b.HasPlayer());
  ReadAnimation(refs.RootElement(), "A", a);
  ReadAnimation(refs.RootElement(), "B", b);
  EXPECT_FALSE(a.HasPlayer());
  EXPECT_FALSE(b.HasPlayer());
  // The modifier is read even though the animation was not found.
  EXPECT_EQ(a.Modifier, 1u);
  // 7 differs from the 1 held by the source, so a copy that took anything over would show.
  b.Modifier = 7;
  b.CopyFrom(a);
  EXPECT_EQ(b.Modifier, 7u);
}


// A layout that arrived with an update names only files inside the sprite
// and animation roots.
TEST_F(LayoutFiles, ImageAndAnimationNamesStayInsideTheirRoots) {
  // Static so that the resolver below can reach it without a capture. It outlives the test body,
  // hence the clearing before use.
  static std::vector<std::string> asked;
  asked.clear();
  SetImageFrameResolver([](const std::string& container, uint16_t index) {
    asked.push_back(container);
    return FakeFrames(container, index);
  });
  // A subfolder is fine. Refused are a leading slash and any path that climbs above the root, also
  // when ".." comes after a folder: "ui/../../evil" goes down one level and up two.
  const struct {
    const char* text;
    bool allowed;
  } images[] = {
      {"A,x,1", true},
      {"sub/A,x,1", true},
      {"../../../../tmp/x/evil,x,1", false},
      {"/tmp/x/evil,x,1", false},
      {"ui/../../evil,x,1,0,0,0,0", false},
  };
  for (const auto& c : images) {
    SCOPED_TRACE(c.text);
    asked.clear();
    TiXmlDocument doc;
    doc.Parse((std::string("<P><BackImageA>") + c.text + "</BackImageA></P>").c_str());
    // The 9 marks the field; it survives only if a refused name leaves the field untouched.
    ImageRef field;
    field.border[0] = 9;
    const unsigned lines = lb::LogLineCount();
    lb::SetLogMuted(true);
    ReadImage(doc.RootElement(), "BackImageA", field);
    lb::SetLogMuted(false);
    // A refused name must not even reach the resolver, so nothing was asked for.
    EXPECT_EQ(asked.size(), c.allowed ? 1u : 0u);
    if (!c.allowed) {
      EXPECT_EQ(field.border[0], 9) << "the field is kept";
      EXPECT_GT(lb::LogLineCount(), lines);
    }
  }
  SetImageFrameResolver(nullptr);

  const std::string fx =
      "<AnimList><Anim Name='fade'><Loop>false</Loop><LayerList><Layer>"
      "<Key><Time>0</Time><Alpha>1</Alpha></Key></Layer></LayerList></Anim></AnimList>";
  bundle.Write("anim/Fx.xml", fx);
  // The same valid content as the allowed file. If the path were accepted it would load and give a
  // player, so a missing player can only come from the path rule.
  bundle.Write("outside/Evil.xml", fx);
  SpriteAnimationMgr* anims = SpriteAnimationMgr::GetInstance();
  const std::string savedRoot = anims->rootPath;
  anims->rootPath = bundle.path() + "/anim/";
  // The last two name the same existing file, once by climbing out of the root and once by its
  // absolute path.
  const std::string files[] = {"Fx.xml", "../outside/Evil.xml", bundle.path() + "/outside/Evil.xml"};
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    TiXmlDocument doc;
    doc.Parse(("<P><A><AnimFile>" + file + "</AnimFile><AnimName>fade</AnimName></A></P>").c_str());
    AnimationRef a;
    lb::SetLogMuted(true);
    ReadAnimation(doc.RootElement(), "A", a);
    lb::SetLogMuted(false);
    EXPECT_EQ(a.HasPlayer(), file == "Fx.xml");
  }
  anims->rootPath = savedRoot;
}

}  // namespace

namespace {

// Loads `xml` into `control` as a layout element.
void LoadXml(Control& control, const char* xml) {
  // The document is destroyed on return, so the checks that follow see only what the control took
  // over for itself.
  TiXmlDocument doc;
  doc.Parse(xml);
  control.Load(doc.RootElement());
}

TEST(ControlAttributes, ACopyTakesWhatTheLayoutSetExceptWhatStaysWithTheOriginal) {
  PopupWindow popup;
  LoadXml(popup,
          "<PopupWindow Name='P'><Dock>2</Dock><UserString>u</UserString><Size>40,30</Size>"
          "<AcceptButton>ok</AcceptButton><ShowSE>s.wav</ShowSE><Modal>True</Modal><LimitGroup>3</LimitGroup>"
          "<SwitchWindow>Top</SwitchWindow><SwitchToggle>T</SwitchToggle><Close>c</Close>"
          "<Caption>h</Caption><Content>b</Content></PopupWindow>");
  // These two are set in code and not by the layout, yet they must be copied as well.
  popup.UserValue = 7;
  popup.KeepFront = true;
  PopupWindow copy;
  copy.CopyAttributes(&popup);
  EXPECT_EQ(copy.name, "P");
  EXPECT_EQ(copy.Dock, 2);
  EXPECT_EQ(copy.UserString, "u");
  EXPECT_EQ(copy.UserValue, 7);
  EXPECT_TRUE(copy.KeepFront);
  EXPECT_EQ(copy.PreferredSize, (Size{40, 30}));
  // The current size follows the preferred size in the copy without any layout pass.
  EXPECT_EQ(copy.CurrentSize, (Size{40, 30}));
  EXPECT_EQ(copy.AcceptButton, "ok");
  EXPECT_EQ(copy.ShowSE, "s.wav");
  EXPECT_TRUE(copy.Modal);
  EXPECT_EQ(copy.LimitGroup, 3);
  EXPECT_EQ(copy.Close_ + copy.Caption + copy.Content, "chb");
  // Checks the source first: its link was really loaded, so the empty strings in the copy mean
  // that it was left out, not that there was nothing to copy.
  EXPECT_EQ(popup.SwitchWindow + popup.SwitchToggle, "TopT");
  EXPECT_EQ(copy.SwitchWindow + copy.SwitchToggle, "") << "the switch link stays with the original";

  RadioBox radio;
  LoadXml(radio,
          "<RadioBox><Group>-1</Group><Checked>True</Checked><DownSE>d</DownSE><TextKey>k</TextKey>"
          "<TextAlign>2</TextAlign></RadioBox>");
  // The group is an unsigned 16-bit value, so -1 wraps to 0xFFFF.
  EXPECT_EQ(radio.Group, 0xFFFF);
  RadioBox radioCopy;
  radioCopy.CopyAttributes(&radio);
  EXPECT_EQ(radioCopy.Group, 0xFFFF);
  EXPECT_TRUE(radioCopy.Checked);
  EXPECT_EQ(radioCopy.DownSE + radioCopy.TextKey, "dk");
  EXPECT_EQ(radioCopy.TextAlign, 2);

  // From a control of a base class only the base's attributes come over.
  Button button;
  // A value of its own that the radio box's "d" must replace, since a radio box has all the
  // attributes of a button.
  button.DownSE = "mine";
  button.CopyAttributes(&radio);
  EXPECT_EQ(button.DownSE, "d");
  Label label;
  LoadXml(label, "<Label><TextKey>other</TextKey></Label>");
  // A label has no DownSE, so the button keeps the "d" from the copy before while its TextKey
  // changes.
  button.CopyAttributes(&label);
  EXPECT_EQ(button.TextKey, "other");
  EXPECT_EQ(button.DownSE, "d");
}

// Copying appends pictures but replaces texts. The target starts with one of each and the source
// has three pictures and two texts, so the target ends with 1 + 3 = 4 pictures and 2 texts.
TEST(ControlAttributes, CopiedPictureEntriesAddUpWhileTextEntriesAreReplaced) {
  LabelCondition source;
  // The three picture entries show the accepted forms: the DataPicture as the list's child, a
  // DataPicture one level down in another element, and an element without one, which still takes a
  // place in the list.
  LoadXml(source,
          "<LabelCondition><Index>1</Index><DataPictures><DataPicture><Color>1</Color></DataPicture>"
          "<Item><DataPicture><Color>2</Color></DataPicture></Item><Empty/></DataPictures>"
          "<DataTexts><DataText><TextKey>a</TextKey></DataText><DataText><TextKey>b</TextKey></DataText>"
          "</DataTexts></LabelCondition>");
  ASSERT_EQ(source.DataPictures.size(), 3u);
  EXPECT_EQ(source.DataPictures[1].Color, 2u);
  EXPECT_EQ(source.DataPictures[2].Color, 0u) << "an entry without its element keeps its defaults";
  LabelCondition target;
  LoadXml(target,
          "<LabelCondition><DataPictures><DataPicture><Color>9</Color></DataPicture></DataPictures>"
          "<DataTexts><DataText><TextKey>z</TextKey></DataText></DataTexts></LabelCondition>");
  target.CopyAttributes(&source);
  EXPECT_EQ(target.Index, 1);
  ASSERT_EQ(target.DataPictures.size(), 4u);
  EXPECT_EQ(target.DataPictures[0].Color, 9u);
  // Index 2 is the source's entry 1, moved up by the one picture the target already had.
  EXPECT_EQ(target.DataPictures[2].Color, 2u);
  ASSERT_EQ(target.DataTexts.size(), 2u);
  EXPECT_EQ(target.DataTexts[0].TextKey + target.DataTexts[1].TextKey, "ab");
}

}  // namespace
