// Any bytes as one of the XML files that can arrive with an update, the
// last byte choosing which: a layout and a template (controls built through
// the factory), the game configuration, the server settings, the UI global
// file, an animation list. Whatever the loader accepts must build without
// fault; whatever it refuses must be refused cleanly.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "data/game_config.h"
#include "engine/sprite_animation.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "tests/fakes/fake_font_creator.h"
#include "ui/control.h"
#include "ui/factory.h"
#include "ui/font.h"
#include "ui/layout.h"
#include "ui/window.h"

namespace {

struct Folders {
  std::string root = "/tmp/lanebeat_fuzz_xml_" + std::to_string(getpid());
  Folders() {
    lb::SetLogMuted(true);
    lb::SetBundleDir(root + "/bundle");
    lb::SetDataDir(root + "/data");
    lb::EnsureDataFolders();
    lb::MakeDirs(root + "/bundle/ui/Tap");
    lb::MakeDirs(root + "/bundle/ui/Template");
    lb::MakeDirs(root + "/bundle/anim");
    MYUI::FontImpl::GetInstance()->SetCreator(std::make_unique<lbtest::FakeFontCreator>());
    MYUI::RegisterToolkitControlTypes();
    MYUI::Config::GetInstance()->SLNRelativePath = "ui/";
    SpriteAnimationMgr::GetInstance()->rootPath = root + "/bundle/anim/";
  }
  void Write(const std::string& rel, const uint8_t* data, size_t size) const {
    FILE* f = std::fopen((root + "/bundle/" + rel).c_str(), "wb");
    if (!f) return;
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Folders folders;
  if (size == 0) return 0;
  const int kind = data[size - 1] % 6;
  --size;
  switch (kind) {
    case 0: {
      folders.Write("ui/Tap/F.uilayout", data, size);
      auto* window = new MYUI::FixedWindow();
      MYUI::LoadLayoutInto(window, "Tap/F.uilayout");
      window->Release();
      break;
    }
    case 1:
      folders.Write("ui/Template/F.uitmp", data, size);
      for (MYUI::Control* c : MYUI::LoadTemplate("F")) c->Release();
      break;
    case 2:
      folders.Write("GameConfig.xml", data, size);
      GamePlay::GameConfig::GetInstance()->LoadAll();
      break;
    case 3:
      folders.Write("GameInfo.xml", data, size);
      GamePlay::GameConfig::GetInstance()->ReadGameInfo("GameInfo.xml");
      break;
    case 4:
      folders.Write("UIEditor.Global.xml", data, size);
      MYUI::Config::GetInstance()->Load("UIEditor.Global.xml");
      MYUI::Config::GetInstance()->SLNRelativePath = "ui/";
      break;
    case 5: {
      folders.Write("anim/F.xml", data, size);
      SpriteAnimationMgr* anims = SpriteAnimationMgr::GetInstance();
      anims->GetAnimationFile("F.xml", 1);
      anims->Clear();
      break;
    }
  }
  return 0;
}
