// A UI tree with a temporary UI folder for bar and item templates, and
// controls built from XML snippets the way layouts build them. Touches go
// through the touch screen as in every UI test.
#pragma once

#include <tinyxml.h>

#include <string>

#include "platform/log.h"
#include "platform/paths.h"
#include "support/temp_dir.h"
#include "ui/factory.h"
#include "ui/list_box.h"
#include "ui/scroll.h"
#include "ui_fixture.h"

namespace lbtest {

// A vertical bar 16 wide: arrows 16 x 16, a thumb 16 x 20; steps 10 and
// 50. The horizontal one mirrors it. Bars sit outside their owner's inner
// rectangle, so they clip to its whole rectangle.
constexpr const char* kBarTemplates[2] = {
    "<Template><VScrollBar Name='VBar'><Size>16,100</Size><AutoSize>true</AutoSize>"
    "<AcceptClipInnerRect>false</AcceptClipInnerRect>"
    "<SmallChange>10</SmallChange><LargeChange>50</LargeChange><Children>"
    "<Button Name='ScrollBar_DecBtn'><Size>16,16</Size></Button>"
    "<Button Name='ScrollBar_IncBtn'><Size>16,16</Size></Button>"
    "<Button Name='ScrollBar_MidBtn'><Size>16,20</Size></Button>"
    "</Children></VScrollBar></Template>",
    "<Template><HScrollBar Name='HBar'><Size>100,16</Size><AutoSize>true</AutoSize>"
    "<AcceptClipInnerRect>false</AcceptClipInnerRect>"
    "<SmallChange>10</SmallChange><LargeChange>50</LargeChange><Children>"
    "<Button Name='ScrollBar_DecBtn'><Size>16,16</Size></Button>"
    "<Button Name='ScrollBar_IncBtn'><Size>16,16</Size></Button>"
    "<Button Name='ScrollBar_MidBtn'><Size>20,16</Size></Button>"
    "</Children></HScrollBar></Template>",
};

// A 100-high item: a picture and a label.
constexpr const char* kItemTemplate =
    "<Template><ListBoxAdvItem Name='Row'><Size>280,100</Size><Children>"
    "<Picture Name='Icon'><Position>4,4</Position><Size>92,92</Size></Picture>"
    "<Label Name='Text'><Position>100,0</Position><Size>180,100</Size></Label>"
    "</Children></ListBoxAdvItem></Template>";

class ScrollFixture : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    savedBundle_ = lb::BundleDir();
    savedData_ = lb::DataDir();
    savedSln_ = MYUI::Config::GetInstance()->SLNRelativePath;
    lb::SetBundleDir(bundle.path());
    lb::SetDataDir(data.path());
    MYUI::Config::GetInstance()->SLNRelativePath = "ui/";
    MYUI::ClearScrollBarTemplates();
    MYUI::ClearItemTemplates();
    bundle.Write("ui/Template/VScrollBar.uitmp", kBarTemplates[0]);
    bundle.Write("ui/Template/HScrollBar.uitmp", kBarTemplates[1]);
    bundle.Write("ui/Template/Row.uitmp", kItemTemplate);
    window = AddWindow();
  }
  void TearDown() override {
    MYUI::ClearScrollBarTemplates();
    MYUI::ClearItemTemplates();
    lb::SetBundleDir(savedBundle_);
    lb::SetDataDir(savedData_);
    MYUI::Config::GetInstance()->SLNRelativePath = savedSln_;
    UiFixture::TearDown();
  }

  // A control loaded from `xml` (as a layout's child element) and added to
  // the window; a few frames let layout and scroll range settle.
  template <class T>
  T* Load(const std::string& xml) {
    TiXmlDocument doc;
    doc.Parse(xml.c_str());
    const TiXmlElement* e = doc.RootElement();
    EXPECT_NE(e, nullptr) << xml;
    if (!e) return nullptr;
    MYUI::Control* c = MYUI::CreateControl(e->Value());
    T* t = MYUI::ControlAs<T>(c);
    EXPECT_NE(t, nullptr) << e->Value();
    if (!t) {
      if (c) c->Release();
      return nullptr;
    }
    t->Load(e);
    window->AddChild(t, 1);
    Settle();
    return t;
  }
  // Puts `w` (full screen) in place of the current window.
  template <class W>
  W* ReplaceWindow(W* w) {
    manager->RemoveChild(window, 1);
    w->PreferredSize = w->CurrentSize = {960, 640};
    manager->AddChild(w, 1);
    window = w;
    return w;
  }
  void Settle() {
    for (int i = 0; i < 3; ++i) Frame();
  }
  // One frame with a chosen frame time.
  void FrameOf(float seconds) {
    screen.DispatchPending();
    manager->Update(seconds);
  }

  TempDir bundle, data;
  EventLogWindow* window = nullptr;

 private:
  std::string savedBundle_, savedData_, savedSln_;
};

// A scroll panel `w` x `h` at `at` (default (100, 100)) holding one picture
// of the content size at its top-left.
inline std::string PanelXml(int w, int h, int contentW, int contentH, const std::string& extra = "",
                            MYUI::Point at = {100, 100}) {
  return "<ScrollPanel Name='P'><Position>" + std::to_string(at.x) + "," + std::to_string(at.y) +
         "</Position><Size>" + std::to_string(w) + "," + std::to_string(h) + "</Size>" + extra +
         "<Children><Picture Name='C'><Size>" + std::to_string(contentW) + "," + std::to_string(contentH) +
         "</Size></Picture></Children></ScrollPanel>";
}

}  // namespace lbtest
