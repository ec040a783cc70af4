// The drawn-text check over planted screens in the fake font (every
// character 8 px, 'i' 4, 'W' 12): each fault it is for is seen with a
// message naming the window, the control and the text, and what a player
// reads as right passes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/baked_texts.h"
#include "engine/sprite_container.h"
#include "platform/captions.h"
#include "platform/glview.h"
#include "support/temp_dir.h"
#include "ui/button.h"
#include "ui/drawn_text_check.h"
#include "ui/font.h"
#include "ui/image_ref.h"
#include "ui/in_front.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/text_util.h"
#include "ui/window_kit.h"
#include "ui_fixture.h"

namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "\n  " + l;
  return out;
}

class DrawnTextCheck : public lbtest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // A small opaque picture: what any art is to the check.
    lb::FrameImage image;
    image.width = image.height = 4;
    image.rgba.assign(4 * 4 * 4, 0xFF);
    const std::string path = dir_.path() + "/badge.png";
    ASSERT_TRUE(lb::WritePng(path, image));
    art_ = MYUI::ImageRef::FromPicture(path);
    ASSERT_FALSE(art_.IsEmpty());
    page_ = AddWindow();
    page_->name = "Result";
    lb::ForgetBakedTexts();  // no stage drawing of an earlier case
  }
  MYUI::Label* Text(MYUI::Control* parent, const char* name, MYUI::Point at, MYUI::Size size, const wchar_t* text) {
    auto* l = Add<MYUI::Label>(parent, name, at, size);
    l->TextFont = MYUI::FontDesc(0, 16, 0);
    l->SetText(text);
    return l;
  }
  // A sprite container of one 300 x 48 module shown by its one key frame:
  // a banner whose words a test gives it.
  static SpriteOwned<SpriteContainer> BannerSheet() {
    bsprite::File file;
    file.textures = {"banner"};
    file.modules = {{0, 0, 0, 0, 300, 48}};
    file.moduleRefs = {{0, 0, 0, 0}};
    file.keyFrames = {{1, 0, 0, {0, 0, 300, 48}}};
    return SpriteOwned<SpriteContainer>(new SpriteContainer(file, ""));
  }
  // A centred caption in a 240 px label over the first of two buttons side
  // by side, the first `backWidth` wide (front to back: the caption is
  // drawn after the buttons).
  void CaptionOnButtons(MYUI::Control* w, const wchar_t* caption, int backWidth) {
    Text(w, "LabelBack", {60, 100}, {240, 40}, caption)->TextAlign = 4;
    Add<MYUI::Button>(w, "BtnBack", {120, 100}, {backWidth, 40})->BackImageA = art_;
    Add<MYUI::Button>(w, "BtnNext", {125 + backWidth, 100}, {120, 40})->BackImageA = art_;
  }
  MYUI::Control* Picture(MYUI::Control* parent, const char* name, MYUI::Point at, MYUI::Size size) {
    auto* p = Add<MYUI::Picture>(parent, name, at, size);
    p->BackImageA = art_;
    return p;
  }
  std::vector<std::string> Check(std::vector<std::wstring> outside = {}) {
    manager->Update(0.0f);
    MYUI::DrawnTextOptions options;
    options.outsideTexts = std::move(outside);
    return MYUI::CheckDrawnTexts(manager, options);
  }
  // The check with the screen drawn as `picture`.
  MYUI::DrawnTextResult CheckOver(const lb::FrameImage& picture) {
    manager->Update(0.0f);
    MYUI::DrawnTextOptions options;
    options.picture = &picture;
    return MYUI::CheckDrawnScreen(manager, options);
  }
  // A picture of the screen in one colour, `tile` filling the box given.
  static lb::FrameImage Painted(int width, int height, uint32_t ground, MYUI::Rect box, uint32_t tile) {
    lb::FrameImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const uint32_t c = box.Contains({x, y}) ? tile : ground;
        uint8_t* p = &image.rgba[(size_t(y) * width + x) * 4];
        p[0] = uint8_t(c >> 16), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c), p[3] = 0xFF;
      }
    return image;
  }
  // What the stage draws: `words` in a box of the screen, in `pass`, at
  // `alpha` (0-255).
  static void StageDraws(int pass, const char* words, float left, float top, float right, float bottom,
                         uint32_t alpha = 255) {
    lb::BeginBakedTextPass(pass);
    const float quad[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    const int w = int(right - left), h = int(bottom - top);
    lb::NoteBakedText({0, 0, int16_t(w), int16_t(h), 0xFFFFFFFFu, 0, words}, quad, w, h, alpha << 24 | 0xFFFFFFu);
    lb::EndBakedTextPass();
  }

  lbtest::TempDir dir_;
  MYUI::ImageRef art_;
  lbtest::EventLogWindow* page_ = nullptr;
};

// One fault each, named by its window, control and text; an empty `want`
// is a screen that reads right.
TEST_F(DrawnTextCheck, SeesEachFaultWithItsMessage) {
  struct Case {
    const char* what;
    std::function<void(MYUI::Control*)> plant;
    std::string want;
  } cases[] = {
      {"a short name in its box",
       [this](MYUI::Control* w) { Text(w, "LabelName", {10, 10}, {120, 24}, L"Mira"); }, ""},
      {"a name longer than its box",
       [this](MYUI::Control* w) { Text(w, "LabelName", {10, 10}, {80, 24}, L"Mmmmmmmmmmmmmm"); },
       "Result/LabelName: \"Mmmmmmmmmmmmmm\" is 126 px wide in a 80 px box: the player reads \"Mmmmm...\""},
      {"a wrapped description taller than its box",
       [this](MYUI::Control* w) {
         MYUI::Label* l = Text(w, "LabelDesc", {10, 10}, {100, 40}, L"Plays every song with the gate open");
         l->TextSL = false;
       },
       "Result/LabelDesc: \"Plays every song with the gate open\" wraps to 68 px in a 100x40 px box"},
      {"an artist the code cut short",
       [this](MYUI::Control* w) {
         MYUI::Label* l = Text(w, "LabelArtist", {10, 10}, {300, 24}, L"");
         TextUtil::GetInstance()->FitText(l, "Lanebeat Strings", 60);
       },
       "Result/LabelArtist: \"Lanebeat Strings\" was cut to \"Lan...\" in a 300 px box"},
      // Children are added front to back.
      {"a caption under a picture drawn after it",
       [this](MYUI::Control* w) {
         Picture(w, "PictureBadge", {120, 105}, {40, 30});
         auto* share = Add<MYUI::Button>(w, "BtnShare", {100, 100}, {120, 40});
         share->TextFont = MYUI::FontDesc(0, 16, 0);
         share->SetText(L"Share");
       },
       "Result/BtnShare: \"Share\" lies under the picture Result/PictureBadge (120,105 to 160,135), drawn after it"},
      {"the same picture drawn before the caption",
       [this](MYUI::Control* w) {
         auto* share = Add<MYUI::Button>(w, "BtnShare", {100, 100}, {120, 40});
         share->TextFont = MYUI::FontDesc(0, 16, 0);
         share->SetText(L"Share");
         Picture(w, "PictureBadge", {120, 105}, {40, 30});
       },
       ""},
      {"two labels placed over each other",
       [this](MYUI::Control* w) {
         Text(w, "LabelScore", {10, 10}, {200, 24}, L"123456");
         Text(w, "LabelGrade", {30, 14}, {200, 24}, L"Perfect");
       },
       "Result/LabelScore: \"123456\" is drawn over the text Result/LabelGrade \"Perfect\""},
      {"a hidden label over another",
       [this](MYUI::Control* w) {
         Text(w, "LabelScore", {10, 10}, {200, 24}, L"123456");
         Text(w, "LabelGrade", {30, 14}, {200, 24}, L"Perfect")->Visible = false;
       },
       ""},
      {"a caption spilling off its button into the next",
       [this](MYUI::Control* w) { CaptionOnButtons(w, L"Back to songs", 80); },
       "Result/LabelBack: \"Back to songs\" spills off the button Result/BtnBack it captions into Result/BtnNext"},
      {"the caption on a button that holds it", [this](MYUI::Control* w) { CaptionOnButtons(w, L"Back", 120); }, ""},
      {"a text past the edge of the panel that clips it",
       [this](MYUI::Control* w) {
         auto* panel = Add<MYUI::Panel>(w, "PanelStrip", {0, 300}, {100, 40});
         MYUI::Label* l = Text(panel, "LabelTitle", {40, 8}, {100, 24}, L"Night Lanes Again");
         l->AutoSize = true;
       },
       "Result/PanelStrip/LabelTitle: \"Night Lanes Again\" runs past the edge its parent PanelStrip clips at"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    page_->RemoveAllChildren(1);
    c.plant(page_);
    const std::vector<std::string> faults = Check();
    if (c.want.empty()) {
      EXPECT_TRUE(faults.empty()) << Joined(faults);
      continue;
    }
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    EXPECT_EQ(faults[0].rfind(c.want, 0), 0u) << faults[0] << "\nwanted " << c.want;
  }
}

// A name from the server may be as long as the protocol lets it: a fixed
// box cuts it with an ellipsis, which is no fault; the same box cutting the
// game's own text is.
TEST_F(DrawnTextCheck, TextsFromOutsideMayBeCutWithAnEllipsis) {
  const std::wstring name = L"Mmmmmmmmmmmmmm";
  Text(page_, "LabelName", {10, 10}, {80, 24}, (L"Lv.12 " + name).c_str());
  MYUI::Label* fitted = Text(page_, "LabelRival", {10, 40}, {80, 24}, L"");
  TextUtil::GetInstance()->FitText(fitted, WStringToUtf8(name).c_str(), 60);
  EXPECT_EQ(Check().size(), 2u);
  EXPECT_TRUE(Check({name}).empty()) << Joined(Check({name}));
  // Set again whole, the label forgets it was ever cut.
  fitted->SetText(L"Mira");
  EXPECT_EQ(Check().size(), 1u) << Joined(Check());
  // A player's name fitted as one says it came from outside, and its "..."
  // ends inside the width it was fitted to.
  MYUI::Label* own = Text(page_, "LabelOwn", {10, 70}, {80, 24}, L"");
  TextUtil::GetInstance()->FitName(own, WStringToUtf8(name).c_str(), 80);
  EXPECT_TRUE(own->Text.ends_with(L"...")) << WStringToUtf8(own->Text);
  EXPECT_LE(MYUI::FontImpl::GetInstance()->GetTextWidth(own->Text, own->TextFont, own->BackTextDetail), 80);
  EXPECT_EQ(Check().size(), 1u) << Joined(Check());
}

// A caption shows in the system's language: the box must hold each.
TEST_F(DrawnTextCheck, ACaptionIsMeasuredInItsOtherLanguage) {
  const std::string english = lb::CaptionText(lb::Caption::kClose);
  Text(page_, "BtnClose", {10, 10}, {60, 24}, Utf8ToWString(lb::CaptionTextsLike(english).front()).c_str());
  lb::SetCaptionForTesting(lb::Caption::kClose, lb::CaptionLanguage::kChinese, "Close this window now");
  const std::vector<std::string> faults = Check();
  lb::SetCaptionForTesting(lb::Caption::kClose, lb::CaptionLanguage::kChinese, "\xE5\x85\xB3\xE9\x97\xAD");
  ASSERT_EQ(faults.size(), 1u) << Joined(faults);
  EXPECT_NE(faults[0].find("BtnClose: in its other language \"Close this window now\" is"), std::string::npos)
      << faults[0];
  EXPECT_TRUE(Check().empty()) << Joined(Check());
}

// A modal popup, or a picture over the whole screen (a popup's dim, a panel
// that covers its screen), lies over what is under it by design; a small
// window that floats over the page (a bar, a banner) must keep off its
// texts.
TEST_F(DrawnTextCheck, OnlyWhatFloatsOverAPageMustKeepOffItsTexts) {
  Text(page_, "LabelTitle", {100, 10}, {200, 24}, L"Messages");
  auto* popup = new MYUI::PopupWindow();
  popup->name = "Notice";
  popup->PreferredSize = popup->CurrentSize = {960, 640};
  manager->AddChild(popup, 0);
  Picture(popup, "PictureBand", {0, 0}, {960, 40});
  Picture(popup, "PictureDim", {0, 0}, {960, 640});
  EXPECT_TRUE(Check().empty()) << "under a dim" << Joined(Check());

  popup->RemoveChild(popup->FindControlByName("PictureDim"), 1);
  popup->Modal = true;
  EXPECT_TRUE(Check().empty()) << "under a modal popup" << Joined(Check());

  popup->Modal = false;
  popup->CurrentSize = popup->PreferredSize = {960, 40};
  const std::vector<std::string> faults = Check();
  ASSERT_EQ(faults.size(), 1u) << Joined(faults);
  EXPECT_EQ(faults[0].rfind("Result/LabelTitle: \"Messages\" lies under the picture Notice/PictureBand", 0), 0u)
      << faults[0];
}

// Rows of a list scroll under its edge: a row cut there is no fault.
TEST_F(DrawnTextCheck, ARowHalfScrolledOutOfItsListIsNoFault) {
  auto* list = Add<MYUI::ListBoxAdv>(page_, "ListRows", {0, 100}, {300, 100});
  auto* row = Add<MYUI::Panel>(list, "Row", {0, -12}, {300, 40});
  Text(row, "LabelName", {10, 0}, {200, 24}, L"Mira");
  EXPECT_TRUE(Check().empty()) << Joined(Check());
}

// What the stage draws over its screen (a result's rolling digits) goes
// under an alert, as the manager draws it; drawn after every window, the
// digits would stand over the alert's message, and the check sees them.
TEST_F(DrawnTextCheck, StageDigitsOverAnAlertsMessageAreSeen) {
  auto* alert = new MYUI::PopupWindow();
  alert->name = "SystemAlert";
  alert->Modal = true;
  alert->PreferredSize = alert->CurrentSize = {960, 640};
  manager->AddChild(alert, 0);
  Text(alert, "lblMessage", {250, 290}, {460, 24}, L"The hard chart of this song is open now");
  const auto digits = [] { StageDraws(1, "7", 470, 270, 514, 332); };
  manager->Update(0.0f);
  StageDraws(0, "READY", 0, 0, 0, 0);  // the frame's first pass, nothing of it seen
  MYUI::RenderWithStageLayer(manager, digits);
  EXPECT_EQ(MYUI::StageLayerUnder(), alert);
  EXPECT_TRUE(Check().empty()) << "under the alert" << Joined(Check());

  StageDraws(0, "READY", 0, 0, 0, 0);
  manager->Render();
  digits();
  const std::vector<std::string> faults = Check();
  ASSERT_EQ(faults.size(), 1u) << Joined(faults);
  EXPECT_EQ(faults[0].rfind("Stage/7: \"7\" is drawn over the text SystemAlert/lblMessage", 0), 0u) << faults[0];

  // A frame whose windows were drawn without the stage leaves no stale
  // figures behind.
  manager->Render();
  EXPECT_TRUE(lb::LastDrawnBakedTexts().empty());
  EXPECT_TRUE(Check().empty()) << Joined(Check());
}

// A rolling score's column shows its last digit faded under the next: the
// roll's trail, no fault; two whole digits on one place are.
TEST_F(DrawnTextCheck, ARollingDigitsFadedTrailIsNoOverlap) {
  for (uint32_t under : {128u, 255u}) {
    SCOPED_TRACE(under);
    StageDraws(0, "READY", 0, 0, 0, 0);  // a new frame, nothing of it seen
    StageDraws(1, "6", 500, 270, 544, 332, under);
    StageDraws(1, "7", 500, 270, 544, 332, 200);
    const std::vector<std::string> faults = Check();
    if (under < 255) {
      EXPECT_TRUE(faults.empty()) << Joined(faults);
    } else {
      ASSERT_EQ(faults.size(), 1u) << Joined(faults);
      EXPECT_EQ(faults[0].rfind("Stage/7: \"7\" is drawn over the text Stage/6", 0), 0u) << faults[0];
    }
  }
}

// Words drawn into a picture are read as a text: a sparkle drawn after the
// banner lies over its "LEVEL UP!".
TEST_F(DrawnTextCheck, WordsInAPictureAreWeighedAgainstWhatIsDrawnOverThem) {
  SpriteOwned<SpriteContainer> sheet = BannerSheet();
  ASSERT_TRUE(sheet->IsLoaded());
  lb::KeepBakedTexts(sheet->GetModule(0), {{68, 12, 160, 30, 0x11161dffu, 0xf7d64affu, "LEVEL UP!"}});
  MYUI::Control* sparkle = Picture(page_, "PictureSparkle", {420, 402}, {32, 32});
  Picture(page_, "PictureBanner", {330, 400}, {300, 48})->BackImageA =
      MYUI::ImageRef::ImageRefFromFrame(sheet->GetKeyFrame(0));
  std::vector<std::string> faults = Check();
  ASSERT_EQ(faults.size(), 1u) << Joined(faults);
  EXPECT_EQ(faults[0].rfind("Result/PictureBanner/\"LEVEL UP!\": \"LEVEL UP!\" lies under the picture "
                            "Result/PictureSparkle",
                            0),
            0u)
      << faults[0];
  // Beside the words, the sparkle is no fault.
  ScreenKit::SetControlX(sparkle, 330);
  EXPECT_TRUE(Check().empty()) << Joined(Check());
}

// Words a picture's piece ends inside ("FULL COM" of "FULL COMBO") are
// read as cut, in a window's picture and in the stage's drawing alike.
TEST_F(DrawnTextCheck, WordsThePictureCutsAreSeen) {
  SpriteOwned<SpriteContainer> sheet = BannerSheet();
  ASSERT_TRUE(sheet->IsLoaded());
  lb::BakedText words{40, 8, 260, 34, 0xffe040ffu, 0, "FULL COMBO", 40, true};
  lb::KeepBakedTexts(sheet->GetModule(0), {words});
  Picture(page_, "PictureCombo", {330, 400}, {300, 48})->BackImageA =
      MYUI::ImageRef::ImageRefFromFrame(sheet->GetKeyFrame(0));
  std::vector<std::string> faults = Check();
  ASSERT_EQ(faults.size(), 1u) << Joined(faults);
  EXPECT_EQ(faults[0], "Result/PictureCombo/\"FULL COMBO\": \"FULL COMBO\" is cut by the edge of its picture: the "
                       "player reads only part of it");
  page_->RemoveAllChildren(1);
  lb::BeginBakedTextPass(0);
  const float quad[4][2] = {{330, 400}, {630, 400}, {330, 448}, {630, 448}};
  lb::NoteBakedText(words, quad, 300, 48, 0xFFFFFFFFu);
  lb::EndBakedTextPass();
  faults = Check();
  ASSERT_EQ(faults.size(), 1u) << Joined(faults);
  EXPECT_EQ(faults[0].rfind("Stage/FULL COMBO: \"FULL COMBO\" is cut by the edge of its picture", 0), 0u) << faults[0];
  words.cut = false;
  lb::BeginBakedTextPass(0);
  lb::NoteBakedText(words, quad, 300, 48, 0xFFFFFFFFu);
  lb::EndBakedTextPass();
  EXPECT_TRUE(Check().empty()) << "whole words" << Joined(Check());
}

// An animation that lays its own sparkle over its banner's words is seen;
// its glow over another control's caption is the effect rules' to judge.
TEST_F(DrawnTextCheck, AnAnimationsSparkleOverItsOwnWordsIsSeen) {
  // Added front to back: the banner, and its animation, draw after the tip.
  MYUI::Control* banner = Add<MYUI::Picture>(page_, "PictureBanner", {330, 400}, {300, 48});
  Text(page_, "LabelTip", {300, 450}, {360, 24}, L"New songs wait for you");
  const auto animate = [&](const MYUI::Control* owner, float sparkleLeft) {
    StageDraws(0, "READY", 0, 0, 0, 0);  // a new frame
    lb::BeginAnimationNotes(owner);
    const float words[4][2] = {{398, 412}, {558, 412}, {398, 442}, {558, 442}};
    lb::NoteBakedText({0, 0, 160, 30, 0x11161dffu, 0xf7d64affu, "LEVEL UP!"}, words, 160, 30, 0xFFFFFFFFu);
    const float l = sparkleLeft;
    const float sparkle[4][2] = {{l, 404}, {l + 32, 404}, {l, 436}, {l + 32, 436}};
    lb::NoteAnimationPicture(sparkle, 0xFFFFFFFFu);
    lb::EndAnimationNotes();
  };
  animate(banner, 520);
  std::vector<std::string> faults = Check();
  ASSERT_EQ(faults.size(), 1u) << Joined(faults);
  EXPECT_EQ(faults[0].rfind("Result/PictureBanner/\"LEVEL UP!\": \"LEVEL UP!\" lies under the picture "
                            "Result/PictureBanner/(animation)",
                            0),
            0u)
      << faults[0];
  animate(banner, 580);
  EXPECT_TRUE(Check().empty()) << "off the words" << Joined(Check());
  // The banner's glow spreading over the tip drawn before it: an effect
  // over another control is for the layout's effect rules.
  StageDraws(0, "READY", 0, 0, 0, 0);
  lb::BeginAnimationNotes(banner);
  const float glow[4][2] = {{300, 440}, {660, 440}, {300, 480}, {660, 480}};
  lb::NoteAnimationPicture(glow, 0xFFFFFFFFu);
  lb::EndAnimationNotes();
  EXPECT_TRUE(Check().empty()) << Joined(Check());
}

// With the drawn picture, each text's ink is weighed against what lies
// under it and its size taken on that screen; without it the report says
// what it could not weigh.
TEST_F(DrawnTextCheck, InkAndSizeAreWeighedOnTheDrawnPicture) {
  constexpr uint32_t kTile = 0x2f7dd1, kGround = 0x11161d;
  MYUI::Label* caption = Text(page_, "LabelPlay", {100, 100}, {200, 40}, L"Play");
  const MYUI::Rect tile{90, 90, 320, 150};
  struct Case {
    const char* what;
    uint32_t ink;
    int width, height;  // of the picture
    int typeSize;
    std::string want;
  } cases[] = {
      {"white on the accent tile", 0xFFFFFFFFu, 960, 640, 16, ""},
      {"a caption coloured like its tile", 0xFF000000u | kTile, 960, 640, 16,
       "Result/LabelPlay: \"Play\" in #2f7dd1 on #2f7dd1 stands out 1.0:1, under the floor of 3:1"},
      {"a muted caption on the page's ground", 0xFF9AA4B1u, 960, 640, 16, ""},
      {"16 px on the phone size", 0xFFFFFFFFu, 480, 320, 16, ""},
      {"10 px on the phone size", 0xFFFFFFFFu, 480, 320, 10,
       "Result/LabelPlay: \"Play\" is set at 10 px, 5.0 px on this screen: the least that reads is 8 px"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    caption->BackTextDetail.textColor = c.ink;
    caption->TextFont.size = c.typeSize;
    const double s = c.width / 960.0;
    const lb::FrameImage picture = Painted(c.width, c.height, kGround,
                                           {int(tile.left * s), int(tile.top * s), int(tile.right * s), int(tile.bottom * s)},
                                           c.ink == (0xFF9AA4B1u) ? kGround : kTile);
    const MYUI::DrawnTextResult r = CheckOver(picture);
    EXPECT_TRUE(r.notChecked.empty()) << Joined(r.notChecked);
    if (c.want.empty()) {
      EXPECT_TRUE(r.faults.empty()) << Joined(r.faults);
      continue;
    }
    ASSERT_EQ(r.faults.size(), 1u) << Joined(r.faults);
    EXPECT_EQ(r.faults[0].rfind(c.want, 0), 0u) << r.faults[0] << "\nwanted " << c.want;
  }
  const MYUI::DrawnTextResult blind = MYUI::CheckDrawnScreen(manager);
  ASSERT_EQ(blind.notChecked.size(), 1u) << Joined(blind.notChecked);
  EXPECT_NE(blind.notChecked[0].find("no picture"), std::string::npos);
  EXPECT_NE(MYUI::DrawnTextReport(manager, blind.faults, blind.notChecked).find("\nclean\nnot checked: "),
            std::string::npos);
}

TEST(DrawnTextPattern, StarsMatchAnyRun) {
  struct Case {
    const char* pattern;
    const char* text;
    bool match;
  } cases[] = {
      {"MainPage/PanelScroll/*", "MainPage/PanelScroll/LabelNews", true},
      {"MainPage/PanelScroll/*", "MainPage/PanelScrollbar", false},
      {"*/LabelName", "MsgBox/ListRows/Row/LabelName", true},
      {"*/LabelName", "MsgBox/LabelNames", false},
      {"Sdk*/*Title*", "SdkAlert/(Label)/LabelTitleText", true},
      {"", "", true},
      {"*", "", true},
      {"a*b*c", "abbbc", true},
      {"a*b*c", "acb", false},
  };
  for (const Case& c : cases) EXPECT_EQ(MYUI::MatchesPattern(c.pattern, c.text), c.match) << c.pattern << " " << c.text;
}

// Every exception says why, names one kind the check reports, and names
// the other control where the kind has one.
TEST(DrawnTextExceptions, EachSaysWhy) {
  for (const MYUI::KnownTextException& e : MYUI::KnownTextExceptions()) {
    const std::string kind = e.kind;
    EXPECT_TRUE(kind == "cut" || kind == "edge" || kind == "overlaps" || kind == "under" || kind == "spills" ||
                kind == "contrast" || kind == "small")
        << e.control << " " << kind;
    EXPECT_GT(std::string(e.reason).size(), 20u) << e.control;
    EXPECT_EQ(std::string(e.other).empty(), kind == "cut" || kind == "edge" || kind == "contrast" || kind == "small")
        << e.control;
  }
}

}  // namespace
