#include "ui/factory.h"

#include <tinyxml.h>

#include <map>

#include "platform/log.h"
#include "platform/paths.h"
#include "ui/control.h"
#include "ui/font.h"
#include "ui/text_util.h"

namespace MYUI {
namespace {

struct Registry {
  std::map<std::string, ControlCreator> byName;
  std::vector<std::string> order;
};

Registry& Types() {
  static Registry r;
  return r;
}

}  // namespace

void RegisterControlType(const std::string& name, ControlCreator create) {
  Registry& r = Types();
  if (!r.byName.count(name)) r.order.push_back(name);
  r.byName[name] = create;
}

Control* CreateControl(const std::string& name) {
  Registry& r = Types();
  auto it = r.byName.find(name);
  if (it == r.byName.end() || !it->second) return nullptr;
  return it->second();
}

std::vector<std::string> RegisteredControlTypes() { return Types().order; }

void ClearControlTypes() {
  Types().byName.clear();
  Types().order.clear();
}

bool Config::Load(const std::string& fileName) {
  const std::string path = ResolveResourcePath(fileName);
  TiXmlBase::SetCondenseWhiteSpace(false);
  TiXmlDocument doc;
  if (!doc.LoadFile(path.c_str(), TIXML_ENCODING_UTF8)) {
    LB_LOG("\nTiXmlDocument::LoadFile::Error!!!!FileName=%s.Desc=%s\n", fileName.c_str(), doc.ErrorDesc());
    return false;
  }
  const TiXmlElement* global = doc.RootElement();
  if (global && std::string(global->Value()) != "Global") global = global->FirstChildElement("Global");
  if (!global) return true;
  ReadXmlString(global, "DDSRelativePath", DDSRelativePath);
  ReadXmlString(global, "TTFRelativePath", TTFRelativePath);
  ReadXmlString(global, "CSVRelativePath", CSVRelativePath);
  ReadXmlString(global, "SLNRelativePath", SLNRelativePath);
  ReadXmlString(global, "SLNRelativePath_iPad", SLNRelativePath_iPad);
  if (const TiXmlElement* fonts = global->FirstChildElement("FontConfig")) {
    FontCreator* creator = FontImpl::GetInstance()->GetCreator();
    for (const TiXmlElement* f = fonts->FirstChildElement(); f; f = f->NextSiblingElement()) {
      const char* file = f->Attribute("Filename");
      const char* font = f->Attribute("Fontname");
      // An entry without a name cannot be referred to by index reliably.
      if (!font) continue;
      creator->AddFont(TTFRelativePath + (file ? file : ""), font);
    }
  }
  return true;
}

void InitToolkit(void*) {
  Config* config = Config::GetInstance();
  FontImpl::GetInstance();
  config->Load(kGlobalConfigFile);
  // The control classes register their type names here, in this order:
  // "Picture", "PictureCondition", "Label", "LabelCondition",
  // "ProgressBar", "Button", "Toggle", "CheckBox", "RadioBox", "Panel",
  // "ScrollPanel", "ListBox", "ListBoxAdv", "ListBoxAdvItem",
  // "ComboBoxDropList", "ComboBox", "VScrollBar", "HScrollBar",
  // "PopupMenuItem", "PopupMenu", "TabPage", "Tab", "TreeView", "RichLabel",
  // "RichText", "FixedWindow", "PopupWindow", "Dialog", "MultiPicture",
  // "EditBox".
}

}  // namespace MYUI
